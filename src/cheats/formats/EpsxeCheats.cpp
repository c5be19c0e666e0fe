#include "cheats/formats/EpsxeCheats.h"

#include "cheats/formats/CheatFileText.h"
#include "codelist/TextCodec.h"

namespace quv {
namespace {

std::optional<CheatNameLine> EpsxeName(std::string_view line)
{
    if (!line.starts_with('#')) {
        return std::nullopt;
    }
    return CheatNameLine{CheatText(TrimSpaces(line.substr(1))), false};
}

void AppendCheat(std::string& out, std::u16string_view name, const std::vector<Code>& codes, bool /*on*/)
{
    const std::string plain = ToUtf8(name);
    const bool readsBack = plain == TrimSpaces(plain);
    out += "#" + (readsBack ? plain : KeptName(name)) + "\r\n";
    for (const Code& code : codes) {
        AppendCodeLine(out, code, "\r\n");
    }
}

}  // namespace

CheatFile ReadEpsxeCheats(std::string_view utf8)
{
    return ReadNamedBlocks(utf8, EpsxeName, NameWithoutCodes::Comment);
}

std::string WriteEpsxeCheats(const ListGame& game)
{
    return WriteCheatsInOrder(game, AppendCheat);
}

}  // namespace quv
