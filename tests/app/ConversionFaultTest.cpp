// What the file system can do to a conversion: every fault leaves the source
// and an existing output as they were, leaves no temporary file, and names
// the file. The command-line program runs as a real process so that limits
// and permissions apply to it alone.

#include "TestSupport.h"
#include "playstation/PlaystationList.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quv::test {
namespace {

namespace fs = std::filesystem;

// A list of `games` games, about 30 bytes each in binary form.
[[maybe_unused]] std::string LargeList(int games)
{
    std::string text;
    for (int game = 0; game < games; ++game) {
        text += CrLfLines({"\"GAME\"", "\"HP\"", "8009C3E0 03E7", "8009C3E2 00C8", "", ".END"});
    }
    return text;
}

struct Fault {
    const char* Name;
    ProcessLimits Limits;
    bool SourceHidden;   // the source cannot be read by the converting user
    bool FolderLocked;   // the folder cannot be written by the converting user
    DiagnosticKind Kind;
    std::string Place;    // the file and the system's reason after the text, with {dir} for the folder
    int Games = 200;      // the size of the list
};

class ConversionFaults : public testing::TestWithParam<Fault> {};

TEST_P(ConversionFaults, LoseNothing)
{
    QUV_SKIP_ON_WINDOWS("file modes, another user and file-size limits");
#ifndef _WIN32
    const Fault& fault = GetParam();
    const bool root = ::geteuid() == 0;
    TemporaryFolder folder;
    const std::string source = LargeList(fault.Games);
    WriteFile(folder / "list.txt", source);
    WriteFile(folder / "list.bin", "the old list");
    // Root passes every permission check; it converts as "nobody" instead.
    ProcessLimits limits = fault.Limits;
    limits.Unprivileged = fault.SourceHidden || fault.FolderLocked;
    fs::permissions(folder.Path(), fault.FolderLocked ? (root ? fs::perms(0755) : fs::perms(0555)) : fs::perms(0777));
    if (fault.SourceHidden) {
        fs::permissions(folder / "list.txt", fs::perms::none);
    }

    const auto result = RunCli(folder.Path(), {"--console", "ps", "list.txt"}, limits);

    fs::permissions(folder.Path(), fs::perms(0755));
    fs::permissions(folder / "list.txt", fs::perms(0644));
    EXPECT_EQ(result.ExitCode, 1);
    std::string message = "list.txt: " + U8(DiagnosticText(Diagnostic{.Kind = fault.Kind})) + " " + fault.Place + "\n";
    message.replace(message.find("{dir}"), 5, "list");
    EXPECT_EQ(result.Err, message);
    EXPECT_EQ(ReadFile(folder / "list.txt"), source);
    EXPECT_EQ(ReadFile(folder / "list.bin"), "the old list");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"list.bin", "list.txt"}));
#endif
}

// A large list is synced on a thread of its own while it is written; without
// a thread to be had it still converts, and the final sync does it all.
TEST(ConversionFaults, ALargeListConvertsWithoutAThreadToSpare)
{
    QUV_SKIP_ON_WINDOWS("a limit on the threads a user may have");
#ifndef _WIN32
    TemporaryFolder folder;
    const std::string source = LargeList(60000);
    WriteFile(folder / "list.txt", source);
    fs::permissions(folder.Path(), fs::perms(0777));
    ProcessLimits limits;
    limits.ProcessLimit = 1;
    limits.Unprivileged = true;

    // The leak checker of a sanitizer build needs a thread of its own at exit.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string savedOptions = sanitizerOptions != nullptr ? sanitizerOptions : "";
    ::setenv("ASAN_OPTIONS", (savedOptions + ":detect_leaks=0").c_str(), 1);
    const auto result = RunCli(folder.Path(), {"--console", "ps", "list.txt"}, limits);
    if (sanitizerOptions != nullptr) {
        ::setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
    } else {
        ::unsetenv("ASAN_OPTIONS");
    }

    fs::permissions(folder.Path(), fs::perms(0755));
    const ConverterRun expected = RunConverter(PlaystationTxtToBin, source);
    ASSERT_GT(expected.Output.size(), 1024u * 1024u);
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(ReadFile(folder / "list.bin"), expected.Output);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"list.bin", "list.txt"}));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionFaults,
    testing::Values(Fault{"OutputFolderNotWritable", {}, false, true, DiagnosticKind::OutputUnwritable,
                          "{dir}.bin: Permission denied"},
                    Fault{"WriteFailsPartWay", {4096, false}, false, false, DiagnosticKind::OutputUnwritable,
                          "{dir}.bin: File too large"},
                    // Past the first megabytes, which are already being synced while the rest is written.
                    Fault{"WriteFailsAfterSyncedMegabytes", {3 * 1024 * 1024, false}, false, false,
                          DiagnosticKind::OutputUnwritable, "{dir}.bin: File too large", 130000},
                    Fault{"SourceUnreadable", {}, true, false, DiagnosticKind::SourceUnreadable,
                          "{dir}.txt: Permission denied"}),
    CaseName());

}  // namespace
}  // namespace quv::test
