#include "cheats/formats/RetroArchCheats.h"

#include "cheats/formats/CheatFileText.h"
#include "codelist/TextCodec.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace quv {
namespace {

struct Entry {
    std::string Desc;
    std::string Code;
    std::string Enable;
    std::int64_t CodeLine = 0;
};

// "cheat12_code" gives 12 and "code"; false for any other key.
bool SplitCheatKey(std::string_view key, std::size_t& index, std::string_view& field)
{
    constexpr std::string_view Prefix = "cheat";
    if (!key.starts_with(Prefix)) {
        return false;
    }
    key.remove_prefix(Prefix.size());
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (error != std::errc{} || end == key.data() || end == key.data() + key.size() || *end != '_') {
        return false;
    }
    field = std::string_view(end + 1, static_cast<std::size_t>(key.data() + key.size() - end - 1));
    return true;
}

void AppendCode(std::string& out, const Code& code)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X %04X", code.Address, static_cast<unsigned>(code.Value));
    out += text;
}

void AppendCheat(std::string& out, std::size_t index, std::u16string_view name, const std::vector<Code>& codes,
                 bool on)
{
    const std::string prefix = "cheat" + std::to_string(index) + "_";
    out += prefix + "desc = \"" + ToUtf8(name) + "\"\n";
    out += prefix + "code = \"";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            out += '+';
        }
        AppendCode(out, codes[i]);
    }
    out += "\"\n";
    out += prefix + "enable = " + (on ? "true" : "false") + "\n\n";
}

// Whether a line sets a key of the file.
bool IsKeyLine(std::string_view line)
{
    KeyValue pair;
    std::size_t index = 0;
    std::string_view field;
    return SplitKeyValue(TrimSpaces(line), pair) && (pair.Key == "cheats" || SplitCheatKey(pair.Key, index, field));
}

}  // namespace

CheatFile ReadRetroArchCheats(std::string_view bytes)
{
    CheatFile file;
    std::size_t count = 0;
    std::map<std::size_t, Entry> entries;
    const std::vector<std::string_view> lines = CheatFileLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = TrimSpaces(lines[i]);
        KeyValue pair;
        if (line.empty() || line.front() == '#' || !SplitKeyValue(line, pair)) {
            continue;
        }
        // Some descriptions go on over a line end before their closing quote:
        // the lines are joined by a space, up to the next key.
        std::string joined;
        const std::string_view value = TrimSpaces(line.substr(line.find('=') + 1));
        if (value.starts_with('"') && value.find('"', 1) == std::string_view::npos) {
            joined = line;
            while (i + 1 < lines.size() && !IsKeyLine(lines[i + 1])) {
                joined += ' ';
                joined += TrimSpaces(lines[++i]);
                if (lines[i].find('"') != std::string_view::npos) {
                    break;
                }
            }
            line = joined;
            SplitKeyValue(line, pair);
        }
        std::size_t index = 0;
        std::string_view field;
        if (pair.Key == "cheats") {
            std::from_chars(pair.Value.data(), pair.Value.data() + pair.Value.size(), count);
            file.DeclaredCount = count;
        } else if (SplitCheatKey(pair.Key, index, field)) {
            if (field == "desc") {
                entries[index].Desc = pair.Value;
            } else if (field == "code") {
                entries[index].Code = pair.Value;
                entries[index].CodeLine = static_cast<std::int64_t>(i + 1);
            } else if (field == "enable") {
                entries[index].Enable = pair.Value;
            }
        }
    }
    // Like RetroArch, only the first `count` cheats count; the map keeps a
    // huge count from costing anything.
    file.CheatsHeld = entries.size();
    for (const auto& [index, entry] : entries) {
        if (index >= count) {
            break;
        }
        EmulatorCheat cheat;
        cheat.Name = CheatText(entry.Desc);
        cheat.Code = entry.Code;
        cheat.CodeLines = {entry.CodeLine};
        cheat.On = EqualsIgnoringAsciiCase(entry.Enable, "true") || entry.Enable == "1";
        file.Cheats.push_back(std::move(cheat));
    }
    return file;
}

std::string WriteRetroArchCheats(const ListGame& game)
{
    const std::size_t count = game.Groups.size() + (game.MasterCodes.empty() ? 0 : 1);
    std::string out = "cheats = " + std::to_string(count) + "\n\n";
    std::size_t index = 0;
    if (!game.MasterCodes.empty()) {
        AppendCheat(out, index++, MasterCheatName, game.MasterCodes, true);
    }
    for (const ListGroup& group : game.Groups) {
        AppendCheat(out, index++, group.Name, group.Codes, !group.Off);
    }
    return out;
}

}  // namespace quv
