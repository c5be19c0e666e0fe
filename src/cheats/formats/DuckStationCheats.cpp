#include "cheats/formats/DuckStationCheats.h"

#include "cheats/formats/CheatFileText.h"
#include "cheats/rules/GameTitle.h"
#include "codelist/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace quv {
namespace {

// Decimal, hexadecimal after "0x" or binary after "0b".
bool ParseOptionValue(std::string_view text, std::uint64_t& value)
{
    text = TrimSpaces(text);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.starts_with("0b") || text.starts_with("0B")) {
        text.remove_prefix(2);
        base = 2;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

void KeyLine(EmulatorCheat& cheat, const KeyValue& pair)
{
    if (EqualsIgnoringAsciiCase(pair.Key, "Type")) {
        cheat.ForeignType = !EqualsIgnoringAsciiCase(pair.Value, "Gameshark");
    } else if (EqualsIgnoringAsciiCase(pair.Key, "OptionRange")) {
        cheat.ValueRange = true;
    } else if (EqualsIgnoringAsciiCase(pair.Key, "Option")) {
        // The label may hold ':' itself; the value follows the last one.
        const std::size_t colon = pair.Value.rfind(':');
        CheatOption option;
        if (colon != std::string_view::npos && ParseOptionValue(pair.Value.substr(colon + 1), option.Value)) {
            option.Label = CheatText(TrimSpaces(pair.Value.substr(0, colon)));
            cheat.Options.push_back(std::move(option));
        }
    }
}

// The game's name in a header comment "; [ Name (Region) {ID} <short> ]":
// what stands before the IDs; empty for any other comment.
std::string_view HeaderName(std::string_view comment)
{
    const std::size_t open = comment.find("[ ");
    if (open == std::string_view::npos) {
        return {};
    }
    std::string_view name = comment.substr(open + 2);
    name = name.substr(0, std::min({name.find('{'), name.find('<'), name.rfind(']')}));
    return TrimSpaces(name);
}

// The serials in a header comment's braces, whatever joins them (" / ",
// " | ", ", "); a word without a digit ("Unlicensed") is none.
std::vector<std::u16string> HeaderSerials(std::string_view comment)
{
    std::vector<std::u16string> serials;
    const std::size_t open = comment.find('{');
    const std::size_t close = comment.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) {
        return serials;
    }
    std::string_view inside = comment.substr(open + 1, close - open - 1);
    while (!inside.empty()) {
        const std::size_t end = inside.find_first_of("/|, ");
        const std::string_view word = inside.substr(0, end);
        if (word.find_first_of("0123456789") != std::string_view::npos) {
            serials.push_back(FromUtf8(word));
        }
        inside = end == std::string_view::npos ? std::string_view{} : inside.substr(end + 1);
    }
    return serials;
}

void AppendCheat(std::string& out, std::u16string_view name, const std::vector<Code>& codes)
{
    out += "[" + ToUtf8(name) + "]\n";
    out += "Type = Gameshark\n";
    out += "Activation = EndFrame\n";
    for (const Code& code : codes) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X %04X\n", code.Address, static_cast<unsigned>(code.Value));
        out += text;
    }
    out += '\n';
}

}  // namespace

CheatFile ReadDuckStationCheats(std::string_view bytes)
{
    CheatFile file;
    std::vector<EmulatorCheat>& cheats = file.Cheats;
    std::int64_t lineNumber = 0;
    for (const std::string_view raw : CheatFileLines(bytes)) {
        ++lineNumber;
        const std::string_view line = TrimSpaces(raw);
        if (!line.empty() && line.front() == ';' && cheats.empty() && file.HeaderTitle.empty()) {
            file.HeaderTitle = CheatText(HeaderName(line));
            if (!file.HeaderTitle.empty()) {
                file.HeaderSerials = HeaderSerials(line);
            }
        }
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.rfind(']');
            const std::string_view name =
                line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            EmulatorCheat cheat;
            cheat.Name = CheatText(name);
            if (const std::size_t folderEnd = cheat.Name.rfind(u'\\'); folderEnd != std::u16string::npos) {
                cheat.Folder = cheat.Name.substr(0, folderEnd);
                cheat.Name.erase(0, folderEnd + 1);
                for (char16_t& ch : cheat.Folder) {
                    if (ch == u'\\') {
                        ch = u'/';
                    }
                }
            }
            cheats.push_back(std::move(cheat));
            continue;
        }
        if (cheats.empty()) {
            continue;
        }
        EmulatorCheat& cheat = cheats.back();
        KeyValue pair;
        if (SplitKeyValue(line, pair)) {
            KeyLine(cheat, pair);
            continue;
        }
        if (!cheat.Code.empty()) {
            cheat.Code += '\n';
        }
        cheat.Code += line;
        cheat.CodeLines.push_back(lineNumber);
    }
    file.CheatsHeld = cheats.size();
    return file;
}

std::string WriteDuckStationCheats(const ListGame& game)
{
    // The header the database writes, "; [ Name (Region) {ID} ]", names the
    // game as it was: what ends the name there is written full-width.
    std::u16string title = game.Title;
    for (char16_t& ch : title) {
        if (ch == u'{' || ch == u'<') {
            ch = FullWidth(ch);
        }
    }
    std::string out = "; [ " + ToUtf8(KeptWhole(std::move(title), game.Title, CheatFormat::DuckStation)) + " ]\n\n";
    if (!game.MasterCodes.empty()) {
        AppendCheat(out, MasterCheatName, game.MasterCodes);
    }
    for (const ListGroup& group : game.Groups) {
        AppendCheat(out, group.Name, group.Codes);
    }
    return out;
}

}  // namespace quv
