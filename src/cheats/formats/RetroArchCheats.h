#pragma once
// RetroArch's cheat files: UTF-8 lines "key = value", "cheats = N", then
// cheatI_desc, cheatI_code and cheatI_enable for each I below N; a code
// string joins its pieces with '+'. The game is the file's name.

#include "cheats/formats/EmulatorCheat.h"
#include "cheats/rules/ListGame.h"

#include <string>
#include <string_view>
#include <vector>

namespace quv {

// Like RetroArch, only the first N cheats count.
CheatFile ReadRetroArchCheats(std::string_view bytes);

// The game as a RetroArch cheat file, LF line ends, the master codes first
// as a cheat that is on. Codes are joined as "A V+A V", which every core reads.
std::string WriteRetroArchCheats(const ListGame& game);

}  // namespace quv
