// Importing emulator cheat files: the fixtures of both formats, the limits of
// both consoles, the master-code rule, and names the device cannot show.

#include "cheats/rules/CheatImport.h"
#include "cheats/formats/DuckStationCheats.h"

#include "TestSupport.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

// Fixture cheat files live in the cheats subfolder of the test data.
const std::filesystem::path Data = std::filesystem::path(QUV_TEST_DATA_DIR) / "cheats";

// One imported game together with every diagnostic its import reported, in order.
struct Imported {
    ListGame Game;
    std::vector<Diagnostic> Diagnostics;
};

// Reads the fixture, lets its bytes decide the format, and imports it under the given title. The
// source path is always "in.cht", and Summary checks that path on every diagnostic.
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
    // Besides summarising, this expects every diagnostic to name "in.cht", the path each import in
    // this file passes to ImportGame.
    std::vector<std::string> lines;
    for (const Diagnostic& d : diagnostics) {
        EXPECT_EQ(U8(d.Path), "in.cht");
        lines.push_back(std::string(KindName(d.Kind)) + " 「" + U8(d.Subject) + "」");
    }
    return lines;
}

std::string ListText(const ListGame& game, Machine machine)
{
    // The header line depends only on the list name and ExampleTime, so the expected texts can
    // spell it out. std::span(&game, 1) treats the single game as a list of one.
    std::ostringstream out;
    WriteListGames(out, machine, u"IMPORTED.TXT", ExampleTime(), std::span(&game, 1));
    return out.str();
}

// The list converts to a binary list without a word from the converter.
void ExpectConvertsCleanly(const std::string& text, Machine machine)
{
    // An imported game must also be a list the converter takes as is: no error and not even a
    // note.
    const auto run = RunConverter(TraitsOf(machine).TxtToBin, text);
    EXPECT_FALSE(run.Error.has_value()) << Text(*run.Error);
    EXPECT_TRUE(run.Diagnostics.empty());
}

TEST(CheatImport, RetroArchFixtureGivesItsListAndNamesEachCodeLeftOut)
{
    // The title is passed in here, not taken from the file.
    const Imported imported = Import("Pocket Quest (Import).cht", Machine::Playstation, u"Pocket Quest (Import)");
    // A name the device cannot show is still imported, renamed, and only reported. The cheats in
    // the placeholder, encrypted and without-code reports are missing from the list below, and the
    // one moved is listed under "Master Code".
    EXPECT_EQ(Summary(imported.Diagnostics),
              (std::vector<std::string>{"cheat-made-master-code 「Enable Code (Must Be On)」",
                                        "cheat-placeholder 「Button Joker」", "cheat-encrypted-code 「Scrambled」",
                                        "char-replaced 「Café «Ω» ｽｰﾊﾟｰ Ｊｕｍｐ」",
                                        "cheat-without-code 「Memory Search」"}));
    const std::string text = ListText(imported.Game, Machine::Playstation);
    // The expected list has the title line, then the master codes under "Master Code", then one
    // group per kept cheat. Names are upper-cased, ".off" follows a group that starts off, and
    // ".end" closes the list.
    EXPECT_EQ(text, CrLfLines({"#--- Playstation IMPORTED.TXT 1997/10/16(Thu) 12:34:18 ---", "#",
                               "#---------------------------------------", "\"POCKET QUEST (IMPORT)\"", "",
                               "\"Master Code\"", "D0012344 0001", "80012346 0002", "",
                               "\"MAX GOLD\"", "800A1000 03E7", "",
                               "\"ALL KEYS\"", "300A1004 0001", "300A1005 0001", "",
                               "\"SPLIT ADDRESS (PRESS SELECT)\".off", "800A2000 FFFF", "",
                               "\"CAFE '?' ｽｰﾊﾟｰ JUMP\"", "800A4000 0001", "",
                               ".end", ""}));
    ExpectConvertsCleanly(text, Machine::Playstation);
}

// Every DuckStation cheat starts off: "Activation" says when a code applies,
// not whether it is on, and an option's values exclude each other.
TEST(CheatImport, DuckStationFixtureGivesItsListAndNamesEachCodeLeftOut)
{
    const Imported imported = Import("SLUS-99999.cht", Machine::Playstation, u"SLUS-99999");
    // The cheats named in the placeholder, wide-code and unreadable reports are left out. The two
    // long names are kept, shortened, and each is named in a diagnostic.
    EXPECT_EQ(Summary(imported.Diagnostics),
              (std::vector<std::string>{"cheat-placeholder 「Weapon Select: Huge」", "cheat-placeholder 「Level Select」",
                                        "cheat-wide-code 「Wide Write」", "cheat-code-unreadable 「Renderer Patch」",
                                        "cheat-name-shortened 「Quick Start Codes/Highspeed Ring Course A」",
                                        "cheat-name-shortened 「A very long name that the device cannot show whole」"}));
    // The name it became, and that name's length rather than the limit.
    EXPECT_EQ(imported.Diagnostics.back().Value, static_cast<std::int64_t>(imported.Diagnostics.back().Other.size()));
    // The last shortened name, "A VERY~NAME THAT DEVICE CANNOT~", has 31 characters. A Value below
    // 32 could not be the limit, since names elsewhere in this file reach 32 characters.
    EXPECT_LT(imported.Diagnostics.back().Value, 32);
    const std::string text = ListText(imported.Game, Machine::Playstation);
    // Every group here ends in ".off". Each option becomes a group of its own, "cheat: label",
    // with its value filled into the placeholder, as 0001 and 000A show. A "~" marks where words
    // were cut, and words such as "Codes" and "the" are dropped.
    EXPECT_EQ(text, CrLfLines({"#--- Playstation IMPORTED.TXT 1997/10/16(Thu) 12:34:18 ---", "#",
                               "#---------------------------------------", "\"SLUS-99999\"", "",
                               "\"Master Code\"", "D0012344 0001", "",
                               "\"PLAYER/INFINITE HEALTH\".off", "800B0000 0064", "800B0002 0064", "",
                               "\"PLAYER/SPEED UP\".off", "D00B1000 0004", "800B1002 0200", "",
                               "\"WEAPON SELECT: SWORD\".off", "300B2000 0001", "",
                               "\"WEAPON SELECT: BOW: LONG\".off", "300B2000 000A", "",
                               "\"QUICK START/HIGHSPEED RING COUR~\".off", "800B7000 0001", "",
                               "\"A VERY~NAME THAT DEVICE CANNOT~\".off", "800B5000 0001", "",
                               ".end", ""}));
    ExpectConvertsCleanly(text, Machine::Playstation);
}

TEST(CheatImport, AnyNameTheDeviceCannotShowGetsVisibleStandInsAndOneReport)
{
    RecordingHost host;
    // Each name mixes characters the device has with characters it lacks.
    const std::vector<EmulatorCheat> cheats = {
        {.Name = u"\"Quoted\"\tТест 無敵", .On = true, .Code = "80000000 0001"},
        {.Name = u"･Filler･", .On = true, .Code = "80000002 0001"},
        {.Name = u"ﾏﾘｵ ｽﾀｰ", .On = true, .Code = "80000004 0001"},
        {.Name = u"ぱわーアップ・ヴァン", .On = true, .Code = "80000006 0001"}};
    // The title is converted too, but no diagnostic reports it.
    const ListGame game = ImportGame(cheats, u"ゲーム　Ｘ", Machine::Saturn, u"in.cht", host);
    // Full-width kana and letters have the device's half-width ones.
    EXPECT_EQ(U8(game.Title), "ｹﾞｰﾑ X");
    ASSERT_EQ(game.Groups.size(), 4u);
    // Double quotes become single quotes, the tab becomes a space, and each Cyrillic letter or
    // ideograph becomes one "?".
    EXPECT_EQ(U8(game.Groups[0].Name), "'QUOTED' ???? ??");
    EXPECT_EQ(U8(game.Groups[1].Name), "?FILLER?");
    // Half-width katakana pass unchanged, so this is the one name left out of the reports.
    EXPECT_EQ(U8(game.Groups[2].Name), "ﾏﾘｵ ｽﾀｰ");
    // Hiragana become half-width katakana, with voiced marks as separate characters, and the
    // middle dot becomes "?".
    EXPECT_EQ(U8(game.Groups[3].Name), "ﾊﾟﾜｰｱｯﾌﾟ?ｳﾞｧﾝ");
    // There is one report per changed name, however many characters it lost, and none for a name
    // the device shows as it is.
    EXPECT_EQ(Summary(host.Diagnostics),
              (std::vector<std::string>{"char-replaced 「\"Quoted\"\tТест 無敵」", "char-replaced 「･Filler･」",
                                        "char-replaced 「ぱわーアップ・ヴァン」"}));
    ExpectConvertsCleanly(ListText(game, Machine::Saturn), Machine::Saturn);
}

// Builds a cheat of codes lines at base, base+2, and so on, each "XXXXXXXX 0001" followed by "+".
// For example, 2 codes give "80100000 0001+80100002 0001+". Each piece is 14 characters plus the
// terminating zero, so line has room.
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
    // The master codes add up. "Master Code" brings limit-1 codes, so "(M) Second" with 2 would
    // make limit+1 and is refused whole. "Must Be On" with 1 then makes exactly the limit.
    const LimitCase& c = GetParam();
    RecordingHost host;
    const std::vector<EmulatorCheat> cheats = {
        CheatOf(u"Master Code", c.CodeLimit - 1), CheatOf(u"(M) Second", 2), CheatOf(u"Must Be On", 1),
        CheatOf(u"Full", c.CodeLimit), CheatOf(u"Over", c.CodeLimit + 1)};
    // Only too-many-codes diagnostics carry the limit as Value; the loop below expects 0 on the
    // others.
    const auto limited = [](const Diagnostic& d) { return d.Kind == DiagnosticKind::CheatTooManyCodes; };
    const ListGame game = ImportGame(cheats, u"LIMITS", c.Console, u"in.cht", host);
    EXPECT_EQ(game.MasterCodes.size(), static_cast<std::size_t>(c.CodeLimit));
    ASSERT_EQ(game.Groups.size(), 1u);
    EXPECT_EQ(game.Groups[0].Codes.size(), static_cast<std::size_t>(c.CodeLimit));
    // "Master Code" itself draws no note, while the other master name that is moved does.
    EXPECT_EQ(Summary(host.Diagnostics),
              (std::vector<std::string>{"cheat-too-many-codes 「(M) Second」", "cheat-made-master-code 「Must Be On」",
                                        "cheat-too-many-codes 「Over」"}));
    for (const Diagnostic& d : host.Diagnostics) {
        EXPECT_EQ(d.Value, limited(d) ? c.CodeLimit : 0);
    }
    ExpectConvertsCleanly(ListText(game, c.Console), c.Console);
}

// Each console is checked against its own per-group constant.
INSTANTIATE_TEST_SUITE_P(BothConsoles, CheatLimits,
                         testing::Values(LimitCase{"Playstation", Machine::Playstation, playstation::MaxCodesPerGroup},
                                         LimitCase{"Saturn", Machine::Saturn, saturn::MaxCodesPerGroup}),
                         CaseName{});

TEST(CheatImport, PlaystationGamesHoldAtMost207Groups)
{
    RecordingHost host;
    std::vector<EmulatorCheat> cheats;
    // This makes one cheat over the group limit, named G0 to G207, so the first one left out is
    // G207.
    for (int i = 0; i < playstation::MaxGroupsPerGame + 1; ++i) {
        cheats.push_back(CheatOf(u"G" + Decimal(i), 1));
    }
    const ListGame game = ImportGame(cheats, u"MANY", Machine::Playstation, u"in.cht", host);
    // The later cheats are the ones dropped, not the earlier ones.
    EXPECT_EQ(game.Groups.size(), static_cast<std::size_t>(playstation::MaxGroupsPerGame));
    EXPECT_EQ(Summary(host.Diagnostics), (std::vector<std::string>{"cheat-too-many-groups 「G207」"}));
    ExpectConvertsCleanly(ListText(game, Machine::Playstation), Machine::Playstation);

    // Saturn games have no such limit.
    RecordingHost saturnHost;
    // The same MaxGroupsPerGame + 1 cheats all become Saturn groups, with no diagnostic.
    EXPECT_EQ(ImportGame(cheats, u"MANY", Machine::Saturn, u"in.cht", saturnHost).Groups.size(), cheats.size());
    EXPECT_TRUE(saturnHost.Diagnostics.empty());
}

// The names the databases give their master codes, and ordinary cheats whose
// names only mention such a phrase.
TEST(CheatImport, MasterCodeRule)
{
    // These names are taken as master codes: any case, leading spaces, "Mastercode" run together,
    // "(M)" at the start or end, "Must be on" alone or in an enable-code name, and katakana or
    // full-width forms.
    for (const std::u16string_view name :
         {u"Master Code", u"MASTER CODE", u"Mastercode", u"  Master code", u"Enable Code (Must Be On - Version 1)",
          u"EnableCode (Must be on)", u"Enable Code - MUST BE ON", u"(M) PAL To NTSC", u"(M)",
          u"Must Be On Code (M)", u"Must be on", u"ﾏｽﾀｰ ｺｰﾄﾞ", u"マスターコード", u"Ｍａｓｔｅｒ Ｃｏｄｅ"}) {
        EXPECT_TRUE(IsMasterCheatName(name)) << U8(name);
    }
    // These names are refused: a master or must-be-on phrase inside a longer name, a lower-case
    // "(m)", "Master" or "Code" alone, and the empty name.
    for (const std::u16string_view name :
         {u"Vibration Test (Analog Must Be On!)", u"Alternate Master Code", u"Track Master Code",
          u"Preparation Codes (MUST BE ON!)", u"Enable Item Code (Must Be On!)", u"Always Race 5 Laps (Must Be On)",
          u"Grand Master Status", u"Infinite Points (Master League)", u"Enable All Characters", u"Item Modifier (m)",
          u"Joker Command", u"Master", u"Code", u""}) {
        EXPECT_FALSE(IsMasterCheatName(name)) << U8(name);
    }
}

// A cheat the rule moves is named in a note; one called what exports call
// the master codes is not, so that an exported file imports without a word.
TEST(CheatImport, TheMasterRuleMovesOnlyWhatItNamesAndSaysSo)
{
    // No cheat here sets On, and the one that stays a group ends up off.
    RecordingHost host;
    const std::vector<EmulatorCheat> cheats = {
        {.Name = u"Master Code", .Code = "D0012344 0001"},
        {.Folder = u"Arcade", .Name = u"(M) PAL To NTSC", .Code = "80012346 0002"},
        {.Name = u"Vibration Test (Must Be On!)", .Code = "800AE1B4 0001"}};
    const ListGame game = ImportGame(cheats, u"GAME", Machine::Playstation, u"in.cht", host);
    // "Master Code" and "(M) PAL To NTSC" move, but the vibration test does not, because "Must Be
    // On!" is only part of its name.
    EXPECT_EQ(game.MasterCodes.size(), 2u);
    ASSERT_EQ(game.Groups.size(), 1u);
    EXPECT_TRUE(game.Groups[0].Off);
    // The note names the cheat with its folder, as "Arcade/(M) PAL To NTSC".
    EXPECT_EQ(Summary(host.Diagnostics), (std::vector<std::string>{"cheat-made-master-code 「Arcade/(M) PAL To NTSC」"}));
    EXPECT_EQ(host.Diagnostics[0].Severity(), Severity::Note);
}

// What would be listed under a name that reads as a master code is a master
// code already: exported and imported again, the game stays the same.
TEST(CheatImport, ANameListedAsAMasterCodeIsOne)
{
    RecordingHost host;
    // A cheat in folder "Master Code" with an empty name is read as a master code, as the
    // assertions below show.
    const std::vector<EmulatorCheat> cheats = {{.Folder = u"Master Code", .Name = u"", .Code = "D0012344 0001"},
                                               {.Folder = u"Enable Extra Voice", .Name = u"Zack", .Code = "80012348 0003"}};
    const ListGame game = ImportGame(cheats, u"GAME", Machine::Playstation, u"in.cht", host);
    EXPECT_EQ(game.MasterCodes.size(), 1u);
    ASSERT_EQ(game.Groups.size(), 1u);
    // The group name joins folder and name with "/", upper-cased.
    EXPECT_EQ(U8(game.Groups[0].Name), "ENABLE EXTRA VOICE/ZACK");

    // Round trip: the game written as a DuckStation file and imported again compares equal and
    // raises nothing.
    const std::string exported = WriteDuckStationCheats(game);
    RecordingHost again;
    EXPECT_TRUE(ImportGame(ReadCheats(exported, CheatFormat::DuckStation), u"GAME", Machine::Playstation, u"out.cht",
                           again) == game);
    EXPECT_TRUE(again.Diagnostics.empty());
}

struct NamesCase {
    std::string Name;
    std::vector<EmulatorCheat> Cheats;
    std::vector<std::string> Groups;
};

class ImportedNames : public testing::TestWithParam<NamesCase> {};

// No two groups of a game share a name on the device, and a shortened name
// keeps what tells it from the names beside it.
TEST_P(ImportedNames, AreDistinctAndKeepWhatTellsThemApart)
{
    const NamesCase& c = GetParam();
    RecordingHost host;
    const ListGame game = ImportGame(c.Cheats, u"NAMES", Machine::Playstation, u"in.cht", host);
    std::vector<std::string> names;
    for (const ListGroup& group : game.Groups) {
        names.push_back(U8(group.Name));
        // Every name must fit within MaxNameLength characters.
        EXPECT_LE(group.Name.size(), static_cast<std::size_t>(playstation::MaxNameLength));
    }
    EXPECT_EQ(names, c.Groups);
    ExpectConvertsCleanly(ListText(game, Machine::Playstation), Machine::Playstation);
}

// A plain one-code cheat in a folder, for name cases where the code does not matter.
EmulatorCheat Named(std::u16string folder, std::u16string name)
{
    return {.Folder = std::move(folder), .Name = std::move(name), .Code = "80010000 0001"};
}

EmulatorCheat WithOptions(std::u16string name, std::vector<CheatOption> options)
{
    return {.Name = std::move(name), .Code = "300B2000 00??", .Options = std::move(options)};
}

// Long names drop short words and use forms such as INF, CHAR and WPN. Where a cut is still
// needed, "~" marks it, and the part that tells a name from its neighbour is kept. Equal names are
// numbered from 2. "A name that is exactly thirty-two" has 33 characters; dropping "IS" gives 30,
// leaving room for " 2".
INSTANTIATE_TEST_SUITE_P(
    Collisions, ImportedNames,
    testing::Values(
        NamesCase{"FoldersDifferingInANumber",
                  {Named(u"Battle 11", u"Infinite Special Weapon 3"), Named(u"Battle 12", u"Infinite Special Weapon 3")},
                  {"BATTLE 11/INF SPECIAL WEAPON 3", "BATTLE 12/INF SPECIAL WEAPON 3"}},
        NamesCase{"LeavesDifferingAtTheirEnd",
                  {Named(u"Character Stats", u"All Party Members Have 999 Health"),
                   Named(u"Character Stats", u"All Party Members Have 999 MP")},
                  {"CHAR STATS/ALL PARTY~999 HEALTH", "CHAR STATS/ALL PARTY~HAVE 999 MP"}},
        NamesCase{"LongCheatWithOptions",
                  {WithOptions(u"Select Weapon For The Second Slot", {{u"Sword of the Ancient Kings", 1},
                                                                      {u"Sword of the Ancient Queens", 2}})},
                  {"SELECT WPN SECOND SLOT: KINGS", "SELECT WPN SECOND SLOT: QUEENS"}},
        NamesCase{"SameNameTwice",
                  {Named(u"", u"Infinite Health"), Named(u"", u"Infinite Health"), Named(u"", u"Infinite Health")},
                  {"INFINITE HEALTH", "INFINITE HEALTH 2", "INFINITE HEALTH 3"}},
        NamesCase{"SameAfterShortening",
                  {Named(u"", u"Start at last lap and always first (race one)"),
                   Named(u"", u"Start at last lap and always first (race one)!")},
                  {"START LAST LAP ALWAYS FIRST~ONE", "START AT LAST LAP ALWAYS FIRST~"}},
        NamesCase{"NumberedNameKeepsWholeWords",
                  {Named(u"", u"P2 Always Has Super Special Shot"), Named(u"", u"P2 Always Has Super Special Shot")},
                  {"P2 ALWAYS HAS SUPER SPECIAL SHOT", "P2 ALWAYS HAS SUPER SPECIAL~ 2"}},
        NamesCase{"SameNameShortened",
                  {Named(u"", u"A name that is exactly thirty-two"), Named(u"", u"A name that is exactly thirty-two")},
                  {"A NAME THAT EXACTLY THIRTY-TWO", "A NAME THAT EXACTLY THIRTY-TWO 2"}}),
    CaseName{});

// An option list is taken whole or not at all, and its values start off:
// they exclude each other.
TEST(CheatImport, OptionListAtTheGroupLimitIsTakenWholeOrNotAtAll)
{
    RecordingHost host;
    std::vector<EmulatorCheat> cheats;
    // These 205 plain groups leave two places below MaxGroupsPerGame.
    for (int i = 0; i < playstation::MaxGroupsPerGame - 2; ++i) {
        cheats.push_back(CheatOf(u"G" + Decimal(i), 1));
    }
    // "Three" needs three places and is refused whole. "Two" then fits exactly, ending at index
    // 206.
    cheats.push_back(WithOptions(u"Three", {{u"A", 1}, {u"B", 2}, {u"C", 3}}));
    cheats.push_back(WithOptions(u"Two", {{u"A", 1}, {u"B", 2}}));
    const ListGame game = ImportGame(cheats, u"MANY", Machine::Playstation, u"in.cht", host);
    ASSERT_EQ(game.Groups.size(), static_cast<std::size_t>(playstation::MaxGroupsPerGame));
    EXPECT_EQ(U8(game.Groups[205].Name), "TWO: A");
    // Option groups start off, while the plain groups stay on because CheatOf sets On.
    EXPECT_TRUE(game.Groups[205].Off);
    EXPECT_TRUE(game.Groups[206].Off);
    EXPECT_FALSE(game.Groups[0].Off);
    EXPECT_EQ(Summary(host.Diagnostics), (std::vector<std::string>{"cheat-too-many-groups 「Three」"}));
}

struct CodeTypeCase {
    std::string Name;
    std::string File;
    std::vector<std::string> Diagnostics;  // "kind line"
};

class ImportedCodeTypes : public testing::TestWithParam<CodeTypeCase> {};

// A cheat with a code the device would not run as meant is left out, naming
// the file's line of that code; on Saturn nothing is known to warn of.
TEST_P(ImportedCodeTypes, LeaveOutWhatOnlyAnEmulatorRunsOrNoConsoleType)
{
    const CodeTypeCase& c = GetParam();
    // The format of each text is detected from its content.
    const CheatFormat format = DetectCheatFormat(c.File);
    RecordingHost host;
    const ListGame game = ImportGame(ReadCheats(c.File, format), u"TYPES", Machine::Playstation, u"in.cht", host);
    std::vector<std::string> seen;
    for (const Diagnostic& d : host.Diagnostics) {
        seen.push_back(std::string(KindName(d.Kind)) + " " + std::to_string(d.Line));
    }
    EXPECT_EQ(seen, c.Diagnostics);
    ASSERT_EQ(game.Groups.size(), 1u);
    // Only "Plain" remains on Playstation.
    EXPECT_EQ(U8(game.Groups[0].Name), "PLAIN");

    RecordingHost saturn;
    // On Saturn, both cheats of each file are kept without a diagnostic.
    EXPECT_EQ(ImportGame(ReadCheats(c.File, format), u"TYPES", Machine::Saturn, u"in.cht", saturn).Groups.size(), 2u);
    EXPECT_TRUE(saturn.Diagnostics.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothFormats, ImportedCodeTypes,
    testing::Values(
        CodeTypeCase{"DuckStationRestoreWrite",
                     "[Plain]\nType = Gameshark\n80010000 0001\n\n[Widescreen]\nType = Gameshark\n"
                     "30010000 0001\n; the emulator's own\nA8010002 0102\n",
                     {"cheat-emulator-code-type 9"}},
        CodeTypeCase{"RetroArchEncryptedWithoutDollar",
                     "cheats = 2\ncheat0_desc = \"Plain\"\ncheat0_code = \"80010000+0001\"\n"
                     "cheat1_desc = \"Scrambled\"\ncheat1_code = \"80010000+0001+7426D050+B2E4\"\n",
                     {"cheat-unknown-code-type 5"}},
        CodeTypeCase{"OptionFillsTheTypeDigit",
                     "[Plain]\nType = Gameshark\n80010000 0001\n\n[Chosen]\nType = Gameshark\nOption = Other:3\n"
                     "3?010000 0001\n",
                     {"cheat-unknown-code-type 8"}}),
    CaseName{});

TEST(CheatImport, AFileWithoutAnyCodeIsReported)
{
    RecordingHost host;
    // A RetroArch file that declares zero cheats.
    const ListGame game = ImportGame(ReadCheats("cheats = 0\n", CheatFormat::RetroArch), u"EMPTY", Machine::Playstation,
                                     u"in.cht", host);
    EXPECT_TRUE(game.Groups.empty());
    EXPECT_EQ(Summary(host.Diagnostics), (std::vector<std::string>{"cheat-file-without-codes 「」"}));
    // A game with no groups still writes a list the converter accepts.
    ExpectConvertsCleanly(ListText(game, Machine::Playstation), Machine::Playstation);
}

}  // namespace
}  // namespace quv::test
