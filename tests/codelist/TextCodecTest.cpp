#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

namespace quv {
namespace {

TEST(TextCodec, DecodesCodePage932)
{
    EXPECT_EQ(DecodeCp932("\x5C\x7E"), u"\\~");
    EXPECT_EQ(DecodeCp932("\xA5\xB1\xDF"), u"･ｱﾟ");
    // A double-byte character is one character.
    EXPECT_EQ(DecodeCp932("\x83\x51\x81\x5B\x83\x80"), u"ゲーム");
}

TEST(TextCodec, EveryUndecodableByteBecomesOneReplacementCharacter)
{
    // A lead byte without its trail, at the end and before an ASCII byte.
    EXPECT_EQ(DecodeCp932("A\x81"), u"A\uFFFD");
    EXPECT_EQ(DecodeCp932("\x81 B"), u"\uFFFD B");
    // Bytes that code page 932 leaves unassigned.
    EXPECT_EQ(DecodeCp932("\xFD" "A"), u"\uFFFDA");
}

TEST(TextCodec, EncodesWithQuestionMarksForWhatItCannotHold)
{
    EXPECT_EQ(EncodeCp932(u"･ｱ\\~ゲーム"), "\xA5\xB1\x5C\x7E\x83\x51\x81\x5B\x83\x80");
    EXPECT_EQ(EncodeCp932(u"é😀A"), "??A");
}

// Single-byte characters go both ways without the converter; beside a
// double-byte character the whole text goes through it, and must agree.
TEST(TextCodec, SingleByteCharactersAgreeWithTheConverter)
{
    const std::string doubleByte = "\x83\x51";  // ゲ
    const auto& table = Cp932SingleBytes();
    int single = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t ch = table[static_cast<std::size_t>(byte)];
        if (ch == Cp932MultiByte) {
            continue;
        }
        ++single;
        const std::string alone(1, static_cast<char>(byte));
        SCOPED_TRACE(byte);
        EXPECT_EQ(DecodeCp932(doubleByte + alone), std::u16string(u"ゲ") + ch);
        EXPECT_EQ(DecodeCp932(alone), std::u16string(1, ch));
        EXPECT_EQ(EncodeCp932(std::u16string(u"ゲ") + ch), doubleByte + alone);
        EXPECT_EQ(EncodeCp932(std::u16string(1, ch)), alone);
    }
    EXPECT_EQ(single, 128 - 3 + 63);  // ASCII but 1A, 1C, 7F; and the half-width kana
}

TEST(TextCodec, ConvertsUtf8BothWays)
{
    EXPECT_EQ(FromUtf8("ゲームA"), u"ゲームA");
    EXPECT_EQ(ToUtf8(u"ゲームA"), "ゲームA");
    EXPECT_EQ(FromUtf8("A\xFF"), u"A\uFFFD");
}

}  // namespace
}  // namespace quv
