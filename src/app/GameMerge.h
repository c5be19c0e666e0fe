#pragma once
// The merge rules of a device list built from many sources: the same game
// from several sources is one game, a group is kept once, names stay apart,
// and the master codes of all of them form one master group.

#include "consoles/Consoles.h"
#include "app/ListSources.h"
#include "cheats/rules/ListGame.h"
#include "codelist/ConversionHost.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quv {

// Why a game was kept apart from others of its name that may be its disc.
enum class Undecided {
    No,
    FewCodesShared,    // its codes share fewer than two addresses with any of them, and the names do not tell
    CodesSharedAlike,  // its codes share as many addresses with two or more of them
};

struct MergedGame {
    ListGame Game;
    std::vector<std::u16string> Sources;  // the files it came from, the first first
    GameIdentity Identity{};              // the first's, with the serials of all
    // The titles of the games the rules could not tell from this one: kept
    // apart, for a person to choose, and why.
    std::vector<std::u16string> UndecidedWith{};
    Undecided Why = Undecided::No;
};

// What two titles or names are compared by: upper case, full-width letters
// as ASCII ones, runs of spaces as one, no spaces at either end.
std::u16string MatchKey(std::u16string_view text);

// The games of the sources in the order they first appear; what becomes of
// each does not depend on the order of the sources:
// - the games are taken in an order of evidence (a list's games, then cheat
//   files that name serials, then those the disc catalogue gives serials,
//   then those naming one region, then the rest; among equals by path), so that a game told by little finds the discs
//   told by much already placed;
// - a game joins the disc that shares a serial with it; else, of the discs
//   of its name (CompareDiscs not Different), the one whose codes share the
//   most addresses with its codes, when one shares more than the others
//   and at least two (one where either side has only one: a single address
//   of many may be shared by chance); else, of those that share the most
//   (none, or one address), the one disc whose name and single region are
//   its own (or no region on either side). A name
//   giving several regions, World or none never joins a disc by the name
//   alone: codes written for one region's disc would reach another's. A game
//   not placed stays apart, naming the discs of its name in UndecidedWith;
// - one game of several files takes the title and groups of the first in
//   that order first, and one note per game names the sources after it;
// - games left with one title are told apart (BuildTitleDistinguished) by
//   what differs: the region of their serials, the cheat device a file was
//   written for, the serial, else a number;
// - a group whose codes are those of an earlier group of the game is left out,
//   with a note naming both when their names differ;
// - a group whose name an earlier group of the game has, with other codes,
//   is renamed "NAME (2)" (within the console's name length), with a note;
// - the master codes of every source form one master group; a source whose
//   master codes would take it over the console's limit adds none of them,
//   with a warning, and a group beyond the console's group limit is left out.
std::vector<MergedGame> MergeGames(std::span<const SourceGames> sources, Machine machine, ConversionHost& host);

// One note naming every pair the rules could not decide on whose two games
// are both among `games` (a pair once, in the order of the games); nothing
// when there is none: a pair of which one game is left out has been decided.
void ReportUndecided(std::span<const MergedGame* const> games, ConversionHost& host);

}  // namespace quv
