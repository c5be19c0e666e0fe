/*
 * Converts between ListGame records and a console's code lists. WriteListGames lays each game out
 * as a text list. ReadListGames runs the console's own converters and collects what they produce.
 * A text list goes through ListGameSink, which receives each parsed DeviceGame. A binary list is
 * converted to text in memory, and that text is parsed again with GameCollector. Both collectors
 * hand over their games by moving them out with Take.
 */
#include "cheats/rules/ListGame.h"

#include "codelist/CharTable.h"
#include "codelist/DeviceGame.h"
#include "codelist/LineFields.h"
#include "codelist/TextGrammar.h"
#include "codelist/TextListWriter.h"

#include <algorithm>
#include <sstream>

namespace quv {
namespace {

// One device code per UTF-16 unit, through CharToCode.
std::vector<std::uint8_t> DeviceCodes(std::u16string_view text)
{
    std::vector<std::uint8_t> codes;
    codes.reserve(text.size());
    for (const char16_t ch : text) {
        codes.push_back(CharToCode(ch));
    }
    return codes;
}

// The games of a list in the form the binary-to-text converters write.
class GameCollector {
public:
    explicit GameCollector(ConverterContext& context) : context_(context) {}

    // Each title line opens a new game and leaves master mode, so every later callback has a game
    // in games_; a title that cannot be cut becomes empty.
    void Title(std::u16string_view line, std::int64_t)
    {
        games_.emplace_back();
        games_.back().Title = std::u16string(CutTitle(line).value_or(std::u16string_view{}));
        master_ = false;
    }

    void GroupName(std::u16string_view line, std::int64_t lineNumber)
    {
        const NameLine cut = CutNameLine(context_, line, lineNumber);
        // A master name line sends later codes to MasterCodes and adds no group; any other name
        // line opens a group for the codes that follow.
        master_ = cut.Master;
        if (!master_) {
            games_.back().Groups.push_back(ListGroup{std::u16string(cut.Name), cut.Off, {}});
        }
    }

    void CodeLine(std::u16string_view line, std::int64_t lineNumber)
    {
        // A line that fails to parse is stored as a default Code rather than skipped.
        const Code code = ParseCodeLine(context_, line, lineNumber).value_or(Code{});
        ListGame& game = games_.back();
        (master_ ? game.MasterCodes : game.Groups.back().Codes).push_back(code);
    }

    bool GroupHasCode()
    {
        const ListGame& game = games_.back();
        // Checks the same target that CodeLine fills.
        return master_ ? !game.MasterCodes.empty() : !game.Groups.back().Codes.empty();
    }
    void CloseGroup() {}
    void EndGame() {}

    std::vector<ListGame> Take() { return std::move(games_); }

private:
    ConverterContext& context_;
    std::vector<ListGame> games_;
    bool master_ = false;
};

// The games a text-to-binary converter reads, as the device holds them and
// as a list's reader sees them once they are written back as text.
class ListGameSink final : public GameSink {
public:
    void Game(const DeviceGame& game) override
    {
        ListGame& read = games_.emplace_back();
        read.Title = Chars(game.Title);
        for (const DeviceGroup& group : game.Groups) {
            // The codes of every master group are merged, in order, into one MasterCodes list.
            if (group.Master) {
                read.MasterCodes.insert(read.MasterCodes.end(), group.Codes.begin(), group.Codes.end());
            } else {
                read.Groups.push_back(
                    ListGroup{Chars(group.Name), group.Off, std::vector<Code>(group.Codes.begin(), group.Codes.end())});
            }
        }
    }

    std::vector<ListGame> Take() { return std::move(games_); }

private:
    static std::u16string Chars(std::span<const std::uint8_t> codes)
    {
        std::u16string chars(codes.size(), u'\0');
        // Each device code maps to one character through ReadBackChar.
        std::transform(codes.begin(), codes.end(), chars.begin(), [](std::uint8_t code) { return ReadBackChar(code); });
        return chars;
    }

    std::vector<ListGame> games_;
};

}  // namespace

void WriteListGames(std::ostream& output, Machine machine, std::u16string_view fileName, const SourceTime& time,
                    std::span<const ListGame> games)
{
    TextListWriter writer(output);
    writer.HeaderLines(TraitsOf(machine).HeaderWord, fileName, time);
    for (const ListGame& game : games) {
        writer.SeparatorLine();
        writer.NameLine(DeviceCodes(game.Title));
        writer.EmptyLine();
        // The master block is written only when there are master codes, while every group gets its
        // name line, even an empty one.
        if (!game.MasterCodes.empty()) {
            writer.MasterCodeLine();
            for (const Code& code : game.MasterCodes) {
                writer.CodeLine(code.Address, code.Value);
            }
            writer.EmptyLine();
        }
        for (const ListGroup& group : game.Groups) {
            writer.NameLine(DeviceCodes(group.Name), group.Off);
            for (const Code& code : group.Codes) {
                writer.CodeLine(code.Address, code.Value);
            }
            writer.EmptyLine();
        }
        writer.EndLine();
        writer.EmptyLine();
        writer.Commit();
    }
    writer.Flush();
}

ListRead ReadListGames(std::istream& source, Machine machine, Direction direction, ConversionHost& host)
{
    const ConsoleTraits& console = TraitsOf(machine);
    ListRead read;
    if (direction == Direction::TxtToBin) {
        std::ostringstream unused;
        ConverterContext context{source, unused, host, {}, {}};
        ListGameSink games;
        read.End = console.TxtToGames(context, games).End;
        if (read.End == ConversionEnd::Completed) {
            // Games are kept only for a completed read; otherwise the result carries the end state
            // and no games.
            read.Games = games.Take();
        }
        return read;
    }
    std::ostringstream text;
    ConverterContext toText{source, text, host, {}, {}};
    // The binary list is first written as text into memory, and a stopped conversion returns with
    // no games.
    if (console.BinToTxt(toText).End == ConversionEnd::Stopped) {
        read.End = ConversionEnd::Stopped;
        return read;
    }
    std::istringstream canonical(std::move(text).str());
    std::ostringstream unused;
    ConverterContext reading{canonical, unused, host, {}, {}};
    GameCollector collector(reading);
    // The in-memory text is parsed as a text list, so the games take the form the binary-to-text
    // converter writes; they are taken whatever end ReadCodeList reports.
    read.End = ReadCodeList(reading, collector);
    read.Games = collector.Take();
    return read;
}

}  // namespace quv
