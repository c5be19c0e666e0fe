#pragma once
// The Saturn binary code list. Addresses and values are big-endian, in the
// order of the digit pairs of a code line; every count byte is the plain
// number.
//
// List:  NewGameHeader (22) | SaturnGameRecord... | ListTerminator (14 x FF)
//
// SaturnGameRecord
//   title           n bytes   device codes of the title (n >= 1)
//   title end       1         00
//   title pad       0 or 1    00 when n is even, so that the three fields are even
//   master section            only when the game has a group at all:
//     master marker 1         00
//     master count  1         master codes (0..15)
//     alignment     0..3      00, only when there are master codes
//     entries       6 each    SaturnCodeEntry, 00 00 between two entries, nothing after the last
//   groups                    SaturnGroupRecord, in text order
//   end of game     2         FE FE
//
// SaturnGroupRecord
//   name            m bytes   device codes of the name (never starts with FE)
//   name end        1         00
//   code count      1         codes (1..15)
//   alignment       0..3      00
//   entries         8 each    SaturnCodeEntry, then 00 00 after every entry but the
//                             last, and 00 + on/off after the last
//
// SaturnCodeEntry: address (4, BE) | value (2, BE)
//
// The on/off byte is read by its bit 0 only. A record that starts with 00 is
// hidden: everything up to and including the next FE, and the byte after it,
// is skipped unread.

#include "codelist/ConversionHost.h"
#include "codelist/DeviceGame.h"
#include "codelist/ListGame.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quv::saturn {

// The console's word in the header line of a text list.
inline constexpr std::u16string_view HeaderWord = u"Saturn";

// "--- New Game ---", title end, pad, an empty master section, end-of-game mark.
inline constexpr std::array<std::uint8_t, 22> NewGameHeader = {
    0x2D, 0x2D, 0x2D, 0x20, 0x4E, 0x65, 0x77, 0x20, 0x47, 0x61, 0x6D,
    0x65, 0x20, 0x2D, 0x2D, 0x2D, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xFE};

inline constexpr std::uint8_t EndOfGameMark = 0xFE;  // written twice
inline constexpr std::uint8_t MasterMarker = 0x00;
inline constexpr std::uint8_t HiddenRecordMark = 0x00;
inline constexpr std::uint8_t GroupOn = 0x01;
inline constexpr std::uint8_t GroupOff = 0x00;
inline constexpr std::uint8_t OnOffBit = 0x01;
// Master codes and the codes of a named group alike.
inline constexpr int MaxCodesPerGroup = 15;

}  // namespace quv::saturn

namespace quv {

ConversionResult SaturnTxtToBin(ConverterContext& context);
ConversionResult SaturnBinToTxt(ConverterContext& context);

// What SaturnTxtToBin reads, each game handed to `sink` instead of written.
ConversionResult SaturnTxtToGames(ConverterContext& context, GameSink& sink);
// What SaturnTxtToBin reads from a text list of `games` (ReadGamesAsText).
void SaturnListGamesToGames(ConverterContext& context, std::span<const ListGame* const> games, GameSink& sink);

// Writes a SaturnGameRecord at the writer's offset.
void WriteSaturnGame(BinaryWriter& writer, const DeviceGame& game);

}  // namespace quv
