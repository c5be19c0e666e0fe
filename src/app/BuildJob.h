#pragma once
// Building the one list that goes on the device from any mix of text lists,
// binary lists and emulator cheat files: the games chosen, merged
// (app/GameMerge.h), within the 32,768 bytes the device loads.

#include "app/Consoles.h"
#include "app/Conversion.h"
#include "app/ListJob.h"
#include "codelist/ConversionHost.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quv {

struct BuildRequest {
    std::vector<std::u16string> SourcePaths;
    std::optional<Machine> Console;  // none: the first list's; cheat files need one of the two
    // Each chooses the games whose title holds it (in any letter case and
    // width), or, all digits, the game of that number in the list; empty: every game.
    std::vector<std::u16string> Games;
    std::u16string OutputPath;  // .bin: the device's list; .txt: a text list
    // Whole games in order into OUT-1.bin, OUT-2.bin, ..., each within the
    // limit, instead of refusing a list that does not fit.
    bool Split = false;
    bool Force = false;  // replace outputs that exist
};

// The games `patterns` choose (see BuildRequest::Games), in list order; none,
// with GameNotFound for each pattern that chooses nothing, when one does.
std::optional<std::vector<std::size_t>> SelectGames(std::span<const ListedGame> games,
                                                    std::span<const std::u16string> patterns, ConversionHost& host);

// The bytes of the binary list of the chosen games of `plan`, in the order
// given, header and terminator included: what a build of them would write
// as one list.
std::int64_t ChosenListBytes(const DeviceListPlan& plan, std::span<const std::size_t> chosen);

// Reads, merges and chooses, then writes the list (or its parts), each file
// complete or not at all. A .bin output never exceeds the limit: without
// Split a list that does not fit is refused, writing nothing, with how far
// it is over and which games fit; a .txt output is written whole, with the
// size warning. A source that cannot be read is reported and the rest is
// built (Failed all the same).
ConversionOutcome RunBuild(const BuildRequest& request, ConversionHost& host);

}  // namespace quv
