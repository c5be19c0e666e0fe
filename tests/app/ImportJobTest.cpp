// Importing cheat files into one list: what each file says of itself, and
// that only games with a cheat are written, or nothing at all.

#include "app/ImportJob.h"

#include "TestSupport.h"
#include "cheats/rules/ListGame.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

// Builds an Import request for the Playstation. Its sources are the given file names inside the
// folder, in the order given, and its list is written to list.txt in that same folder.
JobRequest ImportOf(const TemporaryFolder& folder, std::vector<std::string> files)
{
    // The request starts with no sources. The loop below adds one JobSource per name, so the order
    // of the names is the order the job reads and reports them.
    JobRequest request = RequestFor(JobKind::Import, {});
    request.Console = Machine::Playstation;
    for (const std::string& file : files) {
        request.Sources.push_back(JobSource{.Path = (folder / file).u16string()});
    }
    request.OutputPath = (folder / "list.txt").u16string();
    return request;
}

// "file: kind 「subject」 value" per diagnostic.
std::vector<std::string> Summary(const std::vector<Diagnostic>& diagnostics)
{
    std::vector<std::string> lines;
    for (const Diagnostic& d : diagnostics) {
        // Only the file's name is kept, not its folder, so the expected lines are the same
        // whatever temporary folder the run uses. For example: "Short (USA).cht:
        // cheat-count-mismatch 「」 3".
        lines.push_back(fs::path(d.Path).filename().string() + ": " + std::string(KindName(d.Kind)) + " 「" +
                        U8(d.Subject) + "」 " + std::to_string(d.Value));
    }
    return lines;
}

TEST(ImportJob, TitlesFromTheFilesCountsCheckedAndGamesWithoutCheatsLeftOut)
{
    TemporaryFolder folder;
    // The DuckStation header carries the title. The expected diagnostic shows it with "(USA)"
    // given as "(U)".
    WriteFile(folder / "SLUS-00100.cht", "; CHTDB: ; [ Blazing Dragons (USA) (1996) (Crystal Dynamics) {SLUS-00100} ]\n"
                                         "[Infinite Health]\nType = Gameshark\nActivation = EndFrame\n800B0000 0064\n");
    // Its one cheat is encrypted, so the file yields no code at all. That gives two diagnostics,
    // and this game is missing from the list read back below.
    WriteFile(folder / "Scrambled (Japan) (Sharkish).cht", "cheats = 1\ncheat0_desc = \"X\"\ncheat0_code = \"$85B31E19F2CD\"\n");
    // The file claims three cheats but only two follow. The mismatch is reported with Value 3 and,
    // by the expected order, ahead of the title.
    WriteFile(folder / "Short (USA).cht", "cheats = 3\ncheat0_desc = \"Y\"\ncheat0_code = \"80010000 0001\"\n"
                                          "cheat1_desc = \"Z\"\ncheat1_code = \"80010002 0001\"\n");
    RecordingHost host;
    EXPECT_EQ(RunImport(ImportOf(folder, {"SLUS-00100.cht", "Scrambled (Japan) (Sharkish).cht", "Short (USA).cht"}),
                        host),
              ConversionOutcome::Completed);
    // The diagnostics come file by file, in the order the sources were given.
    EXPECT_EQ(Summary(host.Diagnostics),
              (std::vector<std::string>{"SLUS-00100.cht: cheat-game-titled 「Blazing Dragons (U)」 0",
                                        "Scrambled (Japan) (Sharkish).cht: cheat-game-titled 「Scrambled (J)」 0",
                                        "Scrambled (Japan) (Sharkish).cht: cheat-encrypted-code 「X」 0",
                                        "Scrambled (Japan) (Sharkish).cht: cheat-file-without-codes 「」 0",
                                        "Short (USA).cht: cheat-count-mismatch 「」 3",
                                        "Short (USA).cht: cheat-game-titled 「Short (U)」 0"}));
    // The written list is read back with the list reader itself, so the checks are on what that
    // reader sees rather than on the raw text.
    std::istringstream list(ReadFile(folder / "list.txt"));
    RecordingHost reading;
    const ListRead read = ReadListGames(list, Machine::Playstation, Direction::TxtToBin, reading);
    // There are two games, not three: the scrambled file contributed nothing.
    ASSERT_EQ(read.Games.size(), 2u);
    EXPECT_EQ(U8(read.Games[0].Title), "BLAZING DRAGONS (U)");
    // The DuckStation cheat comes through with its group off.
    EXPECT_TRUE(read.Games[0].Groups[0].Off);
    EXPECT_EQ(U8(read.Games[1].Title), "SHORT (U)");
}

// With no cheat in any file there is nothing to write: the run fails and a
// list already there stays as it is, even with Force.
TEST(ImportJob, NoCheatInAnyFileWritesNothing)
{
    TemporaryFolder folder;
    // a.cht's only code has a placeholder and b.cht holds no cheat, so no file gives a game.
    WriteFile(folder / "a.cht", "cheats = 1\ncheat0_desc = \"X\"\ncheat0_code = \"D00A3000+????\"\n");
    WriteFile(folder / "b.cht", "; only a comment\n");
    // A list is already at the output path, and its text must survive the failed run.
    WriteFile(folder / "list.txt", "mine");
    JobRequest request = ImportOf(folder, {"a.cht", "b.cht"});
    request.Force = true;
    RecordingHost host;
    EXPECT_EQ(RunImport(request, host), ConversionOutcome::Failed);
    ASSERT_FALSE(host.Diagnostics.empty());
    // The final diagnostic is the import-wide error, after whatever each file reported.
    EXPECT_EQ(KindName(host.Diagnostics.back().Kind), "import-without-games");
    EXPECT_TRUE(host.Diagnostics.back().IsError());
    EXPECT_EQ(ReadFile(folder / "list.txt"), "mine");
}

}  // namespace
}  // namespace quv::test
