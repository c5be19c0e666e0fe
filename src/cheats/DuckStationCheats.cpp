/*
 * Reads DuckStation cheat files into EmulatorCheat records and writes a ListGame back out in the
 * same layout. ReadDuckStationCheats walks trimmed lines: a bracketed line opens a cheat, and "Key
 * = Value" lines go to KeyLine to set that cheat's flags and options. Any other line is appended
 * to the current cheat's code text. WriteDuckStationCheats emits one bracketed section per cheat
 * through AppendCheat.
 */
#include "cheats/DuckStationCheats.h"

#include "cheats/CheatFileText.h"
#include "codelist/TextCodec.h"

#include <charconv>
#include <cstdio>

namespace quv {
namespace {

// Decimal, or hexadecimal after "0x".
bool ParseOptionValue(std::string_view text, std::uint64_t& value)
{
    text = TrimSpaces(text);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be the number: "0x1F" gives 31, while "12 apples" or an empty value
    // fails.
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

void KeyLine(EmulatorCheat& cheat, const KeyValue& pair)
{
    if (EqualsIgnoringAsciiCase(pair.Key, "Activation")) {
        // Any activation other than "Manual" counts as on.
        cheat.On = !EqualsIgnoringAsciiCase(pair.Value, "Manual");
    } else if (EqualsIgnoringAsciiCase(pair.Key, "Type")) {
        // Any type but "Gameshark" marks codes this program does not read, and the importer later
        // refuses such a cheat.
        cheat.ForeignType = !EqualsIgnoringAsciiCase(pair.Value, "Gameshark");
    } else if (EqualsIgnoringAsciiCase(pair.Key, "OptionRange")) {
        // Only the fact that a range was given is kept; its bounds are not read.
        cheat.ValueRange = true;
    } else if (EqualsIgnoringAsciiCase(pair.Key, "Option")) {
        // The label may hold ':' itself; the value follows the last one.
        const std::size_t colon = pair.Value.rfind(':');
        CheatOption option;
        // An option whose value does not parse is dropped without a report. "Option = Lives:
        // 99:0x63" gives the label "Lives: 99" and the value 99.
        if (colon != std::string_view::npos && ParseOptionValue(pair.Value.substr(colon + 1), option.Value)) {
            option.Label = FromUtf8(TrimSpaces(pair.Value.substr(0, colon)));
            cheat.Options.push_back(std::move(option));
        }
    }
}

void AppendCheat(std::string& out, std::u16string_view name, const std::vector<Code>& codes, bool on)
{
    out += "[" + ToUtf8(name) + "]\n";
    out += "Type = Gameshark\n";
    out += on ? "Activation = EndFrame\n" : "Activation = Manual\n";
    for (const Code& code : codes) {
        char text[16];
        // "%08X %04X\n" writes 14 characters, so the 16-byte buffer holds them with the
        // terminator.
        std::snprintf(text, sizeof text, "%08X %04X\n", code.Address, static_cast<unsigned>(code.Value));
        out += text;
    }
    out += '\n';
}

}  // namespace

std::vector<EmulatorCheat> ReadDuckStationCheats(std::string_view bytes)
{
    std::vector<EmulatorCheat> cheats;
    for (const std::string_view raw : CheatFileLines(bytes)) {
        const std::string_view line = TrimSpaces(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.rfind(']');
            // The name runs to the last ']', or to the end of the line when there is none; "[]"
            // gives an empty name.
            const std::string_view name =
                line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            EmulatorCheat cheat;
            cheat.Name = FromUtf8(name);
            // Only the last '\' splits the name from its folder: "[A\B\C]" gives the folder "A/B"
            // and the name "C".
            if (const std::size_t folderEnd = cheat.Name.rfind(u'\\'); folderEnd != std::u16string::npos) {
                cheat.Folder = cheat.Name.substr(0, folderEnd);
                cheat.Name.erase(0, folderEnd + 1);
                for (char16_t& ch : cheat.Folder) {
                    if (ch == u'\\') {
                        ch = u'/';
                    }
                }
            }
            // A cheat is on unless an Activation line says "Manual".
            cheat.On = true;
            cheats.push_back(std::move(cheat));
            continue;
        }
        // Lines before the first bracketed line belong to no cheat and are dropped.
        if (cheats.empty()) {
            continue;
        }
        EmulatorCheat& cheat = cheats.back();
        KeyValue pair;
        if (SplitKeyValue(line, pair)) {
            KeyLine(cheat, pair);
            continue;
        }
        // Code lines are kept joined by '\n', which CleanCodeText treats as a separator.
        if (!cheat.Code.empty()) {
            cheat.Code += '\n';
        }
        cheat.Code += line;
    }
    return cheats;
}

std::string WriteDuckStationCheats(const ListGame& game)
{
    std::string out;
    if (!game.MasterCodes.empty()) {
        // The master codes go first, as one cheat named MasterCheatName that is always on.
        AppendCheat(out, MasterCheatName, game.MasterCodes, true);
    }
    for (const ListGroup& group : game.Groups) {
        AppendCheat(out, group.Name, group.Codes, !group.Off);
    }
    return out;
}

}  // namespace quv
