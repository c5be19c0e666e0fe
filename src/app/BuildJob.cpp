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
    std::vector<ListGame> Games;
    std::int64_t Bytes = 0;  // its binary list
};

// Lays the chosen games into parts of the device list, measuring each where it lies.
class PartPlanner {
public:
    PartPlanner(Machine machine, ConversionHost& host) : sizer_(machine), host_(host) {}

    // Every game in one part, however large.
    Part Whole(std::span<const ListedGame* const> games)
    {
        Part part;
        std::int64_t offset = sizer_.FirstGameOffset();
        for (const ListedGame* game : games) {
            offset += BytesAt(*game, offset);
            part.Games.push_back(game->Merged.Game);
        }
        part.Bytes = offset + sizer_.TerminatorBytes();
        return part;
    }

    // Says how far the whole is over the limit and up to which game it fits.
    void ReportOver(std::span<const ListedGame* const> games, std::int64_t bytes, const std::u16string& output)
    {
        host_.Report(Diagnostic{.Kind = DiagnosticKind::BuildTooLarge, .Value = bytes - MaxLoadableSize, .Path = output});
        std::int64_t offset = sizer_.FirstGameOffset();
        std::int64_t fitting = 0;
        for (const ListedGame* game : games) {
            const std::int64_t next = offset + BytesAt(*game, offset);
            if (next + sizer_.TerminatorBytes() > MaxLoadableSize) {
                break;
            }
            offset = next;
            ++fitting;
        }
        if (fitting > 0) {
            const ListedGame& last = *games[static_cast<std::size_t>(fitting - 1)];
            host_.Report(Diagnostic{.Kind = DiagnosticKind::BuildGamesFit, .Value = fitting,
                                    .Path = last.Merged.Sources.front(), .Subject = last.Merged.Game.Title});
        }
    }

    // Whole games in order, each part within the limit; a game that does not
    // fit even alone is refused, with an error.
    void Split(std::span<const ListedGame* const> games, std::vector<Part>& parts)
    {
        Part part;
        std::int64_t offset = sizer_.FirstGameOffset();
        for (const ListedGame* game : games) {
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
            part.Games.push_back(game->Merged.Game);
            offset += bytes;
        }
        part.Bytes = offset + sizer_.TerminatorBytes();
        if (!part.Games.empty() || parts.empty()) {
            parts.push_back(std::move(part));
        }
    }

private:
    // The game's bytes where it starts at `offset`: as listed where the
    // padding is the same, measured anew where it is not.
    std::int64_t BytesAt(const ListedGame& game, std::int64_t offset)
    {
        return game.Offset % 4 == offset % 4 ? game.Bytes : sizer_.GameBytes(game.Merged.Game, offset);
    }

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

// The part as its file holds it: the device's list, or a text list whose header names the file.
std::string PartBytes(const Part& part, Machine machine, bool binary, const fs::path& path, const SourceTime& time)
{
    std::stringstream text;
    WriteListGames(text, machine, path.filename().u16string(), time, part.Games);
    if (!binary) {
        return std::move(text).str();
    }
    std::ostringstream list;
    QuietHost quiet;
    ConverterContext context{text, list, quiet, {}, {}};
    TraitsOf(machine).TxtToBin(context);
    return std::move(list).str();
}

// Every part is written to a file of its own first and moved into place
// only when all of them are complete.
void WriteParts(const std::vector<fs::path>& paths, const std::vector<std::string>& contents)
{
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        try {
            files.push_back(std::make_unique<AtomicFile>(paths[i]));
            files.back()->Stream().write(contents[i].data(), static_cast<std::streamsize>(contents[i].size()));
            if (!files.back()->Stream()) {
                throw ConversionError::OutputUnwritable(SystemReason(files.back()->LastError()));
            }
        } catch (const ConversionError& error) {
            throw error.WithPath(paths[i].u16string());
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        try {
            files[i]->Commit();
        } catch (const ConversionError& error) {
            throw error.WithPath(paths[i].u16string());
        }
    }
}

}  // namespace

std::int64_t ChosenListBytes(const DeviceListPlan& plan, std::span<const std::size_t> chosen)
{
    if (!plan.Console) {
        return 0;
    }
    std::vector<const ListedGame*> games;
    for (const std::size_t i : chosen) {
        games.push_back(&plan.Games.at(i));
    }
    QuietHost quiet;
    return PartPlanner(*plan.Console, quiet).Whole(games).Bytes;
}

ConversionOutcome RunBuild(const JobRequest& request, ConversionHost& host)
{
    FileHost tracked(host, {});
    const fs::path output(request.OutputPath);
    const auto form = DirectionOfName(request.OutputPath);
    if (!form) {
        tracked.Report(Diagnostic{.Kind = DiagnosticKind::OutputKindUnknown, .Path = request.OutputPath});
        return ConversionOutcome::Failed;
    }
    const bool binary = *form == Direction::BinToTxt;

    DeviceListPlan plan = RunList(request, tracked);
    if (plan.Outcome == ConversionOutcome::Stopped) {
        return plan.Outcome;
    }
    if (!plan.Console || !plan.Chosen) {
        return ConversionOutcome::Failed;
    }
    std::vector<const ListedGame*> games;
    for (const std::size_t i : *plan.Chosen) {
        games.push_back(&plan.Games[i]);
    }

    PartPlanner planner(*plan.Console, tracked);
    std::vector<Part> parts;
    if (request.Split) {
        planner.Split(games, parts);
    } else {
        parts.push_back(planner.Whole(games));
        if (parts.back().Bytes > MaxLoadableSize) {
            if (binary) {
                planner.ReportOver(games, parts.back().Bytes, request.OutputPath);
                return ConversionOutcome::Failed;
            }
            tracked.Report(Diagnostic{.Kind = DiagnosticKind::SizeOverLimit, .Value = parts.back().Bytes,
                                      .Path = request.OutputPath});
        }
    }

    // Nothing refused on the way (a source, a game): a build is written whole or not at all.
    if (tracked.HadError()) {
        return ConversionOutcome::Failed;
    }
    const std::vector<fs::path> paths = PartPaths(output, parts.size(), request.Split);
    std::vector<std::u16string> names;
    for (const fs::path& path : paths) {
        names.push_back(path.u16string());
    }
    const std::vector<OutputVerdict> verdicts = JudgeOutputs(names, request.Sources, request.Force);
    const SourceTime time =
        request.Sources.empty() ? SourceTime{}
                                : ReadModificationTime(fs::path(request.Sources.front().Path)).value_or(SourceTime{});
    std::vector<PlannedOutput> planned;
    std::vector<std::string> contents;
    Diagnostic written{.Kind = request.Split ? DiagnosticKind::BuildPartsWritten : DiagnosticKind::BuildWritten,
                       .Path = request.OutputPath};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        PlannedOutput file{.Path = names[i], .Verdict = verdicts[i]};
        if (!Writable(file, tracked)) {
            return ConversionOutcome::Failed;
        }
        contents.push_back(PartBytes(parts[i], *plan.Console, binary, paths[i], time));
        // Measured and written by the same converter; this holds whatever the games are.
        if (binary && static_cast<std::int64_t>(contents.back().size()) > MaxLoadableSize) {
            tracked.Report(Diagnostic{.Kind = DiagnosticKind::BuildTooLarge,
                                      .Value = static_cast<std::int64_t>(contents.back().size()) - MaxLoadableSize,
                                      .Path = file.Path});
            return ConversionOutcome::Failed;
        }
        file.Bytes = static_cast<std::int64_t>(contents.back().size());
        for (const ListGame& game : parts[i].Games) {
            file.Games.push_back(game.Title);
        }
        written.Value += file.Bytes;
        written.Games += static_cast<std::int64_t>(file.Games.size());
        written.Other += (i > 0 ? u"、" : u"") + paths[i].filename().u16string();
        planned.push_back(std::move(file));
    }
    if (request.DryRun) {
        ReportPlan(planned, tracked);
        return ConversionOutcome::Completed;
    }
    try {
        WriteParts(paths, contents);
    } catch (const ConversionError& error) {
        tracked.Report(error.Diagnostic());
        return ConversionOutcome::Failed;
    }
    if (!request.Split) {
        written.Other.clear();
    }
    tracked.Report(written);
    return ConversionOutcome::Completed;
}

}  // namespace quv
