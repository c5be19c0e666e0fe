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

// Reverse lookup over the whole BMP would be 64 KiB. The table's characters
// lie on two pages of 256 (U+00xx and U+FFxx), so a page index and three
// pages do, the third for every other page, and the lookup needs no branch
// (names mix ASCII and kana at random).
struct ReverseCharTable {
    std::array<std::uint8_t, 256> PageOf{};
    std::array<std::array<std::uint8_t, 256>, 3> Pages{};
};
extern const ReverseCharTable ReverseChrTbl;

// What a character without an entry is written as; the device shows it as "･".
inline constexpr std::uint8_t UnshownCode = 255;

// The first code whose entry is `ch`, or UnshownCode when no entry is. "･" gives 0.
// Inline: it runs for every character of every title and name.
inline std::uint8_t CharToCode(char16_t ch)
{
    return ReverseChrTbl.Pages[ReverseChrTbl.PageOf[ch >> 8]][ch & 0xFF];
}

}  // namespace quv
