// The text of cheat files as their writers meant it: the databases stored
// some names and titles encoded twice (or three times), and every reader
// gives them back as they were written.

#include "cheats/formats/CheatFileText.h"
#include "cheats/rules/CheatImport.h"

#include "TestSupport.h"
#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

namespace quv::test {
namespace {

struct DecodeCase {
    std::string Name;
    std::string Stored;  // the name as the file holds it, UTF-8
    std::string Meant;
    friend void PrintTo(const DecodeCase& row, std::ostream* out) { *out << row.Name; }
};

class EncodedTwice : public testing::TestWithParam<DecodeCase> {};

TEST_P(EncodedTwice, IsReadAsMeantAndNothingElseIs)
{
    const DecodeCase& row = GetParam();
    EXPECT_EQ(U8(UndoDoubleUtf8(FromUtf8(row.Stored))), row.Meant);
}

INSTANTIATE_TEST_SUITE_P(
    DatabaseText, EncodedTwice,
    testing::Values(
        DecodeCase{"Umlaut", "Unendlich gro\u00C3\u0178e Medipacks", "Unendlich gro\u00DFe Medipacks"},
        DecodeCase{"ThreeTimes", "oder h\u00C3\u0083\u00C2\u00B6her n\u00C3\u0083\u00C2\u00B6tig",
                   "oder h\u00F6her n\u00F6tig"},
        // Windows-1252 gives 0x88 as "ˆ"; a byte it leaves out stays a C1 control.
        DecodeCase{"Windows1252Byte", "Pooh e Tigro! \u00C3\u02C6 Qui la Festa", "Pooh e Tigro! \u00C8 Qui la Festa"},
        DecodeCase{"ByteWindows1252LeavesOut", "\u00C3\u0081guila", "\u00C1guila"},
        DecodeCase{"SignOfTwoBytes", "Galaxian\u00C2\u00B3 (Europe)", "Galaxian\u00B3 (Europe)"},
        DecodeCase{"DashOfThreeBytesThreeTimes", "Slugfest \u00C3\u00A2\u00E2\u0082\u00AC\u00E2\u0080\u009C Power",
                   "Slugfest \u2013 Power"},
        DecodeCase{"OneOfTwoLettersEncodedTwice", "L'Ombre des T\u00E9n\u00C3\u00A8bres", "L'Ombre des T\u00E9n\u00E8bres"},
        // What is no whole character of UTF-8 stays as written.
        DecodeCase{"LetterBeforeAnotherLetter", "S\u00C3O PAULO", "S\u00C3O PAULO"},
        DecodeCase{"LeadAlone", "\u00C3 \u00C2", "\u00C3 \u00C2"},
        DecodeCase{"LeadAtTheEnd", "Tenth\u00C3", "Tenth\u00C3"},
        DecodeCase{"Overlong", "\u00E0\u0080\u00AF", "\u00E0\u0080\u00AF"},
        // Runs that decode to characters of four bytes or to ideographs are
        // text garbled some other way: decoding would make other nonsense.
        DecodeCase{"FourBytes", "dr\u00F0\u00A3\u00AB\u00A5n", "dr\u00F0\u00A3\u00AB\u00A5n"},
        DecodeCase{"Ideograph", "h\u00E5\u00AF\u00A7t", "h\u00E5\u00AF\u00A7t"},
        DecodeCase{"Plain", "Infinite Health", "Infinite Health"}),
    CaseName{});

struct ReaderCase {
    std::string Name;
    CheatFormat Format;
    std::string File;
    std::vector<std::string> Names;  // folder and name, or the cheat's name and an option's label
    std::string Header;
    friend void PrintTo(const ReaderCase& row, std::ostream* out) { *out << row.Name; }
};

class ReadAsMeant : public testing::TestWithParam<ReaderCase> {};

// Names, option labels and headers alike.
TEST_P(ReadAsMeant, EveryReaderGivesTheTextAsWritten)
{
    const ReaderCase& row = GetParam();
    const CheatFile file = ReadCheatFile(row.File, row.Format);
    std::vector<std::string> names;
    for (const EmulatorCheat& cheat : file.Cheats) {
        names.push_back(U8(cheat.Folder.empty() ? cheat.Name : cheat.Folder + u"/" + cheat.Name));
        for (const CheatOption& option : cheat.Options) {
            names.push_back(U8(cheat.Name + u": " + option.Label));
        }
    }
    EXPECT_EQ(names, row.Names);
    EXPECT_EQ(U8(file.HeaderTitle), row.Header);
}

INSTANTIATE_TEST_SUITE_P(
    AllReaders, ReadAsMeant,
    testing::Values(
        ReaderCase{"DuckStation", CheatFormat::DuckStation,
                   "; CHTDB: ; [ Frankreich 98: Die Fu\u00C3\u0178ball-WM (Germany) {SLES-01267} ]\n"
                   "[Unendlich\\Gro\u00C3\u0178e Medipacks]\nType = Gameshark\n80010000 0001\n"
                   "[Waffe]\nType = Gameshark\nOption = Sch\u00C3\u00A4del:1\n300B2000 00??\n",
                   {"Unendlich/Gro\u00DFe Medipacks", "Waffe", "Waffe: Sch\u00E4del"},
                   "Frankreich 98: Die Fu\u00DFball-WM (Germany)"},
        ReaderCase{"RetroArch", CheatFormat::RetroArch,
                   "cheats = 1\ncheat0_desc = \"Unzerst\u00C3\u00B6rbar P1 & P2\"\ncheat0_code = \"80010000 0001\"\n",
                   {"Unzerst\u00F6rbar P1 & P2"}, ""},
        ReaderCase{"Epsxe", CheatFormat::Epsxe, "#Unzerst\u00C3\u00B6rbar\n80010000 0001\n", {"Unzerst\u00F6rbar"}, ""},
        ReaderCase{"Pcsx", CheatFormat::Pcsx, "[*Unzerst\u00C3\u00B6rbar]\n80010000 0001\n", {"Unzerst\u00F6rbar"}, ""},
        ReaderCase{"Listing", CheatFormat::Listing, "Codes\nUnzerst\u00C3\u00B6rbar\n80010000 0001\n",
                   {"Unzerst\u00F6rbar"}, ""}),
    CaseName{});

}  // namespace
}  // namespace quv::test
