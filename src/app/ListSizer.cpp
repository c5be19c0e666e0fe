#include "app/ListSizer.h"

#include "codelist/BinaryList.h"

#include <algorithm>

namespace quv {

ListSizer::ListSizer(Machine machine) : console_(TraitsOf(machine)) {}

std::int64_t ListSizer::FirstGameOffset() const
{
    return static_cast<std::int64_t>(console_.NewGameHeader.size());
}

std::int64_t ListSizer::TerminatorBytes() const
{
    return static_cast<std::int64_t>(ListTerminatorSize);
}

std::int64_t ListSizer::ListBytes(std::span<const ListGame> games)
{
    std::int64_t offset = FirstGameOffset();
    for (const ListGame& game : games) {
        offset += GameBytes(game, offset);
    }
    return offset + TerminatorBytes();
}

std::int64_t ListSizer::GameBytes(const ListGame& game, std::int64_t offset)
{
    // Every title and name character is one device code (ListGame), and which
    // codes they are tells nothing of the size: they are written as zeros.
    std::size_t longest = game.Title.size();
    for (const ListGroup& group : game.Groups) {
        longest = std::max(longest, group.Name.size());
    }
    if (codes_.size() < longest) {
        codes_.resize(longest);
    }
    const std::span<const std::uint8_t> codes(codes_);
    groups_.clear();
    if (!game.MasterCodes.empty()) {
        groups_.push_back(DeviceGroup{.Name = {}, .Off = false, .Master = true, .Codes = game.MasterCodes});
    }
    for (const ListGroup& group : game.Groups) {
        groups_.push_back(
            DeviceGroup{.Name = codes.first(group.Name.size()), .Off = group.Off, .Master = false, .Codes = group.Codes});
    }
    const std::int64_t before = counted_.Count();
    BinaryWriter writer(counting_, offset);
    console_.WriteGame(writer, DeviceGame{codes.first(game.Title.size()), groups_});
    writer.Flush();
    return counted_.Count() - before;
}

}  // namespace quv
