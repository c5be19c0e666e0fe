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
    const struct {
        const char* name;
        std::string_view bytes;
        std::u16string_view text;
    } cases[] = {
        {"lead byte at the end", "A\x81", u"A\uFFFD"},
        {"lead byte before a byte that is no trail", "\x81 B", u"\uFFFD B"},
        // The byte that cannot follow is read again, for what it is alone.
        {"lead byte before 7F", "\x81\x7F\x83\x51", u"\uFFFD\u001Aゲ"},
        {"byte unassigned alone", "\xFD" "A", u"\uFFFDA"},
        {"lead and trail the code page leaves unassigned", "\x85\x40" "A\xEB\x9F", u"\uFFFD\uFFFDA\uFFFD\uFFFD"},
        {"lead byte taken as the trail of an unassigned pair", "\x85\x83\x51", u"\uFFFD\uFFFDQ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeCp932(c.bytes), c.text) << c.name;
    }
}

// The code page swaps these three control codes, both ways.
TEST(TextCodec, SwapsTheControlCodes1A1C7F)
{
    EXPECT_EQ(DecodeCp932("\x1A\x1C\x7F"), u"\u001C\u007F\u001A");
    EXPECT_EQ(EncodeCp932(u"\u001C\u007F\u001A"), "\x1A\x1C\x7F");
}

TEST(TextCodec, EncodesWithQuestionMarksForWhatItCannotHold)
{
    EXPECT_EQ(EncodeCp932(u"･ｱ\\~ゲーム"), "\xA5\xB1\x5C\x7E\x83\x51\x81\x5B\x83\x80");
    EXPECT_EQ(EncodeCp932(u"é😀A"), "??A");
    // Lone surrogates are as unwritable as characters beyond the code page.
    EXPECT_EQ(EncodeCp932(u"\xD83D" "A\xDE00"), "?A?");
    // Characters meant to be invisible (soft hyphen, zero-width space, a
    // variation selector, the byte order mark) are written as nothing.
    EXPECT_EQ(EncodeCp932(u"A\u00AD\u200B\uFE0F\uFEFF" "B"), "AB");
    // A character with two codes is written with the one in the standard rows.
    EXPECT_EQ(EncodeCp932(DecodeCp932("\xFA\x54\x87\x90")), "\x81\xCA\x81\xE0");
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
    EXPECT_EQ(ToUtf8(u"😀\xD800"), "😀\uFFFD");
    // One replacement for the longest start of a sequence that could have been
    // a character; an overlong form or a surrogate has none beyond its first byte.
    EXPECT_EQ(FromUtf8("\xE3\x81" "A\xF0\x9F\x98"), u"\uFFFDA\uFFFD");
    EXPECT_EQ(FromUtf8("\xE0\x80\x80\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf8("\xF0\x9F\x98\x80"), u"😀");
}

}  // namespace
}  // namespace quv
