// Each source of a job that reads many is opened once, whatever it turns out
// to be: counted by the system itself (inotify's open events on the folder).

#include "app/BuildJob.h"
#include "app/ImportJob.h"

#include "TestSupport.h"
#include "codelist/TextCodec.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace quv::test {
namespace {

namespace fs = std::filesystem;

// QUV_TEST_DATA_DIR is a macro the build supplies. The fixtures are copied out of it into a fresh
// folder for each case.
const fs::path Data = fs::path(QUV_TEST_DATA_DIR);

#ifdef __linux__

// How many times each file of a folder was opened while it watched.
class OpenCounter {
public:
    // IN_NONBLOCK makes the reads in Take return at once when no event is queued, so draining ends
    // instead of waiting. A failed init leaves a negative descriptor and fails the check below.
    explicit OpenCounter(const fs::path& folder) : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(descriptor_, 0);
        // Only IN_OPEN is watched, on the folder, so each event names a file inside it. Opens for
        // writing count as well as opens for reading.
        EXPECT_GE(inotify_add_watch(descriptor_, folder.c_str(), IN_OPEN), 0);
    }
    ~OpenCounter() { ::close(descriptor_); }

    // Drains every queued event and tallies the events by file name. A name missing from the map
    // was never opened.
    std::map<std::string, int> Take()
    {
        std::map<std::string, int> opens;
        // The buffer is aligned like inotify_event, so each record can be read through the cast
        // below.
        alignas(inotify_event) char buffer[65536];
        ssize_t got = 0;
        // Because the descriptor is non-blocking, read fails once the queue is empty, which ends
        // the loop. A result of 0 stops it too.
        while ((got = ::read(descriptor_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events with len 0 are about the watched folder itself and carry no name, so they
                // are skipped.
                if (event->len > 0 && (event->mask & IN_OPEN) != 0) {
                    ++opens[event->name];
                }
                // Each record is the fixed header followed by len bytes of name, so the next
                // record starts after both.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int descriptor_;
};

struct OpenCase {
    std::string Name;
    JobKind Job;
    std::vector<std::string> Sources;
    std::optional<Machine> Console;
    // PrintTo shows only the row's name when a parameter is printed in a failure message.
    friend void PrintTo(const OpenCase& row, std::ostream* out) { *out << row.Name; }
};

// The order of Sources is part of each case: cheat files are placed before and after the first
// list, with and without a console.
const std::vector<OpenCase> OpenCases = {
    // Without a console the cheat files before the first list wait for it, and are not read again.
    {"BuildOfEveryKindWithoutAConsole", JobKind::Build, {"a.cht", "epsxe.txt", "list.txt", "list.bin"}, std::nullopt},
    {"BuildWithAConsole", JobKind::Build, {"list.bin", "a.cht", "epsxe.txt", "list.txt"}, Machine::Playstation},
    {"List", JobKind::List, {"epsxe.txt", "list.txt", "a.cht"}, std::nullopt},
    {"Import", JobKind::Import, {"a.cht", "epsxe.txt"}, Machine::Playstation},
};

class SourceOpens : public testing::TestWithParam<OpenCase> {};

TEST_P(SourceOpens, AreOneForEachSource)
{
    const OpenCase& row = GetParam();
    TemporaryFolder folder;
    // Every case has the same four files to choose from: a text list, two cheat files, and
    // list.bin made below.
    WriteFile(folder / "list.txt", ReadFile(Data / "example-ps.txt"));
    WriteFile(folder / "a.cht", ReadFile(Data / "cheats" / "SLUS-99999.cht"));
    WriteFile(folder / "epsxe.txt", ReadFile(Data / "cheats" / "SLUS_900.01.txt"));
    {
        // list.bin is the same example list run through the Playstation text-to-binary converter
        // in memory. This gives a binary source without a stored binary fixture.
        std::istringstream text(ReadFile(Data / "example-ps.txt"));
        std::ostringstream binary;
        RecordingHost quiet;
        ConverterContext context{text, binary, quiet, {}, {}};
        TraitsOf(Machine::Playstation).TxtToBin(context);
        WriteFile(folder / "list.bin", binary.str());
    }
    std::vector<std::u16string> paths;
    for (const std::string& name : row.Sources) {
        paths.push_back((folder / name).u16string());
    }
    JobRequest request = RequestFor(row.Job, paths);
    request.Console = row.Console;
    // The output also goes into the watched folder. Only the names in Sources are checked, so the
    // output's own opens do not count.
    request.OutputPath = (folder / (row.Job == JobKind::Import ? "imported.txt" : "out.bin")).u16string();
    RecordingHost host;
    // The counter starts after every fixture is written. The writes above are therefore not
    // counted, only the job's own opens.
    OpenCounter counter(folder.Path());
    ConversionOutcome outcome = ConversionOutcome::Failed;
    switch (row.Job) {
    case JobKind::Build:
        outcome = RunBuild(request, host);
        break;
    case JobKind::List:
        outcome = RunList(request, host).Outcome;
        break;
    // Every row that is neither Build nor List is the Import row.
    default:
        outcome = RunImport(request, host);
        break;
    }
    // On failure, the message prints the job's diagnostics.
    ASSERT_EQ(outcome, ConversionOutcome::Completed) << testing::PrintToString(host.Diagnostics);
    const std::map<std::string, int> opens = counter.Take();
    for (const std::string& name : row.Sources) {
        // A source that was never opened counts as 0. A missing read therefore fails just as a
        // second read does.
        EXPECT_EQ(opens.contains(name) ? opens.at(name) : 0, 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, SourceOpens, testing::ValuesIn(OpenCases), CaseName{});

#endif

}  // namespace
}  // namespace quv::test
