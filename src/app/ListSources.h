#pragma once
// Reading any mix of text lists, binary lists and emulator cheat files into
// the games a device list is built from: a list through the console's own
// converters, a cheat file by the cheat -> group rules, one game per file.

#include "app/JobRequest.h"
#include "consoles/Consoles.h"
#include "cheats/rules/GameIdentity.h"
#include "cheats/rules/ListGame.h"
#include "codelist/ConversionHost.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quv {

struct SourceGames {
    std::u16string Path;
    std::vector<ListGame> Games;
    // What tells each game's disc, by index: a cheat file's title as the
    // file gives it, with the serials its header lists. A game without one
    // is known by its title.
    std::vector<GameIdentity> Identities{};
};

struct ReadSourcesResult {
    // The console every source was read for: the one asked for, or else the
    // first list's that tells it. None when nothing told it.
    std::optional<Machine> Console;
    std::vector<SourceGames> Sources;  // every source read whole, in order
    // The first source's modification time, which a list written from them carries.
    SourceTime Modified{};
    bool Failed = false;               // a source was refused or unreadable
    bool Stopped = false;
    // No console was given and no source is a list (one that cannot be read
    // counts as one): nothing was reported, nothing read into games.
    bool ConsoleNeeded = false;
};

// Reads the sources in order, each opened and read once (app/SourceIntake.h).
// A source that cannot be read, is neither a list (.txt, .bin) nor a cheat
// file (.cht), or is a list of another console is reported, naming it, and
// the others are still read; a list is taken whole or not at all. Warnings
// go to the host, naming their source; before them, what the source is.
ReadSourcesResult ReadSources(std::span<const JobSource> sources, std::optional<Machine> console,
                              ConversionHost& host);

}  // namespace quv
