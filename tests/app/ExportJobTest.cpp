// Exporting a list to emulator cheat files, and the round trip back.

#include "app/ExportJob.h"
#include "app/ImportJob.h"

#include "TestSupport.h"
#include "cheats/formats/DuckStationCheats.h"
#include "cheats/formats/RetroArchCheats.h"
#include "cheats/rules/CheatImport.h"
#include "cheats/rules/GameTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

// Runs the export job on list fixtures and checks the cheat files it writes in both formats. Each
// game gets one file, named from its title, with characters a file name cannot hold swapped for
// full-width ones. Files that already exist are kept unless Force is set. ReadList parses list
// text and requires that it reads without diagnostics, and ExportOf builds a PlayStation
// text-to-binary export request that each test then adjusts. The round-trip tests export, import
// the files back, and compare both the games and the binary list they convert to. The last test
// drives the command-line program as separate processes in a temporary folder.
const fs::path Data = fs::path(QUV_TEST_DATA_DIR) / "cheats";

// Parses list text with ReadListGames for the given console and direction. Any recorded diagnostic
// fails the current test without stopping it, so callers compare only lists that read cleanly.
ListRead ReadList(const std::string& bytes, Machine machine, Direction direction)
{
    std::istringstream source(bytes);
    RecordingHost host;
    ListRead read = ReadListGames(source, machine, direction, host);
    EXPECT_TRUE(host.Diagnostics.empty());
    return read;
}

// Builds an export request for one list file, with Console fixed to PlayStation and Direction to
// text-to-binary. Callers override Console for Saturn rows. OutputPath is the folder that receives
// one file per game.
JobRequest ExportOf(const fs::path& list, const fs::path& directory, CheatFormat format)
{
    JobRequest request = RequestFor(JobKind::Export, {list.u16string()});
    request.Console = Machine::Playstation;
    request.Direction = Direction::TxtToBin;
    request.Format = format;
    request.OutputPath = directory.u16string();
    return request;
}

TEST(ExportJob, FixtureGivesOneFilePerGameInEachFormat)
{
    TemporaryFolder folder;
    RecordingHost host;
    EXPECT_EQ(RunExport(ExportOf(Data / "export-ps.txt", folder.Path(), CheatFormat::RetroArch), host),
              ConversionOutcome::Completed);
    EXPECT_TRUE(host.Diagnostics.empty());
    // The fixture holds two games, so exactly two files appear, each named by its title plus .cht.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"POCKET QUEST.cht", "SPACE RACE.cht"}));
    // A count line comes first, then a numbered desc/code/enable triple per group. A group's codes
    // are joined with '+' on one line, and the third group is written with enable false.
    EXPECT_EQ(ReadFile(folder / "POCKET QUEST.cht"), "cheats = 3\n\n"
                                                     "cheat0_desc = \"Master Code\"\n"
                                                     "cheat0_code = \"D0012344 0001\"\n"
                                                     "cheat0_enable = true\n\n"
                                                     "cheat1_desc = \"INFINITE GOLD\"\n"
                                                     "cheat1_code = \"800A1000 03E7+800A1002 0000\"\n"
                                                     "cheat1_enable = true\n\n"
                                                     "cheat2_desc = \"MOON JUMP\"\n"
                                                     "cheat2_code = \"D00A3000 0040+800A3002 0200\"\n"
                                                     "cheat2_enable = false\n\n");

    // A fresh folder for the second format, whose file names are the same as the first run's and
    // would otherwise be refused as existing.
    TemporaryFolder duck;
    EXPECT_EQ(RunExport(ExportOf(Data / "export-ps.txt", duck.Path(), CheatFormat::DuckStation), host),
              ConversionOutcome::Completed);
    // Here the title opens the file as a comment line, and each group becomes a bracketed section
    // with a fixed Type and Activation. Codes go one per line, and no on/off state is written, so
    // MOON JUMP looks like the others.
    EXPECT_EQ(ReadFile(duck / "POCKET QUEST.cht"), "; [ POCKET QUEST ]\n\n[Master Code]\nType = Gameshark\nActivation = EndFrame\n"
                                                   "D0012344 0001\n\n"
                                                   "[INFINITE GOLD]\nType = Gameshark\nActivation = EndFrame\n"
                                                   "800A1000 03E7\n800A1002 0000\n\n"
                                                   "[MOON JUMP]\nType = Gameshark\nActivation = EndFrame\n"
                                                   "D00A3000 0040\n800A3002 0200\n\n");
    EXPECT_EQ(ReadFile(duck / "SPACE RACE.cht"), "; [ SPACE RACE ]\n\n[BOOST]\nType = Gameshark\nActivation = EndFrame\n800C0000 00FF\n\n");
}

TEST(ExportJob, ExistingFilesStayUnlessForcedAndTitlesMakeSafeDistinctNames)
{
    TemporaryFolder folder;
    // Two games share a title full of characters a file name cannot hold, and a third is titled
    // '..'. Each game ends at .end.
    WriteFile(folder / "list.txt", CrLfLines({"\"A/B:C?\"", "\"X\"", "80000000 0001", "", ".end",
                                               "\"A/B:C?\"", "\"Y\"", "80000002 0001", "", ".end",
                                               "\"..\"", "\"Z\"", "80000004 0001", "", ".end"}));
    // Occupies the name the first game maps to: '/', ':' and '?' become their full-width forms.
    WriteFile(folder / "A／B：C？.cht", "mine");
    RecordingHost host;
    auto request = ExportOf(folder / "list.txt", folder.Path(), CheatFormat::RetroArch);
    // The run fails on that one file but still writes the rest. The second 'A/B:C?' game gets '
    // (2)' so it cannot take the first one's name, and '..' is written with full-width dots.
    EXPECT_EQ(RunExport(request, host), ConversionOutcome::Failed);
    ASSERT_EQ(host.Diagnostics.size(), 1u);
    EXPECT_EQ(KindName(host.Diagnostics[0].Kind), "output-exists");
    EXPECT_EQ(fs::path(host.Diagnostics[0].Path), folder / "A／B：C？.cht");
    EXPECT_EQ(ReadFile(folder / "A／B：C？.cht"), "mine");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"A／B：C？ (2).cht", "A／B：C？.cht", "list.txt", "．．.cht"}));

    // The same request again, now allowed to replace the existing file.
    request.Force = true;
    RecordingHost forced;
    EXPECT_EQ(RunExport(request, forced), ConversionOutcome::Completed);
    EXPECT_TRUE(forced.Diagnostics.empty());
    // The replaced file now holds the first game's group "X" instead of the old text.
    EXPECT_NE(ReadFile(folder / "A／B：C？.cht").find("\"X\""), std::string::npos);
}

// Every title an export writes comes back the same from an import of what
// it wrote, in either format, so that a game exported and imported again
// merges with its original in a build.
TEST(ExportJob, ImportReadsBackEveryTitle)
{
    // The titles include slashes, colons, braces, angle brackets, a doubled space, a leading and a
    // trailing dot, a device name and a ready-made ' (2)'. Each one must still come back unchanged
    // after the file-name mapping.
    const std::vector<std::string> titles = {"FINAL FANTASY VII (U) (DISC 1)",
                                             "AC: ARMORED CORE/PROJECT PHANTASMA (J)",
                                             "ACTUA SOCCER (AU)",
                                             "WIPEOUT 2097 (E) (1996)",
                                             "TEKKEN 3 (U)",
                                             "METAL GEAR SOLID (USA)",
                                             "{BETA} <TEST> 1/2",
                                             "GAME (V1.1)",
                                             "DOUBLE  SPACE.",
                                             ".HIDDEN",
                                             "CON",
                                             "ONE (2)"};
    std::string list;
    for (const std::string& title : titles) {
        // Each title becomes one game with one group "X" and one code, with CRLF line ends, closed
        // by .end.
        list += "\"" + title + "\"\r\n\"X\"\r\n80000000 0001\r\n\r\n.end\r\n";
    }
    for (const CheatFormat format : {CheatFormat::RetroArch, CheatFormat::DuckStation}) {
        TemporaryFolder folder;
        WriteFile(folder / "list.txt", list);
        fs::create_directory(folder / "out");
        RecordingHost host;
        ASSERT_EQ(RunExport(ExportOf(folder / "list.txt", folder / "out", format), host), ConversionOutcome::Completed);
        std::vector<std::string> back;
        for (const auto& entry : fs::directory_iterator(folder / "out")) {
            const std::string bytes = ReadFile(entry.path());
            // The file is parsed in the same format it was written in, and GameTitle is given both
            // that parse and the file's stem, as an import would be.
            const CheatFile file = ReadCheatFile(bytes, format);
            RecordingHost import;
            back.push_back(U8(ImportGame(file.Cheats, GameTitle(file, format, entry.path().stem().u16string()),
                                         Machine::Playstation, u"in.cht", import)
                                  .Title));
        }
        // Directory iteration order is unspecified, so both sides are sorted before comparing.
        std::vector<std::string> sorted = titles;
        std::sort(sorted.begin(), sorted.end());
        std::sort(back.begin(), back.end());
        EXPECT_EQ(back, sorted);
    }
}

// Names Windows keeps for its devices, in any letter case and whatever follows them.
TEST(ExportJob, DeviceNamesBecomeFileNames)
{
    // Each row pairs a title with its expected file name. A reserved device name, whether alone or
    // before a dot or a space, gets its first letter full-width. COM10, CONSOLE and COM0 are not
    // reserved and stay as they are. 'PRN ' keeps its letters, and its trailing space becomes an
    // ideographic space.
    const std::pair<std::u16string, std::u16string> rows[] = {
        {u"CON", u"ＣON.cht"},         {u"nul", u"ｎul.cht"},          {u"Aux.Game", u"Ａux.Game.cht"},
        {u"COM1", u"ＣOM1.cht"},       {u"lpt9 .x", u"ｌpt9 .x.cht"},  {u"COM10", u"COM10.cht"},
        {u"CONSOLE", u"CONSOLE.cht"},  {u"COM0", u"COM0.cht"},         {u"PRN ", u"PRN　.cht"},
    };
    for (const auto& [title, name] : rows) {
        EXPECT_EQ(CheatFileName(title), name) << U8(title);
    }
}

TEST(ExportJob, RefusedListWritesNothing)
{
    TemporaryFolder folder;
    // The third line, 'xyz', is not hex, so the whole list is refused.
    WriteFile(folder / "bad.txt", CrLfLines({"\"GAME\"", "\"G\"", "xyz", "", ".end"}));
    RecordingHost host;
    EXPECT_EQ(RunExport(ExportOf(folder / "bad.txt", folder.Path(), CheatFormat::DuckStation), host),
              ConversionOutcome::Failed);
    ASSERT_EQ(host.Diagnostics.size(), 1u);
    EXPECT_EQ(KindName(host.Diagnostics[0].Kind), "code-not-hex");
    EXPECT_EQ(host.Diagnostics[0].Line, 3);
    // Only the list itself remains: a refused list leaves no partial output behind.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"bad.txt"}));
}

// One row of the round-trip table. Console picks both the fixture and the export's console, and
// Format picks the cheat format written.
struct RoundTripCase {
    std::string Name;
    Machine Console;
    CheatFormat Format;
};

class CheatRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Export, then import, gives the same groups, codes and on/off states (to
// DuckStation, whose files do not say which cheats are on, every group comes
// back off), and the imported list converts to the same binary list.
TEST_P(CheatRoundTrip, ExportThenImportGivesTheSameList)
{
    const RoundTripCase& c = GetParam();
    // Each console's own codes: a file of the other console's is refused whole.
    const fs::path listFile = Data / (c.Console == Machine::Saturn ? "export-ss.txt" : "export-ps.txt");
    const std::string text = ReadFile(listFile);
    // The original games as read straight from the fixture; they are the reference for what comes
    // back.
    const ListRead original = ReadList(text, c.Console, Direction::TxtToBin);
    // Each fixture holds two games, whose exported file names the import below opens by name.
    ASSERT_EQ(original.Games.size(), 2u);

    TemporaryFolder folder;
    RecordingHost host;
    auto exportRequest = ExportOf(listFile, folder.Path(), c.Format);
    exportRequest.Console = c.Console;
    ASSERT_EQ(RunExport(exportRequest, host), ConversionOutcome::Completed);

    // Imports both exported files into one list, back.txt, in the same folder.
    JobRequest importRequest = RequestFor(
        JobKind::Import, {(folder / "POCKET QUEST.cht").u16string(), (folder / "SPACE RACE.cht").u16string()});
    importRequest.Console = c.Console;
    importRequest.OutputPath = (folder / "back.txt").u16string();
    ASSERT_EQ(RunImport(importRequest, host), ConversionOutcome::Completed);
    // The host is shared with the export, so this checks that neither step reported anything.
    EXPECT_TRUE(host.Diagnostics.empty());

    std::vector<ListGame> expected = original.Games;
    // The expectation is adjusted rather than the result, so the comparison below stays exact.
    if (c.Format == CheatFormat::DuckStation) {
        for (ListGame& game : expected) {
            for (ListGroup& group : game.Groups) {
                group.Off = true;
            }
        }
    }
    const std::string back = ReadFile(folder / "back.txt");
    EXPECT_EQ(ReadList(back, c.Console, Direction::TxtToBin).Games, expected);
    std::ostringstream expectedText;
    // Writes the expected games through the list writer, with a fixed name and time. Its converted
    // binary is the reference for the imported list's binary.
    WriteListGames(expectedText, c.Console, u"BACK.TXT", ExampleTime(), expected);
    const auto toBinary = [&](const std::string& list) {
        return RunConverter(TraitsOf(c.Console).TxtToBin, list).Output;
    };
    // Both lists go through the console's own text-to-binary converter, and the hex dumps show
    // where any bytes differ.
    EXPECT_EQ(Hex(toBinary(back)), Hex(toBinary(expectedText.str())));
}

// Four rows: each console crossed with each format.
INSTANTIATE_TEST_SUITE_P(
    ConsolesAndFormats, CheatRoundTrip,
    testing::Values(RoundTripCase{"PlaystationRetroArch", Machine::Playstation, CheatFormat::RetroArch},
                    RoundTripCase{"PlaystationDuckStation", Machine::Playstation, CheatFormat::DuckStation},
                    RoundTripCase{"SaturnRetroArch", Machine::Saturn, CheatFormat::RetroArch},
                    RoundTripCase{"SaturnDuckStation", Machine::Saturn, CheatFormat::DuckStation}),
    CaseName{});

TEST(CheatCommandLine, ImportConvertsAndExportsAsRealProcesses)
{
    TemporaryFolder folder;
    fs::copy_file(Data / "SLUS-99999.cht", folder / "SLUS-99999.cht");
    fs::copy_file(Data / "Pocket Quest (Import).cht", folder / "Pocket Quest (Import).cht");

    // An import without --console is a usage error: exit code 2 and a two-line message pointing to
    // --help.
    auto result = RunCli(folder.Path(), {"import", "SLUS-99999.cht"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, "quvconv-cli import: --console を指定してください。\n"
                          "使い方は quvconv-cli import --help で表示します。\n");

    // Two files are imported together. Codes the device cannot use are skipped with a message
    // naming the file and the cheat, and the run still exits 0.
    result = RunCli(folder.Path(),
                    {"import", "--console", "ps", "-o", "codes.txt", "SLUS-99999.cht", "Pocket Quest (Import).cht"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Err.find("SLUS-99999.cht: 「Wide Write」: 8桁と8桁の形のコードはQUVで使えないため、"
                              "このコードは取り込みませんでした。\n"),
              std::string::npos)
        << result.Err;
    EXPECT_NE(result.Err.find("Pocket Quest (Import).cht: 「Scrambled」: "), std::string::npos) << result.Err;

    // A source is never written, not even with --force.
    const std::string cheats = ReadFile(folder / "SLUS-99999.cht");
    // The output names the input file through './', a different spelling of the same file. The run
    // still fails with exit code 1, and the source bytes stay unchanged.
    result = RunCli(folder.Path(), {"import", "--console", "ps", "--force", "-o", "./SLUS-99999.cht", "SLUS-99999.cht"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("変換先ファイルを作成できません。"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadFile(folder / "SLUS-99999.cht"), cheats);

    // The list it wrote converts without a word, and is not replaced without --force.
    result = RunCli(folder.Path(), {"codes.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    const std::string list = ReadFile(folder / "codes.txt");
    // The output already exists and --force is absent, so the run exits 1 with a message naming
    // the file.
    result = RunCli(folder.Path(), {"import", "--console", "ps", "-o", "codes.txt", "SLUS-99999.cht"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "codes.txt: 変換先ファイルが既にあります。上書きするには --force を指定してください。\n");
    // JSON goes to stdout, as in every command.
    result = RunCli(folder.Path(), {"import", "--console", "ps", "--json", "-o", "codes.txt", "SLUS-99999.cht"});
    // With --json the same failure leaves stderr empty and reports its kind in the JSON on stdout.
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "");
    EXPECT_NE(result.Out.find("\"kind\":\"output-exists\""), std::string::npos) << result.Out;
    EXPECT_EQ(ReadFile(folder / "codes.txt"), list);

    fs::create_directory(folder / "out");
    // Exports from the binary list into 'out'. The game imported from SLUS-99999.cht keeps the
    // serial as its title, as the first section shows.
    result = RunCli(folder.Path(), {"export", "--format", "duckstation", "-o", "out", "codes.bin"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    const std::string master =
        "; [ SLUS-99999 ]\n\n[Master Code]\nType = Gameshark\nActivation = EndFrame\nD0012344 0001\n\n";
    EXPECT_EQ(ReadFile(folder / "out" / "SLUS-99999.cht").substr(0, master.size()), master);
    EXPECT_TRUE(fs::exists(folder / "out" / "POCKET QUEST.cht"));

    // Beside the list stands the cheat file it came from, which stays as it is.
    const std::string source = ReadFile(folder / "SLUS-99999.cht");
    // With no -o, the files go beside the list, where a file of the same name already exists.
    result = RunCli(folder.Path(), {"export", "--format", "duckstation", "codes.bin"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find(NativePath("./SLUS-99999.cht") + ": 変換先ファイルが既にあります。"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadFile(folder / "SLUS-99999.cht"), source);
    // With --force into 'out', the files written there earlier are replaced and the run succeeds.
    result = RunCli(folder.Path(), {"export", "--format", "duckstation", "--force", "-o", "out", "codes.bin"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
}

}  // namespace
}  // namespace quv::test
