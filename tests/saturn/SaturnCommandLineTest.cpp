// The Saturn lists through quvconv-cli as a real process, on real files: the
// console is told by the files themselves.

#include "SaturnExample.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

// Runs the program on one file; returns its exit status, with stderr in `errors`.
int RunCli(const TemporaryFolder& folder, const fs::path& file, std::string& errors)
{
    const fs::path errorFile = folder / ".stderr";
    const std::string command =
        "'" + std::string(QUV_CLI_PATH) + "' '" + file.string() + "' 2>'" + errorFile.string() + "'";
    const int status = std::system(command.c_str());
    errors = ReadFile(errorFile);
    fs::remove(errorFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaturnCommandLine, WorkedExampleConvertsBothWaysTellingTheConsoleFromTheFiles)
{
    TemporaryFolder folder;
    // Text to binary: the console comes from the first line.
    const fs::path text = folder / "TEST.TXT";
    WriteFile(text, CrLfLines({"#--- Saturn TEST.BIN 1997/10/16(Thu) 12:34:18 ---", "#", "\"TEST\"", "",
                               "\"Master Code\"", "060A1B2C 0063", "", "\"HP\"", "0602F0A4 03E7", "0602F0A6 00C8", "",
                               ".end"}));
    std::string errors;
    ASSERT_EQ(RunCli(folder, text, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Hex(ReadFile(folder / "TEST.bin")), Hex(SaturnList(ExampleGameBytes())));

    // Binary to text: the console comes from the header game.
    const fs::path binary = folder / "CODES.BIN";
    WriteFile(binary, SaturnList(ExampleGameBytes()));
    std::tm modified{};
    modified.tm_year = 1997 - 1900;
    modified.tm_mon = 9;
    modified.tm_mday = 16;
    modified.tm_hour = 12;
    modified.tm_min = 34;
    modified.tm_sec = 18;
    modified.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&modified), 0}, {std::mktime(&modified), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, binary.c_str(), times, 0), 0);
    ASSERT_EQ(RunCli(folder, binary, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    std::vector<std::string> lines = ExampleGameLines();
    lines.insert(lines.begin(), {ExampleHeaderLine, "#"});
    EXPECT_EQ(TextLines(ReadFile(folder / "CODES.txt")), lines);

    // And the written text back to the same bytes.
    fs::rename(folder / "CODES.txt", folder / "AGAIN.txt");
    ASSERT_EQ(RunCli(folder, folder / "AGAIN.txt", errors), 0) << errors;
    EXPECT_EQ(Hex(ReadFile(folder / "AGAIN.bin")), Hex(SaturnList(ExampleGameBytes())));
}

}  // namespace
}  // namespace quv::test
