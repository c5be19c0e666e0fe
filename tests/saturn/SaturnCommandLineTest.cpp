// The Saturn lists through quvconv-cli as a real process, on real files: the
// console is told by the files themselves.

#include "SaturnExample.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

class SaturnCommandLine : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quv-saturn-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File(const std::string& name) const { return dir_ / name; }

    static void Write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs the program on one file; returns its exit status, with stderr in `errors`.
    int Run(const fs::path& file, std::string& errors) const
    {
        const fs::path errorFile = dir_ / "stderr";
        const std::string command =
            "'" + std::string(QUV_CLI_PATH) + "' '" + file.string() + "' 2>'" + errorFile.string() + "'";
        const int status = std::system(command.c_str());
        errors = Read(errorFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(SaturnCommandLine, WorkedExampleConvertsBothWays)
{
    // Text to binary: the console comes from the first line.
    const fs::path text = File("TEST.TXT");
    Write(text, CrLfLines({"#--- Saturn TEST.BIN 1997/10/16(Thu) 12:34:18 ---", "#", "\"TEST\"", "", "\"Master Code\"",
                           "060A1B2C 0063", "", "\"HP\"", "0602F0A4 03E7", "0602F0A6 00C8", "", ".end"}));
    std::string errors;
    ASSERT_EQ(Run(text, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Hex(Read(File("TEST.bin"))), Hex(SaturnList(ExampleGameBytes())));

    // Binary to text: the console comes from the header game.
    const fs::path binary = File("CODES.BIN");
    Write(binary, SaturnList(ExampleGameBytes()));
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
    ASSERT_EQ(Run(binary, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    std::vector<std::string> lines = ExampleGameLines();
    lines.insert(lines.begin(), {ExampleHeaderLine, "#"});
    EXPECT_EQ(TextLines(Read(File("CODES.txt"))), lines);

    // And the written text back to the same bytes.
    fs::rename(File("CODES.txt"), File("AGAIN.txt"));
    ASSERT_EQ(Run(File("AGAIN.txt"), errors), 0) << errors;
    EXPECT_EQ(Hex(Read(File("AGAIN.bin"))), Hex(SaturnList(ExampleGameBytes())));
}

}  // namespace
}  // namespace quv::test
