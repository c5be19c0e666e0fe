#pragma once
// What sets the two consoles apart, in one table: their names, the header
// game a binary list starts with, the word a text list's header line holds,
// their limits and their converters. Everything that must tell the consoles
// apart asks here.

#include "codelist/BinaryList.h"
#include "codelist/ConversionHost.h"
#include "codelist/DeviceGame.h"
#include "codelist/ListGame.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quv {

enum class Machine { Playstation, Saturn };
enum class Direction { TxtToBin, BinToTxt };

struct ConsoleTraits {
    quv::Machine Machine;
    std::string_view Id;        // "playstation": for options and file formats
    std::string_view ShortId;   // "ps"
    std::u16string_view HeaderWord;  // "Playstation": the header line of a text list
    std::span<const std::uint8_t> NewGameHeader;
    int MaxCodesPerGroup;
    int MaxMasterCodes;
    int MaxGroupsPerGame;  // 0: no limit of its own
    int MaxNameLength;     // 0: no limit of its own
    Converter TxtToBin;
    Converter BinToTxt;
    // What TxtToBin reads, each game handed to a sink instead of written.
    GameReader TxtToGames;
    // What TxtToGames gives for a text list of `games`, without writing the text.
    void (*ListGamesToGames)(ConverterContext& context, std::span<const ListGame* const> games, GameSink& sink);
    // Writes one game's record at the writer's offset: TxtToBin writes every game through it.
    GameEncoder WriteGame;
};

std::span<const ConsoleTraits> Consoles();
const ConsoleTraits& TraitsOf(Machine machine);

// The converter table: exactly one converter per console and direction.
Converter ConverterFor(Machine machine, Direction direction);

// "playstation" or "ps", "saturn" or "ss", in any letter case.
std::optional<Machine> ParseMachineName(std::string_view name);

// The console a list was written for, from its first bytes: a binary list
// tells by its header game, a text list by the header line that the
// binary-to-text converters write (after a UTF-8 byte-order mark, if any).
std::optional<Machine> DetectMachine(std::string_view head, Direction direction);

// The number of bytes DetectMachine needs at most.
inline constexpr std::size_t DetectionBytes = 256;

}  // namespace quv
