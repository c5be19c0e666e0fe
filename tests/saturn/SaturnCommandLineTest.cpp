// The Saturn lists through quvconv-cli as a real process, on real files: the
// console is told by the files themselves.

#include "SaturnExample.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

TEST(SaturnCommandLine, WorkedExampleConvertsBothWaysTellingTheConsoleFromTheFiles)
{
    TemporaryFolder folder;
    // Text to binary: the console comes from the first line.
    const fs::path text = folder / "TEST.TXT";
    WriteFile(text, CrLfLines({"#--- Saturn TEST.BIN 1997/10/16(Thu) 12:34:18 ---", "#", "\"TEST\"", "",
                               "\"Master Code\"", "060A1B2C 0063", "", "\"HP\"", "0602F0A4 03E7", "0602F0A6 00C8", "",
                               ".end"}));
    auto result = RunCli(folder.Path(), {"TEST.TXT"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(Hex(ReadFile(folder / "TEST.bin")), Hex(SaturnList(ExampleGameBytes())));

    // Binary to text: the console comes from the header game.
    const fs::path binary = folder / "CODES.BIN";
    WriteFile(binary, SaturnList(ExampleGameBytes()));
    SetExampleModificationTime(binary);
    result = RunCli(folder.Path(), {"CODES.BIN"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    std::vector<std::string> lines = ExampleGameLines();
    lines.insert(lines.begin(), {ExampleHeaderLine, "#"});
    EXPECT_EQ(TextLines(ReadFile(folder / "CODES.txt")), lines);

    // And the written text back to the same bytes.
    fs::rename(folder / "CODES.txt", folder / "AGAIN.txt");
    result = RunCli(folder.Path(), {"AGAIN.txt"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(Hex(ReadFile(folder / "AGAIN.bin")), Hex(SaturnList(ExampleGameBytes())));
}

}  // namespace
}  // namespace quv::test
