#include "codelist/TextFormat.h"

#include "TestSupport.h"
#include "codelist/Messages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

std::u16string Normalized(std::u16string line)
{
    NormalizeLine(line);
    return line;
}

TEST(TextFormat, NormalizesAndClassifiesLines)
{
    const struct {
        std::u16string Line;
        std::u16string Normalized;
        LineClass Class;
    } cases[] = {
        {u"", u"", LineClass::Blank},
        {u"    ", u"", LineClass::Blank},
        {u"  ; note", u"; NOTE", LineClass::Comment},
        {u"#", u"#", LineClass::Comment},
        {u" .eNd ", u".END", LineClass::EndMarker},
        {u".stop", u".STOP", LineClass::StopMarker},
        {u".END x", u".END X", LineClass::Content},
        {u"\"abc\"", u"\"ABC\"", LineClass::Content},
        {u"\u3000.END", u"\u3000.END", LineClass::Content},  // only U+0020 is trimmed
        {u"ａ b", u"ａ B", LineClass::Content},              // only a to z are upper-cased
    };
    for (const auto& row : cases) {
        EXPECT_EQ(U8(Normalized(row.Line)), U8(row.Normalized));
        EXPECT_EQ(ClassifyLine(Normalized(row.Line)), row.Class) << U8(row.Line);
    }
}

TEST(TextFormat, CutsTitlesAndNames)
{
    EXPECT_EQ(CutTitle(u"\"ABC\""), u"ABC");
    EXPECT_EQ(CutTitle(u"\"\""), u"");
    EXPECT_EQ(CutTitle(u"X"), std::nullopt);

    const struct {
        std::u16string Line;
        std::optional<std::u16string> Name;
        bool Off;
    } cases[] = {
        {u"\"HP\".OFF", u"HP", true},   {u"\"HP\" .OFF", u"HP", true}, {u"\"HP.OFF\"", u"HP.OFF", false},
        {u"\"A\"B\"", u"A", false},      {u"\"\"", u"", false},           {u"\"HP", std::nullopt, false},
        {u"\"", std::nullopt, false},
    };
    for (const auto& row : cases) {
        const auto name = CutName(row.Line);
        EXPECT_EQ(name ? std::optional<std::u16string>(*name) : std::nullopt, row.Name) << U8(row.Line);
        EXPECT_EQ(IsOffLine(row.Line), row.Off) << U8(row.Line);
    }
    EXPECT_TRUE(IsMasterName(Normalized(u"master code")));
    EXPECT_TRUE(IsMasterName(u"ﾏｽﾀｰ ｺｰﾄﾞ"));
    EXPECT_FALSE(IsMasterName(u"MASTER  CODE"));
}

TEST(TextFormat, CutsCodeFields)
{
    for (const std::u16string line : {u"8009C3E0 03E7", u"8009C3E003E7", u"8009C3E0  03E7"}) {
        const auto fields = CutCodeFields(line);
        ASSERT_TRUE(fields) << U8(line);
        EXPECT_EQ(ParseHex(fields->Address), 0x8009C3E0u);
        EXPECT_EQ(ParseHex(fields->Value), 0x03E7u);
    }
    EXPECT_EQ(CutCodeFields(u"8009C3E003E"), std::nullopt);
    EXPECT_EQ(ParseHex(u"8009C3EG"), std::nullopt);
    EXPECT_EQ(ParseHex(u"03e7"), std::nullopt);  // lines are upper-cased before they get here
}

TEST(TextFormat, ParsesCodeLinesDigitByDigit)
{
    // Each character at each of the twelve places that count; the code is what
    // ParseHex makes of both fields, or the line is refused.
    const char16_t characters[] = {u'0', u'9', u'A', u'F', u'/', u':', u'@', u'G', u'`', u'a', u'f', u' ',
                                   u'\x7F', u'\x80', u'\x130', u'\x3030', u'\x8041', u'\xFF10', u'\xFF21', u'\xFFFF'};
    const std::u16string base = u"8009C3E0 03E7";
    for (const char16_t ch : characters) {
        for (const std::size_t at : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 10u, 11u, 12u}) {
            std::u16string line = base;
            line[at] = ch;
            const auto address = ParseHex(std::u16string_view(line).substr(0, 8));
            const auto value = ParseHex(std::u16string_view(line).substr(9));
            SCOPED_TRACE(U8(line));
            if (address && value) {
                const Code code = ParseCodeLine(line, 7);
                EXPECT_EQ(code.Address, *address);
                EXPECT_EQ(code.Value, *value);
            } else {
                try {
                    ParseCodeLine(line, 7);
                    ADD_FAILURE() << "accepted";
                } catch (const ConversionError& error) {
                    EXPECT_EQ(U8(error.Reason()), U8(Messages::CodeMalformed));
                    EXPECT_EQ(error.Line(), 7);
                }
            }
        }
    }
    EXPECT_EQ(ParseCodeLine(u"FFFFFFFF FFFF", 1).Address, 0xFFFFFFFFu);
    EXPECT_EQ(ParseCodeLine(u"00000000 0000", 1).Value, 0u);
}

TEST(TextFormat, TooManyCodesMessageHasNoClosingParenthesis)
{
    EXPECT_EQ(U8(Messages::TooManyCodes(Messages::GroupPrefix, 20, 35)),
              "1つのコード名に20個以上のコードが設定されています。(35行目");
}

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

TEST(TextFormat, SplitsLines)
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

TEST(TextFormat, NormalizedLinesAreTheDecodedLinesNormalized)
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

TEST(TextFormat, ReadingCountsEveryLineAndStopsAtTheStopMarker)
{
    std::istringstream source(CrLfLines({"# a", "", "\"T\"", ".stop", "\"U\""}));
    RecordingHost host;
    std::vector<std::int64_t> numbers;
    const auto end = ReadTextList(source, host, [&](LineClass, std::u16string_view, std::int64_t number) {
        numbers.push_back(number);
    });
    EXPECT_EQ(end, ReadingEnd::StopMarker);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(host.Polls, 4);
}

TEST(TextFormat, WritesTheHeaderLine)
{
    std::ostringstream output;
    TextListWriter writer(output);
    writer.HeaderLines(u"Saturn", u"ゲーム.BIN", SourceTime{2001, 2, 3, 6, 4, 5, 6});
    writer.Flush();
    EXPECT_EQ(output.str(), CrLfLines({"#--- Saturn ゲーム.BIN 2001/02/03(Sat) 04:05:06 ---", "#"}));
}

}  // namespace
}  // namespace quv::test
