#pragma once
// How many bytes games take in the device's binary list: what the console's
// encoder, which every binary list is written with, writes for them, counted.

#include "consoles/Consoles.h"
#include "cheats/rules/ListGame.h"
#include "codelist/CountingSink.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace quv {

class ListSizer {
public:
    explicit ListSizer(Machine machine);
    ListSizer(const ListSizer&) = delete;
    ListSizer& operator=(const ListSizer&) = delete;

    // The binary list of `games`, in order, header game and terminator included.
    std::int64_t ListBytes(std::span<const ListGame> games);

    // Where the first game of a list starts: after the header game.
    std::int64_t FirstGameOffset() const;
    // What a list adds after its last game.
    std::int64_t TerminatorBytes() const;

    // The bytes `game` takes when it starts at `offset` of a binary list: the
    // encoder pads some fields to a multiple of 4 from the start of the
    // list, so a game's size depends on where it lies.
    std::int64_t GameBytes(const ListGame& game, std::int64_t offset);

private:
    const ConsoleTraits& console_;
    // The game being sized, its storage reused: sizing runs for every game of a list.
    std::vector<std::uint8_t> codes_;
    std::vector<DeviceGroup> groups_;
    CountingSink counted_;
    std::ostream counting_{&counted_};
};

}  // namespace quv
