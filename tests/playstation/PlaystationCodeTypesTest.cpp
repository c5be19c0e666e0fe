// Who runs each PlayStation code type.

#include "playstation/PlaystationCodeTypes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quv::playstation {
namespace {

TEST(PlaystationCodeTypes, DeviceEmulatorOrNone)
{
    for (const std::uint32_t address :
         {0x8009C3E0u, 0x3009C3E0u, 0x1009C3E0u, 0x2109C3E0u, 0x1F800000u, 0x5000020Au, 0xC0012345u, 0xC1000000u,
          0xC2012345u, 0xD0012345u, 0xD4000000u, 0xD6000000u, 0xE3012345u}) {
        EXPECT_EQ(RunnerOfCodeType(address), CodeTypeRunner::Device) << std::hex << address;
    }
    for (const std::uint32_t address : {0x00000000u, 0x31012345u, 0x32012345u, 0x51000001u, 0x52012345u, 0x53000002u,
                                        0x60012345u, 0x81012345u, 0x90012345u, 0xA0012345u, 0xA7012345u, 0xA8012345u,
                                        0xC3012345u, 0xC6012345u, 0xD7000000u, 0xF0012345u, 0xF5012345u}) {
        EXPECT_EQ(RunnerOfCodeType(address), CodeTypeRunner::Emulator) << std::hex << address;
    }
    // Encrypted codes written without their "$", and digits of no type at all.
    for (const std::uint32_t address : {0x7426D050u, 0x85B31E19u, 0x40012345u, 0xB0012345u, 0xF6012345u, 0xFFFFFFFFu}) {
        EXPECT_EQ(RunnerOfCodeType(address), CodeTypeRunner::None) << std::hex << address;
    }
}

}  // namespace
}  // namespace quv::playstation
