// quvconv-cli export: a list into emulator cheat files, one per game.

#include "app/ExportJob.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"

namespace quv::cli {

int ExportCommand(const CommandRequest& request)
{
    InstallInterruptHandler();
    NamingHost host(FormOf(request.Json));
    return RunEach(request, [&](const std::string&, const JobRequest& job) { return RunExport(job, host); });
}

}  // namespace quv::cli
