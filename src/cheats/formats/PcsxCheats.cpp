#include "cheats/formats/PcsxCheats.h"

#include "cheats/formats/CheatFileText.h"
#include "codelist/TextCodec.h"

namespace quv {
namespace {

std::optional<CheatNameLine> PcsxName(std::string_view line)
{
    if (!line.starts_with('[')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    CheatNameLine name;
    if (line.starts_with('*')) {
        name.On = true;
        line.remove_prefix(1);
    }
    const std::size_t close = line.rfind(']');
    name.Name = CheatText(TrimSpaces(line.substr(0, close)));
    return name;
}

void AppendCheat(std::string& out, std::u16string_view name, const std::vector<Code>& codes, bool on)
{
    const std::string plain = ToUtf8(name);
    // An off cheat's name that starts with "*" would read as on.
    const bool readsBack = plain == TrimSpaces(plain) && (on || !plain.starts_with('*'));
    out += std::string(on ? "[*" : "[") + (readsBack ? plain : KeptName(name)) + "]\n";
    for (const Code& code : codes) {
        AppendCodeLine(out, code, "\n");
    }
    out += '\n';
}

}  // namespace

CheatFile ReadPcsxCheats(std::string_view utf8)
{
    return ReadNamedBlocks(utf8, PcsxName, NameWithoutCodes::Cheat);
}

std::string WritePcsxCheats(const ListGame& game)
{
    return WriteCheatsInOrder(game, AppendCheat);
}

}  // namespace quv
