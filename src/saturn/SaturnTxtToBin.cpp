#include "saturn/SaturnList.h"

#include "codelist/BinaryList.h"
#include "codelist/LineFields.h"
#include "codelist/TextGrammar.h"

#include <algorithm>
#include <vector>

namespace quv {
namespace {

using namespace saturn;

// A group of the game in progress. The master section and each group stand
// between the title and the game's end mark, which follows the last of them,
// so the game is held until it ends. Reused for every game.
struct GroupSlot {
    bool Master = false;
    std::vector<std::uint8_t> Name;
    bool Off = false;
    std::array<Code, MaxCodesPerGroup> Codes{};
    int CodeCount = 0;
};

// Reads a text list's games as the device holds them and hands each to the sink.
class TxtToGames {
public:
    TxtToGames(ConverterContext& context, GameSink& sink) : context_(context), sink_(sink) {}

    ConversionResult Read()
    {
        const ConversionEnd end = ReadCodeList(context_, *this);
        return {end, games_};
    }

    void ReadGames(std::span<const ListGame* const> games) { ReadGamesAsText(context_, *this, games); }

    // What each part of the list gives (see ReadCodeList).
    bool GroupHasCode() { return CurrentGroup().CodeCount > 0; }

    void Title(std::u16string_view line, std::int64_t lineNumber)
    {
        EncodeTitle(context_, line, lineNumber, title_);
        closedGroups_ = 0;
    }

    void GroupName(std::u16string_view line, std::int64_t lineNumber)
    {
        const NameLine cut = CutNameLine(context_, line, lineNumber);
        GroupSlot& group = CurrentGroup();
        group.Master = cut.Master;
        group.Name.clear();
        if (group.Master) {
            // The reader looks for master codes right after the title and nowhere else.
            if (closedGroups_ > 0) {
                RefuseLine(context_, DiagnosticKind::MasterNotFirst, lineNumber);
            }
        } else {
            EncodeName(context_, cut.Name, lineNumber, group.Name);
        }
        group.Off = cut.Off;
        group.CodeCount = 0;
    }

    void CodeLine(std::u16string_view line, std::int64_t lineNumber)
    {
        if (Code* slot = NextCode(lineNumber)) {
            *slot = ParseCodeLine(context_, line, lineNumber).value_or(Code{});
        }
    }

    void ParsedCode(const Code& code, std::int64_t lineNumber)
    {
        if (Code* slot = NextCode(lineNumber)) {
            *slot = code;
        }
    }

    void CloseGroup() { ++closedGroups_; }

    void EndGame()
    {
        ++games_;
        records_.resize(std::max(records_.size(), closedGroups_));
        for (std::size_t g = 0; g < closedGroups_; ++g) {
            const GroupSlot& group = groups_[g];
            records_[g] = DeviceGroup{.Name = group.Name,
                                      .Off = group.Off,
                                      .Master = group.Master,
                                      .Codes = std::span(group.Codes).first(static_cast<std::size_t>(group.CodeCount))};
        }
        sink_.Game(DeviceGame{title_, std::span(records_).first(closedGroups_)});
    }

private:
    // The group being read: the slot after the closed ones.
    GroupSlot& CurrentGroup()
    {
        if (groups_.size() <= closedGroups_) {
            groups_.resize(closedGroups_ + 1);
        }
        return groups_[closedGroups_];
    }

    // Where the group takes its next code; none, and said, when it holds all it may.
    // A refused code line still counts, so that its group is not reported as empty too.
    Code* NextCode(std::int64_t lineNumber)
    {
        GroupSlot& group = CurrentGroup();
        if (group.CodeCount >= MaxCodesPerGroup) {
            context_.Host.Report(
                Diagnostic{.Kind = DiagnosticKind::TooManyCodes, .Line = lineNumber, .Value = MaxCodesPerGroup});
            return nullptr;
        }
        return &group.Codes[static_cast<std::size_t>(group.CodeCount++)];
    }

    ConverterContext& context_;
    GameSink& sink_;
    std::vector<std::uint8_t> title_;
    std::vector<GroupSlot> groups_;
    std::size_t closedGroups_ = 0;
    std::vector<DeviceGroup> records_;
    std::int64_t games_ = 0;
};

}  // namespace

ConversionResult SaturnTxtToBin(ConverterContext& context)
{
    return WriteBinaryList(context, NewGameHeader, WriteSaturnGame, SaturnTxtToGames);
}

ConversionResult SaturnTxtToGames(ConverterContext& context, GameSink& sink)
{
    return TxtToGames(context, sink).Read();
}

void SaturnListGamesToGames(ConverterContext& context, std::span<const ListGame* const> games, GameSink& sink)
{
    TxtToGames(context, sink).ReadGames(games);
}

void WriteSaturnGame(BinaryWriter& writer, const DeviceGame& game)
{
    writer.Bytes(game.Title);
    writer.Byte(0);
    // Title, title end and pad together take an even number of bytes.
    if (game.Title.size() % 2 == 0) {
        writer.Byte(0);
    }
    bool first = true;
    for (const DeviceGroup& group : game.Groups) {
        if (group.Master) {
            writer.Byte(MasterMarker);
        } else {
            if (first) {
                // The master section stands before the first group even when it holds no code.
                writer.Byte(MasterMarker);
                writer.Byte(0);
            }
            writer.Bytes(group.Name);
            writer.Byte(0);
        }
        first = false;
        writer.Byte(static_cast<std::uint8_t>(group.Codes.size()));
        writer.Align();
        for (std::size_t i = 0; i < group.Codes.size(); ++i) {
            writer.Uint32Be(group.Codes[i].Address);
            writer.Uint16Be(group.Codes[i].Value);
            const bool last = i + 1 == group.Codes.size();
            if (!last) {
                writer.Uint16Be(0);
            } else if (!group.Master) {
                writer.Byte(0);
                writer.Byte(group.Off ? GroupOff : GroupOn);
            }
        }
    }
    writer.Byte(EndOfGameMark);
    writer.Byte(EndOfGameMark);
}

}  // namespace quv
