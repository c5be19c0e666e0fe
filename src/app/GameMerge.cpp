#include "app/GameMerge.h"

#include "cheats/rules/DeviceName.h"
#include "codelist/Catalogue.h"

#include <algorithm>
#include <iterator>
#include <tuple>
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

// The addresses a game's codes write or compare, sorted, each once: what two
// files of one disc share and files of other discs mostly do not. The first
// byte says what a code does; a repeater's or a delay's second word is no address.
std::vector<std::uint32_t> AddressesOf(const ListGame& game)
{
    std::vector<std::uint32_t> addresses;
    const auto add = [&addresses](const std::vector<Code>& codes) {
        for (const Code& code : codes) {
            const std::uint32_t type = code.Address >> 24;
            if (type != 0x50 && (type & 0xF0) != 0xC0) {
                addresses.push_back(code.Address & 0x00FFFFFF);
            }
        }
    };
    add(game.MasterCodes);
    for (const ListGroup& group : game.Groups) {
        add(group.Codes);
    }
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

std::size_t SharedCount(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::size_t shared = 0;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++shared;
            ++i;
            ++j;
        }
    }
    return shared;
}

void MergeSorted(std::vector<std::uint32_t>& into, const std::vector<std::uint32_t>& more)
{
    std::vector<std::uint32_t> merged;
    merged.reserve(into.size() + more.size());
    std::set_union(into.begin(), into.end(), more.begin(), more.end(), std::back_inserter(merged));
    into = std::move(merged);
}

// One game of one source, as the merge takes it.
struct Entry {
    const ListGame* Game;
    GameIdentity Identity;
    const std::u16string* Path;
    std::size_t Source;  // the source's place among the sources
    std::size_t Index;   // the game's place in its source
    int Rank;            // what tells its disc: lower, more
};

// A list's games are the person's own; then serials a file gives tell a
// disc, then those the catalogue gives for its name, then one region.
int RankOf(bool fromList, const GameIdentity& identity)
{
    if (fromList) {
        return 0;
    }
    if (!identity.Serials.empty()) {
        return identity.Catalogued ? 2 : 1;
    }
    return NamesOneRegion(identity) ? 3 : 4;
}

// Whether the names alone make two identities one disc: both name the same
// single region, or neither names any.
bool OneDiscByName(const GameIdentity& a, const GameIdentity& b)
{
    if (CompareDiscs(a, b) != DiscMatch::Same) {
        return false;
    }
    return (a.Regions.empty() && b.Regions.empty()) ||
           (NamesOneRegion(a) && NamesOneRegion(b) && a.Regions == b.Regions);
}

// "U" for SLUS00594, "E" for SCES01237, "J" for SLPS01300: the region of the
// disc a serial is printed on; empty for a serial that does not say.
std::u16string SerialRegion(std::u16string_view serial)
{
    if (serial.size() < 4) {
        return {};
    }
    switch (serial[2]) {
    case u'U':
        return u"U";
    case u'E':
        return u"E";
    case u'P':
        return u"J";
    case u'K':
        return u"K";
    default:
        return {};
    }
}

// "SCES01330" as printed, "SCES-01330".
std::u16string PrintedSerial(std::u16string_view key)
{
    return std::u16string(key.substr(0, 4)) + u"-" + std::u16string(key.substr(4));
}

class GameMerger {
public:
    GameMerger(Machine machine, ConversionHost& host) : console_(TraitsOf(machine)), host_(host) {}

    void Add(const Entry& entry)
    {
        std::vector<std::uint32_t> addresses = AddressesOf(*entry.Game);
        const std::size_t index = Place(entry, addresses);
        const std::u16string& path = *entry.Path;
        if (index == games_.size()) {
            games_.push_back(MergedGame{ListGame{entry.Game->Title, {}, {}}, {path}, entry.Identity, {}, pendingWhy_});
            undecided_.push_back(std::move(pendingUndecided_));
            pendingUndecided_.clear();
            pendingWhy_ = Undecided::No;
            indexes_.emplace_back();
            addresses_.emplace_back();
            first_.emplace_back(entry.Source, entry.Index);
            byName_[entry.Identity.Name].push_back(index);
        }
        MergedGame& merged = games_[index];
        first_[index] = std::min(first_[index], std::pair(entry.Source, entry.Index));
        MergeSorted(addresses_[index], addresses);
        // A version named by a later file tells the game from the other versions after it.
        if (merged.Identity.Versions.empty()) {
            merged.Identity.Versions = entry.Identity.Versions;
        }
        for (const std::u16string& serial : entry.Identity.Serials) {
            bySerial_.try_emplace(serial, index);
            if (!std::binary_search(merged.Identity.Serials.begin(), merged.Identity.Serials.end(), serial)) {
                merged.Identity.Serials.insert(
                    std::upper_bound(merged.Identity.Serials.begin(), merged.Identity.Serials.end(), serial), serial);
            }
        }
        if (std::find(merged.Sources.begin(), merged.Sources.end(), path) == merged.Sources.end()) {
            merged.Sources.push_back(path);
        }
        MasterCodes(merged.Game, *entry.Game, path);
        for (const ListGroup& group : entry.Game->Groups) {
            Group(merged.Game, indexes_[index], group, path);
        }
    }

    // The games in the order their first game came in the sources; one note
    // per game made of several files, naming those after the first.
    std::vector<MergedGame> Take()
    {
        DistinguishTitles();
        for (std::size_t i = 0; i < games_.size(); ++i) {
            for (const std::size_t other : undecided_[i]) {
                games_[i].UndecidedWith.push_back(games_[other].Game.Title);
            }
        }
        std::vector<std::size_t> order(games_.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return first_[a] < first_[b]; });
        std::vector<MergedGame> games;
        games.reserve(games_.size());
        for (const std::size_t i : order) {
            MergedGame& game = games_[i];
            if (game.Sources.size() > 1) {
                std::u16string later;
                for (std::size_t n = 1; n < game.Sources.size(); ++n) {
                    later += (n > 1 ? u"、" : u"") + game.Sources[n];
                }
                host_.Report(Diagnostic{.Kind = DiagnosticKind::BuildGameMerged,
                                        .Value = static_cast<std::int64_t>(game.Sources.size()),
                                        .Path = game.Sources.front(), .Subject = game.Game.Title, .Other = later});
            }
            games.push_back(std::move(game));
        }
        return games;
    }

private:
    // The merged game the entry joins, or games_.size() for a new one; the
    // games it could not be placed among are noted on both sides.
    std::size_t Place(const Entry& entry, const std::vector<std::uint32_t>& addresses)
    {
        const GameIdentity& identity = entry.Identity;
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
        std::vector<std::size_t> candidates;
        std::vector<std::size_t> shared;
        std::size_t closest = 0;  // the most addresses any of them shares, enough or not
        for (const std::size_t candidate : named->second) {
            if (CompareDiscs(games_[candidate].Identity, identity) == DiscMatch::Different) {
                continue;
            }
            candidates.push_back(candidate);
            shared.push_back(SharedCount(addresses, addresses_[candidate]));
            closest = std::max(closest, shared.back());
        }
        if (candidates.empty()) {
            return games_.size();
        }
        // The discs whose codes share enough addresses with its codes: two, or
        // all of the smaller side's one (a file of one code, a disc of one).
        // A single address of many may be shared by chance.
        const auto enough = [&](std::size_t i) {
            const std::size_t smaller = std::min(addresses.size(), addresses_[candidates[i]].size());
            return shared[i] >= 2 || (shared[i] == 1 && smaller == 1);
        };
        std::size_t most = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (enough(i)) {
                most = std::max(most, shared[i]);
            }
        }
        std::vector<std::size_t> chosen;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (most > 0 ? shared[i] == most && enough(i)
                         : shared[i] == closest && OneDiscByName(games_[candidates[i]].Identity, identity)) {
                chosen.push_back(candidates[i]);
            }
        }
        if (chosen.size() == 1) {
            return chosen.front();
        }
        // Codes that share as much with two discs, or too little with any where the names do not decide.
        const std::vector<std::size_t>& apart = chosen.empty() ? candidates : chosen;
        pendingWhy_ = most > 0 ? Undecided::CodesSharedAlike : Undecided::FewCodesShared;
        for (const std::size_t other : apart) {
            undecided_[other].push_back(games_.size());
            if (games_[other].Why == Undecided::No) {
                games_[other].Why = pendingWhy_;
            }
            pendingUndecided_.push_back(other);
        }
        return games_.size();
    }

    // Games of one title would be one to a person choosing on the device:
    // each is told apart by the first of these that differs between all of them.
    void DistinguishTitles()
    {
        std::unordered_map<std::u16string, std::vector<std::size_t>> byTitle;
        for (std::size_t i = 0; i < games_.size(); ++i) {
            byTitle[games_[i].Game.Title].push_back(i);
        }
        std::vector<std::u16string> titles;
        for (const auto& [title, games] : byTitle) {
            if (games.size() > 1) {
                titles.push_back(title);
            }
        }
        // The same titles get the same words whatever order the map holds them in.
        std::sort(titles.begin(), titles.end());
        for (const std::u16string& title : titles) {
            // In the order the games were made, which is not the sources' order: the same words whatever it is.
            const std::vector<std::size_t> games = byTitle[title];
            const std::vector<std::u16string (*)(const MergedGame&)> ways = {
                [](const MergedGame& game) {
                    std::u16string region;
                    for (const std::u16string& serial : game.Identity.Serials) {
                        const std::u16string letter = SerialRegion(serial);
                        if (letter.empty() || (!region.empty() && region != letter)) {
                            return std::u16string{};
                        }
                        region = letter;
                    }
                    return region;
                },
                [](const MergedGame& game) { return game.Identity.Device; },
                [](const MergedGame& game) {
                    return game.Identity.Serials.empty() ? std::u16string{} : PrintedSerial(game.Identity.Serials.front());
                },
            };
            // A way tells them apart when its words differ for all of them; one
            // game without a word keeps the title as it is.
            std::vector<std::u16string> words(games.size());
            bool told = false;
            for (const auto way : ways) {
                std::vector<std::u16string> tried;
                for (const std::size_t i : games) {
                    tried.push_back(way(games_[i]));
                }
                std::vector<std::u16string> sorted = tried;
                std::sort(sorted.begin(), sorted.end());
                if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
                    words = std::move(tried);
                    told = true;
                    break;
                }
            }
            for (std::size_t n = 0; n < games.size(); ++n) {
                // Where nothing told them apart, the first keeps the title and the others are numbered.
                if (told ? words[n].empty() : n == 0) {
                    continue;
                }
                std::u16string renamed = told ? title + u" (" + words[n] + u")" : std::u16string{};
                for (std::int64_t number = 2; renamed.empty() || byTitle.contains(renamed); ++number) {
                    renamed = title + u" (" + Decimal(number) + u")";
                }
                MergedGame& game = games_[games[n]];
                Report(DiagnosticKind::BuildTitleDistinguished, game.Sources.front(), title, renamed);
                game.Game.Title = renamed;
                byTitle[renamed].push_back(games[n]);
            }
        }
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
    std::vector<std::vector<std::uint32_t>> addresses_;                   // AddressesOf every game's files
    std::vector<std::pair<std::size_t, std::size_t>> first_;              // its first game's place in the sources
    std::vector<std::vector<std::size_t>> undecided_;                     // the games it was kept apart from
    std::vector<std::size_t> pendingUndecided_;  // for the game Place did not place
    Undecided pendingWhy_ = Undecided::No;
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
    std::vector<Entry> entries;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const SourceGames& source = sources[s];
        for (std::size_t i = 0; i < source.Games.size(); ++i) {
            const ListGame& game = source.Games[i];
            const bool fromList = i >= source.Identities.size();
            GameIdentity identity = fromList ? IdentityOf(game.Title) : source.Identities[i];
            const int rank = RankOf(fromList, identity);
            entries.push_back(Entry{&game, std::move(identity), &source.Path, s, i, rank});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.Rank, *a.Path, a.Index) < std::tie(b.Rank, *b.Path, b.Index);
    });
    GameMerger merger(machine, host);
    for (const Entry& entry : entries) {
        merger.Add(entry);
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
