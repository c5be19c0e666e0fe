// quvconv-cli import: emulator cheat files into one text list.

#include "app/ImportJob.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"

namespace quv::cli {

int ImportCommand(const CommandRequest& request)
{
    InstallInterruptHandler();
    NamingHost host(FormOf(request.Json));
    return ExitStatus(RunImport(request.Job, host));
}

}  // namespace quv::cli
