// The names imported cheats get on the device: real names from the two
// public cheat databases, each game's names side by side, and what the
// PlayStation QUV shows for them.

#include "cheats/rules/DeviceName.h"
#include "cheats/formats/DuckStationCheats.h"
#include "cheats/rules/CheatImport.h"

#include "TestSupport.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"
#include "playstation/PlaystationList.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

struct NameCase {
    std::string Name;
    std::vector<std::string> Cheats;  // as DuckStation writes them: "Folder\Name"
    std::vector<std::string> Device;
};

// The game of the cheats, each with a code of its own.
ListGame ImportNames(const std::vector<std::string>& names, Machine machine, RecordingHost& host)
{
    std::string file;
    std::uint32_t address = 0x80010000;
    for (const std::string& name : names) {
        char code[16];
        std::snprintf(code, sizeof code, "%08X 0001", address);
        address += 2;
        file += "[" + name + "]\nType = Gameshark\n" + code + "\n\n";
    }
    return ImportGame(ReadCheats(file, CheatFormat::DuckStation), u"GAME", machine, u"in.cht", host);
}

class DeviceNames : public testing::TestWithParam<NameCase> { };

TEST_P(DeviceNames, KeepWhatTheCheatDoesAndWhatTellsItApart)
{
    const NameCase& c = GetParam();
    RecordingHost host;
    const ListGame game = ImportNames(c.Cheats, Machine::Playstation, host);
    std::vector<std::string> names;
    for (const ListGroup& group : game.Groups) {
        names.push_back(U8(group.Name));
        EXPECT_LE(group.Name.size(), static_cast<std::size_t>(playstation::MaxNameLength));
    }
    EXPECT_EQ(names, c.Device);
    // Each name too long is reported once, with the name it got.
    std::vector<std::string> reported;
    for (const Diagnostic& d : host.Diagnostics) {
        if (d.Kind == DiagnosticKind::CheatNameShortened) {
            reported.push_back(U8(d.Subject) + " -> " + U8(d.Other));
        }
    }
    std::vector<std::string> longer;
    for (std::size_t i = 0; i < c.Cheats.size(); ++i) {
        std::u16string name = FromUtf8(c.Cheats[i]);
        std::replace(name.begin(), name.end(), u'\\', u'/');
        if (name.size() > static_cast<std::size_t>(playstation::MaxNameLength)) {
            longer.push_back(U8(name) + " -> " + c.Device[i]);
        }
    }
    EXPECT_EQ(reported, longer);
}

INSTANTIATE_TEST_SUITE_P(
    RealNames, DeviceNames,
    testing::Values(
        // Instructions and version requirements go first.
        NameCase{"VersionRequirementGoes",
                 {"Always Perfect P1 (ROM-Version 2.8 or above required)",
                  "Have all ammo (Press Select) (ROM-Version 2.2 or higher "
                  "required)"},
                 {"ALWAYS PERFECT P1", "HAVE ALL AMMO"}},
        NameCase{"InstructionAfterTheCheatGoes",
                 {"Infinite Lancer-Missiles Press L2", "New Rally X\\Infinite Fuel You must turn off to finish the "
                                                       "level"},
                 {"INFINITE LANCER-MISSILES", "NEW RALLY X/INFINITE FUEL"}},
        NameCase{"HiddenLevelsKeepTheirNames",
                 {"Level Select, Unlock Hidden Level Kadus' race At level select "
                  "screen press L1 & L2 & R1 & R2 to load level automatically.",
                  "Level Select, Unlock Hidden Level Jar Jar's capture At level "
                  "select screen press L1 & L2 & R1 & R2 to load level "
                  "automatically.",
                  "Level Select, Unlock Hidden Level Law of power At level select "
                  "screen press L1 & L2 & R1 & R2 to load level automatically.",
                  "Level Select, Unlock Hidden Level Coruskan At level select "
                  "screen press L1 & L2 & R1 & R2 to load level automatically."},
                 {"LV SELECT, UNLOCK~LV KADUS' RACE", "LV SELECT,~LV JAR JAR'S CAPTURE",
                  "LV SELECT, UNLOCK~LV LAW POWER", "LV SELECT, UNLOCK~LV CORUSKAN"}},
        // Then the abbreviations; a player tag stays whatever goes.
        NameCase{"PlayerTagsStay",
                 {"P1 Infinite Health (Frenzy & Family)", "Player 2 Controls Edgemaster Mode Enemies",
                  "Multiplayer-Codes\\P1-Codes\\9999 Crash-Points (Press Select)",
                  "Multiplayer-Codes\\P2-Codes\\9999 Crash-Points .Press Select"},
                 {"P1 INF HEALTH (FRENZY & FAMILY)", "P2 CONTROLS EDGEMASTER MODE ENE~",
                  "MULTIPLAYER/P1/9999 CRASH-POINTS", "MULTIPLAYER/P2/9999 CRASH-POINTS"}},
        // The folder's words and brackets give way to the cheat's own.
        NameCase{"FolderGivesWay",
                 {"Mission 02 (Arms Bazaar, Russian Border)\\Rapid Fire Sniper "
                  "Rifle",
                  "Have Tournament Trophies (Gold)\\All Tournament Trophies (Gold)"},
                 {"MISSION 02/RAPID FIRE SNIPER~", "HAVE TOURNAMENT TROPHIES/ALL~"}},
        // Accented letters as their base letters, typographic signs as their
        // ASCII and a tab as a space: nothing that has a plain form as "?".
        NameCase{"AccentsFolded",
                 {"Zustand Max Glück", "La Montaña", "Æon Straße", "Łódź Őrült Œuvre Ţară"},
                 {"ZUSTAND MAX GLUCK", "LA MONTANA", "AEON STRASSE", "LODZ ORULT OEUVRE TARA"}},
        NameCase{"TypographyAsAscii",
                 {"Don\u2019t Lose \u2013 Galaxian\u00B3", "Ranma \u00BD\u2026 \u00A1Vamos!", "Dev Room N\u00BA 1"},
                 {"DON'T LOSE - GALAXIAN3", "RANMA 1/2... VAMOS!", "DEV ROOM NO 1"}},
        NameCase{"TabsAsSpaces",
                 {"Unlock\tFactory L3", "Unlock\tFactory L4", "Infinite Money\t\t", "No Random Battles\t\t (1/6)"},
                 {"UNLOCK FACTORY L3", "UNLOCK FACTORY L4", "INFINITE MONEY", "NO RANDOM BATTLES (1/6)"}},
        // A word in quotes names a thing: its "A" is no article.
        NameCase{"QuotedWordsStay",
                 {"Together Items\\Always have \"A And A\"", "Together Items\\Always have \"A\" And Phantom Crown",
                  "Together Items\\Always have Antidote And Earth Herb"},
                 {"TOGETHER ITEMS/ALWAYS~'A & A'", "TOGETHER ITEMS/'A' PHANTOM CROWN",
                  "TOGETHER/ANTIDOTE & EARTH HERB"}},
        // Words cut from a name's end leave a "~" as words cut inside it do.
        NameCase{"EndCutIsMarked",
                 {"Collin Winkelmann All Stages Unlocked", "All 20 mission will be available for selection"},
                 {"COLLIN WINKELMANN ALL STAGES~", "ALL 20 MISSION WILL AVAILABLE~"}},
        // A number only where nothing else tells two names apart.
        NameCase{"NumberOnlyForTheSameName",
                 {"Infinite Lives P1", "Infinite Lives P1", "Infinite Health\\Level 3 Civil Man",
                  "Infinite Health\\Level 3 Civil Woman"},
                 {"INFINITE LIVES P1", "INFINITE LIVES P1 2", "INF HEALTH/LEVEL 3 CIVIL MAN",
                  "INF HEALTH/LEVEL 3 CIVIL WOMAN"}},
        // The note a shortening leaves out stays where it alone tells two
        // names apart, its other words the first to go.
        NameCase{"NoteThatTellsApartStays",
                 {"Infinite Shield", "Infinite Shield (Alternate Version)", "Infinite Leg Jets",
                  "Infinite Leg Jets (Press X button to turn off)"},
                 {"INFINITE SHIELD", "INF SHIELD (ALTERNATE VERSION)", "INFINITE LEG JETS",
                  "INF LEG JETS PRESS X BUTTON~"}}),
    CaseName{});

// Saturn has no limit on a name's length: nothing is shortened there.
TEST(DeviceNames, SaturnNamesStayWhole)
{
    RecordingHost host;
    const std::string name = "Level Select, Unlock Hidden Level Coruskan At "
                             "level select screen press L1 & L2";
    const ListGame game = ImportNames({name}, Machine::Saturn, host);
    ASSERT_EQ(game.Groups.size(), 1u);
    EXPECT_EQ(U8(game.Groups[0].Name), "LEVEL SELECT, UNLOCK HIDDEN LEVEL CORUSKAN AT LEVEL SELECT SCREEN "
                                       "PRESS L1 & L2");
    EXPECT_TRUE(host.Diagnostics.empty());
}

// A file whose only codes are master codes gives no game: on the device it
// would be an entry with nothing to switch.
TEST(DeviceNames, MasterCodesAloneAreNoGame)
{
    for (const Machine machine : {Machine::Playstation, Machine::Saturn}) {
        RecordingHost host;
        const ListGame game = ImportNames({"Master Code", "(M) Must Be On"}, machine, host);
        EXPECT_TRUE(game.MasterCodes.empty());
        EXPECT_TRUE(game.Groups.empty());
        ASSERT_FALSE(host.Diagnostics.empty());
        EXPECT_EQ(host.Diagnostics.back().Kind, DiagnosticKind::CheatFileOnlyMasterCodes);
    }
}

}  // namespace
}  // namespace quv::test
