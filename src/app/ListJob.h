#pragma once
// What a device list built from any mix of text lists, binary lists and
// emulator cheat files would hold: the games after merging, in the order of
// the sources, each with the bytes it takes in the device's binary list.
// The list command shows it; the build job chooses from it.

#include "consoles/Consoles.h"
#include "app/JobRequest.h"
#include "app/GameMerge.h"
#include "codelist/ConversionHost.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quv {

struct ListedGame {
    MergedGame Merged;
    // In one binary list of every listed game, in order; a game's bytes
    // depend a little on where it lies (fields padded from the list's start).
    std::int64_t Bytes = 0;
    std::int64_t Offset = 0;  // where it starts in that list
};

struct DeviceListPlan {
    std::optional<Machine> Console;
    std::vector<ListedGame> Games;
    std::int64_t ListBytes = 0;  // the binary list of every game, header and terminator included
    std::int64_t OwnBytes = 0;   // the list's own bytes: its header and terminator
    // The first source's modification time, which a list written from them carries.
    SourceTime Modified{};
    // The games the request's Games choose, in list order (every game when
    // it has none); none when a pattern chose nothing.
    std::optional<std::vector<std::size_t>> Chosen;
    // Failed when a source or a game was refused (the others are listed).
    ConversionOutcome Outcome = ConversionOutcome::Completed;
};

// Reads and merges the sources (app/ListSources.h, app/GameMerge.h),
// measures each game with the console's converter and chooses the games of
// the request's Games. A game the converter refuses is reported, naming its
// source and title, and left out. What the reading and merging say is
// passed on for the chosen games' files only, and every error; the pairs of
// games the rules could not decide on, among the chosen, in one note.
// The request's sources are read in order; its Console as JobRequest says.
DeviceListPlan RunList(const JobRequest& request, ConversionHost& host);

// The games `patterns` choose (see JobRequest::Games), in list order, with a
// note naming the games a pattern chose when it chose several; none, with
// GameNotFound for each pattern that chooses nothing (GamePatternEmpty for
// one without a word), when one does.
std::optional<std::vector<std::size_t>> SelectGames(std::span<const ListedGame> games,
                                                    std::span<const std::u16string> patterns, ConversionHost& host);

// Codes in the game, master codes included.
std::int64_t CodeCount(const ListGame& game);

}  // namespace quv
