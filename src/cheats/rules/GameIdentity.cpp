#include "cheats/rules/GameIdentity.h"

#include "cheats/rules/DiscSerials.h"
#include "cheats/rules/GameTitle.h"

#include <algorithm>
#include <array>

namespace quv {
namespace {

// Latin-1's letters as the ASCII ones a disc catalogue writes for them ("Astérix" is "Asterix").
constexpr std::u16string_view Latin1Letters = u"AAAAAAACEEEEIIIIDNOOOOO OUUUUYTSaaaaaaaceeeeiiiidnooooo ouuuuyty";

char16_t Folded(char16_t ch)
{
    if (ch >= u'\u00C0' && ch <= u'\u00FF' && Latin1Letters[ch - 0xC0] != u' ') {
        ch = Latin1Letters[ch - 0xC0];
    }
    if (ch >= u'\uFF01' && ch <= u'\uFF5E') {
        ch = static_cast<char16_t>(ch - 0xFEE0);
    } else if (ch == u'\u3000') {
        ch = u' ';
    }
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}

bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool IsWordChar(char16_t ch)
{
    return IsDigit(ch) || (ch >= u'A' && ch <= u'Z') || ch > 0x7F;
}

// The languages a disc catalogue lists after the region ("(En,Fr,De)").
constexpr std::array<std::u16string_view, 16> Languages = {u"EN", u"FR", u"DE", u"ES", u"IT", u"NL", u"PT", u"SV",
                                                           u"NO", u"DA", u"FI", u"JA", u"KO", u"ZH", u"PL", u"RU"};

bool IsVersionWord(std::u16string_view word)
{
    return (word.size() > 1 && word[0] == u'V' && IsDigit(word[1])) ||
           (word.starts_with(u"REV ") && word.size() > 4);
}

std::u16string Trimmed(std::u16string_view text)
{
    while (!text.empty() && text.front() == u' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == u' ') {
        text.remove_suffix(1);
    }
    return std::u16string(text);
}

void SortUnique(std::vector<std::u16string>& words)
{
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

// One parenthesised group: region words, version words, and the rest as one tag.
void ReadGroup(std::u16string_view group, GameIdentity& identity)
{
    std::vector<std::u16string> words;
    std::u16string folded;
    for (const char16_t ch : group) {
        folded += Folded(ch);
    }
    std::u16string_view rest = folded;
    while (true) {
        const std::size_t comma = rest.find(u',');
        words.push_back(Trimmed(rest.substr(0, comma)));
        if (comma == std::u16string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (std::all_of(words.begin(), words.end(), [](const std::u16string& word) {
            return std::find(Languages.begin(), Languages.end(), word) != Languages.end();
        })) {
        return;
    }
    std::vector<std::u16string> others;
    for (const std::u16string& word : words) {
        if (std::u16string region = RegionLetters(word); !region.empty()) {
            identity.Regions.push_back(std::move(region));
        } else if (IsVersionWord(word)) {
            identity.Versions.push_back(NameWords(word));
        } else if (!word.empty()) {
            others.push_back(NameWords(word));
        }
    }
    for (std::u16string& other : others) {
        identity.Tags.push_back(std::move(other));
    }
}

// The articles the catalogues move behind a name ("Guardian of Darkness, The"), upper case.
constexpr std::array<std::u16string_view, 11> Articles = {u"THE", u"A", u"AN", u"LE", u"LA", u"LES",
                                                          u"DIE", u"DER", u"DAS", u"EL", u"IL"};

// "Guardian of Darkness, The" as "The Guardian of Darkness", "Lost World, The - Jurassic Park"
// as "The Lost World - Jurassic Park": the article moved back in front of the name before its subtitle.
std::u16string ArticleInFront(std::u16string_view base)
{
    std::size_t end = base.size();
    for (const std::u16string_view subtitle : {std::u16string_view(u" - "), std::u16string_view(u":")}) {
        end = std::min(end, base.find(subtitle));
    }
    std::u16string_view head = base.substr(0, end);
    while (head.ends_with(u' ')) {
        head.remove_suffix(1);
    }
    const std::size_t comma = head.rfind(u", ");
    if (comma == std::u16string_view::npos) {
        return std::u16string(base);
    }
    const std::u16string_view article = head.substr(comma + 2);
    std::u16string folded;
    for (const char16_t ch : article) {
        folded += Folded(ch);
    }
    if (std::find(Articles.begin(), Articles.end(), folded) == Articles.end()) {
        return std::u16string(base);
    }
    std::u16string moved(article);
    moved.append(u" ").append(head.substr(0, comma)).append(base.substr(head.size()));
    return moved;
}

}  // namespace

bool NamesOneRegion(const GameIdentity& identity)
{
    return identity.Regions.size() == 1 && identity.Regions.front() != u"W";
}

std::u16string NameWords(std::u16string_view text)
{
    std::u16string words;
    words.reserve(text.size());
    for (char16_t ch : text) {
        ch = Folded(ch);
        if (ch == u'\'' || ch == u'.') {
            // "Hawk's", "Mr." and "v1.0" keep one word.
            continue;
        }
        if (!IsWordChar(ch)) {
            if (!words.empty() && words.back() != u' ') {
                words += u' ';
            }
            continue;
        }
        words += ch;
    }
    if (!words.empty() && words.back() == u' ') {
        words.pop_back();
    }
    return words;
}

std::u16string SerialKey(std::u16string_view text)
{
    std::u16string key;
    for (char16_t ch : text) {
        ch = Folded(ch);
        if (ch == u'-' || ch == u'_' || ch == u'.' || ch == u' ') {
            continue;
        }
        key += ch;
    }
    const bool serial = key.size() == 9 &&
                        std::all_of(key.begin(), key.begin() + 4, [](char16_t ch) { return ch >= u'A' && ch <= u'Z'; }) &&
                        std::all_of(key.begin() + 4, key.end(), IsDigit);
    return serial ? key : std::u16string{};
}

GameIdentity IdentityOf(std::u16string_view title, std::span<const std::u16string> serials)
{
    GameIdentity identity;
    std::u16string_view base = title;
    // The groups that end the title, "A (B) (C)"; a group within the name ("A (B) C") stays in it.
    std::vector<std::u16string_view> groups;
    while (true) {
        std::u16string_view trimmed = base;
        while (trimmed.ends_with(u' ')) {
            trimmed.remove_suffix(1);
        }
        if (!trimmed.ends_with(u')')) {
            break;
        }
        const std::size_t open = trimmed.rfind(u'(');
        if (open == std::u16string_view::npos || open == 0) {
            break;
        }
        groups.push_back(trimmed.substr(open + 1, trimmed.size() - open - 2));
        base = trimmed.substr(0, open);
    }
    identity.Name = NameWords(ArticleInFront(base));
    for (const std::u16string_view group : groups) {
        ReadGroup(group, identity);
    }
    for (const std::u16string& serial : serials) {
        if (std::u16string key = SerialKey(serial); !key.empty()) {
            identity.Serials.push_back(std::move(key));
        }
    }
    SortUnique(identity.Regions);
    SortUnique(identity.Versions);
    SortUnique(identity.Tags);
    SortUnique(identity.Serials);
    return identity;
}

GameIdentity CheatFileIdentity(const CheatFile& file, CheatFormat format, std::u16string_view fileStem,
                               std::u16string_view title, Machine console)
{
    std::vector<std::u16string> serials = file.HeaderSerials;
    if (format == CheatFormat::DuckStation) {
        serials.emplace_back(fileStem.substr(0, fileStem.find(u'_')));
    } else if (format == CheatFormat::Epsxe || format == CheatFormat::Pcsx) {
        // These emulators name a disc's file after its serial ("SLUS_005.94").
        serials.emplace_back(fileStem);
    }
    GameIdentity identity;
    if (format == CheatFormat::RetroArch) {
        const std::u16string_view disc = RetroArchDiscName(fileStem);
        identity.Catalogued = serials.empty();
        if (console == Machine::Playstation) {
            std::vector<std::u16string> catalogued = DiscSerials(disc);
            serials.insert(serials.end(), catalogued.begin(), catalogued.end());
        }
        // "(GameShark) (diff)" as "GAMESHARK DIFF": what tells the file from its device's other file.
        identity.Device = NameWords(fileStem.substr(disc.size()));
    }
    GameIdentity named = IdentityOf(title, serials);
    named.Device = std::move(identity.Device);
    named.Catalogued = identity.Catalogued && !named.Serials.empty();
    return named;
}

DiscMatch CompareDiscs(const GameIdentity& a, const GameIdentity& b)
{
    // One database lists every version of a disc under the same serials; their codes differ.
    if (!a.Versions.empty() && !b.Versions.empty() && a.Versions != b.Versions) {
        return DiscMatch::Different;
    }
    if (!a.Serials.empty() && !b.Serials.empty()) {
        const bool shared = std::any_of(a.Serials.begin(), a.Serials.end(), [&](const std::u16string& serial) {
            return std::binary_search(b.Serials.begin(), b.Serials.end(), serial);
        });
        return shared ? DiscMatch::Same : DiscMatch::Different;
    }
    // A title of no words (a file named " .cht") says nothing of its disc.
    if (a.Name.empty() || b.Name.empty() || a.Name != b.Name || a.Tags != b.Tags) {
        return DiscMatch::Different;
    }
    const auto holds = [](const std::vector<std::u16string>& outer, const std::vector<std::u16string>& inner) {
        return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
    };
    const auto world = [](const std::vector<std::u16string>& regions) {
        return std::find(regions.begin(), regions.end(), u"W") != regions.end();
    };
    if (world(a.Regions) || world(b.Regions) || holds(a.Regions, b.Regions) || holds(b.Regions, a.Regions)) {
        return DiscMatch::Same;
    }
    return DiscMatch::Undecided;
}

}  // namespace quv
