// Building the device list from files: the limit, splitting, choosing games,
// a mix of every kind of source, and what is never written.

#include "app/BuildJob.h"
#include "app/ListSizer.h"

#include "TestSupport.h"
#include "codelist/BinaryList.h"
#include "codelist/CountingSink.h"
#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

const fs::path Data = fs::path(QUV_TEST_DATA_DIR);

std::string TextOf(const std::vector<ListGame>& games, Machine machine = Machine::Playstation)
{
    std::ostringstream text;
    WriteListGames(text, machine, u"LIST.TXT", ExampleTime(), games);
    return text.str();
}

// A game of `groups` groups of 20 codes each.
ListGame BigGame(std::u16string title, int groups)
{
    ListGame game{std::move(title), {}, {}};
    for (int g = 0; g < groups; ++g) {
        ListGroup group{u"G" + std::u16string(static_cast<std::size_t>(g / 26 + 1), static_cast<char16_t>(u'A' + g % 26)), false, {}};
        for (std::uint32_t c = 0; c < 20; ++c) {
            group.Codes.push_back(Code{0x80010000 + static_cast<std::uint32_t>(g) * 0x100 + c * 2, 1});
        }
        game.Groups.push_back(std::move(group));
    }
    return game;
}

// The bytes of the binary list the console's converter writes of `games`.
std::int64_t ConvertedBytes(const std::vector<ListGame>& games, Machine machine = Machine::Playstation)
{
    std::istringstream text(TextOf(games, machine));
    CountingSink sink;
    std::ostream output(&sink);
    RecordingHost host;
    ConverterContext context{text, output, host, {}, {}};
    TraitsOf(machine).TxtToBin(context);
    return sink.Count();
}

// Games whose PlayStation binary list is exactly `bytes` long, measured by
// the converter: large games, then one of a title alone that takes the rest.
std::vector<ListGame> GamesOfListSize(std::int64_t bytes)
{
    std::vector<ListGame> games;
    // Large games, then small ones, while they leave room for the last.
    for (const bool large : {true, false}) {
        while (true) {
            const std::u16string title = u"GAME " + FromUtf8(std::to_string(games.size() + 1));
            games.push_back(large ? BigGame(title, 10) : ListGame{title, {}, {{u"G", false, {Code{0x80010000, 1}}}}});
            if (ConvertedBytes(games) > bytes - 240) {
                games.pop_back();
                break;
            }
        }
    }
    for (std::size_t letters = 1; letters < 300; ++letters) {
        games.push_back(ListGame{u"LAST " + std::u16string(letters, u'X'), {}, {}});
        if (ConvertedBytes(games) == bytes) {
            return games;
        }
        games.pop_back();
    }
    ADD_FAILURE() << "no list of " << bytes << " bytes";
    return games;
}

std::vector<ListGame> GamesOfFile(const fs::path& path)
{
    std::istringstream bytes(ReadFile(path));
    RecordingHost host;
    const auto direction = path.extension() == ".bin" ? Direction::BinToTxt : Direction::TxtToBin;
    ListRead read = ReadListGames(bytes, Machine::Playstation, direction, host);
    EXPECT_TRUE(host.Diagnostics.empty()) << path;
    return read.Games;
}

JobRequest BuildOf(const std::vector<fs::path>& sources, const fs::path& output)
{
    JobRequest request = RequestFor(JobKind::Build, {});
    for (const fs::path& source : sources) {
        request.Sources.push_back(JobSource{.Path = source.u16string()});
    }
    request.OutputPath = output.u16string();
    return request;
}

bool Has(const std::vector<Diagnostic>& diagnostics, DiagnosticKind kind)
{
    return std::any_of(diagnostics.begin(), diagnostics.end(), [&](const Diagnostic& d) { return d.Kind == kind; });
}

struct LimitCase {
    std::string Name;
    std::int64_t Bytes;  // of the list of every game
    bool Split;
    std::vector<std::int64_t> Parts;  // the sizes written, in order; none when refused
    friend void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.Name; }
};

const std::vector<LimitCase> LimitCases = {
    {"JustUnder", MaxLoadableSize - 1, false, {MaxLoadableSize - 1}},
    {"ExactlyAt", MaxLoadableSize, false, {MaxLoadableSize}},
    {"JustOverIsRefused", MaxLoadableSize + 1, false, {}},
    {"JustOverSplitsBeforeTheLastGame", MaxLoadableSize + 1, true, {}},
    {"ExactlyAtSplitIsOnePart", MaxLoadableSize, true, {MaxLoadableSize}},
};

class BuildLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(BuildLimit, NeverWritesABinaryListOverTheLimit)
{
    const LimitCase& row = GetParam();
    TemporaryFolder folder;
    const std::vector<ListGame> games = GamesOfListSize(row.Bytes);
    WriteFile(folder / "all.txt", TextOf(games));
    JobRequest request = BuildOf({folder / "all.txt"}, folder / "quv.bin");
    request.Split = row.Split;
    RecordingHost host;
    const ConversionOutcome outcome = RunBuild(request, host);

    if (!row.Split && row.Bytes > MaxLoadableSize) {
        EXPECT_EQ(outcome, ConversionOutcome::Failed);
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"all.txt"}));
        ASSERT_EQ(host.Diagnostics.size(), 2u);
        EXPECT_EQ(host.Diagnostics[0],
                  (Diagnostic{.Kind = DiagnosticKind::BuildTooLarge, .Value = 1, .Path = request.OutputPath}));
        const ListGame& lastFitting = games[games.size() - 2];
        EXPECT_EQ(host.Diagnostics[1], (Diagnostic{.Kind = DiagnosticKind::BuildGamesFit,
                                                   .Value = static_cast<std::int64_t>(games.size() - 1),
                                                   .Path = (folder / "all.txt").u16string(),
                                                   .Subject = lastFitting.Title}));
        return;
    }
    EXPECT_EQ(outcome, ConversionOutcome::Completed) << testing::PrintToString(host.Diagnostics);
    std::vector<ListGame> written;
    std::vector<fs::path> parts;
    if (row.Split) {
        for (int n = 1; fs::exists(folder / ("quv-" + std::to_string(n) + ".bin")); ++n) {
            parts.push_back(folder / ("quv-" + std::to_string(n) + ".bin"));
        }
    } else {
        parts.push_back(folder / "quv.bin");
    }
    for (const fs::path& part : parts) {
        EXPECT_LE(static_cast<std::int64_t>(fs::file_size(part)), MaxLoadableSize) << part;
        for (ListGame& game : GamesOfFile(part)) {
            written.push_back(std::move(game));
        }
    }
    if (!row.Parts.empty()) {
        ASSERT_EQ(parts.size(), row.Parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(parts[i])), row.Parts[i]);
        }
    } else {
        // Whole games in order: all but the last in the first part.
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(GamesOfFile(parts[1]).size(), 1u);
    }
    EXPECT_TRUE(written == games);
}

INSTANTIATE_TEST_SUITE_P(Limits, BuildLimit, testing::ValuesIn(LimitCases), CaseName{});

// A game too large even alone is refused by name, and then nothing is written.
TEST(BuildJob, SplitRefusesAGameOverTheLimitAloneAndWritesNothing)
{
    TemporaryFolder folder;
    const std::vector<ListGame> games = {BigGame(u"SMALL", 2), BigGame(u"HUGE", 205), BigGame(u"TINY", 1)};
    WriteFile(folder / "all.txt", TextOf(games));
    JobRequest request = BuildOf({folder / "all.txt"}, folder / "quv.bin");
    request.Split = true;
    RecordingHost host;
    EXPECT_EQ(RunBuild(request, host), ConversionOutcome::Failed);
    ASSERT_EQ(host.Diagnostics.size(), 1u);
    const Diagnostic& refused = host.Diagnostics[0];
    EXPECT_EQ(refused.Kind, DiagnosticKind::BuildGameTooLarge);
    EXPECT_EQ(U8(refused.Subject), "HUGE");
    EXPECT_GT(refused.Value, MaxLoadableSize);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"all.txt"}));

    // Without it, the rest is written in one part.
    WriteFile(folder / "all.txt", TextOf({games[0], games[2]}));
    RecordingHost without;
    EXPECT_EQ(RunBuild(request, without), ConversionOutcome::Completed);
    EXPECT_TRUE(GamesOfFile(folder / "quv-1.bin") == (std::vector<ListGame>{games[0], games[2]}));
}

TEST(BuildJob, AMixOfEverySourceBuildsOneListThatRebuildsToItself)
{
    TemporaryFolder folder;
    WriteFile(folder / "mine.txt", ReadFile(Data / "example-ps.txt"));
    // A friend's binary list, with a game of the same title and one more.
    {
        std::istringstream text(TextOf({ListGame{u"TEST", {}, {{u"HP", false, {Code{0x8009C3E0, 0x03E7}, Code{0x8009C3E2, 0x00C8}}}, {u"TIME", false, {Code{0x800A0000, 0x0063}}}}},
                                        BigGame(u"OTHER", 1)}));
        std::ostringstream binary;
        RecordingHost quiet;
        ConverterContext context{text, binary, quiet, {}, {}};
        TraitsOf(Machine::Playstation).TxtToBin(context);
        WriteFile(folder / "friend.bin", binary.str());
    }
    WriteFile(folder / "SLUS-99999.cht", ReadFile(Data / "cheats" / "SLUS-99999.cht"));
    JobRequest request =
        BuildOf({folder / "mine.txt", folder / "friend.bin", folder / "SLUS-99999.cht"}, folder / "quv.bin");
    RecordingHost host;
    EXPECT_EQ(RunBuild(request, host), ConversionOutcome::Completed);
    EXPECT_TRUE(Has(host.Diagnostics, DiagnosticKind::BuildGameMerged));
    const std::vector<ListGame> games = GamesOfFile(folder / "quv.bin");
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(U8(games[0].Title), "TEST");
    ASSERT_EQ(games[0].Groups.size(), 2u);  // HP once, TIME added
    EXPECT_EQ(U8(games[0].Groups[1].Name), "TIME");
    EXPECT_EQ(U8(games[1].Title), "OTHER");
    EXPECT_EQ(U8(games[2].Title), "SLUS-99999");

    RecordingHost again;
    EXPECT_EQ(RunBuild(BuildOf({folder / "quv.bin"}, folder / "again.bin"), again), ConversionOutcome::Completed);
    // A build that works says one thing: what it wrote.
    EXPECT_EQ(again.Diagnostics,
              (std::vector<Diagnostic>{{.Kind = DiagnosticKind::BuildWritten,
                                        .Value = static_cast<std::int64_t>(ReadFile(folder / "again.bin").size()),
                                        .Path = (folder / "again.bin").u16string(),
                                        .Games = 3}}));
    EXPECT_EQ(Hex(ReadFile(folder / "again.bin")), Hex(ReadFile(folder / "quv.bin")));
}

std::string RetroArchFile(const std::string& name, const std::string& code)
{
    return "cheats = 1\n\ncheat0_desc = \"" + name + "\"\ncheat0_code = \"" + code + "\"\ncheat0_enable = false\n";
}

std::string DuckStationFile(const std::string& header, const std::string& name, const std::string& code)
{
    return "; CHTDB: ; [ " + header + " ]\n\n[" + name + "]\nType = Gameshark\nActivation = EndFrame\n" + code + "\n";
}

// Files named and headed as the two databases name them: one disc from two
// cheat devices and a (diff) file, all told by their codes, a header that lists
// two serials, another version of one disc, (World) and (USA, Europe) files
// that join the disc their codes share addresses with, a region that overlaps
// none and shares no code, which is named for a person to choose, and
// RetroArch files named as the disc catalogue names discs, which take those
// discs' serials: one joins a DuckStation file it shares no name with, one
// joins the print of its name the catalogue gives it, not the first of that
// name, and Italy's disc is told from the USA's without a person. Two prints
// of one title are told apart by their serials.
TEST(BuildJob, RealShapedFilesOfBothDatabasesGiveOneEntryPerDisc)
{
    TemporaryFolder folder;
    const std::string mgs10 = "Metal Gear Solid (USA, v1.0) (1998) (Konami of America) {SLUS-00594 / SLUS-00776} <mgsa>";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Metal Gear Solid (USA) (GameShark).cht", RetroArchFile("Infinite Health", "800B5F9C 03E8")},
        {"SLUS-00594.cht", DuckStationFile(mgs10, "Infinite Health", "800B5F9C 03E8")},
        {"SLUS-00776_9CD3384B0C3C3EAC.cht", DuckStationFile(mgs10, "Infinite Ammo", "800B5FA0 0063")},
        {"SLUS-00594_EDB20866786867B3.cht",
         DuckStationFile("Metal Gear Solid (USA, v1.1) (1998) (Konami of America) {SLUS-00594, SLUS-00594P3 / SLUS-00776, "
                         "SLUS-00776P3} <mgs>",
                         "Infinite Health", "800B6F9C 03E8")},
        {"Metal Gear Solid (Italy) (Game Buster).cht", RetroArchFile("Infinite Health", "800B7F9C 03E8")},
        {"Tekken 3 (World) (GameShark).cht", RetroArchFile("P1 Infinite Health", "800A9A7C 00A0")},
        {"SLUS-00402.cht", DuckStationFile("Tekken 3 (USA) {SLUS-00402}", "P1 Infinite Health", "800A9A7C 00A0")},
        {"40 Winks (USA, Europe) (Game Buster).cht", RetroArchFile("Infinite Lives", "800C1234 0009")},
        {"40 Winks (USA, Europe) (GameShark).cht", RetroArchFile("Infinite Lives", "800C1234 0009")},
        {"40 Winks (USA, Europe) (GameShark) (diff).cht", RetroArchFile("Infinite Cogs", "800C1234 0063")},
        {"SLUS-00874.cht", DuckStationFile("40 Winks (USA) {SLUS-00874}", "Infinite Lives", "800C1234 0009")},
        {"SLUS-00120.cht", DuckStationFile("The Hive (USA) (1997) (Trimark Interactive) {SLUS-00120 / SLUS-00182} <hive>",
                                           "Infinite Lives", "8009A000 0005")},
        {"Hive, The (USA) (GameShark).cht", RetroArchFile("Infinite Health", "8009A100 0064")},
        {"SLES-02473.cht", DuckStationFile("Astérix & Obélix Take On Caesar (Europe) {SLES-02473}", "Infinite Health",
                                           "80071000 0003")},
        {"SLES-02475.cht", DuckStationFile("Astérix & Obélix Take On Caesar (Europe) {SLES-02475}", "Infinite Health",
                                           "80072000 0003")},
        {"Asterix _ Obelix Take On Caesar (Europe) (GameShark).cht", RetroArchFile("Infinite Health", "80072000 0003")},
        {"SLPS-01770.cht", DuckStationFile("Tales of Phantasia (Japan) {SLPS-01770}", "Max Gald", "800A0000 FFFF")},
        {"Tales of Phantasia (USA) (GameShark).cht", RetroArchFile("Max Gald", "800B0000 FFFF")},
    };
    std::vector<fs::path> sources;
    for (const auto& [name, text] : files) {
        WriteFile(folder / name, text);
        sources.push_back(folder / name);
    }
    JobRequest request = BuildOf(sources, folder / "quv.bin");
    request.Console = Machine::Playstation;
    RecordingHost host;
    ASSERT_EQ(RunBuild(request, host), ConversionOutcome::Completed) << testing::PrintToString(host.Diagnostics);
    std::vector<std::string> titles;
    for (const ListGame& game : GamesOfFile(folder / "quv.bin")) {
        titles.push_back(U8(game.Title) + " " + std::to_string(game.Groups.size()));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"METAL GEAR SOLID (USA, V1.0) 2", "METAL GEAR SOLID (USA, V1.1) 1",
                                                "METAL GEAR SOLID (I) 1", "TEKKEN 3 (U) 1", "40 WINKS (U) 2",
                                                "THE HIVE (U) 2", "ASTERIX & OBELIX TAKE ON CAESAR (E) (SLES-02473) 1",
                                                "ASTERIX & OBELIX TAKE ON CAESAR (E) (SLES-02475) 1",
                                                "TALES OF PHANTASIA (J) 1", "TALES OF PHANTASIA (U) 1"}));
    std::vector<std::string> merged;
    std::vector<std::string> undecided;
    for (const Diagnostic& diagnostic : host.Diagnostics) {
        if (diagnostic.Kind == DiagnosticKind::BuildGameMerged) {
            merged.push_back(U8(diagnostic.Subject) + ": " + std::to_string(diagnostic.Value) + " from " +
                             fs::path(diagnostic.Path).filename().string());
        } else if (diagnostic.Kind == DiagnosticKind::BuildGamesUndecided) {
            undecided.push_back(U8(diagnostic.Other));
        }
    }
    // One note per game made of several files, naming them.
    EXPECT_EQ(merged, (std::vector<std::string>{
                          "METAL GEAR SOLID (USA, V1.0): 3 from SLUS-00594.cht",
                          "TEKKEN 3 (U): 2 from SLUS-00402.cht",
                          "40 WINKS (U): 4 from SLUS-00874.cht",
                          "THE HIVE (U): 2 from SLUS-00120.cht",
                          "ASTERIX & OBELIX TAKE ON CAESAR (E) (SLES-02475): 2 from SLES-02475.cht"}));
    EXPECT_EQ(undecided, (std::vector<std::string>{"「TALES OF PHANTASIA (J)」と「TALES OF PHANTASIA (U)」"}));

    // A build of one game of the pair has nothing left to choose.
    request.Games = {u"tales of phantasia (j)"};
    request.Force = true;
    RecordingHost one;
    ASSERT_EQ(RunBuild(request, one), ConversionOutcome::Completed) << testing::PrintToString(one.Diagnostics);
    EXPECT_TRUE(std::none_of(one.Diagnostics.begin(), one.Diagnostics.end(), [](const Diagnostic& diagnostic) {
        return diagnostic.Kind == DiagnosticKind::BuildGamesUndecided;
    })) << testing::PrintToString(one.Diagnostics);
}

TEST(BuildJob, ATextOutputIsWrittenWholeWithTheSizeWarning)
{
    TemporaryFolder folder;
    const std::vector<ListGame> games = GamesOfListSize(MaxLoadableSize + 1);
    WriteFile(folder / "all.txt", TextOf(games));
    RecordingHost host;
    EXPECT_EQ(RunBuild(BuildOf({folder / "all.txt"}, folder / "out.txt"), host), ConversionOutcome::Completed);
    EXPECT_EQ(host.Diagnostics,
              (std::vector<Diagnostic>{{.Kind = DiagnosticKind::SizeOverLimit,
                                        .Value = MaxLoadableSize + 1,
                                        .Path = (folder / "out.txt").u16string()},
                                       {.Kind = DiagnosticKind::BuildWritten,
                                        .Value = static_cast<std::int64_t>(ReadFile(folder / "out.txt").size()),
                                        .Path = (folder / "out.txt").u16string(),
                                        .Games = static_cast<std::int64_t>(games.size())}}));
    EXPECT_TRUE(GamesOfFile(folder / "out.txt") == games);
}

struct RefusalCase {
    std::string Name;
    std::vector<std::string> Sources;  // files of the folder: list.txt, ss.txt, a.cht, missing.txt
    std::optional<Machine> Console;
    std::string Output;
    DiagnosticKind Kind;
    bool Force = false;
    bool Split = false;  // old-1.bin exists, and the build is split
    friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.Name; }
};

const std::vector<RefusalCase> RefusalCases = {
    {"AListOfTheOtherConsole", {"list.txt", "ss.txt"}, std::nullopt, "out.bin", DiagnosticKind::BuildConsoleDiffers},
    {"AMissingSource", {"missing.txt", "list.txt"}, std::nullopt, "out.bin", DiagnosticKind::SourceUnreadable},
    {"AFileThatIsNoSource", {"list.txt", "notes.doc"}, std::nullopt, "out.bin", DiagnosticKind::SourceKindUnknown},
    {"APartThatExists", {"list.txt"}, std::nullopt, "old.bin", DiagnosticKind::OutputExists, false, true},
    {"AnOutputThatExists", {"list.txt"}, std::nullopt, "old.bin", DiagnosticKind::OutputExists},
    {"AnOutputThatIsASourceEvenWithForce", {"list.txt"}, std::nullopt, "list.txt", DiagnosticKind::OutputUnwritable, true},
    {"AnOutputOfNoListForm", {"list.txt"}, std::nullopt, "out.doc", DiagnosticKind::OutputKindUnknown},
};

class BuildRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(BuildRefusal, SaysWhyAndLeavesEveryFileAsItWas)
{
    const RefusalCase& row = GetParam();
    TemporaryFolder folder;
    const std::string list = ReadFile(Data / "example-ps.txt");
    WriteFile(folder / "list.txt", list);
    WriteFile(folder / "ss.txt", TextOf({BigGame(u"SATURN", 1)}, Machine::Saturn));
    WriteFile(folder / "a.cht", ReadFile(Data / "cheats" / "SLUS-99999.cht"));
    WriteFile(folder / "old.bin", "old");
    WriteFile(folder / "old-1.bin", "old");
    WriteFile(folder / "notes.doc", "not a list");
    const auto before = folder.Entries();
    std::vector<fs::path> sources;
    for (const std::string& name : row.Sources) {
        sources.push_back(folder / name);
    }
    JobRequest request = BuildOf(sources, folder / row.Output);
    request.Console = row.Console;
    request.Force = row.Force;
    request.Split = row.Split;
    RecordingHost host;
    EXPECT_EQ(RunBuild(request, host), ConversionOutcome::Failed);
    EXPECT_TRUE(Has(host.Diagnostics, row.Kind)) << testing::PrintToString(host.Diagnostics);
    EXPECT_EQ(ReadFile(folder / "list.txt"), list);
    EXPECT_EQ(ReadFile(folder / "old.bin"), "old");
    EXPECT_EQ(ReadFile(folder / "old-1.bin"), "old");
    // A build is written whole or not at all: a source refused on the way writes nothing either.
    EXPECT_EQ(folder.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Refusals, BuildRefusal, testing::ValuesIn(RefusalCases), CaseName{});

// Cheat files tell no console: without one nothing is read into games or
// said of them, and the front end asks for it (a missing file named as a
// list could have told it, and is reported as missing).
TEST(BuildJob, CheatFilesAloneAskForTheConsoleAndSayNothingElse)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.cht", ReadFile(Data / "cheats" / "SLUS-99999.cht"));
    WriteFile(folder / "epsxe.txt", ReadFile(Data / "cheats" / "SLUS_900.01.txt"));
    RecordingHost host;
    EXPECT_EQ(RunBuild(BuildOf({folder / "a.cht", folder / "epsxe.txt"}, folder / "out.bin"), host),
              ConversionOutcome::ConsoleNeeded);
    EXPECT_TRUE(host.Diagnostics.empty()) << testing::PrintToString(host.Diagnostics);
    EXPECT_FALSE(fs::exists(folder / "out.bin"));

    RecordingHost missing;
    EXPECT_EQ(RunBuild(BuildOf({folder / "a.cht", folder / "missing.txt"}, folder / "out.bin"), missing),
              ConversionOutcome::Failed);
    EXPECT_TRUE(Has(missing.Diagnostics, DiagnosticKind::SourceUnreadable)) << testing::PrintToString(missing.Diagnostics);
}

struct SelectCase {
    std::string Name;
    std::vector<std::u16string> Patterns;
    std::optional<std::vector<std::size_t>> Chosen;
    std::vector<DiagnosticKind> Reported{};
    friend void PrintTo(const SelectCase& row, std::ostream* out) { *out << row.Name; }
};

// Titles as real files give them; the last game's file lists a serial.
const std::vector<std::u16string> SelectTitles = {
    u"TEKKEN 3 (U)",                    // 1
    u"TEKKEN 2",                        // 2
    u"ﾊﾟﾜｰ ｽﾄｰﾝ",                       // 3
    u"FINAL FANTASY VII (U)",           // 4
    u"FINAL FANTASY VIII (U)",          // 5
    u"METAL GEAR SOLID (DEMO) (E,J)",   // 6
    u"METAL GEAR SOLID - VR MISSIONS",  // 7
    u"METAL GEAR SOLID (I)",            // 8
    u"METAL GEAR SOLID (USA, V1.0)",    // 9, SLUS-00594
};

const std::vector<SelectCase> SelectCases = {
    {"NoPatternTakesEveryGame", {}, std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"WholeWordsOnly", {u"tekken"}, std::vector<std::size_t>{0, 1}, {DiagnosticKind::GamePatternSeveral}},
    {"PartOfAWordIsNoMatch", {u"ken"}, std::nullopt, {DiagnosticKind::GameNotFound}},
    {"SevenIsNotEight", {u"final fantasy vii"}, std::vector<std::size_t>{3}},
    {"FullWidthAndKanaMatchTheDevicesForm", {u"ＴＥＫＫＥＮ　２", u"ぱわー すとーん"}, std::vector<std::size_t>{1, 2}},
    {"ATitleThatIsThePatternRegionAsideIsTheGameMeant", {u"Metal Gear Solid"}, std::vector<std::size_t>{7, 8},
     {DiagnosticKind::GamePatternSeveral}},
    {"MoreWordsChooseFewer", {u"metal gear solid vr"}, std::vector<std::size_t>{6}},
    {"ASerialInAnyForm", {u"slus_005.94"}, std::vector<std::size_t>{8}},
    {"ANumberFromTheList", {u"3", u"1"}, std::vector<std::size_t>{0, 2}},
    {"APatternThatChoosesNothingRefusesAll", {u"tekken 3", u"10"}, std::nullopt, {DiagnosticKind::GameNotFound}},
    {"APatternWithoutAWordIsRefused", {u" ", u"1"}, std::nullopt, {DiagnosticKind::GamePatternEmpty}},
};

class BuildSelection : public testing::TestWithParam<SelectCase> {};

TEST_P(BuildSelection, ChoosesInListOrder)
{
    const SelectCase& row = GetParam();
    std::vector<ListedGame> games;
    for (const std::u16string& title : SelectTitles) {
        games.push_back(ListedGame{MergedGame{ListGame{title, {}, {}}, {u"a.txt"}, IdentityOf(title)}, 0, 0});
    }
    games.back().Merged.Identity.Serials = {u"SLUS00594"};
    RecordingHost host;
    EXPECT_EQ(SelectGames(games, row.Patterns, host), row.Chosen);
    std::vector<DiagnosticKind> kinds;
    for (const Diagnostic& diagnostic : host.Diagnostics) {
        kinds.push_back(diagnostic.Kind);
    }
    EXPECT_EQ(kinds, row.Reported) << testing::PrintToString(host.Diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Patterns, BuildSelection, testing::ValuesIn(SelectCases), CaseName{});

// Each game's bytes are those it adds to the list where it lies, so they add up to the list.
TEST(ListJob, GameBytesAddUpToTheListTheConverterWrites)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.txt", TextOf({BigGame(u"A", 1), ListGame{u"ODD", {}, {}}, BigGame(u"BB", 3)}));
    WriteFile(folder / "b.cht", ReadFile(Data / "cheats" / "SLUS-99999.cht"));
    RecordingHost host;
    const DeviceListPlan plan =
        RunList(RequestFor(JobKind::List, {(folder / "a.txt").u16string(), (folder / "b.cht").u16string()}), host);
    ASSERT_EQ(plan.Games.size(), 4u);
    std::vector<ListGame> games;
    std::int64_t sum = 0;
    for (const ListedGame& game : plan.Games) {
        games.push_back(game.Merged.Game);
        sum += game.Bytes;
    }
    const std::int64_t list = ConvertedBytes(games);
    EXPECT_EQ(plan.ListBytes, list);
    EXPECT_EQ(sum, list - ConvertedBytes({}));
}

// The sizes are what the console's encoder writes for the games as they
// are, not what converting their text list writes: held here to each other
// for the games of real cheat files and lists and games at the limits, each
// starting at every offset the padding tells apart.
TEST(ListSizer, GamesTakeWhatTheConverterWritesWhereverTheyStart)
{
    const std::vector<fs::path> sources = {Data / "cheats" / "SLUS-99999.cht", Data / "cheats" / "SLPS_900.02.cht",
                                           Data / "cheats" / "Pocket Quest (Import).cht",
                                           Data / "cheats" / "Pocket Quest listing.txt", Data / "cheats" / "SLUS_900.01.txt",
                                           Data / "example-ps.txt"};
    // The files' games as PlayStation reads them, sized on every console: a
    // Saturn build refuses the files, whose codes are PlayStation's.
    std::vector<ListGame> read;
    JobRequest request = RequestFor(JobKind::List, {});
    request.Console = Machine::Playstation;
    for (const fs::path& source : sources) {
        request.Sources.push_back(JobSource{.Path = source.u16string()});
    }
    RecordingHost host;
    for (ListedGame& listed : RunList(request, host).Games) {
        read.push_back(std::move(listed.Merged.Game));
    }
    ASSERT_GE(read.size(), 4u);
    for (const ConsoleTraits& console : Consoles()) {
        SCOPED_TRACE(console.Id);
        std::vector<ListGame> shapes = read;
        // Titles and names of every length up to the limits, master codes or
        // none, every count of codes, and a game of as many groups as it may hold.
        const auto codes = [](std::size_t count) {
            return std::vector<Code>(count, Code{0x80010000, 1});
        };
        const std::size_t longest = console.MaxNameLength > 0 ? static_cast<std::size_t>(console.MaxNameLength) : 40;
        const auto limit = static_cast<std::size_t>(console.MaxCodesPerGroup);
        for (std::size_t n = 1; n <= 8; ++n) {
            shapes.push_back(ListGame{std::u16string(n, u'T'), codes(n % 3 == 0 ? 0 : n), {}});
            ListGame game{std::u16string(n + 1, u'U'), codes(n % 2 == 0 ? 0 : static_cast<std::size_t>(console.MaxMasterCodes)), {}};
            for (std::size_t length = 0; length <= longest; length += n) {
                game.Groups.push_back(ListGroup{std::u16string(length, u'N'), length % 2 == 0,
                                                codes(1 + (length + n) % limit)});
            }
            shapes.push_back(std::move(game));
        }
        if (console.MaxGroupsPerGame > 0) {
            ListGame most = BigGame(u"MOST", console.MaxGroupsPerGame);
            most.MasterCodes = codes(static_cast<std::size_t>(console.MaxMasterCodes));
            shapes.push_back(std::move(most));
        }
        // Each list one game longer, so that every game is sized where the ones before it leave it.
        ListSizer sizer(console.Machine);
        std::vector<ListGame> list;
        std::array<bool, 4> startsSeen{};
        for (const ListGame& game : shapes) {
            const std::int64_t offset = sizer.ListBytes(list) - sizer.TerminatorBytes();
            startsSeen[static_cast<std::size_t>(offset % 4)] = true;
            list.push_back(game);
            ASSERT_EQ(sizer.ListBytes(list), ConvertedBytes(list, console.Machine)) << U8(game.Title) << " at " << offset;
            EXPECT_EQ(sizer.GameBytes(game, offset), sizer.ListBytes(list) - offset - sizer.TerminatorBytes());
        }
        // A Saturn record, its title padded to even, is always even: its games start at even offsets only.
        const bool odd = console.Machine != Machine::Saturn;
        EXPECT_EQ(startsSeen, (std::array<bool, 4>{true, odd, true, odd}));
    }
}

// What a page's meter shows for the games ticked is what a build of them
// writes, wherever the padding of the games left out would have fallen.
TEST(BuildJob, TheChosenGamesTakeTheBytesTheirBuildWrites)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.txt", TextOf({BigGame(u"A", 1), ListGame{u"ODD", {}, {}}, BigGame(u"BBB", 3),
                                        ListGame{u"EVEN", {}, {}}, BigGame(u"CC", 2)}));
    RecordingHost host;
    const DeviceListPlan plan = RunList(RequestFor(JobKind::List, {(folder / "a.txt").u16string()}), host);
    ASSERT_EQ(plan.Games.size(), 5u);
    for (const std::vector<std::size_t>& chosen :
         {std::vector<std::size_t>{0, 1, 2, 3, 4}, {1, 4}, {0, 2, 4}, {3}, {}}) {
        JobRequest request = BuildOf({folder / "a.txt"}, folder / "out.bin");
        request.Force = true;
        for (const std::size_t i : chosen) {
            request.Games.push_back(FromUtf8(std::to_string(i + 1)));
        }
        if (chosen.empty()) {
            request.Games.push_back(u"NO SUCH GAME");
        }
        RecordingHost building;
        const bool built = RunBuild(request, building) == ConversionOutcome::Completed;
        const std::int64_t expected = built ? static_cast<std::int64_t>(ReadFile(folder / "out.bin").size())
                                            : ListSizer(Machine::Playstation).ListBytes({});
        EXPECT_EQ(ChosenListBytes(plan, chosen), expected) << chosen.size();
    }
}

}  // namespace
}  // namespace quv::test
