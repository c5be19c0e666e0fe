#pragma once
// The layout of the code page 932 tables behind TextCodec.cpp. The tables
// themselves are generated from ICU's windows-932 converter into
// Cp932Tables.cpp (scripts/generate-cp932), so that they decode and encode
// exactly as that converter did when the program called it, undecodable
// bytes and unmappable characters included.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quv::cp932 {

// ---- decoding ---------------------------------------------------------------
// Bytes[b]: the character byte b is by itself; ReplacementChar (U+FFFD) for a
// byte that never decodes; LeadByte for a byte that starts a pair.
inline constexpr char16_t LeadByte = 0xFFFF;
extern const std::array<char16_t, 256> Bytes;

// A lead byte b and the byte t after it: when FirstTrail <= t <= LastTrail,
// Pairs[LeadRows[b]][t - FirstTrail] is the character of the pair, or one of
// the two ways the pair fails below; any other t is LeadAlone.
inline constexpr unsigned FirstTrail = 0x40;
inline constexpr unsigned LastTrail = 0xFC;
inline constexpr std::size_t RowLength = LastTrail - FirstTrail + 1;
using PairRow = std::array<char16_t, RowLength>;
extern const std::array<std::uint8_t, 256> LeadRows;
extern const PairRow Pairs[];

// A well-formed pair the code page leaves unassigned: one U+FFFD for each of
// its two bytes.
inline constexpr char16_t UnassignedPair = 0xFFFE;
// A byte that cannot follow the lead: one U+FFFD for the lead, and decoding
// goes on at that byte. So does a lead byte at the end of the input.
inline constexpr char16_t LeadAlone = 0xFFFF;

// ---- encoding ---------------------------------------------------------------
// Code points go in blocks of 64. Bit i of Held[n] says whether the code page
// holds U+(64n + i); the held code points of all blocks are numbered in order,
// and block n's first has number First[n]. Encoded[number] is then the byte,
// or the lead byte times 256 plus the trail byte. No surrogate is held, and
// nothing beyond U+FFFF.
inline constexpr unsigned BlockBits = 6;
inline constexpr std::size_t BlockCount = 0x10000 >> BlockBits;
extern const std::array<std::uint64_t, BlockCount> Held;
extern const std::array<std::uint16_t, BlockCount> First;
extern const std::uint16_t Encoded[];

// Of the code points the code page does not hold, these ranges are written as
// nothing rather than "?": the default-ignorable ones (soft hyphen, zero-width
// space, variation selectors, ...), in order.
struct CodePointRange {
    char32_t first;
    char32_t last;
};
extern const CodePointRange Unwritten[];
extern const std::size_t UnwrittenCount;

}  // namespace quv::cp932
