#include "app/ImportJob.h"

#include "app/AtomicFile.h"
#include "app/FileHost.h"
#include "app/SourceFile.h"
#include "app/SystemReason.h"
#include "cheats/GameTitle.h"
#include "cheats/ListGame.h"
#include "codelist/ConversionError.h"

#include <filesystem>
#include <sstream>

namespace quv {
namespace {

namespace fs = std::filesystem;

// The whole file; raises SourceUnreadable with the system's reason.
std::string ReadWholeFile(const std::u16string& path)
{
    SourceFile source{fs::path(path)};
    std::ostringstream bytes;
    bytes << source.Stream().rdbuf();
    if (source.Stream().bad()) {
        throw ConversionError::SourceUnreadable(SystemReason(source.LastError()));
    }
    return std::move(bytes).str();
}

// One file's game, with what the file says of itself: a count that is not
// its cheats', and the title when it is not the file's name.
ListGame ImportFile(const CheatFile& file, CheatFormat format, const std::u16string& path, Machine machine,
                   ConversionHost& host)
{
    if (file.DeclaredCount && *file.DeclaredCount != file.CheatsHeld) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::CheatCountMismatch,
                               .Value = static_cast<std::int64_t>(*file.DeclaredCount),
                               .Path = path});
    }
    const std::u16string stem = fs::path(path).stem().u16string();
    const std::u16string title = GameTitle(file, format, stem);
    if (title != stem) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::CheatGameTitled, .Path = path, .Subject = title});
    }
    return ImportGame(file.Cheats, title, machine, path, host);
}

void WriteList(const ImportRequest& request, const fs::path& output, std::span<const ListGame> games)
{
    const SourceTime time = ReadModificationTime(fs::path(request.SourcePaths.front())).value_or(SourceTime{});
    AtomicFile file(output);
    try {
        WriteListGames(file.Stream(), request.Machine, output.filename().u16string(), time, games);
    } catch (const ConversionError&) {
        throw ConversionError::OutputUnwritable(SystemReason(file.LastError()));
    }
    file.Commit();
}

}  // namespace

ConversionOutcome RunImport(const ImportRequest& request, ConversionHost& host)
{
    if (request.SourcePaths.empty()) {
        return ConversionOutcome::Failed;
    }
    // Diagnostics name their own files: the sources and the output are many.
    FileHost tracked(host, {});
    const std::u16string outputPath = request.OutputPath.empty()
                                          ? fs::path(request.SourcePaths.front()).replace_extension(u".txt").u16string()
                                          : request.OutputPath;
    const fs::path output(outputPath);
    std::error_code error;
    // The sources are never written, not even by a name that leads back to one.
    for (const std::u16string& path : request.SourcePaths) {
        if (fs::equivalent(fs::path(path), output, error)) {
            tracked.Report(Diagnostic{.Kind = DiagnosticKind::OutputUnwritable, .Path = outputPath});
            return ConversionOutcome::Failed;
        }
    }
    if (!request.Force && fs::exists(output, error)) {
        tracked.Report(Diagnostic{.Kind = DiagnosticKind::OutputExists, .Path = outputPath});
        return ConversionOutcome::Failed;
    }
    std::vector<ListGame> games;
    for (const std::u16string& path : request.SourcePaths) {
        if (tracked.PollStop()) {
            return ConversionOutcome::Stopped;
        }
        try {
            const std::string bytes = ReadWholeFile(path);
            const CheatFormat format = request.Format.value_or(DetectCheatFormat(bytes));
            ListGame game = ImportFile(ReadCheatFile(bytes, format), format, path, request.Machine, tracked);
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
    try {
        WriteList(request, output, games);
    } catch (const ConversionError& failure) {
        tracked.Report(failure.WithPath(outputPath).Diagnostic());
        return ConversionOutcome::Failed;
    }
    return ConversionOutcome::Completed;
}

}  // namespace quv
