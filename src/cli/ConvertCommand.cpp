// quvconv-cli [--check] FILE...: converts each list beside itself with the
// same converters as the window, or checks it. One diagnostic per line on
// stderr (on stdout when checking, and in JSON), prefixed by the file it
// concerns; silence means every file converted.

#include "app/Job.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"

#include <iostream>

namespace quv::cli {

int ConvertCommand(const CommandRequest& request)
{
    const bool check = request.Job.Job == JobKind::Check;
    InstallInterruptHandler();
    return RunEach(request, [&](const std::string& file, const JobRequest& job) {
        FileOutputHost host(check || request.Json ? std::cout : std::cerr, FormOf(request.Json), file, !check);
        return RunJob(job, host).Outcome;
    });
}

}  // namespace quv::cli
