#include "playstation/PlaystationList.h"

#include "PlaystationExample.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

const std::string& Header = PlaystationHeader;
const std::string& Terminator = PlaystationTerminator;
const std::string HeaderLines = CrLfLines({"#--- Playstation CODES.BIN 1997/10/16(Thu) 12:34:18 ---", "#"});

const std::string& ExampleGame = PlaystationExampleGame;
const std::string ExampleText =
    CrLfLines({"#---------------------------------------", "\"TEST\"", "", "\"Master Code\"", "D001A2B4 00FF", "",
               "\"HP\"", "8009C3E0 03E7", "8009C3E2 00C8", "", ".end", ""});

ConverterRun Convert(const std::string& bytes, int stopAtPoll = 0)
{
    return RunConverter(PlaystationBinToTxt, bytes, stopAtPoll);
}

TEST(PlaystationBinToTxt, WorkedExampleGivesItsText)
{
    const auto run = Convert(Header + ExampleGame + Terminator);
    ASSERT_FALSE(run.Error);
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(run.Output, HeaderLines + ExampleText);
}

struct ReadCase {
    const char* Name;
    std::string Games;  // bytes after the header game
    std::string Text;   // lines after the header lines
};

class PlaystationReads : public testing::TestWithParam<ReadCase> {};

TEST_P(PlaystationReads, GivesTheText)
{
    const auto run = Convert(Header + GetParam().Games);
    ASSERT_FALSE(run.Error);
    EXPECT_TRUE(run.Messages.empty()) << U8(run.Messages.front());
    EXPECT_EQ(run.Output, HeaderLines + GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaystationReads,
    testing::Values(
        ReadCase{"NoGames", Terminator, ""},
        ReadCase{"NoTerminatorAfterACompleteGame", ExampleGame, ExampleText},
        ReadCase{"NothingAfterTheHeader", "", ""},
        ReadCase{"BytesAfterTheTerminatorAreNotRead", Terminator + ExampleGame, ""},
        ReadCase{"HiddenRecordIsReadWholeButNotWritten",
                 // hidden "AB" with one master code: its 00 moves the counts to 23..24, so 3 bytes pad to 28.
                 Bytes({0x00, 0x41, 0x42, 0x00, 0x30, 0x31, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}) +
                     ExampleGame.substr(0, 4) + Bytes({0x00, 0x30, 0x30}) + Terminator,
                 CrLfLines({"#---------------------------------------", "\"TEST\"", "", ".end", ""})},
        ReadCase{"OffGroupAndNoMasterCodes",
                 Bytes({0x41, 0x00, 0x31, 0x30, 0x58, 0x00, 0x31, 0x30, 0x00, 0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A,
                        0xAA, 0xBB}),
                 CrLfLines({"#---------------------------------------", "\"A\"", "", "\"X\".off", "12345678 9ABC",
                            "", ".end", ""})},
        ReadCase{"OddOnOffByteReadsAsOn",
                 Bytes({0x41, 0x00, 0x31, 0x30, 0x58, 0x00, 0x31, 0x7F, 0x00, 0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A,
                        0x00, 0x00}),
                 CrLfLines({"#---------------------------------------", "\"A\"", "", "\"X\"", "12345678 9ABC", "",
                            ".end", ""})},
        ReadCase{"GroupWithoutCodesStillSkipsItsAlignment",
                 // "AB" 19..20, counts 22..23, "X" 24, count 0x30 at 26, on at 27, then a second group at 28.
                 Bytes({0x41, 0x42, 0x00, 0x32, 0x30, 0x58, 0x00, 0x30, 0x31, 0x59, 0x00, 0x31, 0x31, 0x01, 0x00,
                        0x00, 0x00, 0x02, 0x00, 0x00, 0x00}),
                 CrLfLines({"#---------------------------------------", "\"AB\"", "", "\"X\"", "", "\"Y\"",
                            "00000001 0002", "", ".end", ""})},
        ReadCase{"CountBelowThirtyHexMeansNone", Bytes({0x41, 0x42, 0x00, 0x2F, 0x10}),
                 CrLfLines({"#---------------------------------------", "\"AB\"", "", ".end", ""})},
        ReadCase{"CodesWithoutCharacterAndLowerCase", Bytes({0x61, 0x01, 0xFF, 0x7E, 0x5C, 0x00, 0x30, 0x30}),
                 CrLfLines({"#---------------------------------------", "\"a･･~\\\"", "", ".end", ""})},
        ReadCase{"TopBitsPrintAsBitPatterns",
                 Bytes({0x41, 0x42, 0x00, 0x30, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}),
                 CrLfLines({"#---------------------------------------", "\"AB\"", "", "\"Master Code\"",
                            "FFFFFFFF FFFF", "", ".end", ""})}),
    CaseName());

TEST(PlaystationBinToTxt, HeaderGameIsNotExamined)
{
    const auto run = Convert(std::string(19, 'x') + ExampleGame + Terminator);
    ASSERT_FALSE(run.Error);
    EXPECT_EQ(run.Output, HeaderLines + ExampleText);
}

struct CutCase {
    const char* Name;
    std::string List;
    std::string Text;  // lines after the header lines
    std::int64_t Offset;
};

class PlaystationCutShort : public testing::TestWithParam<CutCase> {};

TEST_P(PlaystationCutShort, KeepsTheCompleteGamesAndNamesTheCutRecord)
{
    const auto run = Convert(GetParam().List);
    ASSERT_FALSE(run.Error);
    EXPECT_EQ(run.Diagnostics,
              (std::vector<Diagnostic>{{.Kind = DiagnosticKind::ListCutShort, .Offset = GetParam().Offset}}));
    EXPECT_EQ(run.Output, HeaderLines + GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaystationCutShort,
    testing::Values(CutCase{"EmptyFile", "", "", 0}, CutCase{"InsideTheHeader", Header.substr(0, 10), "", 0},
                    CutCase{"InsideTheTitle", Header + ExampleGame.substr(0, 2), "", 19},
                    CutCase{"InsideAnEntry", Header + ExampleGame.substr(0, 30), "", 19},
                    CutCase{"InsideTheAlignment", Header + ExampleGame.substr(0, 8), "", 19},
                    CutCase{"SecondGameCut", Header + ExampleGame + ExampleGame.substr(0, 39), ExampleText, 60},
                    CutCase{"HiddenRecordCut", Header + ExampleGame + Bytes({0x00, 0x41}), ExampleText, 60}),
    CaseName());

TEST(PlaystationBinToTxt, StopRequestEndsAfterTheGamesRead)
{
    const std::string list = Header + ExampleGame + ExampleGame + Terminator;
    EXPECT_EQ(Convert(list, 1).Output, HeaderLines);
    EXPECT_EQ(Convert(list, 2).Output, HeaderLines + ExampleText);
}

TEST(PlaystationBinToTxt, FileNameThatCodePage932CannotHoldIsWrittenWithQuestionMarks)
{
    const auto run = RunConverter(PlaystationBinToTxt, Header, 0, u"ゲーム😀é.bin");
    EXPECT_EQ(run.Output, CrLfLines({"#--- Playstation ゲーム??.bin 1997/10/16(Thu) 12:34:18 ---", "#"}));
}

}  // namespace
}  // namespace quv::test
