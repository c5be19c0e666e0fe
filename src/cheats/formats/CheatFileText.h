#pragma once
// What the emulator cheat-file formats share: UTF-8 lines, "key = value" in
// two of them, a name line above its code lines in the others.

#include "cheats/formats/EmulatorCheat.h"
#include "cheats/rules/ListGame.h"
#include "codelist/LineFields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quv {

// The lines of a UTF-8 file, without a byte-order mark before the first and
// without their line ends (LF or CR LF).
std::vector<std::string_view> CheatFileLines(std::string_view bytes);

std::string_view TrimSpaces(std::string_view text);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

struct KeyValue {
    std::string_view Key;
    std::string_view Value;  // without the double quotes around it, if it has them
};
// A line "key = value"; false when it holds no "=".
bool SplitKeyValue(std::string_view line, KeyValue& pair);

// The bytes as UTF-8: as they are when they read as UTF-8, else read as code
// page 932, which the files of older Windows emulators and a page saved by
// a Japanese editor are written in.
std::string CheatTextAsUtf8(std::string_view bytes);

// A cheat file's text as its writer meant it: UTF-8, and where the
// databases stored a run of it encoded twice or three times ("Ã¶" for "ö",
// UTF-8 read as Windows-1252 and written as UTF-8 again), the run as it was
// (UndoDoubleUtf8).
std::u16string CheatText(std::string_view utf8);

// Each run of `text` whose characters are the bytes of UTF-8 read as
// Windows-1252 (or Latin-1) decoded once more, until none is left. Only a
// run that is one whole UTF-8 character of two or three bytes, and decodes
// to a letter of an alphabet, punctuation, a sign or kana, counts: "SÃO"
// or "Ã" alone is left as written.
std::u16string UndoDoubleUtf8(std::u16string text);

// A line that reads as codes: only hexadecimal digits, placeholders, '$' and
// the joiners the code strings use, with at least one code's 12 digits.
bool IsCodeLike(std::string_view line);

// A name line of a file that puts each cheat's name above its code lines.
struct CheatNameLine {
    std::u16string Name;
    bool On = false;
};

// What a name line without a code line below it is: a cheat that has none
// (said when it is imported), a comment passed over, or a stray line.
enum class NameWithoutCodes { Cheat, Comment, Stray };

// A file of name lines, each above the code lines of its cheat, read with
// `name` (which gives the name a line holds, or none). Blank lines are passed
// over; lines above the first name are remarked on.
CheatFile ReadNamedBlocks(std::string_view utf8, std::optional<CheatNameLine> (*name)(std::string_view line),
                          NameWithoutCodes without);

// The game's cheats in a file's order: its master codes as a cheat that is on,
// named MasterCheatName, then every group, each appended by `cheat`.
using AppendCheatFunction = void (*)(std::string& out, std::u16string_view name, const std::vector<Code>& codes,
                                     bool on);
std::string WriteCheatsInOrder(const ListGame& game, AppendCheatFunction cheat);

// "8009C3E0 03E7" and `lineEnd`, as every cheat file writes a code.
void AppendCodeLine(std::string& out, const Code& code, std::string_view lineEnd);

// `name` with its first character written full-width (a space as U+3000),
// which import reads as the character itself: how a writer keeps a name
// from reading as something else. Its last character too when that is a
// space, which a reader would trim.
std::string KeptName(std::u16string_view name);

}  // namespace quv
