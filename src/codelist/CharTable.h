#pragma once
// The device's own one-byte character set for titles and group names.

#include <array>
#include <cstdint>

namespace quv {

// The filler that stands for every code without a character of its own.
inline constexpr char16_t FillerChar = u'\uFF65';  // "･"

// Entry i is the character shown for device code i.
extern const std::array<char16_t, 256> ChrTbl;

char16_t CodeToChar(std::uint8_t code);

// The first code whose entry is `ch`, or 255 when no entry is. "･" gives 0.
std::uint8_t CharToCode(char16_t ch);

}  // namespace quv
