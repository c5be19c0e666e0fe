#pragma once
// The PlayStation binary code list. Integers wider than a byte are
// little-endian; every count byte is 0x30 + n.
//
// List:  NewGameHeader (19) | PlaystationGameRecord... | ListTerminator (14 x FF)
//
// PlaystationGameRecord
//   title           n bytes   device codes of the title
//   title end       1         00
//   group count     1         30 + groups (0..207)
//   master count    1         30 + master codes (0..20)
//   alignment       0..3      00, only when there are master codes
//   master entries  8 each    PlaystationCodeEntry
//   groups                    PlaystationGroupRecord, in text order
//
// PlaystationGroupRecord
//   name            m bytes   device codes of the name (m <= 32)
//   name end        1         00
//   code count      1         30 + codes (1..20)
//   on/off          1         31 on, 30 off
//   alignment       0..3      00
//   entries         8 each    PlaystationCodeEntry
//
// PlaystationCodeEntry: address (4, LE) | value (2, LE) | 00 00
//
// A record that starts with 00 is hidden: it is read whole but shows no text.

#include "codelist/ConversionHost.h"
#include "codelist/DeviceGame.h"
#include "codelist/ListGame.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quv::playstation {

// The console's word in the header line of a text list.
inline constexpr std::u16string_view HeaderWord = u"Playstation";

inline constexpr std::array<std::uint8_t, 19> NewGameHeader = {
    0x2D, 0x2D, 0x2D, 0x20, 0x4E, 0x65, 0x77, 0x20, 0x47, 0x61,
    0x6D, 0x65, 0x20, 0x2D, 0x2D, 0x2D, 0x00, 0x30, 0x30};

inline constexpr std::uint8_t CountBias = 0x30;
inline constexpr std::uint8_t GroupOn = 0x31;
inline constexpr std::uint8_t GroupOff = 0x30;
inline constexpr int MaxCodesPerGroup = 20;
inline constexpr int MaxMasterCodes = 20;
inline constexpr int MaxGroupsPerGame = 207;
inline constexpr int MaxNameLength = 32;

}  // namespace quv::playstation

namespace quv {

ConversionResult PlaystationTxtToBin(ConverterContext& context);
ConversionResult PlaystationBinToTxt(ConverterContext& context);

// What PlaystationTxtToBin reads, each game handed to `sink` instead of written.
ConversionResult PlaystationTxtToGames(ConverterContext& context, GameSink& sink);
// What PlaystationTxtToBin reads from a text list of `games` (ReadGamesAsText).
void PlaystationListGamesToGames(ConverterContext& context, std::span<const ListGame* const> games, GameSink& sink);

// Writes a PlaystationGameRecord at the writer's offset.
void WritePlaystationGame(BinaryWriter& writer, const DeviceGame& game);

}  // namespace quv
