#pragma once
// The job layer: everything between a front end's request and a converter.
// A front end says what to read (a path, or for the page a stream and its
// name), and optionally the console, the direction and whether only to
// check; the job layer plans the rest (the direction from the name, the
// console from the list's first bytes, the output beside the source), runs
// the converter and reports every diagnostic, naming the file, to the host.

#include "app/Consoles.h"
#include "app/Conversion.h"
#include "codelist/ConversionHost.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quv {

// ".txt" reads as text to binary, ".bin" as binary to text, in any letter
// case; none for any other name.
std::optional<Direction> DirectionOfName(std::u16string_view name);

enum class JobMode {
    Convert,  // write the output, replacing what was there only when complete
    Check,    // read as the conversion would, report everything, write nothing
};

struct JobRequest {
    // The list; for a streamed source, the name it was chosen under.
    std::u16string SourcePath;
    // Set by a front end without files (the page): the list's bytes and
    // their time, read instead of the file.
    std::istream* SourceStream = nullptr;
    SourceTime SourceModified{};
    std::optional<Machine> Console;           // none: told from the list's first bytes
    // A console given against what the list's first bytes say is reported,
    // unless the front end's choice is its own design (the window's).
    bool QuietConsoleChoice = false;
    std::optional<quv::Direction> Direction;  // none: from the name's extension
    JobMode Mode = JobMode::Convert;
    // Empty: beside the source, with the other extension. A front end
    // without files gives a stream instead.
    std::u16string OutputPath;
    std::ostream* OutputStream = nullptr;
};

struct JobResult {
    ConversionOutcome Outcome = ConversionOutcome::Failed;
    std::optional<Machine> Console;  // what the list was read as, once known
    std::int64_t Games = 0;          // games the converter read
};

// Plans and runs one conversion or check. Every diagnostic, the one that
// refuses the job included, goes to the host naming the source (or the
// output, for a failed write).
JobResult RunJob(const JobRequest& request, ConversionHost& host);

// The list a job reads, open, its direction and console told. Import, export
// and the conversions all read their lists through it.
class PlannedSource {
public:
    // Raises a ConversionError (naming no file) when the name asks for no
    // direction, the source cannot be read, or its console cannot be told.
    explicit PlannedSource(const JobRequest& request);
    PlannedSource(const PlannedSource&) = delete;
    PlannedSource& operator=(const PlannedSource&) = delete;
    ~PlannedSource();

    quv::Direction Direction() const;
    Machine Console() const;
    // What the list's first bytes say, whether or not a console was given.
    std::optional<Machine> Detected() const;
    const SourceTime& Modified() const;
    std::istream& Stream();
    // Raises SourceUnreadable, with the system's reason, when a read failed.
    void CheckRead() const;
    // The system's reason for the last failed read; empty when it has none.
    std::u16string ReadFailure() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quv
