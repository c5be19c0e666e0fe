#pragma once
// The title a game of an imported cheat file gets on the device.

#include "cheats/rules/CheatImport.h"
#include "cheats/formats/EmulatorCheat.h"

#include <string>
#include <string_view>

namespace quv {

// DuckStation: the name in the file's header, without the year and publisher
// that follow it ("Blazing Dragons (USA) (1996) (Crystal Dynamics)"), or the
// file's name (a disc serial) when it has none. RetroArch: the file's name
// without what the database appends after the region: the cheat device the
// codes were written for, and "(diff)". ePSXe, PCSX, a listing: the file's
// name (for the emulators' files, the disc's serial). Each way a region is written short:
// "(USA, Europe)" as "(U,E)". A name the database encoded twice is read as
// it was meant (UndoDoubleUtf8).
std::u16string GameTitle(const CheatFile& file, CheatFormat format, std::u16string_view fileStem);

// A RetroArch file's name without what the database appends after the
// disc's name: "Tekken 3 (USA) (GameShark) (diff)" is "Tekken 3 (USA)".
std::u16string_view RetroArchDiscName(std::u16string_view fileStem);

// The short letters of a region word in any letter case ("usa", "U" -> "U";
// "Australia" -> "AU"), upper case; empty when the word is no region.
std::u16string RegionLetters(std::u16string_view word);
// `written`, a form of the device title `title` for a DuckStation header or
// a RetroArch file's name, made to read back as `title` through GameTitle:
// when its trailing groups would be taken for a region, a year or a cheat
// device, its last ")" is written full-width, which import folds back.
std::u16string KeptWhole(std::u16string written, std::u16string_view title, CheatFormat format);

// The full-width form of an ASCII character (U+3000 for a space), which
// import reads as the character itself.
char16_t FullWidth(char16_t ch);

}  // namespace quv
