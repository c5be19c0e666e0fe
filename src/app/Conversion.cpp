#include "app/Conversion.h"

#include "app/AtomicFile.h"
#include "app/FileHost.h"
#include "app/SourceFile.h"
#include "app/SystemReason.h"
#include "codelist/ConversionError.h"
#include "codelist/CountingSink.h"

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <system_error>

namespace quv {
namespace {

namespace fs = std::filesystem;

// The source's time, for the header line a binary-to-text converter writes.
SourceTime ModificationTimeFor(const ConversionRequest& request)
{
    if (request.Direction != Direction::BinToTxt) {
        return {};
    }
    const auto time = ReadModificationTime(fs::path(request.SourcePath));
    if (!time) {
        throw ConversionError::SourceUnreadable(SystemReason(errno));
    }
    return *time;
}

SourceFile OpenSource(const ConversionRequest& request)
{
    std::error_code error;
    if (request.SourceFileName.empty() || fs::is_directory(fs::path(request.SourcePath), error)) {
        throw ConversionError::SourceUnreadable(SystemReason(EISDIR));
    }
    return SourceFile(fs::path(request.SourcePath));
}

// A read or write that failed below the converter is raised without its
// reason; the files know it.
ConversionError WithSystemReason(const ConversionError& error, const SourceFile& source, const AtomicFile* output)
{
    Diagnostic d = error.Diagnostic();
    if (d.Detail.empty()) {
        if (d.Kind == DiagnosticKind::SourceUnreadable) {
            d.Detail = SystemReason(source.LastError());
        } else if (d.Kind == DiagnosticKind::OutputUnwritable && output != nullptr) {
            d.Detail = SystemReason(output->LastError());
        }
    }
    return ConversionError(std::move(d));
}

ConversionOutcome OutcomeOf(ConversionEnd end)
{
    return end == ConversionEnd::Stopped ? ConversionOutcome::Stopped : ConversionOutcome::Completed;
}

ConversionOutcome Convert(const ConversionRequest& request, ConversionHost& host)
{
    const SourceTime modified = ModificationTimeFor(request);
    SourceFile sourceFile = OpenSource(request);
    std::istream& source = sourceFile.Stream();
    // The source is never written, not even by a name that leads back to it.
    std::error_code error;
    if (fs::equivalent(fs::path(request.SourcePath), fs::path(request.OutputPath), error)) {
        throw ConversionError::OutputUnwritable();
    }

    AtomicFile output{fs::path(request.OutputPath)};
    ConverterContext context{source, output.Stream(), host, request.SourceFileName, modified};
    try {
        const ConversionResult result = ConverterFor(request.Machine, request.Direction)(context);
        if (source.bad()) {
            throw ConversionError::SourceUnreadable();
        }
        output.Commit();
        return OutcomeOf(result.End);
    } catch (const ConversionError& failure) {
        throw WithSystemReason(failure, sourceFile, &output);
    }
}

ConversionOutcome Check(const ConversionRequest& request, FileHost& host)
{
    const SourceTime modified = ModificationTimeFor(request);
    SourceFile sourceFile = OpenSource(request);
    std::istream& source = sourceFile.Stream();
    CountingSink sink;
    std::ostream output(&sink);
    ConverterContext context{source, output, host, request.SourceFileName, modified, true};
    ConversionResult result;
    try {
        result = ConverterFor(request.Machine, request.Direction)(context);
        if (source.bad()) {
            throw ConversionError::SourceUnreadable();
        }
    } catch (const ConversionError& failure) {
        throw WithSystemReason(failure, sourceFile, nullptr);
    }
    host.Report(Diagnostic{.Kind = DiagnosticKind::GamesRead, .Value = result.Games});
    // The size of a list that would not be written would only mislead.
    if (request.Direction == Direction::TxtToBin && !host.HadError()) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::ListSize, .Value = sink.Count()});
    }
    return OutcomeOf(result.End);
}

// Runs `step`; an error it raises is reported, naming the file it concerns.
template <class Step>
ConversionOutcome Reporting(const ConversionRequest& request, ConversionHost& host, Step&& step)
{
    FileHost named(host, request.SourcePath);
    ConversionOutcome outcome = ConversionOutcome::Failed;
    try {
        outcome = step(request, named);
    } catch (const ConversionError& error) {
        const bool aboutOutput = error.Kind() == DiagnosticKind::OutputUnwritable;
        named.Report(error.WithPath(aboutOutput ? request.OutputPath : request.SourcePath).Diagnostic());
    }
    return named.HadError() ? ConversionOutcome::Failed : outcome;
}

}  // namespace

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

ConversionOutcome RunConversion(const ConversionRequest& request, ConversionHost& host)
{
    return Reporting(request, host, Convert);
}

ConversionOutcome CheckList(const ConversionRequest& request, ConversionHost& host)
{
    return Reporting(request, host, Check);
}

}  // namespace quv
