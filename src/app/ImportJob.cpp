#include "app/ImportJob.h"

#include "app/AtomicFile.h"
#include "app/FileHost.h"
#include "app/OutputPlan.h"
#include "app/SourceFile.h"
#include "app/SystemReason.h"
#include "cheats/rules/GameTitle.h"
#include "cheats/rules/ListGame.h"
#include "codelist/ConversionError.h"
#include "consoles/FileKinds.h"

#include <filesystem>

namespace quv {
namespace {

namespace fs = std::filesystem;

// The whole file; raises SourceUnreadable with the system's reason.
std::string ReadWholeFile(const std::u16string& path)
{
    SourceFile source{fs::path(path)};
    std::string bytes = ReadRest(source.Stream());
    if (source.Stream().bad()) {
        throw ConversionError::SourceUnreadable(SystemReason(source.LastError()));
    }
    return bytes;
}

// The first source's name with ".txt"; an ePSXe file or a listing, which
// ends so already, gets ".quv.txt", so that the list is not refused for
// standing where its source does.
std::u16string DefaultListPath(const std::u16string& source)
{
    fs::path path(source);
    return path.replace_extension(FileKindOfName(source) == FileKind::TextList ? u".quv.txt" : u".txt").u16string();
}

// One file's game, with what the file says of itself: a count that is not
// its cheats', and the title when it is not the file's name.
ListGame ImportFile(const CheatFile& file, CheatFormat format, const std::u16string& path, Machine machine,
                   std::u16string_view givenTitle, ConversionHost& host)
{
    ReportRemarks(file, path, host);
    CheckFileConsole(file.Cheats, machine);
    if (file.DeclaredCount && *file.DeclaredCount != file.CheatsHeld) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::CheatCountMismatch,
                               .Value = static_cast<std::int64_t>(*file.DeclaredCount),
                               .Path = path});
    }
    const std::u16string stem = fs::path(path).stem().u16string();
    const std::u16string title = givenTitle.empty() ? GameTitle(file, format, stem) : std::u16string(givenTitle);
    if (title != stem && givenTitle.empty()) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::CheatGameTitled, .Path = path, .Subject = title});
    }
    return ImportGame(file.Cheats, title, machine, path, host);
}

void WriteList(const JobRequest& request, Machine machine, const fs::path& output, std::span<const ListGame> games)
{
    const SourceTime time = ReadModificationTime(fs::path(request.Sources.front().Path)).value_or(SourceTime{});
    AtomicFile file(output);
    try {
        WriteListGames(file.Stream(), machine, output.filename().u16string(), time, games);
    } catch (const ConversionError&) {
        throw ConversionError::OutputUnwritable(SystemReason(file.LastError()));
    }
    file.Commit();
}

}  // namespace

ConversionOutcome RunImport(const JobRequest& request, ConversionHost& host)
{
    if (request.Sources.empty() || !request.Console) {
        return ConversionOutcome::Failed;
    }
    const Machine machine = *request.Console;
    // Diagnostics name their own files: the sources and the output are many.
    FileHost tracked(host, {});
    const std::u16string outputPath = request.OutputPath.empty() ? DefaultListPath(request.Sources.front().Path)
                                                                 : request.OutputPath;
    const fs::path output(outputPath);
    const PlannedOutput planned{.Path = outputPath, .Verdict = JudgeOutput(outputPath, request.Sources, request.Force)};
    if (!Writable(planned, tracked)) {
        return ConversionOutcome::Failed;
    }
    std::vector<ListGame> games;
    for (const JobSource& source : request.Sources) {
        const std::u16string& path = source.Path;
        if (tracked.PollStop()) {
            return ConversionOutcome::Stopped;
        }
        try {
            const std::string bytes = ReadWholeFile(path);
            const CheatFormat format = request.Format.value_or(DetectCheatFormat(bytes));
            ListGame game = ImportFile(ReadCheatFile(bytes, format), format, path, machine, request.Title, tracked);
            // A game without a cheat would only take room on the device.
            if (!game.MasterCodes.empty() || !game.Groups.empty()) {
                games.push_back(std::move(game));
            }
        } catch (const ConversionError& failure) {
            tracked.Report(failure.WithPath(path).Diagnostic());
        }
    }
    if (tracked.HadError()) {
        return ConversionOutcome::Failed;
    }
    if (games.empty()) {
        tracked.Report(Diagnostic{.Kind = DiagnosticKind::ImportWithoutGames});
        return ConversionOutcome::Failed;
    }
    if (request.DryRun) {
        ReportPlan(std::span(&planned, 1), tracked);
        return ConversionOutcome::Completed;
    }
    try {
        WriteList(request, machine, output, games);
    } catch (const ConversionError& failure) {
        tracked.Report(failure.WithPath(outputPath).Diagnostic());
        return ConversionOutcome::Failed;
    }
    return ConversionOutcome::Completed;
}

}  // namespace quv
