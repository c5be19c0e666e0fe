#pragma once
// DuckStation's cheat files: UTF-8, ";" comments, a "[Name]" line per cheat
// ("\" in a name makes a folder of cheats), "Key = Value" lines (Type,
// Activation, Option = Label:Value, OptionRange = min:max, ...), then the
// code lines. The game is the file's name, a disc serial.

#include "cheats/EmulatorCheat.h"
#include "cheats/ListGame.h"

#include <string>
#include <string_view>
#include <vector>

namespace quv {

// A name "A\B\C" is the cheat C in the folder "A/B": the device has no
// folders, and its character for "\" shows as a yen sign.
std::vector<EmulatorCheat> ReadDuckStationCheats(std::string_view bytes);

// The game as a DuckStation cheat file, LF line ends, the master codes first
// as a cheat that is on; a group that is on is applied every frame
// ("Activation = EndFrame"), one that is off only when asked ("Manual").
std::string WriteDuckStationCheats(const ListGame& game);

}  // namespace quv
