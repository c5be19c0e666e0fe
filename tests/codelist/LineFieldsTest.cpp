#include "codelist/LineFields.h"

#include "TestSupport.h"
#include "consoles/Consoles.h"
#include "codelist/CharTable.h"
#include "codelist/TextCodec.h"
#include "codelist/TextLineReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

std::u16string Normalized(std::u16string line)
{
    NormalizeLine(line);
    return line;
}

// The plain reading of upper-case hexadecimal, digit by digit: what the
// code-line parser must agree with.
std::optional<std::uint32_t> ParseHex(std::u16string_view digits)
{
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char16_t ch : digits) {
        std::uint32_t digit = 0;
        if (ch >= u'0' && ch <= u'9') {
            digit = ch - u'0';
        } else if (ch >= u'A' && ch <= u'F') {
            digit = ch - u'A' + 10u;
        } else {
            return std::nullopt;
        }
        value = (value << 4) | digit;
    }
    return value;
}

// The code of a code line at line 7, or none when it is refused (checked to be refused right).
std::optional<Code> ParseAtLineSeven(std::u16string_view line)
{
    std::istringstream source;
    std::ostringstream output;
    RecordingHost host;
    ConverterContext context{source, output, host, u"", {}};
    try {
        return ParseCodeLine(context, line, 7);
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Kind(), DiagnosticKind::BadCodeLine);
        EXPECT_EQ(error.Line(), 7);
        return std::nullopt;
    }
}

TEST(LineFields, CutsTitlesAndNames)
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

TEST(LineFields, CutsCodeFields)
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

TEST(LineFields, ParsesCodeLinesDigitByDigit)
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
            const auto code = ParseAtLineSeven(line);
            ASSERT_EQ(code.has_value(), address && value);
            if (code) {
                EXPECT_EQ(code->Address, *address);
                EXPECT_EQ(code->Value, *value);
            }
        }
    }
    EXPECT_EQ(ParseAtLineSeven(u"FFFFFFFF FFFF")->Address, 0xFFFFFFFFu);
    EXPECT_EQ(ParseAtLineSeven(u"00000000 0000")->Value, 0u);
}

// A title or name with characters the device cannot show converts as it
// always did (each such character as the code the device shows as "･"), in
// both consoles, converting and checking, with a warning for each line that
// names its characters once each.
TEST(LineFields, CharactersTheDeviceCannotShowAreNamedOnTheirLines)
{
    const std::string list = EncodeCp932(u"\"ｹﾞｰﾑ漢字\"\r\n\"ムテキムテキ\"\r\n8009C3E0 03E7\r\n\r\n\"HP\"\r\n8009C3E2 0001\r\n.end\r\n");
    const std::vector<Diagnostic> expected = {
        Diagnostic{.Kind = DiagnosticKind::CharUnshowable, .Line = 1, .Subject = u"漢字"},
        Diagnostic{.Kind = DiagnosticKind::CharUnshowable, .Line = 2, .Subject = u"ムテキ"},
    };
    std::string title;
    for (const char16_t ch : std::u16string_view(u"ｹﾞｰﾑ")) {
        title += static_cast<char>(CharToCode(ch));
    }
    title += "\xFF\xFF";
    for (const ConsoleTraits& console : Consoles()) {
        for (const bool checking : {false, true}) {
            SCOPED_TRACE(std::string(console.Id) + (checking ? " checking" : " converting"));
            const auto run = RunConverter(console.TxtToBin, list, 0, u"LIST.TXT", checking);
            ASSERT_FALSE(run.Error.has_value()) << Text(*run.Error);
            std::vector<Diagnostic> said = run.Diagnostics;
            std::erase_if(said, [](const Diagnostic& d) { return d.Kind != DiagnosticKind::CharUnshowable; });
            EXPECT_EQ(said, expected);
            EXPECT_NE(run.Output.find(title), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace quv::test
