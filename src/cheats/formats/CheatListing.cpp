#include "cheats/formats/CheatListing.h"

#include "cheats/formats/CheatFileText.h"
#include "codelist/TextCodec.h"

namespace quv {
namespace {

std::optional<CheatNameLine> ListingName(std::string_view line)
{
    if (IsCodeLike(line)) {
        return std::nullopt;
    }
    // Posts often quote a cheat's name ("Infinite HP"); the quotes are no
    // part of it. A name the device shows never holds '"', so a listing
    // written here never starts and ends with one.
    if (line.size() > 2 && line.front() == '"' && line.back() == '"') {
        line = TrimSpaces(line.substr(1, line.size() - 2));
    }
    return CheatNameLine{CheatText(line), false};
}

void AppendCheat(std::string& out, std::u16string_view name, const std::vector<Code>& codes, bool /*on*/)
{
    const std::string plain = ToUtf8(name);
    // A name that starts as another format's name line would have the file
    // told as that format's.
    const bool readsBack =
        !plain.empty() && plain == TrimSpaces(plain) && !IsCodeLike(plain) && plain.find_first_of("#[;") != 0;
    out += (readsBack ? plain : name.empty() ? ToUtf8(u"\u3000") : KeptName(name)) + "\r\n";
    for (const Code& code : codes) {
        AppendCodeLine(out, code, "\r\n");
    }
    out += "\r\n";
}

}  // namespace

CheatFile ReadCheatListing(std::string_view utf8)
{
    return ReadNamedBlocks(utf8, ListingName, NameWithoutCodes::Stray);
}

std::string WriteCheatListing(const ListGame& game)
{
    return WriteCheatsInOrder(game, AppendCheat);
}

}  // namespace quv
