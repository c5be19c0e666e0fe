#include "app/ListJob.h"

#include "app/FileHost.h"
#include "app/ListSizer.h"
#include "app/ListSources.h"
#include "app/QuietHost.h"
#include "cheats/rules/CheatImport.h"
#include "cheats/rules/GameIdentity.h"

#include <algorithm>
#include <unordered_set>

namespace quv {
namespace {

// A user's words as the device would show them, folded as a cheat file's
// title is (upper case, the device's half-width kana), so that they compare with titles.
std::u16string DeviceForm(std::u16string_view words)
{
    QuietHost quiet;
    return ImportGame({}, words, Machine::Playstation, {}, quiet).Title;
}

// The game number a pattern of digits only gives; none for any other pattern.
std::optional<std::size_t> GameNumber(std::u16string_view pattern)
{
    if (pattern.empty() || pattern.size() > 9 ||
        !std::all_of(pattern.begin(), pattern.end(), [](char16_t ch) { return ch >= u'0' && ch <= u'9'; })) {
        return std::nullopt;
    }
    std::size_t number = 0;
    for (const char16_t ch : pattern) {
        number = number * 10 + static_cast<std::size_t>(ch - u'0');
    }
    return number;
}

// Holds what reading and merging say until the games are chosen: a build
// speaks of the chosen games' files only, and of every error.
class HeldHost final : public ConversionHost {
public:
    // Without a choice every game is chosen: nothing need wait.
    HeldHost(ConversionHost& inner, bool hold) : inner_(inner), hold_(hold) {}
    bool PollStop() override { return inner_.PollStop(); }
    void Report(const Diagnostic& diagnostic) override
    {
        if (hold_) {
            held_.push_back(diagnostic);
        } else {
            inner_.Report(diagnostic);
        }
    }

    void SourceRead(const std::u16string& path, bool oneGame) override { inner_.SourceRead(path, oneGame); }

    // Passes on every error, and what else names one of the chosen games'
    // files or none; the undecided pairs are said anew for the chosen games.
    void Release(std::span<const ListedGame* const> chosen, bool all)
    {
        std::unordered_set<std::u16string> paths;
        for (const ListedGame* game : chosen) {
            paths.insert(game->Merged.Sources.begin(), game->Merged.Sources.end());
        }
        for (const Diagnostic& diagnostic : held_) {
            if (diagnostic.Kind == DiagnosticKind::BuildGamesUndecided) {
                continue;
            }
            if (all || diagnostic.IsError() || diagnostic.Path.empty() || paths.contains(diagnostic.Path)) {
                inner_.Report(diagnostic);
            }
        }
        held_.clear();
        std::vector<const MergedGame*> games;
        for (const ListedGame* game : chosen) {
            games.push_back(&game->Merged);
        }
        ReportUndecided(games, inner_);
    }

private:
    ConversionHost& inner_;
    bool hold_;
    std::vector<Diagnostic> held_;
};

}  // namespace

std::optional<std::vector<std::size_t>> SelectGames(std::span<const ListedGame> games,
                                                    std::span<const std::u16string> patterns, ConversionHost& host)
{
    std::vector<bool> chosen(games.size(), patterns.empty());
    bool missing = false;
    // Each title's words, and its name's without the groups that end it, made once for every pattern.
    std::vector<std::u16string> words;
    std::vector<std::u16string> names;
    if (std::any_of(patterns.begin(), patterns.end(), [](const std::u16string& p) { return !GameNumber(p); })) {
        for (const ListedGame& game : games) {
            words.push_back(u" " + NameWords(game.Merged.Game.Title) + u" ");
            const GameIdentity identity = IdentityOf(game.Merged.Game.Title);
            names.push_back(identity.Tags.empty() ? identity.Name : std::u16string{});
        }
    }
    for (const std::u16string& pattern : patterns) {
        std::vector<std::size_t> found;
        const std::u16string key = NameWords(DeviceForm(pattern));
        if (const auto number = GameNumber(pattern)) {
            if (*number >= 1 && *number <= games.size()) {
                found.push_back(*number - 1);
            }
        } else if (key.empty()) {
            host.Report(Diagnostic{.Kind = DiagnosticKind::GamePatternEmpty});
            missing = true;
            continue;
        } else if (const std::u16string serial = SerialKey(pattern); !serial.empty()) {
            for (std::size_t i = 0; i < games.size(); ++i) {
                const std::vector<std::u16string>& serials = games[i].Merged.Identity.Serials;
                if (std::binary_search(serials.begin(), serials.end(), serial)) {
                    found.push_back(i);
                }
            }
        }
        if (found.empty() && !GameNumber(pattern)) {
            // A title that is the pattern, its region aside, is the game meant; else whole words of titles.
            for (std::size_t i = 0; i < games.size(); ++i) {
                if (names[i] == key) {
                    found.push_back(i);
                }
            }
            if (found.empty()) {
                const std::u16string spaced = u" " + key + u" ";
                for (std::size_t i = 0; i < games.size(); ++i) {
                    if (words[i].find(spaced) != std::u16string::npos) {
                        found.push_back(i);
                    }
                }
            }
        }
        if (found.empty()) {
            host.Report(Diagnostic{.Kind = DiagnosticKind::GameNotFound, .Subject = pattern});
            missing = true;
            continue;
        }
        if (found.size() > 1) {
            std::u16string titles;
            for (const std::size_t i : found) {
                titles += (titles.empty() ? u"「" : u"、「") + games[i].Merged.Game.Title + u"」";
            }
            host.Report(Diagnostic{.Kind = DiagnosticKind::GamePatternSeveral,
                                   .Value = static_cast<std::int64_t>(found.size()), .Subject = pattern,
                                   .Other = titles});
        }
        for (const std::size_t i : found) {
            chosen[i] = true;
        }
    }
    if (missing) {
        return std::nullopt;
    }
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (chosen[i]) {
            indices.push_back(i);
        }
    }
    return indices;
}

DeviceListPlan RunList(const JobRequest& request, ConversionHost& host)
{
    DeviceListPlan plan;
    FileHost tracked(host, {});
    HeldHost held(tracked, !request.Games.empty());
    ReadSourcesResult read = ReadSources(request.Sources, request.Console, held);
    plan.Console = read.Console;
    plan.Modified = read.Modified;
    if (read.ConsoleNeeded) {
        plan.Outcome = ConversionOutcome::ConsoleNeeded;
        return plan;
    }
    if (read.Stopped) {
        held.Release({}, true);
        plan.Outcome = ConversionOutcome::Stopped;
        return plan;
    }
    if (plan.Console) {
        std::vector<MergedGame> merged = MergeGames(read.Sources, *plan.Console, held);
        ListSizer sizer(*plan.Console);
        std::int64_t offset = sizer.FirstGameOffset();
        for (MergedGame& game : merged) {
            if (held.PollStop()) {
                held.Release({}, true);
                plan.Outcome = ConversionOutcome::Stopped;
                return plan;
            }
            const std::int64_t bytes = sizer.GameBytes(game.Game, offset);
            plan.Games.push_back(ListedGame{std::move(game), bytes, offset});
            offset += bytes;
        }
        plan.ListBytes = offset + sizer.TerminatorBytes();
        plan.OwnBytes = sizer.FirstGameOffset() + sizer.TerminatorBytes();
        plan.Chosen = SelectGames(plan.Games, request.Games, held);
    }
    std::vector<const ListedGame*> chosen;
    for (const std::size_t i : plan.Chosen.value_or(std::vector<std::size_t>{})) {
        chosen.push_back(&plan.Games[i]);
    }
    held.Release(chosen, request.Games.empty());
    plan.Outcome = read.Failed || !plan.Chosen || tracked.HadError() ? ConversionOutcome::Failed : ConversionOutcome::Completed;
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
