#include "app/ListJob.h"

#include "app/FileHost.h"
#include "app/ListSizer.h"
#include "app/ListSources.h"
#include "codelist/ConversionError.h"

namespace quv {

DeviceListPlan RunList(const JobRequest& request, ConversionHost& host)
{
    DeviceListPlan plan;
    FileHost tracked(host, {});
    ReadSourcesResult read = ReadSources(SourcePaths(request), request.Console, tracked);
    plan.Console = read.Console;
    if (read.Stopped) {
        plan.Outcome = ConversionOutcome::Stopped;
        return plan;
    }
    bool failed = read.Failed;
    if (plan.Console) {
        std::vector<MergedGame> merged = MergeGames(read.Sources, *plan.Console, tracked);
        ListSizer sizer(*plan.Console);
        std::int64_t offset = sizer.FirstGameOffset();
        for (MergedGame& game : merged) {
            if (tracked.PollStop()) {
                plan.Outcome = ConversionOutcome::Stopped;
                return plan;
            }
            try {
                const std::int64_t bytes = sizer.GameBytes(game.Game, offset);
                plan.Games.push_back(ListedGame{std::move(game), bytes, offset});
                offset += bytes;
            } catch (const ConversionError& error) {
                // Its line is one of a list that exists only in memory; the game is what the user knows.
                Diagnostic refused = error.Diagnostic();
                refused.Line = 0;
                refused.Path = game.Sources.front();
                refused.Subject = game.Game.Title;
                tracked.Report(refused);
                failed = true;
            }
        }
        plan.ListBytes = offset + sizer.TerminatorBytes();
    }
    plan.Outcome = failed || tracked.HadError() ? ConversionOutcome::Failed : ConversionOutcome::Completed;
    return plan;
}

std::int64_t CodeCount(const ListGame& game)
{
    auto count = static_cast<std::int64_t>(game.MasterCodes.size());
    for (const ListGroup& group : game.Groups) {
        count += static_cast<std::int64_t>(group.Codes.size());
    }
    return count;
}

}  // namespace quv
