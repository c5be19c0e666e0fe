#include "codelist/TextLineReader.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

std::vector<std::u16string> Lines(const std::string& bytes)
{
    std::istringstream source(bytes);
    TextLineReader reader(source);
    std::vector<std::u16string> lines;
    std::u16string line;
    while (reader.Next(line)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(TextLineReader, SplitsLines)
{
    using L = std::vector<std::u16string>;
    EXPECT_EQ(Lines(""), L{});
    EXPECT_EQ(Lines("\r\n"), L{u""});
    EXPECT_EQ(Lines("A\r\nB\r\n"), (L{u"A", u"B"}));
    EXPECT_EQ(Lines("A\r\nB"), (L{u"A", u"B"}));
    EXPECT_EQ(Lines("A\nB\n\n"), (L{u"A", u"B", u""}));
    EXPECT_EQ(Lines("\x83\x51\r\n"), L{u"ゲ"});
    // UTF-8 with its byte-order mark: the same characters as code page 932 gives.
    EXPECT_EQ(Lines("\xEF\xBB\xBF\"ﾃｽﾄ\"\r\nｱ"), (L{u"\"ﾃｽﾄ\"", u"ｱ"}));
    EXPECT_EQ(Lines(Cp932("\"ﾃｽﾄ\"\r\nｱ")), (L{u"\"ﾃｽﾄ\"", u"ｱ"}));
    EXPECT_EQ(Lines("\xEF\xBB\xBF"), L{});
    // A line longer than the read buffer.
    const std::string longLine(200000, 'x');
    EXPECT_EQ(Lines(longLine + "\r\nY"), (L{std::u16string(200000, u'x'), u"Y"}));
}

// Lines of every length up to a few vectors, each with one byte that takes
// the slow road (or none) at every position, some with spaces at their ends.
std::string AwkwardLines()
{
    const std::string spoilers[] = {"", "\t", "\x7F", "\x80", "\xB1", "\x83\x51", " ", "z", "\"", "~"};
    std::string text;
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i) {
            line += static_cast<char>("az09 .\"#AZ"[i % 11]);
        }
        for (const std::string& spoiler : spoilers) {
            for (std::size_t at = 0; at <= length; at += (spoiler.empty() ? length + 1 : 1)) {
                text += line.substr(0, at) + spoiler + line.substr(at) + (at % 2 == 0 ? "\r\n" : "\n");
                text += "  " + line + spoiler + " \r\n";
            }
        }
    }
    return text;
}

TEST(TextLineReader, NormalizedLinesAreTheDecodedLinesNormalized)
{
    const std::string lines = AwkwardLines();
    // Behind padding of each length around a read chunk, so that lines also cross its edge.
    for (const std::size_t padding : {std::size_t{0}, std::size_t{65536 - 7}, std::size_t{65536 - 16}, std::size_t{65536}}) {
        for (const bool utf8 : {false, true}) {
            const std::string text = (utf8 ? "\xEF\xBB\xBF" : "") + std::string(padding, '#') + "\n" + lines;
            std::istringstream plain(text);
            std::istringstream fast(text);
            TextLineReader plainReader(plain);
            TextLineReader fastReader(fast);
            std::u16string expected;
            std::u16string_view actual;
            int number = 0;
            while (plainReader.Next(expected)) {
                ++number;
                NormalizeLine(expected);
                ASSERT_TRUE(fastReader.NextNormalized(actual)) << number;
                ASSERT_EQ(U8(actual), U8(expected)) << "line " << number << ", padding " << padding << ", utf8 " << utf8;
            }
            EXPECT_FALSE(fastReader.NextNormalized(actual));
        }
    }
}

}  // namespace
}  // namespace quv::test
