#include "app/BuildJob.h"

#include "app/AtomicFile.h"
#include "app/FileHost.h"
#include "app/Job.h"
#include "app/ListSizer.h"
#include "app/OutputPlan.h"
#include "app/QuietHost.h"
#include "app/SourceFile.h"
#include "app/SystemReason.h"
#include "codelist/BinaryList.h"
#include "codelist/Catalogue.h"
#include "codelist/ConversionError.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace quv {
namespace {

namespace fs = std::filesystem;

struct Part {
    std::vector<std::size_t> Games;  // the listed games it holds, by index
    std::int64_t Bytes = 0;          // its binary list
};

// Lays the chosen games into parts of the device list, measuring each where it lies.
class PartPlanner {
public:
    PartPlanner(const DeviceListPlan& listed, ConversionHost& host)
        : listed_(listed), sizer_(*listed.Console), host_(host)
    {
    }

    // Every game in one part, however large.
    Part Whole(std::span<const std::size_t> games)
    {
        Part part;
        std::int64_t offset = sizer_.FirstGameOffset();
        for (const std::size_t i : games) {
            offset += BytesAt(listed_.Games.at(i), offset);
            part.Games.push_back(i);
        }
        part.Bytes = offset + sizer_.TerminatorBytes();
        return part;
    }

    // Says how far the whole is over the limit and up to which game it fits.
    void ReportOver(std::span<const std::size_t> games, std::int64_t bytes, const std::u16string& output)
    {
        host_.Report(Diagnostic{.Kind = DiagnosticKind::BuildTooLarge, .Value = bytes - MaxLoadableSize, .Path = output});
        std::int64_t offset = sizer_.FirstGameOffset();
        std::int64_t fitting = 0;
        for (const std::size_t i : games) {
            const std::int64_t next = offset + BytesAt(listed_.Games.at(i), offset);
            if (next + sizer_.TerminatorBytes() > MaxLoadableSize) {
                break;
            }
            offset = next;
            ++fitting;
        }
        if (fitting > 0) {
            const ListedGame& last = listed_.Games.at(games[static_cast<std::size_t>(fitting - 1)]);
            host_.Report(Diagnostic{.Kind = DiagnosticKind::BuildGamesFit, .Value = fitting,
                                    .Path = last.Merged.Sources.front(), .Subject = last.Merged.Game.Title});
        }
    }

    // Whole games in order, each part within the limit; a game that does not
    // fit even alone is refused, with an error.
    void Split(std::span<const std::size_t> games, std::vector<Part>& parts)
    {
        Part part;
        std::int64_t offset = sizer_.FirstGameOffset();
        for (const std::size_t i : games) {
            const ListedGame* game = &listed_.Games.at(i);
            const std::int64_t first = sizer_.FirstGameOffset();
            const std::int64_t alone = first + BytesAt(*game, first) + sizer_.TerminatorBytes();
            if (alone > MaxLoadableSize) {
                host_.Report(Diagnostic{.Kind = DiagnosticKind::BuildGameTooLarge, .Value = alone,
                                        .Path = game->Merged.Sources.front(), .Subject = game->Merged.Game.Title});
                continue;
            }
            std::int64_t bytes = BytesAt(*game, offset);
            if (offset + bytes + sizer_.TerminatorBytes() > MaxLoadableSize) {
                part.Bytes = offset + sizer_.TerminatorBytes();
                parts.push_back(std::move(part));
                part = Part{};
                offset = first;
                bytes = alone - first - sizer_.TerminatorBytes();
            }
            part.Games.push_back(i);
            offset += bytes;
        }
        part.Bytes = offset + sizer_.TerminatorBytes();
        if (!part.Games.empty() || parts.empty()) {
            parts.push_back(std::move(part));
        }
    }

private:
    // The game's bytes where it starts at `offset`: as listed where the
    // padding is the same, sized anew where it is not.
    std::int64_t BytesAt(const ListedGame& game, std::int64_t offset)
    {
        return game.Offset % 4 == offset % 4 ? game.Bytes : sizer_.GameBytes(game.Merged.Game, offset);
    }

    const DeviceListPlan& listed_;
    ListSizer sizer_;
    ConversionHost& host_;
};

// OUT-1.bin, OUT-2.bin, ... beside OUT.bin.
std::vector<fs::path> PartPaths(const fs::path& output, std::size_t parts, bool split)
{
    if (!split) {
        return {output};
    }
    std::vector<fs::path> paths;
    for (std::size_t n = 1; n <= parts; ++n) {
        fs::path name = output.stem();
        name += u"-" + Decimal(static_cast<std::int64_t>(n));
        name += output.extension();
        paths.push_back(output.parent_path() / name);
    }
    return paths;
}

// The part as its file holds it: the device's list, its games read as its
// converter reads a list of them, or a text list whose header names the file.
std::string PartBytes(const DeviceListPlan& listed, const Part& part, bool binary, const fs::path& path,
                      const SourceTime& time)
{
    const ConsoleTraits& console = TraitsOf(*listed.Console);
    if (!binary) {
        std::vector<ListGame> games;
        for (const std::size_t i : part.Games) {
            games.push_back(listed.Games[i].Merged.Game);
        }
        std::ostringstream text;
        WriteListGames(text, console.Machine, path.filename().u16string(), time, games);
        return std::move(text).str();
    }
    std::vector<const ListGame*> games;
    for (const std::size_t i : part.Games) {
        games.push_back(&listed.Games[i].Merged.Game);
    }
    std::ostringstream list;
    std::istringstream none;
    QuietHost quiet;
    ConverterContext context{none, list, quiet, {}, {}};
    BinaryListSink sink(list, console.NewGameHeader, console.WriteGame);
    console.ListGamesToGames(context, games, sink);
    sink.Finish(quiet);
    return std::move(list).str();
}

// Every part is written to a file of its own first and moved into place
// only when all of them are complete.
void WriteParts(std::span<const BuildPart> parts)
{
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (const BuildPart& part : parts) {
        const fs::path path(part.File.Path);
        try {
            files.push_back(std::make_unique<AtomicFile>(path));
            files.back()->Stream().write(part.Contents.data(), static_cast<std::streamsize>(part.Contents.size()));
            if (!files.back()->Stream()) {
                throw ConversionError::OutputUnwritable(SystemReason(files.back()->LastError()));
            }
        } catch (const ConversionError& error) {
            throw error.WithPath(part.File.Path);
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        try {
            files[i]->Commit();
        } catch (const ConversionError& error) {
            throw error.WithPath(parts[i].File.Path);
        }
    }
}

}  // namespace

std::int64_t ChosenListBytes(const DeviceListPlan& plan, std::span<const std::size_t> chosen)
{
    if (!plan.Console) {
        return 0;
    }
    QuietHost quiet;
    return PartPlanner(plan, quiet).Whole(chosen).Bytes;
}

ConversionOutcome RunBuild(const JobRequest& request, ConversionHost& host)
{
    FileHost tracked(host, {});
    // Named wrongly, the output is refused before a source is read.
    if (!DirectionOfName(request.OutputPath)) {
        tracked.Report(Diagnostic{.Kind = DiagnosticKind::OutputKindUnknown, .Path = request.OutputPath});
        return ConversionOutcome::Failed;
    }
    DeviceListPlan plan = RunList(request, tracked);
    if (plan.Outcome == ConversionOutcome::Stopped || plan.Outcome == ConversionOutcome::ConsoleNeeded) {
        return plan.Outcome;
    }
    if (!plan.Console || !plan.Chosen) {
        return ConversionOutcome::Failed;
    }
    const BuildPlan build = PlanBuild(plan, *plan.Chosen, request, tracked);
    // Nothing refused on the way (a source, a game, a file): a build is written whole or not at all.
    if (tracked.HadError() || build.Refused) {
        return ConversionOutcome::Failed;
    }
    if (request.DryRun) {
        for (const BuildPart& part : build.Parts) {
            ReportPlan(std::span(&part.File, 1), tracked);
        }
        return ConversionOutcome::Completed;
    }
    const ConversionOutcome outcome = WriteBuild(build, tracked);
    if (outcome == ConversionOutcome::Completed) {
        tracked.Report(BuildWrittenNote(build, request));
    }
    return outcome;
}

Diagnostic BuildWrittenNote(const BuildPlan& build, const JobRequest& request)
{
    Diagnostic written{.Kind = request.Split ? DiagnosticKind::BuildPartsWritten : DiagnosticKind::BuildWritten,
                       .Path = request.OutputPath};
    for (std::size_t i = 0; i < build.Parts.size(); ++i) {
        written.Value += build.Parts[i].File.Bytes;
        written.Games += static_cast<std::int64_t>(build.Parts[i].Games.size());
        if (request.Split) {
            written.Other += (i > 0 ? u"、" : u"") + fs::path(build.Parts[i].File.Path).filename().u16string();
        }
    }
    return written;
}

BuildPlan PlanBuild(const DeviceListPlan& listed, std::span<const std::size_t> chosen, const JobRequest& request,
                    ConversionHost& host)
{
    FileHost tracked(host, {});
    BuildPlan build;
    const auto form = DirectionOfName(request.OutputPath);
    if (!form || !listed.Console) {
        if (!form) {
            tracked.Report(Diagnostic{.Kind = DiagnosticKind::OutputKindUnknown, .Path = request.OutputPath});
        }
        build.Refused = true;
        return build;
    }
    const bool binary = *form == Direction::BinToTxt;
    PartPlanner planner(listed, tracked);
    std::vector<Part> parts;
    if (request.Split) {
        planner.Split(chosen, parts);
    } else {
        parts.push_back(planner.Whole(chosen));
        if (parts.back().Bytes > MaxLoadableSize) {
            if (binary) {
                planner.ReportOver(chosen, parts.back().Bytes, request.OutputPath);
                build.Refused = true;
                return build;
            }
            tracked.Report(Diagnostic{.Kind = DiagnosticKind::SizeOverLimit, .Value = parts.back().Bytes,
                                      .Path = request.OutputPath});
        }
    }

    const std::vector<fs::path> paths = PartPaths(fs::path(request.OutputPath), parts.size(), request.Split);
    const SourceTime time = listed.Modified;
    std::vector<std::u16string> names;
    for (const fs::path& path : paths) {
        names.push_back(path.u16string());
    }
    const std::vector<OutputVerdict> verdicts = JudgeOutputs(names, request.Sources, request.Force);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        BuildPart part{.File = {.Path = names[i], .Verdict = verdicts[i]},
                       .Games = parts[i].Games,
                       .ListBytes = parts[i].Bytes};
        if (!Writable(part.File, tracked)) {
            build.Refused = true;
            return build;
        }
        try {
            part.Contents = PartBytes(listed, parts[i], binary, paths[i], time);
        } catch (const ConversionError& error) {
            // The games were read and merged for the device; should its converter refuse one, nothing is written.
            tracked.Report(error.WithPath(part.File.Path).Diagnostic());
            build.Refused = true;
            return build;
        }
        // Measured and written by the same converter; this holds whatever the games are.
        if (binary && static_cast<std::int64_t>(part.Contents.size()) > MaxLoadableSize) {
            tracked.Report(Diagnostic{.Kind = DiagnosticKind::BuildTooLarge,
                                      .Value = static_cast<std::int64_t>(part.Contents.size()) - MaxLoadableSize,
                                      .Path = part.File.Path});
            build.Refused = true;
            return build;
        }
        part.File.Bytes = static_cast<std::int64_t>(part.Contents.size());
        for (const std::size_t game : part.Games) {
            part.File.Games.push_back(listed.Games[game].Merged.Game.Title);
        }
        build.Parts.push_back(std::move(part));
    }
    build.Refused = tracked.HadError();
    return build;
}

ConversionOutcome WriteBuild(const BuildPlan& build, ConversionHost& host)
{
    if (build.Refused) {
        return ConversionOutcome::Failed;
    }
    try {
        WriteParts(build.Parts);
    } catch (const ConversionError& error) {
        host.Report(error.Diagnostic());
        return ConversionOutcome::Failed;
    }
    return ConversionOutcome::Completed;
}

}  // namespace quv
