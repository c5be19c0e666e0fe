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

// Reverse lookup over the whole BMP would be 64 KiB; the table's characters
// live in two small ranges, so two small arrays do.
struct ReverseCharTable {
    std::array<std::uint8_t, 128> Ascii{};
    std::array<std::uint8_t, 0xFFA0 - 0xFF60> HalfWidth{};
};
extern const ReverseCharTable ReverseChrTbl;

// The first code whose entry is `ch`, or 255 when no entry is. "･" gives 0.
// Inline: it runs for every character of every title and name.
inline std::uint8_t CharToCode(char16_t ch)
{
    if (ch < 128) {
        return ReverseChrTbl.Ascii[ch];
    }
    if (ch >= 0xFF60 && ch < 0xFFA0) {
        return ReverseChrTbl.HalfWidth[ch - 0xFF60u];
    }
    return 255;
}

}  // namespace quv
