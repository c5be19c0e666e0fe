#include "app/ImportJob.h"

#include "app/AtomicFile.h"
#include "app/FileHost.h"
#include "app/OutputPlan.h"
#include "app/SourceIntake.h"
#include "app/SystemReason.h"
#include "cheats/rules/ListGame.h"
#include "codelist/ConversionError.h"
#include "consoles/FileKinds.h"

#include <filesystem>

namespace quv {
namespace {

namespace fs = std::filesystem;

// The first source's name with ".txt"; an ePSXe file or a listing, which
// ends so already, gets ".quv.txt", so that the list is not refused for
// standing where its source does.
std::u16string DefaultListPath(const std::u16string& source)
{
    fs::path path(source);
    return path.replace_extension(FileKindOfName(source) == FileKind::TextList ? u".quv.txt" : u".txt").u16string();
}

void WriteList(const SourceTime& time, Machine machine, const fs::path& output, std::span<const ListGame> games)
{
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
    SourceTime time{};  // the first source's, which the list's header line carries
    for (const JobSource& source : request.Sources) {
        const std::u16string& path = source.Path;
        if (tracked.PollStop()) {
            return ConversionOutcome::Stopped;
        }
        try {
            JobSource given = source;
            given.Format = request.Format;
            const bool first = &source == &request.Sources.front();
            const TakenSource taken = TakeSource(given, first);
            if (first) {
                time = taken.Modified;
            }
            ListGame game = ReadCheatGame(taken, machine, request.Title, TitleNote::Said, tracked);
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
        WriteList(time, machine, output, games);
    } catch (const ConversionError& failure) {
        tracked.Report(failure.WithPath(outputPath).Diagnostic());
        return ConversionOutcome::Failed;
    }
    return ConversionOutcome::Completed;
}

}  // namespace quv
