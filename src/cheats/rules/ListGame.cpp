#include "cheats/rules/ListGame.h"

#include "codelist/CharTable.h"
#include "codelist/LineFields.h"
#include "codelist/TextGrammar.h"
#include "codelist/TextListWriter.h"

#include <sstream>

namespace quv {
namespace {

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

    void Title(std::u16string_view line, std::int64_t)
    {
        games_.emplace_back();
        games_.back().Title = std::u16string(CutTitle(line).value_or(std::u16string_view{}));
        master_ = false;
    }

    void GroupName(std::u16string_view line, std::int64_t lineNumber)
    {
        const NameLine cut = CutNameLine(context_, line, lineNumber);
        master_ = cut.Master;
        if (!master_) {
            games_.back().Groups.push_back(ListGroup{std::u16string(cut.Name), cut.Off, {}});
        }
    }

    void CodeLine(std::u16string_view line, std::int64_t lineNumber)
    {
        const Code code = ParseCodeLine(context_, line, lineNumber).value_or(Code{});
        ListGame& game = games_.back();
        (master_ ? game.MasterCodes : game.Groups.back().Codes).push_back(code);
    }

    bool GroupHasCode()
    {
        const ListGame& game = games_.back();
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

// Passes on what a reader learns about the list, but not that the device
// could not load it whole: an emulator has no such limit.
class ExportHost final : public ConversionHost {
public:
    explicit ExportHost(ConversionHost& inner) : inner_(inner) {}
    bool PollStop() override { return inner_.PollStop(); }
    void Report(const Diagnostic& diagnostic) override
    {
        if (diagnostic.Kind != DiagnosticKind::SizeOverLimit) {
            inner_.Report(diagnostic);
        }
    }

private:
    ConversionHost& inner_;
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
    ExportHost quiet(host);
    ListRead read;
    std::istringstream binary;
    if (direction == Direction::TxtToBin) {
        std::ostringstream written;
        ConverterContext context{source, written, quiet, {}, {}};
        if (console.TxtToBin(context).End == ConversionEnd::Stopped) {
            read.End = ConversionEnd::Stopped;
            return read;
        }
        binary.str(std::move(written).str());
    }
    std::ostringstream text;
    ConverterContext toText{direction == Direction::TxtToBin ? binary : source, text, quiet, {}, {}};
    if (console.BinToTxt(toText).End == ConversionEnd::Stopped) {
        read.End = ConversionEnd::Stopped;
        return read;
    }
    std::istringstream canonical(std::move(text).str());
    std::ostringstream unused;
    ConverterContext reading{canonical, unused, quiet, {}, {}};
    GameCollector collector(reading);
    read.End = ReadCodeList(reading, collector);
    read.Games = collector.Take();
    return read;
}

}  // namespace quv
