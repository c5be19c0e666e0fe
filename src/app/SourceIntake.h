#pragma once
// Where the jobs that read many sources (import, list, build) take them: a
// file named on the command line or the bytes the page was given is opened
// once and read once, and what it is (a list and its console, or a cheat
// file and its format) is decided here, once, from its name and its bytes.

#include "app/JobRequest.h"
#include "cheats/rules/CheatImport.h"
#include "cheats/rules/GameIdentity.h"
#include "cheats/rules/ListGame.h"
#include "codelist/ConversionHost.h"
#include "consoles/Consoles.h"

#include <optional>
#include <string>
#include <string_view>

namespace quv {

enum class SourceRole {
    List,       // a text or binary list: many games, read by the console's converters
    CheatFile,  // an emulator's cheat file or a listing: one game
    Unknown,    // a name of no kind this program reads
};

struct TakenSource {
    std::u16string Path;
    std::string Bytes{};  // the whole source
    SourceTime Modified{};  // when asked for (TakeSource)
    SourceRole Role = SourceRole::Unknown;
    // A list's, from its name (a binary list named ".txt" is still read as text, and refused there).
    std::optional<quv::Direction> Direction{};
    // What a list's first bytes say; none for a cheat file, which never says.
    std::optional<Machine> Console{};
    // A cheat file's: the one given, else the one its lines show.
    std::optional<CheatFormat> Format{};
};

// Reads the source whole, from the page's stream or from its file, and
// decides what it is: a ".cht" or a source given a cheat format is a cheat
// file, and so is a ".txt" holding an emulator's codes rather than a list
// (ePSXe names its files so); ".txt" and ".bin" are lists; any other name
// is of no kind this program tells (import reads it as a cheat file). Raises
// SourceUnreadable, with the system's reason, when the file cannot be read.
// The file's time is read only with `withTime`: only the first source's is
// ever written (a list's header line), and each costs a time-zone lookup.
TakenSource TakeSource(const JobSource& source, bool withTime);

// Whether a cheat file's game is said to have been titled other than the
// file: import says so, as the list it writes is where the title is first
// seen; list and build show every game's title in their table already.
enum class TitleNote { Said, Unsaid };

// The one game of a cheat file, as import and the builder both take it:
// read in its format, its passed-over lines and a count it gets wrong said
// to the host naming the file, and the title (the one given, when there is
// one, is taken as it is). Raises a ConversionError for a file of the other
// console's codes. `identity`, when given, gets what tells the game's disc.
ListGame ReadCheatGame(const TakenSource& source, Machine machine, std::u16string_view givenTitle, TitleNote note,
                       ConversionHost& host, GameIdentity* identity = nullptr);

}  // namespace quv
