#include "playstation/PlaystationCodeTypes.h"

#include <algorithm>
#include <array>

namespace quv::playstation {
namespace {

// The types of the code-type tables published for the console's cheat
// cartridges (and repeated, with the same meanings, in DuckStation's
// cheat-format.txt): 8- and 16-bit writes (30, 80), increments and
// decrements (10, 11, 20, 21), the scratchpad write (1F), equal / not equal /
// less / greater conditions (D0-D3, E0-E3), the joker and all-codes-on/off
// (D4-D6), activate-all-if-equal, delay and copy (C0-C2), and the serial
// repeater (50).
constexpr std::array<std::uint8_t, 22> DeviceTypes = {0x10, 0x11, 0x1F, 0x20, 0x21, 0x30, 0x50, 0x80,
                                                      0xC0, 0xC1, 0xC2, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
                                                      0xD5, 0xD6, 0xE0, 0xE1, 0xE2, 0xE3};

// The further types DuckStation's cheat-format.txt documents, which no
// cartridge table has: 32-bit writes, conditions, increments and scratchpad
// writes (90-92, A0-A5, 60, 61), its if-equal writes with restore (A6-A8,
// the file itself calls A7 and A8 unique to DuckStation), force-range,
// find-and-replace and toggle (F0-F5), 16-bit bit set/clear (81, 82), 8-bit
// bit set/clear (31, 32), the register codes (51, 52), the improved serial
// repeater (53), the block conditionals (C3-C6, D7) and the line that ends
// such a block, 00000000 FFFF (type 00).
constexpr std::array<std::uint8_t, 33> EmulatorTypes = {
    0x00, 0x31, 0x32, 0x51, 0x52, 0x53, 0x60, 0x61, 0x81, 0x82, 0x90, 0x91, 0x92, 0xA0, 0xA1, 0xA2, 0xA3,
    0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xC3, 0xC4, 0xC5, 0xC6, 0xD7, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5};

template <std::size_t N>
bool Holds(const std::array<std::uint8_t, N>& types, std::uint8_t type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

CodeTypeRunner RunnerOfCodeType(std::uint32_t address)
{
    const auto type = static_cast<std::uint8_t>(address >> 24);
    if (Holds(DeviceTypes, type)) {
        return CodeTypeRunner::Device;
    }
    if (Holds(EmulatorTypes, type)) {
        return CodeTypeRunner::Emulator;
    }
    return CodeTypeRunner::None;
}

}  // namespace quv::playstation
