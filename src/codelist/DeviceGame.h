#pragma once
// A game as a binary list holds it: its title and names in device codes and
// its codes as numbers. A text-to-binary converter hands each game it has
// read to a GameSink; each console's encoder writes one at a writer's offset.

#include "codelist/LineFields.h"

#include <cstdint>
#include <span>

namespace quv {

class BinaryWriter;

struct DeviceGroup {
    std::span<const std::uint8_t> Name;  // none for master codes
    bool Off = false;
    // Master codes. A PlayStation record holds all of a game's together,
    // before its groups; a Saturn record holds a master section where it stands.
    bool Master = false;
    std::span<const Code> Codes;
};

struct DeviceGame {
    std::span<const std::uint8_t> Title;
    std::span<const DeviceGroup> Groups;  // in the order of the text list, master codes among them
};

// Writes the game's record at the writer's offset, as the console lays it out.
using GameEncoder = void (*)(BinaryWriter& writer, const DeviceGame& game);

// Where a converter hands each game it has read whole. The game's spans last
// only until the call returns: the converter reuses their storage.
class GameSink {
public:
    virtual void Game(const DeviceGame& game) = 0;

protected:
    ~GameSink() = default;
};

}  // namespace quv
