// The merge rules of a device list built from many sources, as a table.

#include "app/GameMerge.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

ListGroup G(std::u16string name, std::vector<Code> codes, bool off = false)
{
    return ListGroup{std::move(name), off, std::move(codes)};
}

const Code A{0x8009C3E0, 0x03E7};
const Code B{0x8009C3E2, 0x00C8};
const Code C{0x800A1000, 0x0001};

// The codes 0xD0000000 + i for i in [from, to): master codes no other source has.
std::vector<Code> Masters(std::uint32_t from, std::uint32_t to)
{
    std::vector<Code> codes;
    for (std::uint32_t i = from; i < to; ++i) {
        codes.push_back(Code{0xD0000000 + i, 1});
    }
    return codes;
}

struct MergeCase {
    std::string Name;
    Machine Console = Machine::Playstation;
    std::vector<SourceGames> Sources;
    std::vector<ListGame> Expected;
    std::vector<Diagnostic> Reported;
    friend void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.Name; }
};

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
    const std::vector<MergedGame> merged = MergeGames(row.Sources, row.Console, host);
    std::vector<ListGame> games;
    for (const MergedGame& game : merged) {
        games.push_back(game.Game);
    }
    EXPECT_EQ(games.size(), row.Expected.size());
    for (std::size_t i = 0; i < std::min(games.size(), row.Expected.size()); ++i) {
        EXPECT_EQ(U8(games[i].Title), U8(row.Expected[i].Title));
        EXPECT_TRUE(games[i] == row.Expected[i]) << "game " << i;
    }
    EXPECT_EQ(host.Diagnostics, row.Reported);
}

INSTANTIATE_TEST_SUITE_P(Rules, GameMerge, testing::ValuesIn(MergeCases), CaseName{});

TEST(GameMergeLimits, GroupsBeyondAPlaystationGamesLimitAreLeftOut)
{
    std::vector<ListGroup> groups;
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
    EXPECT_EQ(merged[0].Game.Groups.size(), 207u);
    EXPECT_EQ(merged[0].Sources, (std::vector<std::u16string>{u"a.txt", u"b.cht"}));
    ASSERT_EQ(host.Diagnostics.size(), 2u);
    EXPECT_EQ(host.Diagnostics[0], (Diagnostic{.Kind = DiagnosticKind::CheatTooManyGroups, .Value = 207,
                                               .Path = u"b.cht", .Subject = u"ONE MORE"}));
}

}  // namespace
}  // namespace quv::test
