#pragma once
// Text encodings at the edges of the program: code page 932 for code lists,
// UTF-8 for the command line and the file system.

#include <array>
#include <string>
#include <string_view>

namespace quv {

inline constexpr char16_t ReplacementChar = u'\uFFFD';

// Decodes code page 932 and appends to `out`. A double-byte character gives one
// character; every byte that does not decode gives one ReplacementChar.
void DecodeCp932(std::string_view bytes, std::u16string& out);
std::u16string DecodeCp932(std::string_view bytes);

// The character of every byte that is a whole character of code page 932 by
// itself, and Cp932MultiByte for a byte that starts a double-byte character,
// does not decode alone, or is one of the control codes 1A, 1C and 7F (which
// decode to U+001C, U+007F and U+001A: so every other byte below 80 decodes to
// itself). For decoders that take a faster road on lines of single-byte characters.
inline constexpr char16_t Cp932MultiByte = 0xFFFF;
const std::array<char16_t, 256>& Cp932SingleBytes();

// Decodes `bytes` one character per byte through `table` (Cp932SingleBytes or
// a variant of it) into `out`; false when a byte is Cp932MultiByte, and then
// `out` holds nothing of use.
bool DecodeSingleBytes(const std::array<char16_t, 256>& table, std::string_view bytes, char16_t* out);

// Encodes to code page 932 and appends to `out`; a character the code page
// cannot hold is written as "?", or as nothing when it is meant to be
// invisible (soft hyphen, zero-width space, variation selector, ...).
void EncodeCp932(std::u16string_view text, std::string& out);
std::string EncodeCp932(std::u16string_view text);

// Malformed input becomes ReplacementChar (or its UTF-8 form).
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
void DecodeUtf8(std::string_view bytes, std::u16string& out);

}  // namespace quv
