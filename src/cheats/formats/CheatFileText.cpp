#include "cheats/formats/CheatFileText.h"

#include "cheats/rules/GameTitle.h"
#include "codelist/TextCodec.h"
#include "codelist/TextLineReader.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quv {

std::vector<std::string_view> CheatFileLines(std::string_view bytes)
{
    if (bytes.starts_with(Utf8ByteOrderMark)) {
        bytes.remove_prefix(Utf8ByteOrderMark.size());
    }
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view TrimSpaces(std::string_view text)
{
    const auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool SplitKeyValue(std::string_view line, KeyValue& pair)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    pair.Key = TrimSpaces(line.substr(0, equals));
    std::string_view value = TrimSpaces(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"') {
        const std::size_t close = value.rfind('"');
        if (close > 0) {
            value = value.substr(1, close - 1);
        }
    }
    pair.Value = value;
    return true;
}

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t follow = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (bytes.size() - i <= follow) {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}

// The byte a character stands for where UTF-8 was read as Windows-1252, or as
// Latin-1 for the bytes that code page leaves out (0x81, 0x8D, 0x8F, 0x90,
// 0x9D); -1 for a character no byte from 0x80 up gives.
int MisreadByte(char16_t ch)
{
    if (ch >= 0x80 && ch <= 0xFF) {
        return ch;
    }
    static constexpr std::array<char16_t, 32> Windows1252 = {
        u'\u20AC', 0,         u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0,         u'\u017D', 0,
        0,         u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0,         u'\u017E', u'\u0178'};
    const auto found = ch == 0 ? Windows1252.end() : std::find(Windows1252.begin(), Windows1252.end(), ch);
    return found != Windows1252.end() ? 0x80 + static_cast<int>(found - Windows1252.begin()) : -1;
}

// What a name can have meant. Characters of four bytes and ideographs are
// left out: the databases' only such runs are text garbled some other way
// ("drð£«¥n" in a German name), which decoding would turn into other
// nonsense.
bool IsMeantCharacter(char32_t ch)
{
    return (ch >= 0x80 && ch < 0x800) || (ch >= 0x2000 && ch < 0x2C00) || (ch >= 0x3000 && ch < 0x3100) ||
           (ch >= 0xFF00 && ch < 0xFFF0);
}

// The character the misread run at `at` was, and how many characters the run
// is; 0 characters where none starts there.
struct MisreadRun {
    char16_t Meant = 0;
    std::size_t Length = 0;
};

MisreadRun MisreadRunAt(std::u16string_view text, std::size_t at)
{
    const int lead = MisreadByte(text[at]);
    const std::size_t follow = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : 0;
    if (follow == 0 || text.size() - at <= follow) {
        return {};
    }
    char32_t ch = static_cast<char32_t>(lead) & (follow == 1 ? 0x1F : 0x0F);
    for (std::size_t k = 1; k <= follow; ++k) {
        const int next = MisreadByte(text[at + k]);
        if (next < 0x80 || next > 0xBF) {
            return {};
        }
        ch = (ch << 6) | static_cast<char32_t>(next & 0x3F);
    }
    // A character of two bytes written in three (overlong) is no UTF-8.
    if (!IsMeantCharacter(ch) || (follow == 2 && ch < 0x800)) {
        return {};
    }
    return {static_cast<char16_t>(ch), follow + 1};
}

bool IsHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

}  // namespace

std::string CheatTextAsUtf8(std::string_view bytes)
{
    if (bytes.starts_with(Utf8ByteOrderMark) || IsUtf8(bytes)) {
        return std::string(bytes);
    }
    return ToUtf8(DecodeCp932(bytes));
}

std::u16string UndoDoubleUtf8(std::u16string text)
{
    // Each pass shortens the text or leaves it as it is; a name the databases
    // encoded three times takes two.
    for (;;) {
        std::u16string decoded;
        std::size_t copied = 0;
        for (std::size_t i = 0; i < text.size();) {
            const MisreadRun run = text[i] < 0x80 ? MisreadRun{} : MisreadRunAt(text, i);
            if (run.Length == 0) {
                ++i;
                continue;
            }
            decoded.append(text, copied, i - copied);
            decoded += run.Meant;
            i += run.Length;
            copied = i;
        }
        if (copied == 0) {
            return text;
        }
        decoded.append(text, copied);
        text = std::move(decoded);
    }
}

std::u16string CheatText(std::string_view utf8)
{
    return UndoDoubleUtf8(FromUtf8(utf8));
}

bool IsCodeLike(std::string_view line)
{
    std::size_t digits = 0;
    for (const char ch : line) {
        if (IsHexDigit(ch) || ch == '?' || ch == 'X' || ch == 'x') {
            ++digits;
        } else if (ch != '$' && ch != '+' && ch != ' ' && ch != '\t' && ch != ':' && ch != ',') {
            return false;
        }
    }
    return digits >= 12;
}

CheatFile ReadNamedBlocks(std::string_view utf8, std::optional<CheatNameLine> (*name)(std::string_view line),
                          NameWithoutCodes without)
{
    CheatFile file;
    std::vector<EmulatorCheat>& cheats = file.Cheats;
    std::int64_t nameLine = 0;  // the line of the last cheat's name
    bool codesAbove = false;  // codes above the first name were said
    // A name line whose cheat ended without a code line.
    const auto ended = [&] {
        if (cheats.empty() || !cheats.back().CodeLines.empty() || without == NameWithoutCodes::Cheat) {
            return;
        }
        if (without == NameWithoutCodes::Stray) {
            file.Remarks.push_back({DiagnosticKind::CheatLineSkipped, nameLine, cheats.back().Name});
        }
        cheats.pop_back();
    };
    std::int64_t lineNumber = 0;
    for (const std::string_view raw : CheatFileLines(utf8)) {
        ++lineNumber;
        const std::string_view line = TrimSpaces(raw);
        if (line.empty()) {
            continue;
        }
        if (std::optional<CheatNameLine> named = name(line)) {
            ended();
            EmulatorCheat cheat;
            cheat.Name = std::move(named->Name);
            cheat.On = named->On;
            cheats.push_back(std::move(cheat));
            nameLine = lineNumber;
            continue;
        }
        if (cheats.empty()) {
            if (!IsCodeLike(line)) {
                file.Remarks.push_back({DiagnosticKind::CheatLineSkipped, lineNumber, FromUtf8(line)});
            } else if (!codesAbove) {
                file.Remarks.push_back({DiagnosticKind::CheatCodesWithoutName, lineNumber, FromUtf8(line)});
                codesAbove = true;
            }
            continue;
        }
        EmulatorCheat& cheat = cheats.back();
        if (!cheat.Code.empty()) {
            cheat.Code += '\n';
        }
        cheat.Code += line;
        cheat.CodeLines.push_back(lineNumber);
    }
    ended();
    file.CheatsHeld = cheats.size();
    return file;
}

std::string WriteCheatsInOrder(const ListGame& game, AppendCheatFunction cheat)
{
    std::string out;
    if (!game.MasterCodes.empty()) {
        cheat(out, MasterCheatName, game.MasterCodes, true);
    }
    for (const ListGroup& group : game.Groups) {
        cheat(out, group.Name, group.Codes, !group.Off);
    }
    return out;
}

void AppendCodeLine(std::string& out, const Code& code, std::string_view lineEnd)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X %04X", code.Address, static_cast<unsigned>(code.Value));
    out += text;
    out += lineEnd;
}

std::string KeptName(std::u16string_view name)
{
    std::u16string kept(name);
    if (!kept.empty()) {
        kept.front() = FullWidth(kept.front());
        if (kept.size() > 1 && (kept.back() == u' ' || kept.back() == u'\t')) {
            kept.back() = FullWidth(u' ');
        }
    }
    return ToUtf8(kept);
}

}  // namespace quv
