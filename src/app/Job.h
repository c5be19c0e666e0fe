#pragma once
// Converting and checking one list: the job layer plans what the request
// leaves open (the direction from the name, the console from the list's
// first bytes, the output beside the source and its verdict), runs the
// converter and reports every diagnostic, naming the file, to the host.

#include "consoles/Consoles.h"
#include "consoles/FileKinds.h"
#include "app/JobRequest.h"
#include "codelist/ConversionHost.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quv {

struct JobResult {
    ConversionOutcome Outcome = ConversionOutcome::Failed;
    std::optional<Machine> Console;  // what the list was read as, once known
    std::int64_t Games = 0;          // games the converter read
};

// Plans and runs one conversion or check of the request's first source
// (a dry run reads the list as the conversion would and shows the output it
// would write). Every diagnostic, the one that refuses the job included, goes
// to the host naming the source (or the output, for a failed write or a plan).
JobResult RunJob(const JobRequest& request, ConversionHost& host);

// The list a job reads, open, its direction and console told. Import, export
// and the conversions all read their lists through it.
class PlannedSource {
public:
    // Raises a ConversionError (naming no file) when the name asks for no
    // direction, the source cannot be read, or its console cannot be told.
    // A direction or console given is taken as it is.
    PlannedSource(const JobSource& source, std::optional<quv::Direction> direction, std::optional<Machine> console);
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
