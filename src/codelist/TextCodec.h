#pragma once
// Text encodings at the edges of the program: code page 932 for code lists,
// UTF-8 for the command line and the file system.

#include <string>
#include <string_view>

namespace quv {

inline constexpr char16_t ReplacementChar = u'\uFFFD';

// Decodes code page 932 and appends to `out`. A double-byte character gives one
// character; every byte that does not decode gives one ReplacementChar.
void DecodeCp932(std::string_view bytes, std::u16string& out);
std::u16string DecodeCp932(std::string_view bytes);

// Encodes to code page 932 and appends to `out`; a character the code page
// cannot hold is written as "?".
void EncodeCp932(std::u16string_view text, std::string& out);
std::string EncodeCp932(std::u16string_view text);

// Malformed input becomes ReplacementChar (or its UTF-8 form).
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
void DecodeUtf8(std::string_view bytes, std::u16string& out);

}  // namespace quv
