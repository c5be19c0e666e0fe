#include "app/GameMerge.h"

#include "cheats/rules/DeviceName.h"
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

    void Add(const ListGame& game, GameIdentity identity, const std::u16string& path)
    {
        const std::size_t index = Place(game, identity);
        if (index == games_.size()) {
            games_.push_back(MergedGame{ListGame{game.Title, {}, {}}, {path}, identity, std::move(pendingUndecided_)});
            pendingUndecided_.clear();
            indexes_.emplace_back();
            byName_[identity.Name].push_back(index);
        }
        MergedGame& merged = games_[index];
        // A version named by a later file tells the game from the other versions after it.
        if (merged.Identity.Versions.empty()) {
            merged.Identity.Versions = identity.Versions;
        }
        for (const std::u16string& serial : identity.Serials) {
            bySerial_.try_emplace(serial, index);
            if (!std::binary_search(merged.Identity.Serials.begin(), merged.Identity.Serials.end(), serial)) {
                merged.Identity.Serials.insert(
                    std::upper_bound(merged.Identity.Serials.begin(), merged.Identity.Serials.end(), serial), serial);
            }
        }
        if (std::find(merged.Sources.begin(), merged.Sources.end(), path) == merged.Sources.end()) {
            merged.Sources.push_back(path);
        }
        MasterCodes(merged.Game, game, path);
        for (const ListGroup& group : game.Groups) {
            Group(merged.Game, indexes_[index], group, path);
        }
    }

    // One note per game made of several files, naming those after the first.
    std::vector<MergedGame> Take()
    {
        for (const MergedGame& game : games_) {
            if (game.Sources.size() > 1) {
                std::u16string later;
                for (std::size_t i = 1; i < game.Sources.size(); ++i) {
                    later += (i > 1 ? u"、" : u"") + game.Sources[i];
                }
                host_.Report(Diagnostic{.Kind = DiagnosticKind::BuildGameMerged,
                                        .Value = static_cast<std::int64_t>(game.Sources.size()),
                                        .Path = game.Sources.front(), .Subject = game.Game.Title, .Other = later});
            }
        }
        return std::move(games_);
    }

private:
    // The merged game `game` joins (by a serial, then by its name), or games_.size() for a new one;
    // the games it cannot be told from are noted on both sides.
    std::size_t Place(const ListGame& game, const GameIdentity& identity)
    {
        for (const std::u16string& serial : identity.Serials) {
            if (const auto found = bySerial_.find(serial);
                found != bySerial_.end() && CompareDiscs(games_[found->second].Identity, identity) == DiscMatch::Same) {
                return found->second;
            }
        }
        const auto named = byName_.find(identity.Name);
        if (named == byName_.end()) {
            return games_.size();
        }
        std::vector<std::size_t> undecided;
        for (const std::size_t candidate : named->second) {
            switch (CompareDiscs(games_[candidate].Identity, identity)) {
            case DiscMatch::Same:
                return candidate;
            case DiscMatch::Undecided:
                undecided.push_back(candidate);
                break;
            case DiscMatch::Different:
                break;
            }
        }
        for (const std::size_t other : undecided) {
            games_[other].UndecidedWith.push_back(game.Title);
            pendingUndecided_.push_back(games_[other].Game.Title);
        }
        return games_.size();
    }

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

    // "NAME (2)", "NAME (3)", ...: the first the game has not got, whole
    // words of the name giving the number room where the console limits names.
    std::u16string FreeName(const GroupIndex& index, const std::u16string& name) const
    {
        const auto limit = static_cast<std::size_t>(std::max(console_.MaxNameLength, 0));
        for (std::int64_t n = 2;; ++n) {
            std::u16string candidate = NameWithSuffix(name, u" (" + Decimal(n) + u")", limit);
            if (!index.Names.contains(MatchKey(candidate))) {
                return candidate;
            }
        }
    }

    const ConsoleTraits& console_;
    ConversionHost& host_;
    std::vector<MergedGame> games_;
    std::vector<GroupIndex> indexes_;  // one per merged game
    std::unordered_map<std::u16string, std::vector<std::size_t>> byName_;  // GameIdentity::Name -> games
    std::unordered_map<std::u16string, std::size_t> bySerial_;            // a serial -> its game
    std::vector<std::u16string> pendingUndecided_;  // for the game Place did not place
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
        for (std::size_t i = 0; i < source.Games.size(); ++i) {
            const ListGame& game = source.Games[i];
            merger.Add(game, i < source.Identities.size() ? source.Identities[i] : IdentityOf(game.Title), source.Path);
        }
    }
    return merger.Take();
}

void ReportUndecided(std::span<const MergedGame* const> games, ConversionHost& host)
{
    // A pair of which only one game is among `games` has nothing left to choose.
    std::unordered_set<std::u16string_view> titles;
    for (const MergedGame* game : games) {
        titles.insert(game->Game.Title);
    }
    std::unordered_set<std::u16string> named;  // "A\nB" for a pair named
    std::u16string pairs;
    std::int64_t count = 0;
    for (const MergedGame* game : games) {
        for (const std::u16string& other : game->UndecidedWith) {
            const std::u16string& title = game->Game.Title;
            if (!titles.contains(other) || !named.insert(std::min(title, other) + u'\n' + std::max(title, other)).second) {
                continue;
            }
            pairs += (count > 0 ? u"、「" : u"「") + title + u"」と「" + other + u"」";
            ++count;
        }
    }
    if (count > 0) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::BuildGamesUndecided, .Value = count, .Other = pairs});
    }
}

}  // namespace quv
