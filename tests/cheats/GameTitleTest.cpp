// The titles imported games get, from the names the databases give them.

#include "cheats/rules/GameTitle.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

struct TitleCase {
    std::string Name;
    CheatFormat Format;
    std::string File;
    std::u16string Stem;
    std::string Title;
};

class GameTitles : public testing::TestWithParam<TitleCase> {};

TEST_P(GameTitles, KeepTheGameAndAShortRegion)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(U8(GameTitle(ReadCheatFile(c.File, c.Format), c.Format, c.Stem)), c.Title);
}

constexpr const char* NoCheats = "cheats = 0\n";

INSTANTIATE_TEST_SUITE_P(
    BothFormats, GameTitles,
    testing::Values(
        TitleCase{"DeviceTagDropped", CheatFormat::RetroArch, NoCheats, u"3Xtreme (USA) (Sharkish)", "3Xtreme (U)"},
        TitleCase{"DiffAndTagDropped", CheatFormat::RetroArch, NoCheats,
                  u"Barbie - Race _ Ride (USA, Europe) (Sharkish) (diff)", "Barbie - Race _ Ride (U,E)"},
        TitleCase{"RegionOnly", CheatFormat::RetroArch, NoCheats, u"Chrono Cross (USA)", "Chrono Cross (U)"},
        TitleCase{"TagWithoutRegion", CheatFormat::RetroArch, NoCheats, u"Alien Trilogy (Sharkish)", "Alien Trilogy"},
        TitleCase{"VersionKept", CheatFormat::RetroArch, NoCheats, u"Doom (Japan) (v1.1)", "Doom (J) (v1.1)"},
        TitleCase{"OtherGroupsBeforeTheRegionKept", CheatFormat::RetroArch, NoCheats,
                  u"Nemesis (Demo) (USA, Europe) (Sharkish)", "Nemesis (Demo) (U,E)"},
        TitleCase{"ExportedNameAsItIs", CheatFormat::RetroArch, NoCheats, u"POCKET QUEST (U,E)", "POCKET QUEST (U,E)"},
        TitleCase{"DuckStationHeader", CheatFormat::DuckStation,
                  "; CHTDB: ; [ Blazing Dragons (USA) (1996) (Crystal Dynamics) {SLUS-00100} <blazdrgn> ]\n",
                  u"SLUS-00100", "Blazing Dragons (U)"},
        TitleCase{"DuckStationEuroIsEurope", CheatFormat::DuckStation,
                  "; CHTDB: ; [ Oddworld: Abe's Oddysee (Euro) (1997) (GT Interactive Software Europe / Infogrames) "
                  "{SLES-00664, SLES-00664#} <abeodysse> ]\n",
                  u"SLES-00664", "Oddworld: Abe's Oddysee (E)"},
        TitleCase{"DuckStationHeaderWithoutYear", CheatFormat::DuckStation,
                  "; CHTDB: ; [ Mushi no Idokoro (Jpn, Demo) {SLPS-00375} ]\n[X]\n80010000 0001\n", u"SLPS-00375",
                  "Mushi no Idokoro (Jpn, Demo)"},
        TitleCase{"DuckStationHeaderEncodedTwice", CheatFormat::DuckStation,
                  "; CHTDB: ; [ Galaxian\u00C2\u00B3 (Europe) {SCES-00269} ]\n", u"SCES-00269", "Galaxian\u00B3 (E)"},
        TitleCase{"RetroArchNameEncodedTwice", CheatFormat::RetroArch, NoCheats,
                  u"Frankreich 98 - Die Fu\u00C3\u0178ball-WM (Germany) (Game Buster)",
                  "Frankreich 98 - Die Fu\u00DFball-WM (G)"},
        TitleCase{"DuckStationWithoutHeader", CheatFormat::DuckStation, "[X]\n80010000 0001\n", u"SLUS-00100",
                  "SLUS-00100"},
        TitleCase{"DuckStationCommentAfterTheFirstCheatIsNoHeader", CheatFormat::DuckStation,
                  "[X]\n; [ Other (USA) ]\n80010000 0001\n", u"SLUS-00100", "SLUS-00100"}),
    CaseName{});

}  // namespace
}  // namespace quv::test
