#include "playstation/PlaystationList.h"

#include "codelist/BinaryList.h"
#include "codelist/DeviceGame.h"
#include "codelist/LineFields.h"
#include "codelist/TextGrammar.h"
#include "playstation/PlaystationCodeTypes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace quv {
namespace {

using namespace playstation;

struct GroupSlot {
    std::array<std::uint8_t, MaxNameLength> Name{};
    std::size_t NameLength = 0;
    bool Off = false;
    std::array<Code, MaxCodesPerGroup> Codes{};
    int CodeCount = 0;
};

// A game's title, master codes and groups, held until the game ends, because
// the counts stand before them in the list. Reused for every game.
struct PendingGame {
    std::vector<std::uint8_t> Title;
    std::array<Code, MaxMasterCodes> MasterCodes{};
    int MasterCount = 0;
    // One slot more than a game may hold, for the groups a check reads past the limit.
    std::vector<GroupSlot> Groups = std::vector<GroupSlot>(MaxGroupsPerGame + 1);
    int ClosedGroups = 0;
    std::vector<DeviceGroup> Records = std::vector<DeviceGroup>(MaxGroupsPerGame + 1);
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
    bool GroupHasCode()
    {
        // Master codes count for the whole game: a second master group adds to the first.
        return master_ ? game_.MasterCount > 0 : CurrentGroup().CodeCount > 0;
    }

    void Title(std::u16string_view line, std::int64_t lineNumber)
    {
        // A title a check refuses leaves the codes last encoded in its place.
        EncodeTitle(context_, line, lineNumber, codes_);
        game_.Title.assign(codes_.begin(), codes_.end());
        game_.MasterCount = 0;
        game_.ClosedGroups = 0;
        master_ = false;
    }

    void GroupName(std::u16string_view line, std::int64_t lineNumber)
    {
        const NameLine cut = CutNameLine(context_, line, lineNumber);
        master_ = cut.Master;
        if (master_) {
            return;
        }
        std::u16string_view name = cut.Name;
        if (game_.ClosedGroups >= MaxGroupsPerGame) {
            RefuseLine(context_, DiagnosticKind::TooManyGroups, lineNumber);
        } else if (name.size() > static_cast<std::size_t>(MaxNameLength)) {
            RefuseLine(context_, DiagnosticKind::NameTooLong, lineNumber);
        }
        // Checking reads on with what a group can hold.
        name = name.substr(0, MaxNameLength);
        GroupSlot& group = CurrentGroup();
        EncodeName(context_, name, lineNumber, codes_);
        std::copy(codes_.begin(), codes_.end(), group.Name.begin());
        group.NameLength = codes_.size();
        group.Off = cut.Off;
        group.CodeCount = 0;
    }

    void CodeLine(std::u16string_view line, std::int64_t lineNumber)
    {
        Code* slot = NextCode(lineNumber);
        if (slot == nullptr) {
            return;
        }
        const std::optional<Code> code = ParseCodeLine(context_, line, lineNumber, IsSixteenBitWrite);
        *slot = code.value_or(Code{});
        // A list typed by hand can hold what the device stores but does not
        // run as meant; a check says so, and the conversion takes it as it is.
        if (context_.KeepGoing && code) [[unlikely]] {
            CheckCodeType(*code, lineNumber);
        }
    }

    void ParsedCode(const Code& code, std::int64_t lineNumber)
    {
        if (Code* slot = NextCode(lineNumber)) {
            *slot = code;
        }
    }

    void CloseGroup()
    {
        if (!master_ && game_.ClosedGroups < MaxGroupsPerGame) {
            ++game_.ClosedGroups;
        }
    }

    void EndGame()
    {
        ++games_;
        std::size_t records = 0;
        if (game_.MasterCount > 0) {
            game_.Records[records++] =
                DeviceGroup{.Name = {}, .Off = false, .Master = true,
                            .Codes = std::span(game_.MasterCodes).first(static_cast<std::size_t>(game_.MasterCount))};
        }
        for (int g = 0; g < game_.ClosedGroups; ++g) {
            const GroupSlot& group = game_.Groups[static_cast<std::size_t>(g)];
            game_.Records[records++] =
                DeviceGroup{.Name = std::span(group.Name).first(group.NameLength),
                            .Off = group.Off,
                            .Master = false,
                            .Codes = std::span(group.Codes).first(static_cast<std::size_t>(group.CodeCount))};
        }
        sink_.Game(DeviceGame{game_.Title, std::span(game_.Records).first(records)});
    }

private:
    // Out of the code line's way: a conversion never comes here.
    [[gnu::noinline]] void CheckCodeType(const Code& code, std::int64_t lineNumber)
    {
        const CodeTypeRunner runner = RunnerOfCodeType(code.Address);
        if (runner != CodeTypeRunner::Device) {
            context_.Host.Report(Diagnostic{.Kind = runner == CodeTypeRunner::Emulator ? DiagnosticKind::EmulatorCodeType
                                                                                       : DiagnosticKind::UnknownCodeType,
                                            .Line = lineNumber});
        }
    }

    GroupSlot& CurrentGroup() { return game_.Groups[static_cast<std::size_t>(game_.ClosedGroups)]; }

    // Where the part read now takes its next code; none, and said, when it holds all it may.
    // A refused code line still counts, so that its group is not reported as empty too.
    Code* NextCode(std::int64_t lineNumber)
    {
        int& count = master_ ? game_.MasterCount : CurrentGroup().CodeCount;
        const int limit = master_ ? MaxMasterCodes : MaxCodesPerGroup;
        if (count >= limit) {
            context_.Host.Report(Diagnostic{.Kind = master_ ? DiagnosticKind::TooManyMasterCodes
                                                            : DiagnosticKind::TooManyCodes,
                                            .Line = lineNumber,
                                            .Value = limit});
            return nullptr;
        }
        Code* slot = &(master_ ? game_.MasterCodes : CurrentGroup().Codes)[static_cast<std::size_t>(count)];
        ++count;
        return slot;
    }

    ConverterContext& context_;
    GameSink& sink_;
    PendingGame game_;
    bool master_ = false;
    std::int64_t games_ = 0;
    std::vector<std::uint8_t> codes_;  // the title or name being encoded
};

}  // namespace

ConversionResult PlaystationTxtToBin(ConverterContext& context)
{
    return WriteBinaryList(context, NewGameHeader, WritePlaystationGame, PlaystationTxtToGames);
}

ConversionResult PlaystationTxtToGames(ConverterContext& context, GameSink& sink)
{
    return TxtToGames(context, sink).Read();
}

void PlaystationListGamesToGames(ConverterContext& context, std::span<const ListGame* const> games, GameSink& sink)
{
    TxtToGames(context, sink).ReadGames(games);
}

void WritePlaystationGame(BinaryWriter& writer, const DeviceGame& game)
{
    constexpr auto Count = [](std::size_t n) { return static_cast<std::uint8_t>(CountBias + n); };
    const auto entries = [&writer](std::span<const Code> codes) {
        for (const Code& code : codes) {
            writer.Uint32Le(code.Address);
            writer.Uint16Le(code.Value);
            writer.Uint16Le(0);
        }
    };
    std::size_t groups = 0;
    std::size_t masters = 0;
    for (const DeviceGroup& group : game.Groups) {
        if (group.Master) {
            masters += group.Codes.size();
        } else {
            ++groups;
        }
    }
    writer.Bytes(game.Title);
    writer.Byte(0);
    writer.Byte(Count(groups));
    writer.Byte(Count(masters));
    if (masters > 0) {
        writer.Align();
        for (const DeviceGroup& group : game.Groups) {
            if (group.Master) {
                entries(group.Codes);
            }
        }
    }
    for (const DeviceGroup& group : game.Groups) {
        if (group.Master) {
            continue;
        }
        writer.Bytes(group.Name);
        writer.Byte(0);
        writer.Byte(Count(group.Codes.size()));
        writer.Byte(group.Off ? GroupOff : GroupOn);
        writer.Align();
        entries(group.Codes);
    }
}

}  // namespace quv
