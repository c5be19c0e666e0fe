/*
 * Turns the free text of one emulator cheat into 12-digit hex lines (8 digits of address, then 4
 * of value), and those lines into Code values. SplitPieces breaks the text at separators into
 * digit runs, marking each run that began with '$'. CleanCodeText joins the runs into lines and
 * refuses the whole cheat with one DiagnosticKind at the first run that does not fit. Lines may
 * hold '?' placeholders: HasPlaceholder finds them, and FillPlaceholders writes an option's value
 * into them before CodesOf turns the digits into numbers.
 */
#include "cheats/CheatCodes.h"

#include <algorithm>

namespace quv {
namespace {

bool IsSeparator(char ch)
{
    // A '+', ':' or ',' inside a code counts as a gap, so "8009C6E4:0063" splits the same way as
    // "8009C6E4 0063".
    return ch == '+' || ch == ' ' || ch == '\t' || ch == ':' || ch == ',' || ch == '\r' || ch == '\n';
}

int DigitValue(char ch)
{
    // Only upper-case digits count, because SplitPieces folds 'a' to 'f' up first; -1 marks
    // anything else, '?' included.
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
};

// An encrypted code is only told by its first byte, which no plain code
// of the console starts with. The device knows these plain code types.
bool IsPlainType(const std::string& digits, Machine machine)
{
    // A Saturn type is one digit, so one character decides; for any other machine the type is the
    // first two digits.
    if (machine == Machine::Saturn) {
        constexpr std::string_view Types = "013BDF";
        return Types.find(digits[0]) != std::string_view::npos;
    }
    constexpr std::string_view Types[] = {"10", "11", "1F", "20", "21", "30", "50", "80", "C0", "C1", "C2",
                                          "D0", "D1", "D2", "D3", "D4", "D5", "D6", "E0", "E1", "E2", "E3"};
    // Within this file, only a 12-digit line is passed, so the two characters are always there.
    const std::string_view type(digits.data(), 2);
    return std::find(std::begin(Types), std::end(Types), type) != std::end(Types);
}

std::optional<DiagnosticKind> SplitPieces(std::string_view text, std::vector<Piece>& pieces)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        Piece piece;
        // A '$' counts only at the start of a piece; anywhere else it is not a digit, and the text
        // is refused.
        if (text[i] == '$') {
            piece.Dollar = true;
            ++i;
        }
        while (i < text.size() && !IsSeparator(text[i])) {
            char ch = text[i++];
            if (ch >= 'a' && ch <= 'f') {
                ch = static_cast<char>(ch - 'a' + 'A');
            }
            // A '?' passes as a placeholder for an option's value; any other non-hex character
            // refuses the whole text.
            if (DigitValue(ch) < 0 && ch != '?') {
                return DiagnosticKind::CheatCodeUnreadable;
            }
            piece.Digits += ch;
        }
        pieces.push_back(std::move(piece));
    }
    return std::nullopt;
}

void AddLine(CleanedCodes& cleaned, const std::string& digits)
{
    CodeDigits line{};
    std::copy_n(digits.begin(), line.size(), line.begin());
    cleaned.Lines.push_back(line);
}

}  // namespace

CleanedCodes CleanCodeText(std::string_view text, Machine machine)
{
    CleanedCodes cleaned;
    std::vector<Piece> pieces;
    if (const auto refusal = SplitPieces(text, pieces)) {
        cleaned.Refusal = refusal;
        return cleaned;
    }
    // The digits of the code being put together, and whether it began with '$'.
    std::string code;
    bool dollar = false;
    // Each refusal drops the lines already taken, so a cheat is refused whole and never half
    // converted.
    const auto refuse = [&cleaned](DiagnosticKind kind) {
        cleaned.Lines.clear();
        cleaned.Refusal = kind;
        return cleaned;
    };
    for (const Piece& piece : pieces) {
        const std::size_t size = piece.Digits.size();
        // The pieces drive a small state machine on the digits gathered so far: 0 starts a code, 4
        // awaits the address's second half and 8 awaits the value. "$8009 C6E4 0063" goes 4, then
        // 8, then 12.
        if (code.size() == 8) {
            // The value.
            if (piece.Dollar || (size != 4 && size != 8)) {
                return refuse(DiagnosticKind::CheatCodeUnreadable);
            }
            if (size == 8) {
                // An 8-digit value would make a 16-digit code, which a 12-digit line cannot hold.
                return refuse(DiagnosticKind::CheatWideCode);
            }
            code += piece.Digits;
        } else if (code.empty()) {
            dollar = piece.Dollar;
            // A 16-digit piece is a whole wide code written without a gap.
            if (size == 16) {
                return refuse(DiagnosticKind::CheatWideCode);
            }
            if (size != 12 && size != 8 && size != 4) {
                return refuse(DiagnosticKind::CheatCodeUnreadable);
            }
            code = piece.Digits;
        } else {
            // The second half of an address written as two groups of 4.
            if (piece.Dollar || size != 4) {
                return refuse(DiagnosticKind::CheatCodeUnreadable);
            }
            code += piece.Digits;
        }
        if (code.size() == 12) {
            // Only a code whose first piece began with '$' is checked for encryption, and it is
            // judged by its type digits.
            if (dollar && !IsPlainType(code, machine)) {
                return refuse(DiagnosticKind::CheatEncryptedCode);
            }
            AddLine(cleaned, code);
            code.clear();
        }
    }
    // An address left without a value, such as "8009C6E4" alone, ends up here.
    if (!code.empty()) {
        return refuse(DiagnosticKind::CheatCodeUnreadable);
    }
    if (cleaned.Lines.empty()) {
        // Empty or separator-only text gets a refusal of its own, with no lines.
        cleaned.Refusal = DiagnosticKind::CheatWithoutCode;
    }
    return cleaned;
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
    return CodesOf(filled);
}

std::vector<Code> CodesOf(std::span<const CodeDigits> lines)
{
    std::vector<Code> codes;
    codes.reserve(lines.size());
    for (const CodeDigits& line : lines) {
        Code code;
        for (std::size_t i = 0; i < 8; ++i) {
            // std::max turns a '?' left unfilled, whose DigitValue is -1, into 0.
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
