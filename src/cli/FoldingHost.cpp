#include "cli/FoldingHost.h"

#include "codelist/TextCodec.h"

#include <array>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quv::cli {
namespace {

// The games of the sources that hold one game each, the cheat files: a file
// is its own game until a merge note joins it to others.
class CheatFileGames {
public:
    CheatFileGames(const std::vector<std::u16string>& sources,
                   const std::unordered_map<std::u16string, std::size_t>& cheatFiles)
        : sources_(sources.begin(), sources.end())
    {
        for (const std::u16string& path : sources) {
            if (cheatFiles.contains(path)) {
                index_.try_emplace(path, index_.size());
            }
        }
        parent_.resize(index_.size());
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }

    // The game a message about `path` concerns; none for a list, or for a file that is no source (an output).
    std::optional<std::size_t> GameOf(const std::u16string& path)
    {
        const auto found = index_.find(path);
        if (found == index_.end()) {
            return std::nullopt;
        }
        return Root(found->second);
    }

    // A merged game's note names its first file in Path and the others in
    // Other, joined by "、" as its sentence shows them. A file's name may hold
    // "、" too, so the pieces are put back together until they name a source.
    void Merge(const Diagnostic& merged)
    {
        std::vector<std::u16string> files{merged.Path};
        std::u16string name;
        const std::u16string_view others = merged.Other;
        for (std::size_t start = 0; start <= others.size();) {
            const std::size_t end = std::min(others.find(u'、', start), others.size());
            name += others.substr(start, end - start);
            if (sources_.contains(name)) {
                files.push_back(std::move(name));
                name.clear();
            } else {
                name += u'、';
            }
            start = end + 1;
        }
        std::optional<std::size_t> first;
        for (const std::u16string& file : files) {
            if (const auto game = GameOf(file)) {
                if (first) {
                    parent_[*game] = *first;
                } else {
                    first = game;
                }
            }
        }
    }

private:
    std::size_t Root(std::size_t game)
    {
        while (parent_[game] != game) {
            parent_[game] = parent_[parent_[game]];
            game = parent_[game];
        }
        return game;
    }

    std::unordered_set<std::u16string> sources_;
    std::unordered_map<std::u16string, std::size_t> index_;
    std::vector<std::size_t> parent_;
};

}  // namespace

FoldingHost::FoldingHost(OutputForm form, bool verbose, std::vector<std::u16string> sources)
    : naming_(form), folding_(form == OutputForm::Text && !verbose), sources_(std::move(sources)),
      counts_(static_cast<std::size_t>(DiagnosticKind::KindCount)),
      folded_(static_cast<std::size_t>(DiagnosticKind::KindCount))
{
}

void FoldingHost::SourceRead(const std::u16string& path, bool oneGame)
{
    if (oneGame) {
        cheatFiles_.try_emplace(path, cheatFiles_.size());
    }
}

FoldingHost::~FoldingHost()
{
    Finish();
}

void FoldingHost::Report(const Diagnostic& diagnostic)
{
    if (!folding_) {
        naming_.Report(diagnostic);
        return;
    }
    const auto kind = static_cast<std::size_t>(diagnostic.Kind);
    ++counts_[kind];
    // A kind a file has said already is folded whatever game the file turns out to be part of.
    if (const auto file = cheatFiles_.find(diagnostic.Path); !diagnostic.IsError() && file != cheatFiles_.end() &&
        !said_.insert(file->second * counts_.size() + kind).second) {
        folded_[kind] = true;
        return;
    }
    held_.push_back(diagnostic);
}

void FoldingHost::Finish()
{
    if (held_.empty()) {
        return;
    }
    CheatFileGames games(sources_, cheatFiles_);
    for (const Diagnostic& diagnostic : held_) {
        if (diagnostic.Kind == DiagnosticKind::BuildGameMerged) {
            games.Merge(diagnostic);
        }
    }
    constexpr auto Kinds = static_cast<std::size_t>(DiagnosticKind::KindCount);
    std::array<bool, Kinds> seen{};
    std::vector<DiagnosticKind> order;  // the kinds as they first came
    std::set<std::pair<DiagnosticKind, std::size_t>> shown;
    for (const Diagnostic& diagnostic : held_) {
        const auto kind = static_cast<std::size_t>(diagnostic.Kind);
        if (!seen[kind]) {
            seen[kind] = true;
            order.push_back(diagnostic.Kind);
        }
        const auto game = diagnostic.IsError() ? std::nullopt : games.GameOf(diagnostic.Path);
        if (game && !shown.emplace(diagnostic.Kind, *game).second) {
            folded_[kind] = true;
            continue;
        }
        naming_.Report(diagnostic);
    }
    held_.clear();
    for (const DiagnosticKind kind : order) {
        const auto index = static_cast<std::size_t>(kind);
        if (folded_[index]) {
            naming_.Report(Diagnostic{.Kind = DiagnosticKind::MessagesFolded,
                                      .Value = counts_[index],
                                      .Other = FromUtf8(KindName(kind))});
        }
    }
}

}  // namespace quv::cli
