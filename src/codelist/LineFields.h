#pragma once
// The fields of a text list's lines: cutting titles, names and codes out of
// normalised lines, and what a text-to-binary converter takes from them.

#include "codelist/ConversionHost.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quv {

// The line without its first and last character; none for a line under 2 characters.
std::optional<std::u16string_view> CutTitle(std::u16string_view normalized);

// Off when the whole line ends in ".OFF".
bool IsOffLine(std::u16string_view normalized);

// From the second character up to the next double quote; none without that quote.
std::optional<std::u16string_view> CutName(std::u16string_view normalized);

// "MASTER CODE" or "ﾏｽﾀｰ ｺｰﾄﾞ".
bool IsMasterName(std::u16string_view name);

// The first 8 and the last 4 characters of a code line; none under 12 characters.
struct CodeFields {
    std::u16string_view Address;
    std::u16string_view Value;
};
std::optional<CodeFields> CutCodeFields(std::u16string_view normalized);

struct Code {
    std::uint32_t Address = 0;
    std::uint16_t Value = 0;
    friend bool operator==(const Code&, const Code&) = default;
};

// What a text-to-binary converter takes from a line, refusing (RefuseLine)
// what a binary list could not hold so that it reads back. When checking, a
// refused line gives what reading on needs: an empty title or name, no code.

// The device codes of a title line's title. Refuses a line under 2 characters,
// an empty title (its record would start with 00), a first character without
// a code (its record would start with FF) and "･" (code 00 ends a title).
// Warns of a line whose two ends are not double quotes: they are cut all the same.
void EncodeTitle(ConverterContext& context, std::u16string_view normalized, std::int64_t lineNumber,
                 std::vector<std::uint8_t>& codes);

// The device codes of a group name. Refuses "･".
void EncodeName(ConverterContext& context, std::u16string_view name, std::int64_t lineNumber,
                std::vector<std::uint8_t>& codes);

// A group-name line: the name between its double quotes, whether it is off,
// and whether it names the master codes. Refuses a line without its closing quote.
struct NameLine {
    std::u16string_view Name;
    bool Off = false;
    bool Master = false;
};
NameLine CutNameLine(ConverterContext& context, std::u16string_view normalized, std::int64_t lineNumber);

// Whether an 8+8-digit code whose value starts with 0000 writes 16 bits, so
// that its last four digits are the whole of what it writes: a console's rule.
using SixteenBitWriteTest = bool (*)(std::uint32_t address);

// The code of a code line: the first 8 and the last 4 characters in
// upper-case hexadecimal (the line is normalised). None when refused, with
// what is wrong in the line where it can be told (the character and its
// column). A line with more than spaces between the two is taken as it
// always was, with a warning that says what was read.
std::optional<Code> ParseCodeLine(ConverterContext& context, std::u16string_view normalized, std::int64_t lineNumber,
                                  SixteenBitWriteTest sixteenBitWrite = nullptr);

}  // namespace quv
