// Cleaning the code strings of emulator cheat files.

#include "cheats/rules/CheatCodes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

// Turns each cleaned line back into a string of its characters, such as "8009C3E003E7", so whole
// results compare as plain vectors.
std::vector<std::string> LinesOf(const CleanedCodes& cleaned)
{
    std::vector<std::string> lines;
    for (const CodeDigits& line : cleaned.Lines) {
        lines.emplace_back(line.begin(), line.end());
    }
    return lines;
}

struct AcceptedCase {
    std::string Name;
    Machine Console;
    std::string Text;
    std::vector<std::string> Lines;
};

class CleanAccepted : public testing::TestWithParam<AcceptedCase> {};

TEST_P(CleanAccepted, GivesCodeLines)
{
    const AcceptedCase& c = GetParam();
    const CleanedCodes cleaned = CleanCodeText(c.Text, c.Console);
    // The streamed message names the refusal when there is one. value_or only gives the expression
    // something to print when there is none.
    EXPECT_EQ(cleaned.Refusal, std::nullopt) << KindName(cleaned.Refusal.value_or(DiagnosticKind::BadCodeLine));
    EXPECT_EQ(LinesOf(cleaned), c.Lines);
}

// A cleaned line is twelve characters: eight of address, then four of value, with every joiner
// gone.
const std::vector<std::string> One = {"8009C3E003E7"};
const std::vector<std::string> Two = {"8009C3E003E7", "8009C3E200C8"};

INSTANTIATE_TEST_SUITE_P(
    JoinerForms, CleanAccepted,
    testing::Values(AcceptedCase{"SpaceBetween", Machine::Playstation, "8009C3E0 03E7", One},
                    AcceptedCase{"PlusBetween", Machine::Playstation, "8009C3E0+03E7", One},
                    AcceptedCase{"ColonLowerCase", Machine::Playstation, "8009c3e0:03e7", One},
                    AcceptedCase{"TwelveRunTogether", Machine::Playstation, "8009C3E003E7", One},
                    AcceptedCase{"FourDigitGroups", Machine::Playstation, "8009+C3E0+03E7", One},
                    AcceptedCase{"SpacesAround", Machine::Playstation, "  8009C3E0   03E7 ", One},
                    AcceptedCase{"DollarPlain", Machine::Playstation, "$8009C3E003E7", One},
                    AcceptedCase{"DollarPlainSpaced", Machine::Playstation, "$8009C3E0 03E7", One},
                    AcceptedCase{"PairsJoinedByPlus", Machine::Playstation, "8009C3E0 03E7+8009C3E2 00C8", Two},
                    AcceptedCase{"AllPiecesJoinedByPlus", Machine::Playstation, "8009C3E0+03E7+8009C3E2+00C8", Two},
                    AcceptedCase{"LinesCrLf", Machine::Playstation, "8009C3E0 03E7\r\n8009C3E2 00C8", Two},
                    AcceptedCase{"MixedForms", Machine::Playstation, "8009C3E003E7+$8009+C3E2 00C8", Two},
                    AcceptedCase{"PlaceholdersKept", Machine::Playstation, "D00A3000+????", {"D00A3000????"}},
                    AcceptedCase{"LettersAsPlaceholders", Machine::Playstation, "800475EC+00xX", {"800475EC00??"}},
                    AcceptedCase{"EightPlusEightShortWrite", Machine::Playstation, "80089152 00007FFF", {"800891527FFF"}},
                    AcceptedCase{"SixteenShortWrite", Machine::Playstation, "8008915200007FFF", {"800891527FFF"}},
                    AcceptedCase{"SaturnDollarPlain", Machine::Saturn, "$160CC166 0072", {"160CC1660072"}}),
    CaseName{});

struct RefusedCase {
    std::string Name;
    Machine Console;
    std::string Text;
    DiagnosticKind Kind;
};

class CleanRefused : public testing::TestWithParam<RefusedCase> {};

// A refusal leaves no lines at all, even when codes before the bad one were good, as the
// WideAfterGoodCode row shows.
TEST_P(CleanRefused, GivesItsDiagnostic)
{
    const RefusedCase& c = GetParam();
    const CleanedCodes cleaned = CleanCodeText(c.Text, c.Console);
    ASSERT_TRUE(cleaned.Refusal.has_value());
    // The kinds are compared through KindName, so a failure prints readable names.
    EXPECT_EQ(KindName(*cleaned.Refusal), KindName(c.Kind));
    EXPECT_TRUE(cleaned.Lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    RefusedForms, CleanRefused,
    testing::Values(RefusedCase{"Empty", Machine::Playstation, "", DiagnosticKind::CheatWithoutCode},
                    RefusedCase{"OnlyJoiners", Machine::Playstation, " + :", DiagnosticKind::CheatWithoutCode},
                    RefusedCase{"EightPlusEight", Machine::Playstation, "A0012345 00010002", DiagnosticKind::CheatWideCode},
                    RefusedCase{"ShortWriteUpperHalfSet", Machine::Playstation, "80089152 00017FFF",
                                DiagnosticKind::CheatWideCode},
                    RefusedCase{"ByteWriteWithZeroUpperHalf", Machine::Playstation, "30089152 000000FF",
                                DiagnosticKind::CheatWideCode},
                    RefusedCase{"PlaceholderInAWrongCode", Machine::Playstation, "800EA917A+00??",
                                DiagnosticKind::CheatPlaceholder},
                    RefusedCase{"PlaceholderInAShortAddress", Machine::Playstation, "80067C8+000?",
                                DiagnosticKind::CheatPlaceholder},
                    RefusedCase{"SixteenRunTogether", Machine::Playstation, "A001234500010002", DiagnosticKind::CheatWideCode},
                    RefusedCase{"WideAfterGoodCode", Machine::Playstation, "8009C3E0 03E7+A0012345 00010002",
                                DiagnosticKind::CheatWideCode},
                    RefusedCase{"DollarEncrypted", Machine::Playstation, "$85B31E19F2CD", DiagnosticKind::CheatEncryptedCode},
                    RefusedCase{"DollarEncryptedSecond", Machine::Playstation, "8009C3E003E7+$375D25E8F575",
                                DiagnosticKind::CheatEncryptedCode},
                    RefusedCase{"SaturnDollarEncrypted", Machine::Saturn, "$85B31E19F2CD", DiagnosticKind::CheatEncryptedCode},
                    RefusedCase{"ShortValue", Machine::Playstation, "8009C3E0 03E", DiagnosticKind::CheatCodeUnreadable},
                    RefusedCase{"AddressAlone", Machine::Playstation, "8009C3E0", DiagnosticKind::CheatCodeUnreadable},
                    RefusedCase{"TrailingPiece", Machine::Playstation, "8009C3E0 03E7 12", DiagnosticKind::CheatCodeUnreadable},
                    RefusedCase{"NotHex", Machine::Playstation, "GG09C3E0 03E7", DiagnosticKind::CheatCodeUnreadable},
                    RefusedCase{"DollarOnValue", Machine::Playstation, "8009C3E0 $03E7", DiagnosticKind::CheatCodeUnreadable},
                    RefusedCase{"TwoDigitPieces", Machine::Playstation, "800A+2000+FF+FF", DiagnosticKind::CheatCodeUnreadable}),
    CaseName{});

TEST(FillPlaceholders, PutsTheValueRightAlignedIntoEachRunOrRefusesWhatDoesNotFit)
{
    const CleanedCodes cleaned = CleanCodeText("E00B6211 00FF+300B620F 00??+8?0B6210 0000", Machine::Playstation);
    ASSERT_TRUE(HasPlaceholder(cleaned.Lines));
    // cleaned is const, so each call below fills the same three lines afresh with another value.
    const auto filled = FillPlaceholders(cleaned.Lines, 10);
    ASSERT_TRUE(filled.has_value());
    // The one-digit run cannot hold 10.
    EXPECT_FALSE(FillPlaceholders(cleaned.Lines, 16).has_value());
    const auto small = FillPlaceholders(cleaned.Lines, 7);
    ASSERT_TRUE(small.has_value());
    ASSERT_EQ(small->size(), 3u);
    EXPECT_EQ((*small)[1].Address, 0x300B620Fu);
    EXPECT_EQ((*small)[1].Value, 0x0007);
    EXPECT_EQ((*small)[2].Address, 0x870B6210u);
    // 256 needs three hex digits, more than the two-digit run holds, so the whole fill is refused.
    EXPECT_FALSE(FillPlaceholders(cleaned.Lines, 256).has_value());
}

}  // namespace
}  // namespace quv::test
