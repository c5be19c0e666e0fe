#include "playstation/PlaystationList.h"

#include "codelist/BinaryList.h"
#include "codelist/ConversionError.h"
#include "codelist/Messages.h"
#include "codelist/TextFormat.h"

#include <algorithm>
#include <vector>

namespace quv {
namespace {

using namespace playstation;

struct GroupSlot {
    std::array<std::uint8_t, MaxNameLength> Name{};
    std::size_t NameLength = 0;
    std::uint8_t OnOff = GroupOn;
    std::array<Code, MaxCodesPerGroup> Codes{};
    int CodeCount = 0;
};

// A game's master codes and groups, held until the game ends, because the
// counts stand before them in the list. Reused for every game.
struct PendingGame {
    std::array<Code, MaxMasterCodes> MasterCodes{};
    int MasterCount = 0;
    std::vector<GroupSlot> Groups = std::vector<GroupSlot>(MaxGroupsPerGame);
    int ClosedGroups = 0;
};

class TxtToBin {
public:
    TxtToBin(ConverterContext& context) : context_(context), writer_(context.Output) {}

    void Run()
    {
        writer_.Bytes(NewGameHeader);
        ReadCodeList(context_.Source, context_.Host, *this);
        FinishBinaryList(writer_, context_.Host);
    }

    // What each part of the list writes (see ReadCodeList).
    bool GroupHasCode()
    {
        // Master codes count for the whole game: a second master group adds to the first.
        return master_ ? game_.MasterCount > 0 : CurrentGroup().CodeCount > 0;
    }

    void Title(std::u16string_view line, std::int64_t lineNumber)
    {
        EncodeTitle(line, lineNumber, codes_);
        writer_.Bytes(codes_);
        writer_.Byte(0);
        game_.MasterCount = 0;
        game_.ClosedGroups = 0;
        master_ = false;
    }

    void GroupName(std::u16string_view line, std::int64_t lineNumber)
    {
        const bool off = IsOffLine(line);
        const auto name = CutName(line);
        if (!name) {
            Refuse(lineNumber, Messages::NameUnclosed);
        }
        master_ = IsMasterName(*name);
        if (master_) {
            return;
        }
        if (game_.ClosedGroups >= MaxGroupsPerGame) {
            Refuse(lineNumber, Messages::TooManyGroups);
        }
        if (name->size() > static_cast<std::size_t>(MaxNameLength)) {
            Refuse(lineNumber, Messages::NameTooLong);
        }
        GroupSlot& group = CurrentGroup();
        EncodeName(*name, lineNumber, codes_);
        std::copy(codes_.begin(), codes_.end(), group.Name.begin());
        group.NameLength = codes_.size();
        group.OnOff = off ? GroupOff : GroupOn;
        group.CodeCount = 0;
    }

    void CodeLine(std::u16string_view line, std::int64_t lineNumber)
    {
        int& count = master_ ? game_.MasterCount : CurrentGroup().CodeCount;
        if (count >= (master_ ? MaxMasterCodes : MaxCodesPerGroup)) {
            context_.Host.ShowMessage(Messages::TooManyCodes(master_ ? Messages::MasterPrefix : Messages::GroupPrefix,
                                                             master_ ? MaxMasterCodes : MaxCodesPerGroup, lineNumber));
            return;
        }
        Code& code = master_ ? game_.MasterCodes[static_cast<std::size_t>(count)]
                             : CurrentGroup().Codes[static_cast<std::size_t>(count)];
        code = ParseCodeLine(line, lineNumber);
        ++count;
    }

    void CloseGroup()
    {
        if (!master_) {
            ++game_.ClosedGroups;
        }
    }

    void Entry(const Code& code)
    {
        writer_.Uint32Le(code.Address);
        writer_.Uint16Le(code.Value);
        writer_.Uint16Le(0);
    }

    void EndGame()
    {
        writer_.Byte(static_cast<std::uint8_t>(CountBias + game_.ClosedGroups));
        writer_.Byte(static_cast<std::uint8_t>(CountBias + game_.MasterCount));
        if (game_.MasterCount > 0) {
            writer_.Align();
            for (int i = 0; i < game_.MasterCount; ++i) {
                Entry(game_.MasterCodes[static_cast<std::size_t>(i)]);
            }
        }
        for (int g = 0; g < game_.ClosedGroups; ++g) {
            const GroupSlot& group = game_.Groups[static_cast<std::size_t>(g)];
            writer_.Bytes(std::span(group.Name.data(), group.NameLength));
            writer_.Byte(0);
            writer_.Byte(static_cast<std::uint8_t>(CountBias + group.CodeCount));
            writer_.Byte(group.OnOff);
            writer_.Align();
            for (int i = 0; i < group.CodeCount; ++i) {
                Entry(group.Codes[static_cast<std::size_t>(i)]);
            }
        }
    }

private:
    [[noreturn]] static void Refuse(std::int64_t line, std::u16string_view reason)
    {
        throw ConversionError::RefusedLine(line, reason);
    }

    GroupSlot& CurrentGroup() { return game_.Groups[static_cast<std::size_t>(game_.ClosedGroups)]; }

    ConverterContext& context_;
    BinaryWriter writer_;
    PendingGame game_;
    bool master_ = false;
    std::vector<std::uint8_t> codes_;  // the title or name being encoded
};

}  // namespace

void PlaystationTxtToBin(ConverterContext& context)
{
    TxtToBin(context).Run();
}

}  // namespace quv
