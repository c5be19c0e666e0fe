#include "app/ExportJob.h"

#include "app/AtomicFile.h"
#include "app/FileHost.h"
#include "app/Job.h"
#include "app/SystemReason.h"
#include "cheats/DuckStationCheats.h"
#include "cheats/ListGame.h"
#include "cheats/RetroArchCheats.h"
#include "codelist/ConversionError.h"
#include "codelist/Catalogue.h"

#include <filesystem>
#include <set>

namespace quv {
namespace {

namespace fs = std::filesystem;

// A file name stays well below every file system's limit.
constexpr std::size_t MaxStemLength = 120;

void WriteCheatFile(const fs::path& target, const std::string& text)
{
    AtomicFile file(target);
    file.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file.Stream()) {
        throw ConversionError::OutputUnwritable(SystemReason(file.LastError()));
    }
    file.Commit();
}

}  // namespace

std::u16string CheatFileName(std::u16string_view title)
{
    std::u16string stem;
    for (const char16_t ch : title.substr(0, MaxStemLength)) {
        const bool unsafe = ch < 0x20 || ch == 0x7F || std::u16string_view(u"<>:\"/\\|?*").find(ch) != std::u16string_view::npos;
        stem += unsafe ? u'_' : ch;
    }
    // A name that ends in a space or a dot does not survive every file
    // system, and one that starts with a dot is hidden (or "..").
    for (auto end = stem.rbegin(); end != stem.rend() && (*end == u' ' || *end == u'.'); ++end) {
        *end = u'_';
    }
    for (auto start = stem.begin(); start != stem.end() && *start == u'.'; ++start) {
        *start = u'_';
    }
    if (stem.empty()) {
        stem = u"_";
    }
    return stem + u".cht";
}

ConversionOutcome RunExport(const ExportRequest& request, ConversionHost& host)
{
    FileHost tracked(host, request.SourcePath);
    ListRead read;
    try {
        JobRequest job;
        job.SourcePath = request.SourcePath;
        job.Console = request.Console;
        job.Direction = request.Direction;
        PlannedSource source(job);
        read = ReadListGames(source.Stream(), source.Console(), source.Direction(), tracked);
        source.CheckRead();
    } catch (const ConversionError& failure) {
        tracked.Report(failure.WithPath(request.SourcePath).Diagnostic());
        return ConversionOutcome::Failed;
    }
    if (tracked.HadError()) {
        return ConversionOutcome::Failed;
    }
    if (read.End == ConversionEnd::Stopped) {
        return ConversionOutcome::Stopped;
    }
    const fs::path source(request.SourcePath);
    const fs::path directory = !request.OutputDirectory.empty() ? fs::path(request.OutputDirectory)
                               : source.has_parent_path()       ? source.parent_path()
                                                                : fs::path(u".");

    std::set<std::u16string> used;
    for (const ListGame& game : read.Games) {
        if (tracked.PollStop()) {
            return ConversionOutcome::Stopped;
        }
        const std::u16string first = CheatFileName(game.Title);
        std::u16string name = first;
        for (std::int64_t n = 2; used.contains(name); ++n) {
            name = first.substr(0, first.size() - 4) + u" (" + Decimal(n) + u").cht";
        }
        used.insert(name);
        const fs::path target = directory / fs::path(name);
        std::error_code error;
        if (!request.Force && fs::exists(target, error)) {
            tracked.Report(Diagnostic{.Kind = DiagnosticKind::OutputExists, .Path = target.u16string()});
            continue;
        }
        try {
            WriteCheatFile(target, request.Format == CheatFormat::RetroArch ? WriteRetroArchCheats(game)
                                                                            : WriteDuckStationCheats(game));
        } catch (const ConversionError& failure) {
            tracked.Report(failure.WithPath(target.u16string()).Diagnostic());
        }
    }
    return tracked.HadError() ? ConversionOutcome::Failed : ConversionOutcome::Completed;
}

}  // namespace quv
