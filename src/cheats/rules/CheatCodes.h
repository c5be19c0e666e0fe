#pragma once
// The code strings of emulator cheat files, cleaned into the device's code
// lines: 8 address digits and 4 value digits each.

#include "consoles/Consoles.h"
#include "codelist/Diagnostic.h"
#include "codelist/LineFields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quv {

// A code line's 12 digits, address then value, upper case; a digit may be
// '?', a placeholder that an option of the cheat fills.
using CodeDigits = std::array<char, 12>;

struct CleanedCodes {
    std::vector<CodeDigits> Lines;
    // For each of Lines, the line of the text (from 0) where it starts.
    std::vector<std::size_t> TextLines;
    // Why the string cannot go onto the device: an 8+8 code, an encrypted
    // '$' code, a piece that is no code at all, or no code. Placeholders are
    // not a refusal here: an option may still fill them; but a code with a
    // placeholder that is wrong besides is refused as a placeholder.
    std::optional<DiagnosticKind> Refusal;
};

// Pieces joined by '+', spaces, ':', ',' or line ends, each 12 digits, 8 (an
// address or a value) or 4 (half an address, or a value), and a '$' before a
// code, are all read. What they give must be whole codes of 8 and 4 digits;
// a 16-bit write given an 8-digit value whose upper half is zero is one.
// "X" and "x" are placeholders, as "?" is.
CleanedCodes CleanCodeText(std::string_view text, Machine machine);

bool HasPlaceholder(std::span<const CodeDigits> lines);

// Whether a code line could be one of `machine`'s codes: a PlayStation code
// is of a type its devices or emulators run, at an address within its 2 MB
// of RAM; a Saturn code is of a plain type, at an address of its work RAM.
// A placeholder digit is taken as any digit.
bool CouldBeCodeOf(const CodeDigits& line, Machine machine);

// The codes with each run of placeholders holding `value` in hexadecimal,
// right-aligned; none when the value is wider than a run.
std::optional<std::vector<Code>> FillPlaceholders(std::span<const CodeDigits> lines, std::uint64_t value);

// The codes of lines without placeholders.
std::vector<Code> CodesOf(std::span<const CodeDigits> lines);

}  // namespace quv
