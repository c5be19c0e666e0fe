#pragma once
// How many bytes games take in the device's binary list, told by the
// console's own text-to-binary converter writing into a counting sink: the
// byte layout is the converter's alone to know.

#include "consoles/Consoles.h"
#include "cheats/rules/ListGame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace quv {

class ListSizer {
public:
    explicit ListSizer(Machine machine);

    // The binary list of `games`, in order, header game and terminator included.
    // Raises the converter's ConversionError for a game it refuses.
    std::int64_t ListBytes(std::span<const ListGame> games) const;

    // Where the first game of a list starts.
    std::int64_t FirstGameOffset() const { return firstGame_; }
    // What a list adds after its last game.
    std::int64_t TerminatorBytes() const;

    // The bytes `game` takes when it starts at `offset` of a binary list: the
    // converter pads some fields to a multiple of 4 from the start of the
    // list, so a game's size depends on where it lies.
    std::int64_t GameBytes(const ListGame& game, std::int64_t offset);

private:
    // A game of only a title, after which the next game starts at the offset
    // (mod 4) it is filed under.
    struct Filler {
        ListGame Game;
        std::int64_t Bytes = 0;  // the list of it alone
    };

    Machine machine_;
    std::int64_t emptyBytes_ = 0;
    std::int64_t firstGame_ = 0;
    std::array<std::optional<Filler>, 4> fillers_;
};

}  // namespace quv
