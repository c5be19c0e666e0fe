// Both consoles: a list the binary-to-text converter writes converts back to
// the very bytes it came from, on generated lists; a text list's games read
// are what its binary list reads back; games built into a binary list are
// written as their text list converts.

#include "TestSupport.h"
#include "cheats/rules/ListGame.h"
#include "codelist/BinaryList.h"
#include "codelist/CharTable.h"
#include "codelist/TextCodec.h"
#include "codelist/LineFields.h"
#include "codelist/TextLineReader.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

namespace quv::test {
namespace {

struct Console {
    const char* Name;
    quv::Machine Machine;
    Converter TxtToBin;
    Converter BinToTxt;
    int MaxCodes;       // per group, master codes included
    int MaxNameLength;  // of the generated names
};

void PrintTo(const Console& console, std::ostream* out)
{
    *out << console.Name;
}

constexpr int ListsPerConsole = 300;
constexpr int MaxGames = 6;
constexpr int MaxGroups = 8;
constexpr int MaxTitleLength = 24;

// Every character with a code of its own, less the double quote that would end a name early.
std::vector<char16_t> NameCharacters()
{
    std::vector<char16_t> characters;
    for (const char16_t ch : ChrTbl) {
        if (ch != FillerChar && ch != u'"' && std::find(characters.begin(), characters.end(), ch) == characters.end()) {
            characters.push_back(ch);
        }
    }
    return characters;
}

// Writes canonical text lists at random, as a person would: titles and names of
// any encodable characters in either letter case, master codes first.
class ListGenerator {
public:
    ListGenerator(const Console& console, std::uint32_t seed) : console_(console), random_(seed) {}

    // The list and the number of games in it.
    std::pair<std::u16string, int> Next()
    {
        text_.clear();
        Line(u"; generated");  // a list without games still has a line
        const int games = Between(0, MaxGames);
        for (int game = 0; game < games; ++game) {
            Line(u"\"" + Text(Between(1, MaxTitleLength)) + u"\"");
            if (Chance(2)) {
                Line(u"");
            }
            if (Chance(2)) {
                Line(Chance(2) ? u"\"Master Code\"" : u"\"ﾏｽﾀｰ ｺｰﾄﾞ\"");
                Codes();
            }
            const int groups = Between(0, MaxGroups);
            for (int group = 0; group < groups; ++group) {
                Line(u"\"" + Name() + u"\"" + (Chance(3) ? u".off" : u""));
                Codes();
            }
            Line(u".end");
        }
        return {text_, games};
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }

    void Line(std::u16string_view line)
    {
        text_ += line;
        text_ += u"\r\n";
    }

    std::u16string Text(int length)
    {
        static const std::vector<char16_t> characters = NameCharacters();
        std::u16string text;
        for (int i = 0; i < length; ++i) {
            text += characters[static_cast<std::size_t>(Between(0, static_cast<int>(characters.size()) - 1))];
        }
        return text;
    }

    // A name that is not taken for the master codes' one.
    std::u16string Name()
    {
        while (true) {
            std::u16string name = Text(Between(0, console_.MaxNameLength));
            std::u16string normalized = u"\"" + name + u"\"";
            NormalizeLine(normalized);
            if (!IsMasterName(normalized.substr(1, normalized.size() - 2))) {
                return name;
            }
        }
    }

    void Codes()
    {
        const int count = Between(1, console_.MaxCodes);
        for (int i = 0; i < count; ++i) {
            char line[16];
            std::snprintf(line, sizeof line, "%08X %04X", static_cast<unsigned>(random_()),
                          static_cast<unsigned>(random_() & 0xFFFF));
            Line(std::u16string(line, line + 13));
        }
        Line(u"");
    }

    const Console& console_;
    std::mt19937 random_;
    std::u16string text_;
};

int CountLines(const std::string& text, const std::string& line)
{
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) {
        ++count;
    }
    return count;
}

class RoundTrip : public testing::TestWithParam<Console> {};

TEST_P(RoundTrip, WrittenTextConvertsBackToTheSameBytes)
{
    const Console& console = GetParam();
    ListGenerator generator(console, 20261213);
    for (int list = 0; list < ListsPerConsole; ++list) {
        const auto [text, games] = generator.Next();
        SCOPED_TRACE("list " + std::to_string(list) + ":\n" + U8(text));

        const auto first = RunConverter(console.TxtToBin, EncodeCp932(text));
        ASSERT_FALSE(first.Error) << U8(MessageBoxText(first.Error->Diagnostic()));
        // A list without a game is written all the same, with a word.
        const std::vector<Diagnostic> said = games == 0
                                                 ? std::vector<Diagnostic>{{.Kind = DiagnosticKind::ListWithoutGames}}
                                                 : std::vector<Diagnostic>{};
        ASSERT_EQ(first.Diagnostics, said);

        const auto written = RunConverter(console.BinToTxt, first.Output);
        ASSERT_TRUE(written.Messages.empty()) << U8(written.Messages.front());
        ASSERT_EQ(CountLines(written.Output, "\r\n.end\r\n"), games) << written.Output;

        const auto second = RunConverter(console.TxtToBin, written.Output);
        ASSERT_FALSE(second.Error) << U8(MessageBoxText(second.Error->Diagnostic()));
        ASSERT_EQ(Hex(second.Output), Hex(first.Output)) << written.Output;

        const auto rewritten = RunConverter(console.BinToTxt, second.Output);
        ASSERT_EQ(rewritten.Output, written.Output);
    }
}

ListRead ReadList(Machine machine, Direction direction, const std::string& bytes, RecordingHost& host)
{
    std::istringstream source(bytes);
    return ReadListGames(source, machine, direction, host);
}

// What a build writes for `games`: the device's list straight from the games, or its refusal.
ConverterRun BuiltList(Machine machine, std::span<const ListGame> games)
{
    const ConsoleTraits& console = TraitsOf(machine);
    std::vector<const ListGame*> listed;
    for (const ListGame& game : games) {
        listed.push_back(&game);
    }
    std::istringstream none;
    std::ostringstream output;
    RecordingHost host;
    ConverterContext context{none, output, host, {}, {}};
    ConverterRun run;
    try {
        BinaryListSink list(output, console.NewGameHeader, console.WriteGame);
        console.ListGamesToGames(context, listed, list);
        list.Finish(host);
    } catch (const ConversionError& error) {
        run.Error = error;
    }
    run.Output = std::move(output).str();
    run.Diagnostics = host.Diagnostics;
    return run;
}

// What converting the text list of `games` writes, the road a build once took.
ConverterRun ConvertedList(Machine machine, std::span<const ListGame> games)
{
    std::ostringstream text;
    WriteListGames(text, machine, u"X.BIN", ExampleTime(), games);
    return RunConverter(TraitsOf(machine).TxtToBin, std::move(text).str());
}

void ExpectBuiltAsConverted(Machine machine, std::span<const ListGame> games)
{
    const ConverterRun built = BuiltList(machine, games);
    const ConverterRun converted = ConvertedList(machine, games);
    ASSERT_EQ(built.Error.has_value(), converted.Error.has_value());
    if (converted.Error) {
        EXPECT_EQ(built.Error->Diagnostic(), converted.Error->Diagnostic());
    } else {
        EXPECT_EQ(Hex(built.Output), Hex(converted.Output));
    }
    EXPECT_EQ(built.Diagnostics, converted.Diagnostics);
}

TEST_P(RoundTrip, ATextListsGamesAreWhatItsBinaryListReadsBackAndBuildInto)
{
    const Console& console = GetParam();
    ListGenerator generator(console, 20261215);
    for (int list = 0; list < ListsPerConsole; ++list) {
        const std::string text = EncodeCp932(generator.Next().first);
        SCOPED_TRACE("list " + std::to_string(list) + ":\n" + text);
        RecordingHost host;
        const ListRead read = ReadList(console.Machine, Direction::TxtToBin, text, host);
        const auto binary = RunConverter(console.TxtToBin, text);
        EXPECT_EQ(host.Diagnostics, binary.Diagnostics);
        RecordingHost backHost;
        const ListRead back = ReadList(console.Machine, Direction::BinToTxt, binary.Output, backHost);
        ASSERT_EQ(read.Games, back.Games);
        EXPECT_EQ(Hex(BuiltList(console.Machine, read.Games).Output), Hex(binary.Output));
    }
}

// Lists whose characters or parts the device holds otherwise than they were typed.
struct OddList {
    const char* Name;
    std::u16string Text;
};

std::vector<OddList> OddLists()
{
    std::u16string many;  // more codes than a group or the master codes hold
    for (int i = 0; i < 22; ++i) {
        constexpr std::u16string_view Digits = u"0123456789ABCDEF";
        many += u"80010000 00" + std::u16string{Digits[static_cast<std::size_t>(i / 16)], Digits[static_cast<std::size_t>(i % 16)]} +
                u"\r\n";
    }
    return {
        {"CharactersWithoutACode", u"\"ｱ 漢字\"\r\n\"Ａ b\"\r\n80010000 0001\r\n.end\r\n"},
        {"LowerCaseAndKana", u"\"game ｶﾞﾒ\"\r\n\"inf hp\".off\r\n80010000 0001\r\n"},
        {"QuoteInTitle", u"\"A\"B\"\r\n\"n\"\r\n80010000 0001\r\n"},
        {"TitleWithoutQuotes", u"xTITLEx\r\n\"n\"\r\n80010000 0001\r\n"},
        {"TooManyCodes", u"\"T\"\r\n\"Master Code\"\r\n" + many + u"\r\n\"g\"\r\n" + many + u".end\r\n"},
        {"MasterCodesTwice",
         u"\"T\"\r\n\"Master Code\"\r\n80010000 0001\r\n\r\n\"ﾏｽﾀｰ ｺｰﾄﾞ\"\r\n80010000 0002\r\n"},
        {"GameWithoutGroups", u"\"T\"\r\n.end\r\n\"U\"\r\n\"g\"\r\n80010000 0001\r\n"},
        {"StopMarker", u"\"T\"\r\n\"g\"\r\n80010000 0001\r\n.STOP\r\n\"U\"\r\n"},
        {"NoGames", u"; nothing\r\n"},
    };
}

TEST_P(RoundTrip, OddTextListsAreReadAsTheirBinaryListReadsBack)
{
    const Console& console = GetParam();
    for (const OddList& odd : OddLists()) {
        SCOPED_TRACE(odd.Name);
        const std::string text = EncodeCp932(odd.Text);
        RecordingHost host;
        std::optional<ListRead> read;
        std::optional<ConversionError> refused;
        try {
            read = ReadList(console.Machine, Direction::TxtToBin, text, host);
        } catch (const ConversionError& error) {
            refused = error;
        }
        const auto binary = RunConverter(console.TxtToBin, text);
        EXPECT_EQ(host.Diagnostics, binary.Diagnostics);
        ASSERT_EQ(refused.has_value(), binary.Error.has_value());
        if (refused) {
            EXPECT_EQ(refused->Diagnostic(), binary.Error->Diagnostic());
            continue;
        }
        RecordingHost backHost;
        EXPECT_EQ(read->Games, ReadList(console.Machine, Direction::BinToTxt, binary.Output, backHost).Games);
        ExpectBuiltAsConverted(console.Machine, read->Games);
    }
}

// Games a build may be given that no converter reads so, from binary lists
// or cheat files: the build writes them, or refuses them at the line, as
// their text list converts.
TEST_P(RoundTrip, OddGamesAreBuiltAsTheirTextListConverts)
{
    const Console& console = GetParam();
    const ConsoleTraits& traits = TraitsOf(console.Machine);
    const auto codes = [](int count) { return std::vector<Code>(static_cast<std::size_t>(count), Code{0x80010000, 7}); };
    const ListGame plain{u"PLAIN", codes(1), {{u"G", false, codes(2)}}};
    const auto game = [&](std::u16string title, std::vector<ListGroup> groups, int masters = 0) {
        return std::vector<ListGame>{plain, ListGame{std::move(title), codes(masters), std::move(groups)}};
    };
    std::vector<ListGroup> most;
    for (int i = 0; i <= std::max(traits.MaxGroupsPerGame, 1); ++i) {
        most.push_back(ListGroup{u"G" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), false, codes(1)});
    }
    const std::vector<std::pair<const char*, std::vector<ListGame>>> rows = {
        {"LowerCase", game(u"lower", {{u"name x", true, codes(1)}})},
        {"CharactersWithoutACode", game(u"漢X", {{u"Ａ", false, codes(1)}})},
        {"FillerInName", game(u"T", {{u"a･b", false, codes(1)}})},
        {"FillerFirstInTitle", game(u"･T", {{u"a", false, codes(1)}})},
        {"EmptyTitle", game(u"", {{u"a", false, codes(1)}})},
        {"QuoteInName", game(u"T", {{u"A\"B", true, codes(1)}})},
        {"QuoteInTitle", game(u"A\"B", {{u"n", false, codes(1)}})},
        {"GroupNamedForMasterCodes", game(u"T", {{u"a", false, codes(1)}, {u"master code", false, codes(2)}}, 1)},
        {"MasterCodesNamedFirst", game(u"T", {{u"ﾏｽﾀｰ ｺｰﾄﾞ", false, codes(2)}, {u"a", false, codes(1)}})},
        {"TooManyCodes", game(u"T", {{u"a", false, codes(traits.MaxCodesPerGroup + 3)}}, traits.MaxMasterCodes + 2)},
        {"LongName", game(u"T", {{std::u16string(40, u'N'), false, codes(1)}})},
        {"GroupWithoutCode", game(u"T", {{u"a", false, {}}, {u"b", false, codes(1)}})},
        {"LastGroupWithoutCode", game(u"T", {{u"a", false, codes(1)}, {u"b", false, {}}})},
        {"MasterAfterGroupWithoutCode", game(u"T", {{u"a", false, {}}, {u"MASTER CODE", false, codes(1)}}, 1)},
        {"TooManyGroups", game(u"T", most)},
        {"NoGames", {}},
    };
    for (const auto& [name, games] : rows) {
        SCOPED_TRACE(name);
        ExpectBuiltAsConverted(console.Machine, games);
    }
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, RoundTrip,
                         testing::Values(Console{"Playstation", Machine::Playstation, PlaystationTxtToBin, PlaystationBinToTxt,
                                                 playstation::MaxCodesPerGroup, playstation::MaxNameLength},
                                         // No limit on Saturn names: longer ones than PlayStation allows.
                                         Console{"Saturn", Machine::Saturn, SaturnTxtToBin, SaturnBinToTxt, saturn::MaxCodesPerGroup,
                                                 48}),
                         CaseName());

}  // namespace
}  // namespace quv::test
