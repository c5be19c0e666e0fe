#include "app/Conversion.h"

#include "app/Job.h"

namespace quv {

std::u16string MakeSourcePath(std::u16string_view directory, std::u16string_view fileName)
{
    std::u16string path(directory);
    // Windows takes "/" as a separator too.
    if (path.empty() || (path.back() != PathSeparator && path.back() != u'/')) {
        path += PathSeparator;
    }
    path += fileName;
    return path;
}

ConversionRequest MakeRequest(Machine machine, Direction direction, std::u16string directory,
                              std::u16string fileName)
{
    ConversionRequest request;
    request.Machine = machine;
    request.Direction = direction;
    request.SourcePath = MakeSourcePath(directory, fileName);
    request.OutputPath = MakeOutputPath(request.SourcePath, direction);
    request.SourceDirectory = std::move(directory);
    request.SourceFileName = std::move(fileName);
    return request;
}

namespace {

JobRequest JobFor(const ConversionRequest& request, JobKind kind)
{
    JobRequest job;
    job.Job = kind;
    job.Sources.push_back(JobSource{.Path = request.SourcePath});
    job.Console = request.Machine;
    // The window's console is chosen by design, whatever the list says.
    job.QuietConsoleChoice = true;
    job.Direction = request.Direction;
    job.OutputPath = request.OutputPath;
    return job;
}

}  // namespace

ConversionOutcome RunConversion(const ConversionRequest& request, ConversionHost& host)
{
    return RunJob(JobFor(request, JobKind::Convert), host).Outcome;
}

ConversionOutcome CheckList(const ConversionRequest& request, ConversionHost& host)
{
    return RunJob(JobFor(request, JobKind::Check), host).Outcome;
}

}  // namespace quv
