#include "app/AtomicFile.h"

#include "TestSupport.h"
#include "app/SystemReason.h"
#include "codelist/ConversionError.h"
#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, TheTargetChangesOnlyWhenTheNewFileIsComplete)
{
    TemporaryFolder folder;
    WriteFile(folder / "LIST.bin", "old");
    {
        AtomicFile file(folder / "LIST.bin");
        file.Stream() << "new list";
        EXPECT_EQ(ReadFile(folder / "LIST.bin"), "old");
        file.Commit();
    }
    EXPECT_EQ(ReadFile(folder / "LIST.bin"), "new list");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"LIST.bin"});

    {
        AtomicFile abandoned(folder / "LIST.bin");
        abandoned.Stream() << "half a list";
    }
    EXPECT_EQ(ReadFile(folder / "LIST.bin"), "new list");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"LIST.bin"});
}

TEST(AtomicFile, AFailureNamesTheSystemsReasonAndLeavesNothing)
{
    TemporaryFolder folder;
    try {
        AtomicFile file(folder / "missing" / "LIST.bin");
        ADD_FAILURE() << "created in a folder that does not exist";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Kind(), DiagnosticKind::OutputUnwritable);
        EXPECT_EQ(ToUtf8(error.Diagnostic().Detail), Reason(ENOENT, 3));  // ERROR_PATH_NOT_FOUND
    }

    fs::create_directory(folder / "LIST.bin");
    try {
        AtomicFile file(folder / "LIST.bin");
        file.Stream() << "new list";
        file.Commit();
        ADD_FAILURE() << "moved over a folder";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.Kind(), DiagnosticKind::OutputUnwritable);
        EXPECT_EQ(ToUtf8(error.Diagnostic().Detail), U8(SystemReason(FolderInTheWay)));
    }
    EXPECT_TRUE(fs::is_directory(folder / "LIST.bin"));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"LIST.bin"});
}

}  // namespace
}  // namespace quv::test
