#pragma once
// Whether two games from different files are the same disc. The databases
// name one disc in several ways: "Metal Gear Solid (USA, v1.0)" in one,
// "Metal Gear Solid (USA) (Disc 1)" in the other, "(USA, Europe)" against
// "(USA)", ":" against " - ", the device's upper case against the file's.

#include "cheats/rules/CheatImport.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quv {

struct GameIdentity {
    // The words of the name: upper case, half-width, punctuation as spaces,
    // an apostrophe dropped ("Tony Hawk's Pro Skater" -> "TONY HAWKS PRO SKATER").
    std::u16string Name;
    std::vector<std::u16string> Regions;   // short letters, sorted; none: no region named
    std::vector<std::u16string> Versions;  // "V1.0", "REV 1"; none: none named
    std::vector<std::u16string> Tags;      // every other group's words, sorted ("DEMO", "DISC 1")
    std::vector<std::u16string> Serials;   // as SerialKey gives them
    // What a RetroArch file names after the disc ("GAMESHARK", "GAMESHARK DIFF"), as NameWords
    // gives it: the cheat device, which tells apart two files of one name whose codes are for different discs.
    std::u16string Device{};
    // Whether the serials are only the disc catalogue's, for the file's name.
    bool Catalogued = false;
    friend bool operator==(const GameIdentity&, const GameIdentity&) = default;
};

// A title as GameTitle or a list gives it ("FINAL FANTASY VII (U) (Disc 1)",
// "Metal Gear Solid (USA, v1.0)"), with the serials its file lists. Groups
// of languages only ("(En,Fr,De)") say nothing of the disc and are dropped.
// An article the catalogues move behind the name ("Hive, The") stands in
// front of it, as the other database writes it ("The Hive").
GameIdentity IdentityOf(std::u16string_view title, std::span<const std::u16string> serials = {});

// What tells a cheat file's disc: its title as an import makes it (`title`,
// which GameTitle gave for the file), the serials its header lists, the serial a DuckStation file is named by
// ("SLUS-00594_E0562CA25BF7F417": the serial, then the emulator's hash of the
// disc), the serial an ePSXe or PCSX file is named by ("SLUS_005.94"), and for a RetroArch PlayStation file named as the disc catalogue
// names a disc, that disc's serials (DiscSerials).
GameIdentity CheatFileIdentity(const CheatFile& file, CheatFormat format, std::u16string_view fileStem,
                               std::u16string_view title, Machine console);

// Whether the identity names one region other than World: a name with none,
// World or several regions ("USA, Europe") says little of which disc its codes are for.
bool NamesOneRegion(const GameIdentity& identity);

// Normalised words of any text, as GameIdentity::Name is made.
std::u16string NameWords(std::u16string_view text);

// A disc serial as compared: "SLUS-00594", "slus_005.94" and "SLUS00594"
// all as "SLUS00594"; empty when the text is not one (four letters, five digits).
std::u16string SerialKey(std::u16string_view text);

enum class DiscMatch {
    Same,       // one disc: merge
    Different,  // other discs: keep apart
    Undecided,  // one name, regions that do not overlap: kept apart, and named for a person to choose
};

// - Where both name a version, other versions are other discs.
// - A serial both list: the same disc; serials on both sides and none shared: other discs.
// - Otherwise the names must be equal, and the other groups ("Demo", "Disc 1") equal.
// - Regions: the same disc when one side names none, either is World, or one's regions hold the
//   other's ("USA, Europe" holds "USA"); any other regions are Undecided.
DiscMatch CompareDiscs(const GameIdentity& a, const GameIdentity& b);

}  // namespace quv
