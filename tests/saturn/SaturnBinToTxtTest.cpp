#include "saturn/SaturnList.h"

#include "SaturnExample.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

ConverterRun Convert(const std::string& list, int stopAtPoll = 0)
{
    return RunConverter(SaturnBinToTxt, list, stopAtPoll);
}

// The header line and "#" before the given lines.
std::vector<std::string> Text(std::vector<std::string> games = {})
{
    games.insert(games.begin(), {ExampleHeaderLine, "#"});
    return games;
}

std::vector<Diagnostic> CutShort(std::int64_t offset)
{
    return {{.Kind = DiagnosticKind::ListCutShort, .Offset = offset}};
}

TEST(SaturnBinToTxt, WorkedExampleGivesItsText)
{
    const auto run = Convert(SaturnList(ExampleGameBytes()));
    ASSERT_FALSE(run.Error) << U8(MessageBoxText(run.Error->Diagnostic()));
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(TextLines(run.Output), Text(ExampleGameLines()));
    EXPECT_EQ(TextLines(run.Output).front(), "#--- Saturn CODES.BIN 1997/10/16(Thu) 12:34:18 ---");
}

TEST(SaturnBinToTxt, NeverLooksAtTheHeaderGame)
{
    const auto run = Convert(std::string(22, '\x00') + ExampleGameBytes() + SaturnTerminator());
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(TextLines(run.Output), Text(ExampleGameLines()));
}

struct ReadCase {
    const char* Name;
    std::string Games;  // what follows the header game
    std::vector<std::string> Lines;  // what follows the header line and "#"
};

void PrintTo(const ReadCase& row, std::ostream* out)
{
    *out << row.Name;
}

class SaturnReads : public testing::TestWithParam<ReadCase> {};

TEST_P(SaturnReads, GivesTheText)
{
    const auto run = Convert(SaturnHeader() + GetParam().Games);
    ASSERT_FALSE(run.Error) << U8(MessageBoxText(run.Error->Diagnostic()));
    EXPECT_TRUE(run.Messages.empty()) << U8(run.Messages.front());
    EXPECT_EQ(TextLines(run.Output), Text(GetParam().Lines));
}

const std::string Separator = "#---------------------------------------";

INSTANTIATE_TEST_SUITE_P(
    Layout, SaturnReads,
    testing::Values(
        ReadCase{"NoGames", SaturnTerminator(), {}},
        ReadCase{"NothingAfterTheHeader", "", {}},
        ReadCase{"NoTerminatorAfterTheLastGame", ExampleGameBytes(), ExampleGameLines()},
        ReadCase{"NothingAfterTheTerminatorIsRead", SaturnTerminator() + ExampleGameBytes(), {}},
        ReadCase{"GameWithoutGroup", Bytes({0x41, 0x42, 0x43, 0x00, 0xFE, 0xFE}) + SaturnTerminator(),
                 {Separator, "\"ABC\"", "", ".end", ""}},
        ReadCase{"MasterSectionWithoutCodes",
                 Bytes({0x41, 0x42, 0x00, 0x00, 0x00, 0x00, 0x48, 0x50, 0x00, 0x01, 0x12, 0x34, 0x56, 0x78, 0x9A,
                        0xBC, 0x00, 0x01, 0xFE, 0xFE}),
                 {Separator, "\"AB\"", "", "\"HP\"", "12345678 9ABC", "", ".end", ""}},
        ReadCase{"GroupWithoutCodesIsOn",
                 Bytes({0x41, 0x00, 0x00, 0x00, 0x48, 0x50, 0x00, 0x00, 0x77, 0x77, 0xFE, 0xFE}),
                 {Separator, "\"A\"", "", "\"HP\"", "", ".end", ""}},
        ReadCase{"EmptyName",
                 Bytes({0x41, 0x00, 0x00, 0x00, 0x00, 0x01, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x00, 0x00, 0xFE,
                        0xFE}),
                 {Separator, "\"A\"", "", "\"\".off", "12345678 9ABC", "", ".end", ""}},
        // Pad, alignment, the bytes between entries, the byte before the on/off byte and
        // the second end-of-game byte are skipped unseen, even when they hold FE.
        ReadCase{"SkippedBytesAreNotExamined",
                 Bytes({0x41, 0x42, 0x00, 0x99, 0x00, 0x02, 0x06, 0x0A, 0x1B, 0x2C, 0x00, 0x63, 0x99, 0x99,
                        0x06, 0x0A, 0x1B, 0x2E, 0x00, 0x01, 0x48, 0x50, 0x00, 0x02, 0x99, 0x99, 0x06, 0x02,
                        0xF0, 0xA4, 0x03, 0xE7, 0xFE, 0x99, 0x06, 0x02, 0xF0, 0xA6, 0x00, 0xC8, 0x99, 0x01,
                        0xFE, 0x99}),
                 {Separator, "\"AB\"", "", "\"Master Code\"", "060A1B2C 0063", "060A1B2E 0001", "", "\"HP\"",
                  "0602F0A4 03E7", "0602F0A6 00C8", "", ".end", ""}},
        // The hidden record ends at the FE inside its code and the byte after it; the game
        // after it aligns by the offset that counts the hidden bytes.
        ReadCase{"HiddenRecordIsSkipped",
                 Bytes({0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x06, 0xFE, 0x1B,  //
                        0x41, 0x00, 0x00, 0x00, 0x47, 0x00, 0x01, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,
                        0x00, 0x01, 0xFE, 0xFE}),
                 {Separator, "\"A\"", "", "\"G\"", "12345678 9ABC", "", ".end", ""}},
        ReadCase{"HiddenRecordAlone", Bytes({0x00, 0x41, 0x00, 0xFE, 0xFE}) + SaturnTerminator(), {}},
        ReadCase{"CodesWithoutCharacterAndLowerCase",
                 Bytes({0x61, 0x01, 0xFF, 0x84, 0x22, 0xB4, 0x00, 0x00, 0xFE, 0xFE}),
                 {Separator, "\"a･･ｱ\"ﾞ\"", "", ".end", ""}}),
    CaseName());

TEST(SaturnBinToTxt, OnOffIsBitZeroOfTheByteAfterTheLastCode)
{
    const struct {
        int Byte;
        const char* GroupLine;
    } cases[] = {{0x00, "\"G\".off"}, {0x01, "\"G\""}, {0x02, "\"G\".off"},
                 {0x03, "\"G\""},     {0xFE, "\"G\".off"}, {0xFF, "\"G\""}};
    for (const auto& onOff : cases) {
        SCOPED_TRACE(onOff.Byte);
        const auto run = Convert(SaturnList(Bytes({0x41, 0x00, 0x00, 0x00, 0x47, 0x00, 0x01, 0x00, 0x00, 0x00, 0x12,
                                                   0x34, 0x56, 0x78, 0x9A, 0xBC, 0x00, onOff.Byte, 0xFE, 0xFE})));
        EXPECT_EQ(TextLines(run.Output),
                  Text({Separator, "\"A\"", "", onOff.GroupLine, "12345678 9ABC", "", ".end", ""}));
    }
}

TEST(SaturnBinToTxt, WritesEveryCodeOfAGroupBeyondFifteen)
{
    std::string games = Bytes({0x41, 0x00, 0x00, 0x00, 0x47, 0x00, 17, 0x00, 0x00, 0x00});
    std::vector<std::string> lines = {Separator, "\"A\"", "", "\"G\".off"};
    for (int code = 1; code <= 17; ++code) {
        games += Bytes({0x00, 0x00, 0x00, code, 0x00, code, 0x00, 0x00});
        lines.push_back("000000" + Hex(Bytes({code})) + " 00" + Hex(Bytes({code})));
    }
    games += Bytes({0xFE, 0xFE});
    lines.insert(lines.end(), {"", ".end", ""});
    const auto run = Convert(SaturnList(games));
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(TextLines(run.Output), Text(lines));
}

TEST(SaturnBinToTxt, ListCutAnywhereInsideAGameKeepsNoPartOfIt)
{
    const std::string list = SaturnList(ExampleGameBytes());
    const std::size_t gameEnd = 22 + ExampleGameBytes().size();
    for (std::size_t length = 0; length <= list.size(); ++length) {
        SCOPED_TRACE(length);
        const auto run = Convert(list.substr(0, length));
        ASSERT_FALSE(run.Error) << U8(MessageBoxText(run.Error->Diagnostic()));
        if (length == 22) {
            // The header game alone is a list without games.
            EXPECT_TRUE(run.Messages.empty());
            EXPECT_EQ(TextLines(run.Output), Text());
        } else if (length < gameEnd) {
            EXPECT_EQ(run.Diagnostics, CutShort(length < 22 ? 0 : 22));
            EXPECT_EQ(TextLines(run.Output), Text());
        } else {
            EXPECT_TRUE(run.Messages.empty());
            EXPECT_EQ(TextLines(run.Output), Text(ExampleGameLines()));
        }
    }
}

struct CutCase {
    const char* Name;
    std::string Games;
    std::vector<std::string> Lines;
    std::int64_t Offset;
};

void PrintTo(const CutCase& row, std::ostream* out)
{
    *out << row.Name;
}

class SaturnCutShort : public testing::TestWithParam<CutCase> {};

TEST_P(SaturnCutShort, KeepsTheCompleteGamesAndNamesTheCutRecord)
{
    const auto run = Convert(SaturnHeader() + GetParam().Games);
    ASSERT_FALSE(run.Error) << U8(MessageBoxText(run.Error->Diagnostic()));
    EXPECT_EQ(run.Diagnostics, CutShort(GetParam().Offset));
    EXPECT_EQ(TextLines(run.Output), Text(GetParam().Lines));
}

const std::vector<std::string> GameA = {Separator, "\"A\"", "", ".end", ""};

INSTANTIATE_TEST_SUITE_P(
    Cut, SaturnCutShort,
    testing::Values(CutCase{"HiddenRecordWithoutFe", Bytes({0x00, 0x41, 0x42, 0x00, 0x00}), {}, 22},
                    CutCase{"HiddenRecordEndingAtItsFe", Bytes({0x00, 0x41, 0x00, 0xFE}), {}, 22},
                    CutCase{"SecondGameCut", Bytes({0x41, 0x00, 0xFE, 0xFE, 0x42, 0x00, 0x00, 0x01, 0x00}), GameA, 26},
                    CutCase{"HiddenRecordAfterAGameWithoutFe", Bytes({0x41, 0x00, 0xFE, 0xFE, 0x00, 0x11, 0x22}),
                            GameA, 26},
                    CutCase{"GroupCutBeforeItsOnOffByte",
                            Bytes({0x41, 0x00, 0xFE, 0xFE, 0x42, 0x00, 0x00, 0x00, 0x47, 0x00, 0x01, 0x00, 0x00,
                                   0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x00}),
                            GameA, 26}),
    CaseName());

TEST(SaturnBinToTxt, StopRequestKeepsTheGamesReadBefore)
{
    const std::string list = SaturnList(Bytes({0x41, 0x00, 0xFE, 0xFE, 0x42, 0x00, 0xFE, 0xFE}));
    const struct {
        int StopAtPoll;
        std::vector<std::string> Lines;
    } cases[] = {{1, {}}, {2, GameA}};
    for (const auto& stop : cases) {
        SCOPED_TRACE(stop.StopAtPoll);
        const auto run = Convert(list, stop.StopAtPoll);
        EXPECT_EQ(run.Polls, stop.StopAtPoll);
        EXPECT_TRUE(run.Messages.empty());
        EXPECT_EQ(TextLines(run.Output), Text(stop.Lines));
    }
}

}  // namespace
}  // namespace quv::test
