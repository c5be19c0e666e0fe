// The cheat files that put each cheat's name above its code lines: ePSXe's,
// PCSX's and a listing pasted from a page, read from small fixtures, told
// apart from each other and from the other formats, and written back.

#include "cheats/formats/CheatListing.h"
#include "cheats/formats/EpsxeCheats.h"
#include "cheats/formats/PcsxCheats.h"
#include "cheats/rules/CheatImport.h"

#include "TestSupport.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

const std::filesystem::path Data = std::filesystem::path(QUV_TEST_DATA_DIR) / "cheats";

struct FixtureCase {
    std::string Name;
    std::string File;
    CheatFormat Format;
    std::vector<std::string> List;  // the list written, without its header lines
    std::vector<std::string> Diagnostics;  // "kind LINE 「subject」「other」"
    friend void PrintTo(const FixtureCase& row, std::ostream* out) { *out << row.Name; }
};

class NamedCheatFiles : public testing::TestWithParam<FixtureCase> {};

// Told from the file, each reads as its emulator shows it, and what the
// device cannot hold or the reader passed over is said with its line.
TEST_P(NamedCheatFiles, ImportFromTheFileAsTheEmulatorShowsThem)
{
    const FixtureCase& row = GetParam();
    const std::string bytes = ReadFile(Data / row.File);
    ASSERT_EQ(DetectCheatFormat(bytes), row.Format);
    RecordingHost host;
    const CheatFile file = ReadCheatFile(bytes, row.Format);
    ReportRemarks(file, u"in", host);
    const ListGame game = ImportGame(file.Cheats, u"GAME", Machine::Playstation, u"in", host);
    std::vector<std::string> said;
    for (const Diagnostic& d : host.Diagnostics) {
        said.push_back(std::string(KindName(d.Kind)) + " " + std::to_string(d.Line) + " 「" + U8(d.Subject) + "」「" +
                       U8(d.Other) + "」");
    }
    EXPECT_EQ(said, row.Diagnostics);
    std::ostringstream list;
    WriteListGames(list, Machine::Playstation, u"IMPORTED.TXT", ExampleTime(), std::span(&game, 1));
    std::vector<std::string> expected = {"#--- Playstation IMPORTED.TXT 1997/10/16(Thu) 12:34:18 ---", "#",
                                         "#---------------------------------------", "\"GAME\"", ""};
    expected.insert(expected.end(), row.List.begin(), row.List.end());
    expected.insert(expected.end(), {".end", ""});
    std::string text;
    for (const std::string& line : expected) {
        text += Cp932(line) + "\r\n";
    }
    EXPECT_EQ(list.str(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, NamedCheatFiles,
    testing::Values(
        // Comments without codes below them are passed over; every cheat is
        // off.
        FixtureCase{"Epsxe",
                    "SLUS_900.01.txt",
                    CheatFormat::Epsxe,
                    {"\"Master Code\"", "D0012344 0001", "", "\"INFINITE HP\".off", "8009C3E0 03E7", "8009C3E2 03E7",
                     "", "\"MAX GOLD\".off", "800A1000 03E7", ""},
                    {"cheat-emulator-code-type 11 「Restore Write」「」"}},
        // "[*" starts a cheat on; a name in code page 932; "\" is no folder
        // (the device shows it as "/", as it shows any).
        FixtureCase{"Pcsx",
                    "SLPS_900.02.cht",
                    CheatFormat::Pcsx,
                    {"\"INFINITE HP\"", "8009C3E0 03E7", "", "\"MAX GOLD\".off", "800A1000 03E7", "800A1002 0001", "",
                     "\"ﾑﾃｷ\".off", "8009C400 0001", "", "\"LEVEL SELECT/STAGE 2\"", "30061948 0040", ""},
                    {"cheat-line-skipped 1 「」「PCSX cheats for SLPS-90002」"}},
        // A name's codes may be joined or marked as the importers read them,
        // and stand after blank lines; lines without codes below are stray.
        FixtureCase{"Listing",
                    "Pocket Quest listing.txt",
                    CheatFormat::Listing,
                    {"\"INFINITE HP\".off", "8009C3E0 03E7", "8009C3E2 03E7", "", "\"MAX GOLD:\".off", "800A1000 03E7",
                     "", "\"ALL KEYS\".off", "300A1004 0001", "300A1005 0001", ""},
                    {"cheat-line-skipped 1 「」「Pocket Quest codes (posted by K)」",
                     "cheat-line-skipped 10 「」「thanks!」", "cheat-line-skipped 14 「」「More codes soon」"}}),
    CaseName{});

struct DetectCase {
    std::string Name;
    std::string Text;
    CheatFormat Format;
    bool CheatText;  // as a ".txt", a cheat file rather than a list
    friend void PrintTo(const DetectCase& row, std::ostream* out) { *out << row.Name; }
};

class CheatFormatOfText : public testing::TestWithParam<DetectCase> {};

TEST_P(CheatFormatOfText, IsToldFromTheLines)
{
    const DetectCase& row = GetParam();
    EXPECT_EQ(DetectCheatFormat(row.Text), row.Format);
    EXPECT_EQ(IsCheatText(row.Text), row.CheatText);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CheatFormatOfText,
    testing::Values(
        DetectCase{"RetroArch",
                   "cheats = 1\ncheat0_desc = \"A\"\ncheat0_code = \"80010000 "
                   "0001\"\n",
                   CheatFormat::RetroArch, false},
        DetectCase{"DuckStation", "[A]\nType = Gameshark\n80010000 0001\n", CheatFormat::DuckStation, true},
        DetectCase{"PcsxOnCheat", "[A]\n80010000 0001\n[*B]\n80010002 0001\n", CheatFormat::Pcsx, true},
        // Either emulator's: read as DuckStation's, as it always was.
        DetectCase{"SectionsWithoutAnOnCheat", "[A]\n80010000 0001\n", CheatFormat::DuckStation, true},
        DetectCase{"StarredButWithAKey", "[*A]\nType = Gameshark\n80010000 0001\n", CheatFormat::DuckStation, true},
        DetectCase{"Epsxe", "#Start of file\n#A\n80010000 0001\n", CheatFormat::Epsxe, true},
        DetectCase{"ListingBelowAComment", "Codes:\n#1\nInfinite HP\n80010000 0001\n", CheatFormat::Listing, true},
        DetectCase{"ListingWithCodesAtTheTop", "80010000 0001\nA\n80010002 0001\n", CheatFormat::Listing, true},
        DetectCase{"NoCodes", "hello\n", CheatFormat::DuckStation, false},
        DetectCase{"TextList",
                   "#--- Playstation A\r\n\"GAME\"\r\n\"HP\"\r\n8009C3E0 "
                   "03E7\r\n.end\r\n",
                   CheatFormat::Listing, false},
        DetectCase{"TextListWithoutQuotes", "GAME\r\nHP\r\n8009C3E0 03E7\r\n.END\r\n", CheatFormat::Listing, false}),
    CaseName{});

// Names in quotes, as posts give them: the quotes are not the name's.
TEST(CheatListing, QuotesAroundANameAreNotItsOwn)
{
    const CheatFile file = ReadCheatListing("\"Infinite HP\"\n8009C3E0 03E7\n\" Max Money \"\n800A0000 FFFF\n\"\"\n800A0002 0001\n");
    ASSERT_EQ(file.Cheats.size(), 3u);
    EXPECT_EQ(file.Cheats[0].Name, u"Infinite HP");
    EXPECT_EQ(file.Cheats[1].Name, u"Max Money");
    EXPECT_EQ(file.Cheats[2].Name, u"\"\"");
}

struct WrittenCase {
    std::string Name;
    CheatFormat Format;
    std::string (*Write)(const ListGame&);
    bool CarriesOn;
    friend void PrintTo(const WrittenCase& row, std::ostream* out) { *out << row.Name; }
};

class WrittenNamedFile : public testing::TestWithParam<WrittenCase> {};

// Names a plain writing would read otherwise (a "*" that reads as on, spaces
// a reader trims, a name that reads as codes) come back as they were.
TEST_P(WrittenNamedFile, ReadsBackAsTheGame)
{
    const WrittenCase& row = GetParam();
    const bool off = !row.CarriesOn;
    ListGame game{u"GAME",
                  {{0xD0012344, 0x0001}},
                  {{u"*STAR", true, {{0x80010000, 1}}},
                   {u"HP ", off, {{0x80010002, 2}, {0x80010004, 3}}},
                   {u"80010000 0001", true, {{0x80010006, 4}}},
                   {u"#1", off, {{0x80010008, 5}}}}};
    const std::string written = row.Write(game);
    EXPECT_EQ(DetectCheatFormat(written), row.Format) << written;
    RecordingHost host;
    const ListGame back =
        ImportGame(ReadCheatFile(written, row.Format).Cheats, u"GAME", Machine::Playstation, u"out", host);
    EXPECT_EQ(host.Diagnostics.size(), 0u) << written;
    EXPECT_TRUE(back == game) << written;
}

INSTANTIATE_TEST_SUITE_P(Writers, WrittenNamedFile,
                         testing::Values(WrittenCase{"Epsxe", CheatFormat::Epsxe, WriteEpsxeCheats, false},
                                         WrittenCase{"Pcsx", CheatFormat::Pcsx, WritePcsxCheats, true},
                                         WrittenCase{"Listing", CheatFormat::Listing, WriteCheatListing, false}),
                         CaseName{});

}  // namespace
}  // namespace quv::test
