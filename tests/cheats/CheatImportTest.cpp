// Importing emulator cheat files: the fixtures of both formats, the limits of
// both consoles, the master-code rule, and names the device cannot show.

#include "cheats/CheatImport.h"

#include "TestSupport.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

const std::filesystem::path Data = std::filesystem::path(QUV_TEST_DATA_DIR) / "cheats";

struct Imported {
    ListGame Game;
    std::vector<Diagnostic> Diagnostics;
};

Imported Import(const std::string& file, Machine machine, std::u16string title)
{
    RecordingHost host;
    const std::string bytes = ReadFile(Data / file);
    Imported imported;
    imported.Game = ImportGame(ReadCheats(bytes, DetectCheatFormat(bytes)), title, machine, u"in.cht", host);
    imported.Diagnostics = host.Diagnostics;
    return imported;
}

// "kind 「subject」" per diagnostic, for readable comparisons.
std::vector<std::string> Summary(const std::vector<Diagnostic>& diagnostics)
{
    std::vector<std::string> lines;
    for (const Diagnostic& d : diagnostics) {
        EXPECT_EQ(U8(d.Path), "in.cht");
        lines.push_back(std::string(KindName(d.Kind)) + " 「" + U8(d.Subject) + "」");
    }
    return lines;
}

std::string ListText(const ListGame& game, Machine machine)
{
    std::ostringstream out;
    WriteListGames(out, machine, u"IMPORTED.TXT", ExampleTime(), std::span(&game, 1));
    return out.str();
}

// The list converts to a binary list without a word from the converter.
void ExpectConvertsCleanly(const std::string& text, Machine machine)
{
    const auto run = RunConverter(TraitsOf(machine).TxtToBin, text);
    EXPECT_FALSE(run.Error.has_value()) << Text(*run.Error);
    EXPECT_TRUE(run.Diagnostics.empty());
}

TEST(CheatImport, RetroArchFixtureGivesItsListAndNamesEachCodeLeftOut)
{
    const Imported imported = Import("Pocket Quest (Import).cht", Machine::Playstation, u"Pocket Quest (Import)");
    EXPECT_EQ(Summary(imported.Diagnostics),
              (std::vector<std::string>{"cheat-placeholder 「Button Joker」", "cheat-encrypted-code 「Scrambled」",
                                        "char-replaced 「Café «Ω» ｽｰﾊﾟｰ Ｊｕｍｐ」",
                                        "cheat-without-code 「Memory Search」"}));
    const std::string text = ListText(imported.Game, Machine::Playstation);
    EXPECT_EQ(text, CrLfLines({"#--- Playstation IMPORTED.TXT 1997/10/16(Thu) 12:34:18 ---", "#",
                               "#---------------------------------------", "\"POCKET QUEST (IMPORT)\"", "",
                               "\"Master Code\"", "D0012344 0001", "80012346 0002", "",
                               "\"MAX GOLD\"", "800A1000 03E7", "",
                               "\"ALL KEYS\"", "300A1004 0001", "300A1005 0001", "",
                               "\"SPLIT ADDRESS (PRESS SELECT)\".off", "800A2000 FFFF", "",
                               "\"CAF? ??? ｽｰﾊﾟｰ JUMP\"", "800A4000 0001", "",
                               ".end", ""}));
    ExpectConvertsCleanly(text, Machine::Playstation);
}

TEST(CheatImport, DuckStationFixtureGivesItsListAndNamesEachCodeLeftOut)
{
    const Imported imported = Import("SLUS-99999.cht", Machine::Playstation, u"SLUS-99999");
    EXPECT_EQ(Summary(imported.Diagnostics),
              (std::vector<std::string>{"cheat-placeholder 「Weapon Select: Huge」", "cheat-placeholder 「Level Select」",
                                        "cheat-wide-code 「Wide Write」", "cheat-code-unreadable 「Renderer Patch」",
                                        "cheat-name-shortened 「Quick Start Codes/Highspeed Ring Course A」",
                                        "cheat-name-shortened 「A very long name that the device cannot show whole」"}));
    EXPECT_EQ(imported.Diagnostics.back().Value, 32);
    const std::string text = ListText(imported.Game, Machine::Playstation);
    EXPECT_EQ(text, CrLfLines({"#--- Playstation IMPORTED.TXT 1997/10/16(Thu) 12:34:18 ---", "#",
                               "#---------------------------------------", "\"SLUS-99999\"", "",
                               "\"Master Code\"", "D0012344 0001", "",
                               "\"PLAYER/INFINITE HEALTH\"", "800B0000 0064", "800B0002 0064", "",
                               "\"PLAYER/SPEED UP\".off", "D00B1000 0004", "800B1002 0200", "",
                               "\"WEAPON SELECT: SWORD\"", "300B2000 0001", "",
                               "\"WEAPON SELECT: BOW: LONG\"", "300B2000 000A", "",
                               "\"QUICK ST/HIGHSPEED RING COURSE A\".off", "800B7000 0001", "",
                               "\"A VERY LONG NAME THAT THE DEVICE\"", "800B5000 0001", "",
                               ".end", ""}));
    ExpectConvertsCleanly(text, Machine::Playstation);
}

TEST(CheatImport, AnyNameTheDeviceCannotShowGetsVisibleStandInsAndOneReport)
{
    RecordingHost host;
    const std::vector<EmulatorCheat> cheats = {
        {.Name = u"\"Quoted\"\tТест 無敵", .On = true, .Code = "80000000 0001"},
        {.Name = u"･Filler･", .On = true, .Code = "80000002 0001"},
        {.Name = u"ﾏﾘｵ ｽﾀｰ", .On = true, .Code = "80000004 0001"},
        {.Name = u"ぱわーアップ・ヴァン", .On = true, .Code = "80000006 0001"}};
    const ListGame game = ImportGame(cheats, u"ゲーム　Ｘ", Machine::Saturn, u"in.cht", host);
    // Full-width kana and letters have the device's half-width ones.
    EXPECT_EQ(U8(game.Title), "ｹﾞｰﾑ X");
    ASSERT_EQ(game.Groups.size(), 4u);
    EXPECT_EQ(U8(game.Groups[0].Name), "'QUOTED'????? ??");
    EXPECT_EQ(U8(game.Groups[1].Name), "?FILLER?");
    EXPECT_EQ(U8(game.Groups[2].Name), "ﾏﾘｵ ｽﾀｰ");
    EXPECT_EQ(U8(game.Groups[3].Name), "ﾊﾟﾜｰｱｯﾌﾟ?ｳﾞｧﾝ");
    EXPECT_EQ(Summary(host.Diagnostics),
              (std::vector<std::string>{"char-replaced 「\"Quoted\"\tТест 無敵」", "char-replaced 「･Filler･」",
                                        "char-replaced 「ぱわーアップ・ヴァン」"}));
    ExpectConvertsCleanly(ListText(game, Machine::Saturn), Machine::Saturn);
}

EmulatorCheat CheatOf(std::u16string name, int codes, std::uint32_t base = 0x80100000)
{
    EmulatorCheat cheat{.Name = std::move(name), .On = true};
    for (int i = 0; i < codes; ++i) {
        char line[20];
        std::snprintf(line, sizeof line, "%08X 0001+", base + 2u * static_cast<unsigned>(i));
        cheat.Code += line;
    }
    return cheat;
}

struct LimitCase {
    std::string Name;
    Machine Console;
    int CodeLimit;
};

class CheatLimits : public testing::TestWithParam<LimitCase> {};

// A cheat over a limit is left out whole: part of it could do harm alone.
TEST_P(CheatLimits, CheatsOverTheConsolesLimitsAreLeftOutWhole)
{
    const LimitCase& c = GetParam();
    RecordingHost host;
    const std::vector<EmulatorCheat> cheats = {
        CheatOf(u"Master Code", c.CodeLimit - 1), CheatOf(u"(M) Second", 2), CheatOf(u"Must Be On", 1),
        CheatOf(u"Full", c.CodeLimit), CheatOf(u"Over", c.CodeLimit + 1)};
    const ListGame game = ImportGame(cheats, u"LIMITS", c.Console, u"in.cht", host);
    EXPECT_EQ(game.MasterCodes.size(), static_cast<std::size_t>(c.CodeLimit));
    ASSERT_EQ(game.Groups.size(), 1u);
    EXPECT_EQ(game.Groups[0].Codes.size(), static_cast<std::size_t>(c.CodeLimit));
    EXPECT_EQ(Summary(host.Diagnostics),
              (std::vector<std::string>{"cheat-too-many-codes 「(M) Second」", "cheat-too-many-codes 「Over」"}));
    for (const Diagnostic& d : host.Diagnostics) {
        EXPECT_EQ(d.Value, c.CodeLimit);
    }
    ExpectConvertsCleanly(ListText(game, c.Console), c.Console);
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, CheatLimits,
                         testing::Values(LimitCase{"Playstation", Machine::Playstation, playstation::MaxCodesPerGroup},
                                         LimitCase{"Saturn", Machine::Saturn, saturn::MaxCodesPerGroup}),
                         CaseName{});

TEST(CheatImport, PlaystationGamesHoldAtMost207Groups)
{
    RecordingHost host;
    std::vector<EmulatorCheat> cheats;
    for (int i = 0; i < playstation::MaxGroupsPerGame + 1; ++i) {
        cheats.push_back(CheatOf(u"G" + Decimal(i), 1));
    }
    const ListGame game = ImportGame(cheats, u"MANY", Machine::Playstation, u"in.cht", host);
    EXPECT_EQ(game.Groups.size(), static_cast<std::size_t>(playstation::MaxGroupsPerGame));
    EXPECT_EQ(Summary(host.Diagnostics), (std::vector<std::string>{"cheat-too-many-groups 「G207」"}));
    ExpectConvertsCleanly(ListText(game, Machine::Playstation), Machine::Playstation);

    // Saturn games have no such limit.
    RecordingHost saturnHost;
    EXPECT_EQ(ImportGame(cheats, u"MANY", Machine::Saturn, u"in.cht", saturnHost).Groups.size(), cheats.size());
    EXPECT_TRUE(saturnHost.Diagnostics.empty());
}

TEST(CheatImport, MasterCodeRule)
{
    for (const std::u16string_view name : {u"Master Code", u"MASTER CODE (Must Be On)", u"(M)", u"(m) Joker fix",
                                           u"Enable Code", u"Must be on", u"ﾏｽﾀｰ ｺｰﾄﾞ", u"マスターコード"}) {
        EXPECT_TRUE(IsMasterCheatName(name)) << U8(name);
    }
    for (const std::u16string_view name : {u"Joker Command", u"Infinite Health", u"Master", u"Code", u"RCJC"}) {
        EXPECT_FALSE(IsMasterCheatName(name)) << U8(name);
    }
}

TEST(CheatImport, AFileWithoutAnyCodeIsReported)
{
    RecordingHost host;
    const ListGame game = ImportGame(ReadCheats("cheats = 0\n", CheatFormat::RetroArch), u"EMPTY", Machine::Playstation,
                                     u"in.cht", host);
    EXPECT_TRUE(game.Groups.empty());
    EXPECT_EQ(Summary(host.Diagnostics), (std::vector<std::string>{"cheat-file-without-codes 「」"}));
    ExpectConvertsCleanly(ListText(game, Machine::Playstation), Machine::Playstation);
}

}  // namespace
}  // namespace quv::test
