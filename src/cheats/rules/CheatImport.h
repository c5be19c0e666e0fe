#pragma once
// The cheat -> group rules: what of an emulator's cheats a game of a code
// list can hold, each cheat a group, checked against what the device can
// hold. The import job (app/ImportJob.h) reads the files and writes the list.

#include "consoles/Consoles.h"
#include "cheats/formats/EmulatorCheat.h"
#include "cheats/rules/ListGame.h"
#include "codelist/ConversionHost.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quv {

enum class CheatFormat { RetroArch, DuckStation, Epsxe, Pcsx, Listing };

// "retroarch", "duckstation", "epsxe", "pcsx" or "listing", in any letter case.
std::optional<CheatFormat> ParseCheatFormat(std::string_view name);

// A RetroArch file has a "cheats = N" line. A file of "[Name]" lines is
// PCSX's when a name line starts "[*" and no line is a DuckStation key
// ("Type = ...") or comment (";"); else it is DuckStation's, as a file that
// could be either always was. A file without them whose first code lines
// stand below a "#" line is ePSXe's; one with other lines above its codes
// is a listing. Anything else is read as DuckStation's.
CheatFormat DetectCheatFormat(std::string_view bytes);

// Whether a ".txt" file is a cheat file (ePSXe's, or a listing) rather than
// a text list: it has code lines but no title line ('"') and no ".end".
bool IsCheatText(std::string_view bytes);

// ePSXe's and PCSX's files and listings are read as UTF-8 when they are UTF-8,
// else as code page 932 (CheatTextAsUtf8).
CheatFile ReadCheatFile(std::string_view bytes, CheatFormat format);

// The lines the reader passed over (CheatFile::Remarks), each to the host
// with the file's path.
void ReportRemarks(const CheatFile& file, std::u16string_view path, ConversionHost& host);
std::vector<EmulatorCheat> ReadCheats(std::string_view bytes, CheatFormat format);

// Refuses a cheat file written for another console than `machine`, raising
// one ConversionError that names that console, rather than a message for
// each cheat: its codes are the other console's when none of them could be
// one of `machine`'s and one could be of the other. (A DuckStation database
// file is always PlayStation's, and its codes say so; a Saturn list exported
// in that format keeps its Saturn codes, and imports back.)
void CheckFileConsole(std::span<const EmulatorCheat> cheats, Machine machine);

// The master-code rule: a cheat is the game's master code when its own name
// (without its folder), in any letter case and width, starts with "master
// code", "mastercode", "enable code", "enablecode", "must be on code" or
// "(m)" (or "マスターコード", "ﾏｽﾀｰ ｺｰﾄﾞ"), or is "must be on". The databases name their master
// codes these ways ("Enable Code (Must Be On - Version 1)", "(M) PAL To
// NTSC", "Metro Cross\Master Code"); a name that only mentions one of them
// ("Vibration Test (Analog Must Be On!)", "Alternate Master Code", "Grand
// Master Status") is an ordinary cheat.
bool IsMasterCheatName(std::u16string_view name);

// The game the device can hold of `cheats`, titled `title`. A cheat it
// cannot hold whole (an option list counts as one) is left out, and a title
// or name changed to fit or to differ from the names before it, each with
// one diagnostic to the host that names `path` and the cheat. A group starts
// as its cheat does, an option value off; a cheat the master-code rule takes
// is named in a note.
ListGame ImportGame(std::span<const EmulatorCheat> cheats, std::u16string_view title, Machine machine,
                    std::u16string_view path, ConversionHost& host);

}  // namespace quv
