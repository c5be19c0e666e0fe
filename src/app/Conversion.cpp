#include "app/Conversion.h"

#include "app/Job.h"

namespace quv {

std::u16string MakeSourcePath(std::u16string_view directory, std::u16string_view fileName)
{
    std::u16string path(directory);
    if (path.empty() || path.back() != PathSeparator) {
        path += PathSeparator;
    }
    path += fileName;
    return path;
}

std::u16string MakeOutputPath(std::u16string_view sourcePath, Direction direction)
{
    std::u16string path(sourcePath.substr(0, sourcePath.size() < 3 ? 0 : sourcePath.size() - 3));
    path += direction == Direction::BinToTxt ? u"txt" : u"bin";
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

Converter ConverterFor(Machine machine, Direction direction)
{
    const ConsoleTraits& console = TraitsOf(machine);
    return direction == Direction::BinToTxt ? console.BinToTxt : console.TxtToBin;
}

namespace {

JobRequest JobFor(const ConversionRequest& request, JobMode mode)
{
    JobRequest job;
    job.SourcePath = request.SourcePath;
    job.Console = request.Machine;
    // The window's console is chosen by design, whatever the list says.
    job.QuietConsoleChoice = true;
    job.Direction = request.Direction;
    job.Mode = mode;
    job.OutputPath = request.OutputPath;
    return job;
}

}  // namespace

ConversionOutcome RunConversion(const ConversionRequest& request, ConversionHost& host)
{
    return RunJob(JobFor(request, JobMode::Convert), host).Outcome;
}

ConversionOutcome CheckList(const ConversionRequest& request, ConversionHost& host)
{
    return RunJob(JobFor(request, JobMode::Check), host).Outcome;
}

}  // namespace quv
