// quvconv-cli build: the one list that goes on the device, from any mix of
// lists and cheat files.

#include "app/BuildJob.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FoldingHost.h"

namespace quv::cli {

int BuildCommand(const CommandRequest& request)
{
    InstallInterruptHandler();
    FoldingHost host(FormOf(request.Json), request.Verbose, SourcePaths(request.Job));
    const ConversionOutcome outcome = RunBuild(request.Job, host);
    host.Finish();
    if (outcome == ConversionOutcome::ConsoleNeeded) {
        return ConsoleNeededError("build");
    }
    return ExitStatus(outcome);
}

}  // namespace quv::cli
