#include "app/GameMerge.h"

#include "codelist/Catalogue.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quv {
namespace {

// A group's codes as one string, for looking up an earlier group with the same ones.
std::string CodesKey(const std::vector<Code>& codes)
{
    std::string key;
    key.reserve(codes.size() * 6);
    for (const Code& code : codes) {
        for (int shift = 0; shift < 32; shift += 8) {
            key += static_cast<char>((code.Address >> shift) & 0xFF);
        }
        key += static_cast<char>(code.Value & 0xFF);
        key += static_cast<char>(code.Value >> 8);
    }
    return key;
}

// What a merged game's groups are looked up by.
struct GroupIndex {
    std::unordered_set<std::u16string> Names;           // MatchKey of every name
    std::unordered_map<std::string, std::size_t> Codes;  // CodesKey -> the group that has them
};

class GameMerger {
public:
    GameMerger(Machine machine, ConversionHost& host) : console_(TraitsOf(machine)), host_(host) {}

    void Add(const ListGame& game, const std::u16string& path)
    {
        const auto [found, added] = byTitle_.try_emplace(MatchKey(game.Title), games_.size());
        if (added) {
            games_.push_back(MergedGame{ListGame{game.Title, {}, {}}, {path}});
            indexes_.emplace_back();
        } else {
            Report(DiagnosticKind::BuildGameMerged, path, game.Title);
        }
        MergedGame& merged = games_[found->second];
        if (std::find(merged.Sources.begin(), merged.Sources.end(), path) == merged.Sources.end()) {
            merged.Sources.push_back(path);
        }
        MasterCodes(merged.Game, game, path);
        for (const ListGroup& group : game.Groups) {
            Group(merged.Game, indexes_[found->second], group, path);
        }
    }

    std::vector<MergedGame> Take() { return std::move(games_); }

private:
    void Report(DiagnosticKind kind, const std::u16string& path, std::u16string_view subject,
                std::u16string_view other = {}, std::int64_t value = 0)
    {
        host_.Report(Diagnostic{.Kind = kind, .Value = value, .Path = path, .Subject = std::u16string(subject),
                                .Other = std::u16string(other)});
    }

    // A source's master codes join whole or not at all: part of them could do harm on its own.
    void MasterCodes(ListGame& target, const ListGame& game, const std::u16string& path)
    {
        std::vector<Code> added;
        for (const Code& code : game.MasterCodes) {
            const auto known = [&](const std::vector<Code>& codes) {
                return std::find(codes.begin(), codes.end(), code) != codes.end();
            };
            if (!known(target.MasterCodes) && !known(added)) {
                added.push_back(code);
            }
        }
        if (target.MasterCodes.size() + added.size() > static_cast<std::size_t>(console_.MaxMasterCodes)) {
            Report(DiagnosticKind::BuildMasterCodesLeftOut, path, game.Title, {}, console_.MaxMasterCodes);
            return;
        }
        target.MasterCodes.insert(target.MasterCodes.end(), added.begin(), added.end());
    }

    void Group(ListGame& target, GroupIndex& index, const ListGroup& group, const std::u16string& path)
    {
        std::u16string key = MatchKey(group.Name);
        std::string codes = CodesKey(group.Codes);
        if (const auto earlier = index.Codes.find(codes); earlier != index.Codes.end()) {
            const std::u16string& kept = target.Groups[earlier->second].Name;
            // The same group under the same name is what the merged game's note already says.
            if (MatchKey(kept) != key) {
                Report(DiagnosticKind::BuildGroupDuplicate, path, group.Name, kept);
            }
            return;
        }
        if (console_.MaxGroupsPerGame > 0 && target.Groups.size() >= static_cast<std::size_t>(console_.MaxGroupsPerGame)) {
            Report(DiagnosticKind::CheatTooManyGroups, path, group.Name, {}, console_.MaxGroupsPerGame);
            return;
        }
        ListGroup added = group;
        if (index.Names.contains(key)) {
            added.Name = FreeName(index, group.Name);
            key = MatchKey(added.Name);
            Report(DiagnosticKind::BuildGroupRenamed, path, group.Name, added.Name);
        }
        index.Names.insert(std::move(key));
        index.Codes.emplace(std::move(codes), target.Groups.size());
        target.Groups.push_back(std::move(added));
    }

    // "NAME (2)", "NAME (3)", ...: the first the game has not got, the name
    // cut to leave the number room where the console limits names.
    std::u16string FreeName(const GroupIndex& index, const std::u16string& name) const
    {
        for (std::int64_t n = 2;; ++n) {
            const std::u16string suffix = u" (" + Decimal(n) + u")";
            std::u16string candidate = name;
            const auto limit = static_cast<std::size_t>(console_.MaxNameLength);
            if (limit > 0 && candidate.size() + suffix.size() > limit) {
                candidate.resize(limit - std::min(limit, suffix.size()));
            }
            candidate += suffix;
            if (!index.Names.contains(MatchKey(candidate))) {
                return candidate;
            }
        }
    }

    const ConsoleTraits& console_;
    ConversionHost& host_;
    std::vector<MergedGame> games_;
    std::vector<GroupIndex> indexes_;  // one per merged game
    std::unordered_map<std::u16string, std::size_t> byTitle_;
};

}  // namespace

std::u16string MatchKey(std::u16string_view text)
{
    std::u16string key;
    key.reserve(text.size());
    for (char16_t ch : text) {
        if (ch >= u'\uFF01' && ch <= u'\uFF5E') {
            ch = static_cast<char16_t>(ch - 0xFEE0);
        } else if (ch == u'\u3000' || ch == u'\t') {
            ch = u' ';
        }
        if (ch >= u'a' && ch <= u'z') {
            ch = static_cast<char16_t>(ch - u'a' + u'A');
        }
        if (ch == u' ' && (key.empty() || key.back() == u' ')) {
            continue;
        }
        key += ch;
    }
    if (!key.empty() && key.back() == u' ') {
        key.pop_back();
    }
    return key;
}

std::vector<MergedGame> MergeGames(std::span<const SourceGames> sources, Machine machine, ConversionHost& host)
{
    GameMerger merger(machine, host);
    for (const SourceGames& source : sources) {
        for (const ListGame& game : source.Games) {
            merger.Add(game, source.Path);
        }
    }
    return merger.Take();
}

}  // namespace quv
