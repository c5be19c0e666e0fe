// The merge rules of a device list built from many sources, as a table.

#include "app/GameMerge.h"
#include "codelist/Catalogue.h"
#include "cheats/rules/DeviceName.h"
#include "cheats/rules/GameTitle.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace quv::test {
namespace {

// Checks how MergeGames combines the games of many sources into one list. A table of small cases
// covers title matching, duplicate and renamed groups, master codes and their limit, and game
// order. Further tests cover the PlayStation group limit and cheat files shaped like database
// files, where shared code addresses decide which disc a file belongs to. G builds a group from a
// name, codes and an off flag, A, B and C are three fixed codes the rows reuse, and Masters makes
// runs of distinct master codes. Each case feeds sources in order and compares the merged games
// with the recorded diagnostics. The last test shuffles the sources to show that only game order
// depends on their order.
ListGroup G(std::u16string name, std::vector<Code> codes, bool off = false)
{
    return ListGroup{std::move(name), off, std::move(codes)};
}

// Three distinct codes that the table rows combine into groups.
const Code A{0x8009C3E0, 0x03E7};
const Code B{0x8009C3E2, 0x00C8};
const Code C{0x800A1000, 0x0001};

// The codes 0xD0000000 + i for i in [from, to): master codes no other source has.
std::vector<Code> Masters(std::uint32_t from, std::uint32_t to)
{
    std::vector<Code> codes;
    for (std::uint32_t i = from; i < to; ++i) {
        // Every code has value 1. For example, Masters(5, 15) gives ten codes, 0xD0000005 through
        // 0xD000000E.
        codes.push_back(Code{0xD0000000 + i, 1});
    }
    return codes;
}

// One row of the table. Sources go to MergeGames in the given order, and Expected and Reported are
// compared in order. PrintTo makes gtest print only the row's name.
struct MergeCase {
    std::string Name;
    Machine Console = Machine::Playstation;
    std::vector<SourceGames> Sources;
    std::vector<ListGame> Expected;
    std::vector<Diagnostic> Reported;
    friend void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.Name; }
};

// Titles match ignoring case, width and spacing, and the first source's spelling is kept. A group
// whose codes are already present is dropped, whatever its name or off flag. A name clash gets the
// next free ' (n)' within 32 characters, with '~' marking a cut: 32 letters keep 27, then '~',
// then ' (2)'. Master codes are united; on Saturn, a union of more than 15 drops the second
// source's whole set. Every two-source merge ends with BuildGameMerged, which names the first
// source as Path and the second as Other, with Value 2.
const std::vector<MergeCase> MergeCases = {
    {"SameGameTwiceIsOneGame",
     Machine::Playstation,
     {{u"a.txt", {{u"TEST", {A}, {G(u"HP", {A, B})}}}}, {u"b.cht", {{u"TEST", {A}, {G(u"HP", {A, B})}}}}},
     {{u"TEST", {A}, {G(u"HP", {A, B})}}},
     {{.Kind = DiagnosticKind::BuildGameMerged, .Value = 2, .Path = u"a.txt", .Subject = u"TEST", .Other = u"b.cht"}}},
    {"TitlesMatchInAnyCaseWidthAndSpacing",
     Machine::Playstation,
     {{u"a.txt", {{u"TEKKEN 3", {}, {G(u"HP", {A})}}}}, {u"b.cht", {{u" tekken\u3000 ３", {}, {G(u"TIME", {C})}}}}},
     {{u"TEKKEN 3", {}, {G(u"HP", {A}), G(u"TIME", {C})}}},
     {{.Kind = DiagnosticKind::BuildGameMerged, .Value = 2, .Path = u"a.txt", .Subject = u"TEKKEN 3", .Other = u"b.cht"}}},
    {"SameCodesUnderAnotherNameAreKeptOnce",
     Machine::Playstation,
     {{u"a.txt", {{u"TEST", {}, {G(u"INF HP", {A, B})}}}}, {u"b.cht", {{u"TEST", {}, {G(u"HP MAX", {A, B}, true)}}}}},
     {{u"TEST", {}, {G(u"INF HP", {A, B})}}},
     {{.Kind = DiagnosticKind::BuildGroupDuplicate, .Path = u"b.cht", .Subject = u"HP MAX", .Other = u"INF HP"},
      {.Kind = DiagnosticKind::BuildGameMerged, .Value = 2, .Path = u"a.txt", .Subject = u"TEST", .Other = u"b.cht"}}},
    {"SameNameOtherCodesBothStayUnderNamesThatDiffer",
     Machine::Playstation,
     {{u"a.txt", {{u"TEST", {}, {G(u"HP", {A}), G(u"HP (2)", {B})}}}}, {u"b.cht", {{u"TEST", {}, {G(u"HP", {C})}}}}},
     {{u"TEST", {}, {G(u"HP", {A}), G(u"HP (2)", {B}), G(u"HP (3)", {C})}}},
     {{.Kind = DiagnosticKind::BuildGroupRenamed, .Path = u"b.cht", .Subject = u"HP", .Other = u"HP (3)"},
      {.Kind = DiagnosticKind::BuildGameMerged, .Value = 2, .Path = u"a.txt", .Subject = u"TEST", .Other = u"b.cht"}}},
    {"ARenamedNameStaysWithinThirtyTwoCharacters",
     Machine::Playstation,
     {{u"a.txt", {{u"TEST", {}, {G(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", {A}), G(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", {B})}}}}},
     {{u"TEST", {}, {G(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", {A}), G(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0~ (2)", {B})}}},
     {{.Kind = DiagnosticKind::BuildGroupRenamed,
       .Path = u"a.txt",
       .Subject = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
       .Other = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0~ (2)"}}},
    // Whole words give the number room, a "~" where they went.
    {"ARenameCutsNoWord",
     Machine::Playstation,
     {{u"a.txt", {{u"TEST", {}, {G(u"P2 ALWAYS HAS SUPER SPECIAL SHOT", {A}), G(u"P2 ALWAYS HAS SUPER SPECIAL SHOT", {B})}}}}},
     {{u"TEST", {}, {G(u"P2 ALWAYS HAS SUPER SPECIAL SHOT", {A}), G(u"P2 ALWAYS HAS SUPER SPECIAL~ (2)", {B})}}},
     {{.Kind = DiagnosticKind::BuildGroupRenamed,
       .Path = u"a.txt",
       .Subject = u"P2 ALWAYS HAS SUPER SPECIAL SHOT",
       .Other = u"P2 ALWAYS HAS SUPER SPECIAL~ (2)"}}},
    {"MasterCodesOfTwoSourcesFormOneGroup",
     Machine::Playstation,
     {{u"a.txt", {{u"TEST", {A, B}, {}}}}, {u"b.cht", {{u"TEST", {B, C}, {}}}}},
     {{u"TEST", {A, B, C}, {}}},
     {{.Kind = DiagnosticKind::BuildGameMerged, .Value = 2, .Path = u"a.txt", .Subject = u"TEST", .Other = u"b.cht"}}},
    {"MasterCodesSharedBySourcesCountOnce",
     Machine::Saturn,
     {{u"a.txt", {{u"TEST", Masters(0, 10), {}}}}, {u"b.cht", {{u"TEST", Masters(5, 15), {G(u"HP", {A})}}}}},
     {{u"TEST", Masters(0, 15), {G(u"HP", {A})}}},
     {{.Kind = DiagnosticKind::BuildGameMerged, .Value = 2, .Path = u"a.txt", .Subject = u"TEST", .Other = u"b.cht"}}},
    {"MasterCodesOverTheLimitAreLeftOutWhole",
     Machine::Saturn,
     {{u"a.txt", {{u"TEST", Masters(0, 10), {}}}}, {u"b.cht", {{u"TEST", Masters(5, 16), {}}}}},
     {{u"TEST", Masters(0, 10), {}}},
     {{.Kind = DiagnosticKind::BuildMasterCodesLeftOut, .Value = 15, .Path = u"b.cht", .Subject = u"TEST"},
      {.Kind = DiagnosticKind::BuildGameMerged, .Value = 2, .Path = u"a.txt", .Subject = u"TEST", .Other = u"b.cht"}}},
    {"OtherGamesKeepTheOrderOfTheSources",
     Machine::Playstation,
     {{u"a.txt", {{u"ONE", {}, {G(u"HP", {A})}}, {u"TWO", {}, {G(u"HP", {A})}}}},
      {u"b.cht", {{u"THREE", {}, {G(u"HP", {A})}}}}},
     {{u"ONE", {}, {G(u"HP", {A})}}, {u"TWO", {}, {G(u"HP", {A})}}, {u"THREE", {}, {G(u"HP", {A})}}},
     {}},
};

class GameMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(GameMerge, FollowsTheRule)
{
    const MergeCase& row = GetParam();
    RecordingHost host;
    // MergeGames returns each game together with its sources; only the game itself is compared
    // here.
    const std::vector<MergedGame> merged = MergeGames(row.Sources, row.Console, host);
    std::vector<ListGame> games;
    for (const MergedGame& game : merged) {
        games.push_back(game.Game);
    }
    // The sizes are checked on their own, so the loop compares the common prefix and first prints
    // differing titles as UTF-8, then the whole games.
    EXPECT_EQ(games.size(), row.Expected.size());
    for (std::size_t i = 0; i < std::min(games.size(), row.Expected.size()); ++i) {
        EXPECT_EQ(U8(games[i].Title), U8(row.Expected[i].Title));
        EXPECT_TRUE(games[i] == row.Expected[i]) << "game " << i;
    }
    // The diagnostics must match in both content and order.
    EXPECT_EQ(host.Diagnostics, row.Reported);
}

INSTANTIATE_TEST_SUITE_P(Rules, GameMerge, testing::ValuesIn(MergeCases), CaseName{});

TEST(GameMergeLimits, GroupsBeyondAPlaystationGamesLimitAreLeftOut)
{
    std::vector<ListGroup> groups;
    // Makes 207 groups, each with a distinct code and a distinct name built from i % 10 and i / 10
    // + 1 X's. For example, i = 23 gives 'G3-XXX'.
    for (std::uint32_t i = 0; i < 207; ++i) {
        groups.push_back(G(u"G" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"-" +
                               std::u16string(i / 10 + 1, u'X'),
                           {Code{0x80000000 + i, 1}}));
    }
    const std::vector<SourceGames> sources = {{u"a.txt", {{u"TEST", {}, groups}}},
                                              {u"b.cht", {{u"TEST", {}, {G(u"ONE MORE", {C})}}}}};
    RecordingHost host;
    const auto merged = MergeGames(sources, Machine::Playstation, host);
    ASSERT_EQ(merged.size(), 1u);
    // b.cht's extra group is left out, yet b.cht is still listed as a source of the game.
    EXPECT_EQ(merged[0].Game.Groups.size(), 207u);
    EXPECT_EQ(merged[0].Sources, (std::vector<std::u16string>{u"a.txt", u"b.cht"}));
    ASSERT_EQ(host.Diagnostics.size(), 2u);
    // Only the first diagnostic is checked: the refused group from b.cht, with Value 207.
    EXPECT_EQ(host.Diagnostics[0], (Diagnostic{.Kind = DiagnosticKind::CheatTooManyGroups, .Value = 207,
                                               .Path = u"b.cht", .Subject = u"ONE MORE"}));
}

// A cheat file as the databases name it, holding one group per code: a
// RetroArch file by its name, a DuckStation file by its serial and header;
// titled and told as the build tells it.
SourceGames CheatFileOf(std::u16string stem, std::vector<std::uint32_t> addresses, std::string header = {})
{
    // An empty header means a file known only by its name (CheatFormat::RetroArch). Otherwise a
    // one-line header gives the database title with the serial in braces.
    const CheatFormat format = header.empty() ? CheatFormat::RetroArch : CheatFormat::DuckStation;
    const quv::CheatFile read = ReadCheatFile(header.empty() ? "cheats = 0\n" : "; CHTDB: ; [ " + header + " ]\n", format);
    // The title the build would give, passed through ToDeviceText as the build does.
    const std::u16string title = ToDeviceText(GameTitle(read, format, stem)).Text;
    ListGame game{title, {}, {}};
    for (const std::uint32_t address : addresses) {
        // Each address becomes one group, named by its low 16 bits in decimal, with a code at the
        // address plus 0x80000000. For example, 0xA9A7C gives 'CODE 39548' and code 0x800A9A7C.
        game.Groups.push_back(G(u"CODE " + Decimal(address & 0xFFFF), {Code{0x80000000 | address, 1}}));
    }
    // The source path is the stem plus .cht, the name that the expectations below use for this
    // file.
    return SourceGames{stem + u".cht", {game}, {CheatFileIdentity(read, format, stem, title, Machine::Playstation)}};
}

// What a merge made, whatever order it lists the games in: each game's
// title, files (in their order) and groups.
std::map<std::u16string, std::pair<std::vector<std::u16string>, std::vector<ListGroup>>> Made(
    std::span<const MergedGame> games)
{
    // Keyed by title, so the order of the games does not matter. A second game with the same title
    // fails the test through the emplace result.
    std::map<std::u16string, std::pair<std::vector<std::u16string>, std::vector<ListGroup>>> made;
    for (const MergedGame& game : games) {
        EXPECT_TRUE(made.emplace(game.Game.Title, std::pair(game.Sources, game.Game.Groups)).second)
            << "two games titled " << U8(game.Game.Title);
    }
    return made;
}

std::vector<SourceGames> RealShapedSources()
{
    // Shared addresses decide the merging. For example, the World file shares 0xA9A7C and 0xA9B00
    // with SLUS-00402 and nothing with the European or Japanese files, so it is expected to join
    // the game from the USA.
    return {
        CheatFileOf(u"SCES-01237", {0xA8000, 0xA8002}, "Tekken 3 (Europe) {SCES-01237}"),
        CheatFileOf(u"SLUS-00402", {0xA9A7C, 0xA9A80, 0xA9B00}, "Tekken 3 (USA) {SLUS-00402}"),
        CheatFileOf(u"SLPS-01300", {0xA7000}, "Tekken 3 (Japan) {SLPS-01300}"),
        // The database names it World; its codes are for the disc sold in the USA.
        CheatFileOf(u"Tekken 3 (World) (GameShark)", {0xA9A7C, 0xA9B00, 0xA9C00}),
        // One title, three devices' files, each for the disc of its country; no disc of theirs here.
        CheatFileOf(u"Metal Gear Solid (Italy) (Game Buster)", {0xB7F9C}),
        CheatFileOf(u"Metal Gear Solid (World) (Game Buster)", {0xB8F9C, 0xB8FA0}),
        CheatFileOf(u"Metal Gear Solid (World) (GameShark)", {0xB5F9C}),
        // The article moved behind the name in one database and not in the other.
        CheatFileOf(u"Pocket Quest, The (Europe) (GameShark)", {0x71000}),
        CheatFileOf(u"SLES-99901", {0x71000, 0x71002}, "The Pocket Quest (Europe) {SLES-99901}"),
        // Two language editions under one name.
        CheatFileOf(u"SCES-01330", {0x60000}, "Tombi! (Europe) {SCES-01330}"),
        CheatFileOf(u"SCES-01331", {0x61000}, "Tombi! (Europe) {SCES-01331}"),
        // Codes that share as much with two discs.
        CheatFileOf(u"Driver (World) (GameShark)", {0x90000, 0x91000}),
        CheatFileOf(u"SLUS-00917", {0x90000}, "Driver (USA) {SLUS-00917}"),
        CheatFileOf(u"SLES-01816", {0x91000}, "Driver (Europe) {SLES-01816}"),
        // One address of many shared may be chance: kept apart.
        CheatFileOf(u"Alundra (World) (GameShark)", {0x10000, 0x10004, 0x10008, 0x1000C, 0x10010}),
        CheatFileOf(u"SLUS-00525", {0x10010, 0x20000, 0x20004}, "Alundra (USA) {SLUS-00525}"),
        // Two files of one name and no shared code: the device's name tells the one that has one.
        CheatFileOf(u"Wipeout XL (USA, Japan)", {0x50000}),
        CheatFileOf(u"Wipeout XL (USA, Japan) (GameShark)", {0x52000}),
    };
}

TEST(GameMergeByEvidence, EveryCodeGoesToTheDiscItWasWrittenFor)
{
    RecordingHost host;
    const std::vector<MergedGame> merged = MergeGames(RealShapedSources(), Machine::Playstation, host);
    const auto made = Made(merged);
    std::vector<std::u16string> titles;
    for (const auto& [title, game] : made) {
        titles.push_back(title);
    }
    // Eighteen files give sixteen games. Region words shrink to letters, and titles that would
    // otherwise clash get the device or the serial appended.
    EXPECT_EQ(titles, (std::vector<std::u16string>{
                          u"ALUNDRA (U)", u"ALUNDRA (W)", u"DRIVER (E)", u"DRIVER (U)", u"DRIVER (W)", u"METAL GEAR SOLID (I)",
                          u"METAL GEAR SOLID (W) (GAME BUSTER)", u"METAL GEAR SOLID (W) (GAMESHARK)",
                          u"TEKKEN 3 (E)", u"TEKKEN 3 (J)", u"TEKKEN 3 (U)", u"THE POCKET QUEST (E)",
                          u"TOMBI! (E) (SCES-01330)", u"TOMBI! (E) (SCES-01331)", u"WIPEOUT XL (U,J)",
                          u"WIPEOUT XL (U,J) (GAMESHARK)"}));
    // The serial file comes first, then the World file that shares two of its three addresses.
    EXPECT_EQ(made.at(u"TEKKEN 3 (U)").first,
              (std::vector<std::u16string>{u"SLUS-00402.cht", u"Tekken 3 (World) (GameShark).cht"}));
    EXPECT_EQ(made.at(u"TEKKEN 3 (E)").first, (std::vector<std::u16string>{u"SCES-01237.cht"}));
    // The headerless file with the moved article joins the serial file through address 0x71000.
    // The serial file is listed first even though it comes later in the sources.
    EXPECT_EQ(made.at(u"THE POCKET QUEST (E)").first,
              (std::vector<std::u16string>{u"SLES-99901.cht", u"Pocket Quest, The (Europe) (GameShark).cht"}));
    // Kept apart, each for a person to choose, and why.
    for (const MergedGame& game : merged) {
        const std::u16string& title = game.Game.Title;
        // Each regional file shares exactly one address with this World file (0x90000 with USA,
        // 0x91000 with Europe), so neither wins.
        if (title == u"DRIVER (W)") {
            EXPECT_EQ(game.Why, Undecided::CodesSharedAlike);
            EXPECT_EQ(game.UndecidedWith, (std::vector<std::u16string>{u"DRIVER (E)", u"DRIVER (U)"}));
        } else if (title == u"ALUNDRA (W)") {
            // Only one of five addresses, 0x10010, is shared, and that is too few to merge.
            EXPECT_EQ(game.Why, Undecided::FewCodesShared);
            EXPECT_EQ(game.UndecidedWith, (std::vector<std::u16string>{u"ALUNDRA (U)"}));
        } else if (title == u"METAL GEAR SOLID (W) (GAMESHARK)") {
            // This file shares no address with the other two and is given the same reason.
            EXPECT_EQ(game.Why, Undecided::FewCodesShared);
            EXPECT_EQ(game.UndecidedWith, (std::vector<std::u16string>{u"METAL GEAR SOLID (I)",
                                                                       u"METAL GEAR SOLID (W) (GAME BUSTER)"}));
        } else if (title.starts_with(u"TEKKEN") || title.starts_with(u"TOMBI") || title.starts_with(u"THE POCKET")) {
            // These games were either merged on shared codes or kept apart by serial, so nothing
            // is left for a person to decide.
            EXPECT_EQ(game.Why, Undecided::No) << U8(title);
            EXPECT_TRUE(game.UndecidedWith.empty()) << U8(title);
        }
    }
    // Collects each title the build had to lengthen. Clashing files with nothing shared get the
    // device name, language editions get their serial, and the Wipeout file without a device keeps
    // its title.
    std::vector<std::u16string> distinguished;
    for (const Diagnostic& diagnostic : host.Diagnostics) {
        if (diagnostic.Kind == DiagnosticKind::BuildTitleDistinguished) {
            distinguished.push_back(diagnostic.Subject + u" -> " + diagnostic.Other);
        }
    }
    EXPECT_EQ(distinguished, (std::vector<std::u16string>{
                                 u"METAL GEAR SOLID (W) -> METAL GEAR SOLID (W) (GAME BUSTER)",
                                 u"METAL GEAR SOLID (W) -> METAL GEAR SOLID (W) (GAMESHARK)",
                                 u"TOMBI! (E) -> TOMBI! (E) (SCES-01330)", u"TOMBI! (E) -> TOMBI! (E) (SCES-01331)",
                                 u"WIPEOUT XL (U,J) -> WIPEOUT XL (U,J) (GAMESHARK)"}));
}

// The games, their files and their codes are the same in any order of the
// sources; only the order of the games follows the sources.
TEST(GameMergeByEvidence, NothingDependsOnTheOrderOfTheSources)
{
    std::vector<SourceGames> sources = RealShapedSources();
    RecordingHost first;
    const auto expected = Made(MergeGames(sources, Machine::Playstation, first));
    // A fixed seed keeps the forty shuffles repeatable.
    std::mt19937 random(1939);
    for (int round = 0; round < 40; ++round) {
        std::shuffle(sources.begin(), sources.end(), random);
        RecordingHost host;
        const std::vector<MergedGame> merged = MergeGames(sources, Machine::Playstation, host);
        // The map from Made ignores game order, so this compares titles, files and groups only.
        EXPECT_TRUE(Made(merged) == expected) << "round " << round;
        // The games in the order of their first file.
        std::vector<std::size_t> firsts;
        for (const MergedGame& game : merged) {
            // Starts past every index, so a game matching none of this round's paths would sort
            // last.
            std::size_t earliest = sources.size();
            for (std::size_t i = 0; i < sources.size(); ++i) {
                if (std::find(game.Sources.begin(), game.Sources.end(), sources[i].Path) != game.Sources.end()) {
                    earliest = std::min(earliest, i);
                }
            }
            firsts.push_back(earliest);
        }
        // The games must come in the order of their earliest file in this round's shuffled
        // sources.
        EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end())) << "round " << round;
    }
}

}  // namespace
}  // namespace quv::test
