#pragma once
// The Saturn binary code list.

#include "codelist/ConversionHost.h"

#include <array>
#include <cstdint>

namespace quv::saturn {

// "--- New Game ---", title end, pad, an empty master section, end-of-game mark.
inline constexpr std::array<std::uint8_t, 22> NewGameHeader = {
    0x2D, 0x2D, 0x2D, 0x20, 0x4E, 0x65, 0x77, 0x20, 0x47, 0x61, 0x6D,
    0x65, 0x20, 0x2D, 0x2D, 0x2D, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xFE};

}  // namespace quv::saturn

namespace quv {

void SaturnTxtToBin(ConverterContext& context);
void SaturnBinToTxt(ConverterContext& context);

}  // namespace quv
