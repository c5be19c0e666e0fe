/*
 * Turns an emulator cheat's code text into the device's 12-digit code lines and then into
 * address/value codes. SplitPieces breaks the text into upper-case hex pieces and keeps each
 * piece's text line. CleanCodeText then builds 8 address digits plus 4 value digits from those
 * pieces, or gives a single refusal and no lines. Placeholder digits stay as '?' through cleaning.
 * FillPlaceholders writes an option's value into them, and CodesOf reads finished lines as
 * numbers; CouldBeCodeOf checks a cleaned line against a console's code types and RAM.
 */
#include "cheats/rules/CheatCodes.h"

#include "playstation/PlaystationCodeTypes.h"
#include "saturn/SaturnCodeTypes.h"

#include <algorithm>

namespace quv {
namespace {

bool IsSeparator(char ch)
{
    return ch == '+' || ch == ' ' || ch == '\t' || ch == ':' || ch == ',' || ch == '\r' || ch == '\n';
}

// Only upper-case digits count; SplitPieces upper-cases a-f first. '?' gives -1, which AddressOf
// and CodesOf read as 0 through std::max.
int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

struct Piece {
    std::string Digits;
    bool Dollar = false;
    std::size_t TextLine = 0;  // the line of the code text it stands on, from 0
};

// The files write a digit the user chooses as "?", and a few as "X".
bool IsPlaceholder(char ch)
{
    return ch == '?' || ch == 'X' || ch == 'x';
}

// At most the first 8 digits count, so a 12-digit line yields only its address: "800891527FFF"
// gives 0x80089152.
std::uint32_t AddressOf(std::string_view digits)
{
    std::uint32_t address = 0;
    for (const char ch : digits.substr(0, 8)) {
        address = (address << 4) | static_cast<std::uint32_t>(std::max(0, DigitValue(ch)));
    }
    return address;
}

// An 8-digit value after a 16-bit write's address whose upper half is zero:
// DuckStation files write "80089152 00007FFF" for "80089152 7FFF", which
// the device runs as it is.
bool IsWideShortWrite(std::string_view address, std::string_view value)
{
    return address.starts_with("80") && value.starts_with("0000");
}

// An encrypted code is only told by its first byte, which no plain code
// of the console starts with.
bool IsPlainType(const std::string& digits, Machine machine)
{
    // The Saturn check reads the line's first digit. For PlayStation the type comes from the whole
    // address, and only a type the device itself runs counts as plain.
    if (machine == Machine::Saturn) {
        return saturn::PlainCodeTypes.find(digits[0]) != std::string_view::npos;
    }
    return playstation::RunnerOfCodeType(AddressOf(digits)) == playstation::CodeTypeRunner::Device;
}

// Stops at the first character that is neither a separator, a placeholder nor a hex digit. A '$'
// inside a piece is such a character.
std::optional<DiagnosticKind> SplitPieces(std::string_view text, std::vector<Piece>& pieces)
{
    std::size_t i = 0;
    std::size_t textLine = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            if (text[i] == '\n') {
                ++textLine;
            }
            ++i;
            continue;
        }
        Piece piece;
        piece.TextLine = textLine;
        if (text[i] == '$') {
            piece.Dollar = true;
            ++i;
        }
        while (i < text.size() && !IsSeparator(text[i])) {
            char ch = text[i++];
            // 'x' is not in a-f and so is not upper-cased here; IsPlaceholder accepts it as it is.
            if (ch >= 'a' && ch <= 'f') {
                ch = static_cast<char>(ch - 'a' + 'A');
            }
            if (IsPlaceholder(ch)) {
                ch = '?';
            } else if (DigitValue(ch) < 0) {
                return DiagnosticKind::CheatCodeUnreadable;
            }
            piece.Digits += ch;
        }
        pieces.push_back(std::move(piece));
    }
    return std::nullopt;
}

// Copies exactly 12 characters, so it is only called once the code holds 12 digits.
void AddLine(CleanedCodes& cleaned, const std::string& digits, std::size_t textLine)
{
    CodeDigits line{};
    std::copy_n(digits.begin(), line.size(), line.begin());
    cleaned.Lines.push_back(line);
    cleaned.TextLines.push_back(textLine);
}

}  // namespace

CleanedCodes CleanCodeText(std::string_view text, Machine machine)
{
    CleanedCodes cleaned;
    std::vector<Piece> pieces;
    // A split failure is returned as it is, without the placeholder rewording that refuse applies.
    if (const auto refusal = SplitPieces(text, pieces)) {
        cleaned.Refusal = refusal;
        return cleaned;
    }
    // The digits of the code being put together, whether it began with '$',
    // and the line of the text it starts on.
    std::string code;
    bool dollar = false;
    std::size_t textLine = 0;
    // A code the user has to complete is that, whatever else is wrong with it.
    const bool placeholders = std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) {
        return piece.Digits.find('?') != std::string::npos;
    });
    // Clears lines already accepted, so a refused text yields no lines at all.
    const auto refuse = [&cleaned, placeholders](DiagnosticKind kind) {
        cleaned.Lines.clear();
        cleaned.TextLines.clear();
        cleaned.Refusal =
            kind == DiagnosticKind::CheatCodeUnreadable && placeholders ? DiagnosticKind::CheatPlaceholder : kind;
        return cleaned;
    };
    for (const Piece& piece : pieces) {
        const std::size_t size = piece.Digits.size();
        // The code's length gives the state: 8 is an address waiting for its value, 0 is a new
        // code, and 4 is half an address. "8008 9152 7FFF" grows 4, 8, 12 and gives one line.
        if (code.size() == 8) {
            // The value.
            if (piece.Dollar || (size != 4 && size != 8)) {
                return refuse(DiagnosticKind::CheatCodeUnreadable);
            }
            if (size == 8 && !IsWideShortWrite(code, piece.Digits)) {
                return refuse(DiagnosticKind::CheatWideCode);
            }
            // A 4-digit value is kept whole; "00007FFF" keeps "7FFF".
            code += std::string_view(piece.Digits).substr(size - 4);
        } else if (code.empty()) {
            dollar = piece.Dollar;
            textLine = piece.TextLine;
            // "8008915200007FFF" becomes "80089152" + "7FFF".
            if (size == 16 && IsWideShortWrite(piece.Digits, std::string_view(piece.Digits).substr(8))) {
                code = piece.Digits.substr(0, 8) + piece.Digits.substr(12);
            } else if (size == 16) {
                return refuse(DiagnosticKind::CheatWideCode);
            } else if (size != 12 && size != 8 && size != 4) {
                return refuse(DiagnosticKind::CheatCodeUnreadable);
            } else {
                code = piece.Digits;
            }
        } else {
            // The second half of an address written as two groups of 4.
            if (piece.Dollar || size != 4) {
                return refuse(DiagnosticKind::CheatCodeUnreadable);
            }
            code += piece.Digits;
        }
        // Only a completed line is checked for encryption, using the '$' of its first piece.
        if (code.size() == 12) {
            if (dollar && !IsPlainType(code, machine)) {
                return refuse(DiagnosticKind::CheatEncryptedCode);
            }
            AddLine(cleaned, code, textLine);
            code.clear();
        }
    }
    // Leftover digits, such as an address with no value, are an incomplete code.
    if (!code.empty()) {
        return refuse(DiagnosticKind::CheatCodeUnreadable);
    }
    // Text that is empty or only separators has no code.
    if (cleaned.Lines.empty()) {
        cleaned.Refusal = DiagnosticKind::CheatWithoutCode;
    }
    return cleaned;
}

// Placeholders count as 0 in the address. A Saturn address has its top digit masked before the
// range check: 0x16001234 is checked as 0x06001234. A PlayStation address uses its low 24 bits:
// 0x80089152 gives 0x089152, below 0x200000.
bool CouldBeCodeOf(const CodeDigits& line, Machine machine)
{
    std::string digits(line.begin(), line.begin() + 8);
    std::replace(digits.begin(), digits.end(), '?', '0');
    const std::uint32_t address = AddressOf(digits);
    if (machine == Machine::Saturn) {
        const std::uint32_t target = address & 0x0FFFFFFF;
        const bool workRam = (target >= 0x00200000 && target < 0x00300000) || (target >= 0x06000000 && target < 0x06100000);
        return saturn::PlainCodeTypes.find(digits[0]) != std::string_view::npos && workRam;
    }
    return playstation::RunnerOfCodeType(address) != playstation::CodeTypeRunner::None &&
           (address & 0x00FFFFFF) < 0x00200000;
}

bool HasPlaceholder(std::span<const CodeDigits> lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const CodeDigits& line) {
        return std::find(line.begin(), line.end(), '?') != line.end();
    });
}

std::optional<std::vector<Code>> FillPlaceholders(std::span<const CodeDigits> lines, std::uint64_t value)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    std::vector<CodeDigits> filled(lines.begin(), lines.end());
    for (CodeDigits& line : filled) {
        std::size_t i = 0;
        while (i < line.size()) {
            if (line[i] != '?') {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < line.size() && line[end] == '?') {
                ++end;
            }
            const std::size_t width = end - i;
            if (width < 16 && (value >> (4 * width)) != 0) {
                return std::nullopt;
            }
            std::uint64_t rest = value;
            for (std::size_t at = end; at > i; --at) {
                line[at - 1] = Hex[rest & 0xF];
                rest >>= 4;
            }
            i = end;
        }
    }
    // No placeholder is left, so CodesOf reads every digit.
    return CodesOf(filled);
}

std::vector<Code> CodesOf(std::span<const CodeDigits> lines)
{
    std::vector<Code> codes;
    codes.reserve(lines.size());
    for (const CodeDigits& line : lines) {
        Code code;
        for (std::size_t i = 0; i < 8; ++i) {
            // The first 8 digits give the address and the last 4 give the value: "800891527FFF"
            // gives 0x80089152 and 0x7FFF.
            code.Address = (code.Address << 4) | static_cast<std::uint32_t>(std::max(0, DigitValue(line[i])));
        }
        for (std::size_t i = 8; i < 12; ++i) {
            code.Value = static_cast<std::uint16_t>((code.Value << 4) | std::max(0, DigitValue(line[i])));
        }
        codes.push_back(code);
    }
    return codes;
}

}  // namespace quv
