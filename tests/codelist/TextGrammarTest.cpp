#include "codelist/TextGrammar.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

std::u16string Normalized(std::u16string line)
{
    NormalizeLine(line);
    return line;
}

TEST(TextGrammar, NormalizesAndClassifiesLines)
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

TEST(TextGrammar, ReadingCountsEveryLineAndStopsAtTheStopMarker)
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

}  // namespace
}  // namespace quv::test
