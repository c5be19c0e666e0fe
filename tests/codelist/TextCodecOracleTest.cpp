// The core's own code page 932 and UTF-8 conversions against ICU, which the
// program called before it had tables of its own: every byte, every pair and
// every triple that starts with a byte that does not decode alone, every code
// point, all as ICU converts them with the program's former settings.

#include "IcuReference.h"
#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace quv {
namespace {

std::string Byte(unsigned value)
{
    return std::string(1, static_cast<char>(value));
}

// `prefix` followed by each byte in turn, every one of them ended by a line
// feed, which is no trail byte in either encoding and so starts afresh.
std::string EveryEnding(const std::string& prefix)
{
    std::string text;
    text.reserve((prefix.size() + 2) * 256);
    for (unsigned last = 0; last < 256; ++last) {
        text += prefix;
        text += static_cast<char>(last);
        text += '\n';
    }
    return text;
}

class TextCodecOracle : public testing::Test {
protected:
    IcuCp932 icu;
};

TEST_F(TextCodecOracle, DecodesEveryByteAndEveryPairOfBytes)
{
    std::string allPairs;
    for (unsigned first = 0; first < 256; ++first) {
        const std::string alone = Byte(first);
        ASSERT_EQ(DecodeCp932(alone), icu.Decode(alone)) << "byte " << first;
        for (unsigned second = 0; second < 256; ++second) {
            const std::string pair = alone + Byte(second);
            ASSERT_EQ(DecodeCp932(pair), icu.Decode(pair)) << "bytes " << first << ' ' << second;
            allPairs += pair;
        }
    }
    EXPECT_EQ(DecodeCp932(allPairs), icu.Decode(allPairs));
}

// After a byte that is no character alone (a lead byte, or one that never
// decodes), the next two bytes decide how much is taken; every ending is tried.
TEST_F(TextCodecOracle, DecodesEveryTripleAfterAByteThatIsNoCharacterAlone)
{
    for (unsigned first = 0; first < 256; ++first) {
        if (icu.Decode(Byte(first)) != u"\uFFFD") {
            continue;
        }
        for (unsigned second = 0; second < 256; ++second) {
            const std::string triples = EveryEnding(Byte(first) + Byte(second));
            ASSERT_EQ(DecodeCp932(triples), icu.Decode(triples)) << "bytes " << first << ' ' << second << " and any";
        }
    }
}

// Among them the swapped control codes (1A, 1C, 7F and U+001A, U+001C, U+007F)
// and the characters written as nothing (soft hyphen, zero-width space, ...).
TEST_F(TextCodecOracle, EncodesEveryCodePointOfTheBasicPlane)
{
    std::u16string all;
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        const std::u16string text(1, static_cast<char16_t>(cp));
        ASSERT_EQ(EncodeCp932(text), icu.Encode(text)) << "U+" << std::hex << cp;
        all += text;
    }
    EXPECT_EQ(EncodeCp932(all), icu.Encode(all));
}

TEST_F(TextCodecOracle, EncodesEveryCodePointBeyondTheBasicPlane)
{
    for (char32_t plane = 1; plane <= 16; ++plane) {
        std::u16string text;
        for (char32_t cp = plane << 16; cp <= (plane << 16 | 0xFFFF); ++cp) {
            text += static_cast<char16_t>(0xD7C0 + (cp >> 10));
            text += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
            text += u'A';
        }
        ASSERT_EQ(EncodeCp932(text), icu.Encode(text)) << "plane " << static_cast<unsigned>(plane);
    }
}

TEST_F(TextCodecOracle, EncodesSurrogatesWithoutTheirPartners)
{
    const std::u16string cases[] = {
        u"\xD800",       u"A\xDBFF",        u"\xDC00" "A",     u"\xDFFF\xD800",  u"\xD83D\xD83D\xDE00",
        u"\xD83D" "A",   u"\xDB40\xDC01",  u"\xDB40",          u"\xDE00\xD83D" "B",
    };
    for (const std::u16string& text : cases) {
        EXPECT_EQ(EncodeCp932(text), icu.Encode(text)) << ToUtf8(text).size();
    }
}

TEST(Utf8Oracle, EncodesEveryUnitAndSurrogatesWithoutTheirPartners)
{
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const std::u16string text(1, static_cast<char16_t>(unit));
        ASSERT_EQ(ToUtf8(text), IcuToUtf8(text)) << "unit " << std::hex << unit;
    }
    const std::u16string cases[] = {
        u"\xD83D\xDE00", u"\xDBFF\xDFFF" "A", u"\xD800\xD800\xDC00", u"\xDC00\xD800", u"A\xD800",
    };
    for (const std::u16string& text : cases) {
        EXPECT_EQ(ToUtf8(text), IcuToUtf8(text));
    }
}

// Every sequence of up to three bytes, and every four-byte sequence that is
// well-formed as far as its third byte.
TEST(Utf8Oracle, DecodesEveryShortSequence)
{
    for (unsigned first = 0; first < 256; ++first) {
        ASSERT_EQ(FromUtf8(Byte(first)), IcuFromUtf8(Byte(first))) << "byte " << first;
        const std::string pairs = EveryEnding(Byte(first));
        ASSERT_EQ(FromUtf8(pairs), IcuFromUtf8(pairs)) << "byte " << first << " and any";
        for (unsigned second = 0x80; first >= 0xC0 && second <= 0xBF; ++second) {
            const std::string pair = Byte(first) + Byte(second);
            ASSERT_EQ(FromUtf8(pair), IcuFromUtf8(pair)) << "bytes " << first << ' ' << second;
            const std::string triples = EveryEnding(pair);
            ASSERT_EQ(FromUtf8(triples), IcuFromUtf8(triples)) << "bytes " << first << ' ' << second << " and any";
            for (unsigned third = 0x80; first >= 0xF0 && first <= 0xF4 && third <= 0xBF; ++third) {
                const std::string triple = pair + Byte(third);
                ASSERT_EQ(FromUtf8(triple), IcuFromUtf8(triple)) << "bytes " << first << ' ' << second << ' ' << third;
                const std::string quads = EveryEnding(triple);
                ASSERT_EQ(FromUtf8(quads), IcuFromUtf8(quads))
                    << "bytes " << first << ' ' << second << ' ' << third << " and any";
            }
        }
    }
}

}  // namespace
}  // namespace quv
