/*
 * Checks the two-way mapping between UTF-16 characters and the device's one-byte codes in ChrTbl.
 * CharToCode maps ASCII and half-width katakana to their codes, gives 255 for anything the table
 * lacks, and picks the lowest code when a character appears more than once. CodeToChar must decode
 * every code; only FillerChar may come back for more than one of them, and every other code must
 * encode back to itself.
 */
#include "codelist/CharTable.h"

#include <gtest/gtest.h>

namespace quv {
namespace {

TEST(CharTable, EncodesCharactersToTheirDeviceCodes)
{
    // The filler ･ encodes to 0, the first code holding it. Full-width Ａ, tab, DEL and U+FFFD are
    // absent from the table and get 255, which itself decodes to the filler.
    const std::pair<char16_t, int> cases[] = {
        {u'A', 65},      {u' ', 32},      {u'ｱ', 132}, {u'ﾉ', 156}, {u'ｧ', 157}, {u'ｫ', 161},
        {u'ﾊ', 162},     {u'ﾛ', 179},     {u'ﾞ', 180}, {u'ﾟ', 181}, {u'ﾜ', 182}, {u'ｦ', 183},
        {u'ﾝ', 184},     {u'ｯ', 185},     {u'ｬ', 186}, {u'ｭ', 187}, {u'ｮ', 188}, {u'ｰ', 189},
        {u'\\', 92},     {u'~', 126},     {u'a', 97},  {u'･', 0},   {u'Ａ', 255}, {u'｡', 255},
        {u'\uFF64', 255}, {u'\t', 255},    {u'\x7F', 255}, {u'\uFFFD', 255}};
    for (const auto& [ch, code] : cases) {
        EXPECT_EQ(CharToCode(ch), code) << "U+" << std::hex << static_cast<int>(ch);
    }
}

TEST(CharTable, EveryCharacterGetsTheFirstCodeThatShowsIt)
{
    // The whole BMP is checked against a plain linear search of ChrTbl for the lowest index
    // holding each character, with 255 when none does. ASSERT stops at the first mismatch instead
    // of reporting thousands.
    for (char32_t ch = 0; ch <= 0xFFFF; ++ch) {
        int first = 255;
        for (int code = 0; code < 256; ++code) {
            if (ChrTbl[static_cast<std::size_t>(code)] == ch) {
                first = code;
                break;
            }
        }
        ASSERT_EQ(CharToCode(static_cast<char16_t>(ch)), first) << "U+" << std::hex << static_cast<int>(ch);
    }
}

TEST(CharTable, DecodesEveryCodeAndOnlyTheFillerRepeats)
{
    EXPECT_EQ(CodeToChar(0), u'･');
    EXPECT_EQ(CodeToChar(1), u'･');
    EXPECT_EQ(CodeToChar(127), u'･');
    EXPECT_EQ(CodeToChar(255), u'･');
    EXPECT_EQ(CodeToChar(183), u'ｦ');
    EXPECT_EQ(CodeToChar(189), u'ｰ');
    EXPECT_EQ(CodeToChar(97), u'a');
    // Codes that decode to FillerChar are only counted, since the filler encodes to one code
    // alone. Every other code must round-trip, which shows that no other character sits at two
    // codes.
    int fillers = 0;
    for (int code = 0; code < 256; ++code) {
        const char16_t ch = CodeToChar(static_cast<std::uint8_t>(code));
        if (ch == FillerChar) {
            ++fillers;
        } else {
            EXPECT_EQ(CharToCode(ch), code) << "code " << code;
        }
    }
    EXPECT_EQ(fillers, 103);
}

TEST(CharTable, EncodesAKanaTitle)
{
    const std::u16string title = u"ﾃｽﾄ";
    EXPECT_EQ(CharToCode(title[0]), 150);
    EXPECT_EQ(CharToCode(title[1]), 144);
    EXPECT_EQ(CharToCode(title[2]), 151);
}

}  // namespace
}  // namespace quv
