/*
 * Turns an imported cheat file's name or header into the title the device shows. SplitGroups peels
 * the trailing parenthesised groups off a name as views into it. Joined rebuilds the name with
 * each region group in short letters, and GameTitle chooses which text to split by format.
 * KeptWhole runs GameTitle on a title about to be exported and guards its last ")" with FullWidth
 * when import would read it back otherwise.
 */
#include "cheats/rules/GameTitle.h"

#include "cheats/formats/CheatFileText.h"
#include "cheats/rules/DeviceName.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quv {
namespace {

struct Region {
    std::u16string_view Name;
    std::u16string_view Short;
};

// The regions the databases write, with the letters the device has room for.
constexpr std::array<Region, 18> Regions = {{
    {u"USA", u"U"},         {u"Europe", u"E"},     {u"Euro", u"E"},     {u"Japan", u"J"},      {u"Jpn", u"J"},
    {u"World", u"W"},       {u"Germany", u"G"},    {u"France", u"F"},     {u"Italy", u"I"},
    {u"Spain", u"S"},       {u"Korea", u"K"},      {u"Asia", u"A"},       {u"Australia", u"Au"},
    {u"UK", u"UK"},         {u"Scandinavia", u"Sc"}, {u"Netherlands", u"N"}, {u"Brazil", u"B"},
    {u"Sweden", u"Sw"},
}};

// A name and the parenthesised groups that end it: "A (B) (C)" is "A", {"B", "C"}.
struct Tagged {
    std::u16string_view Base;
    std::vector<std::u16string_view> Groups;
};

// Each pass takes the text between the last " (" and the closing ")" as a group, so "A (B) (C)"
// yields "C" first, then "B". It stops when the name no longer ends in ")" or its last " (" is
// missing or at position 0. Base and groups are views into `text`, so `text` must outlive them.
Tagged SplitGroups(std::u16string_view text)
{
    Tagged tagged{text, {}};
    while (tagged.Base.ends_with(u')')) {
        const std::size_t open = tagged.Base.rfind(u" (");
        if (open == std::u16string_view::npos || open == 0) {
            break;
        }
        tagged.Groups.insert(tagged.Groups.begin(),
                             tagged.Base.substr(open + 2, tagged.Base.size() - open - 3));
        tagged.Base = tagged.Base.substr(0, open);
    }
    return tagged;
}

// "USA, Europe" as "U,E" (and "U,E" as itself); empty when a word of it is no region.
std::u16string ShortRegion(std::u16string_view group)
{
    std::u16string regions;
    while (!group.empty()) {
        // Words lose leading spaces only and match case-sensitively, so "USA, Europe" gives "U,E"
        // but "usa" gives empty; one unknown word empties the whole result.
        const std::size_t comma = group.find(u',');
        std::u16string_view word = group.substr(0, comma);
        while (word.starts_with(u' ')) {
            word.remove_prefix(1);
        }
        const auto region = std::find_if(Regions.begin(), Regions.end(),
                                         [&](const Region& r) { return r.Name == word || r.Short == word; });
        if (region == Regions.end()) {
            return {};
        }
        regions += (regions.empty() ? u"" : u",") + std::u16string(region->Short);
        group = comma == std::u16string_view::npos ? std::u16string_view{} : group.substr(comma + 1);
    }
    return regions;
}

bool IsYear(std::u16string_view group)
{
    return group.size() == 4 && std::all_of(group.begin(), group.end(), [](char16_t ch) {
               return (ch >= u'0' && ch <= u'9') || ch == u'?';
           });
}

bool IsVersion(std::u16string_view group)
{
    return group.size() > 1 && (group[0] == u'v' || group[0] == u'V') && group[1] >= u'0' && group[1] <= u'9';
}

std::u16string Joined(const Tagged& tagged)
{
    std::u16string title(tagged.Base);
    for (const std::u16string_view group : tagged.Groups) {
        const std::u16string region = ShortRegion(group);
        // Groups that are no region stay as written: "(USA) (Disc 1)" becomes "(U) (Disc 1)".
        title += u" (" + (region.empty() ? std::u16string(group) : region) + u")";
    }
    return title;
}

char16_t Upper(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

}  // namespace

std::u16string RegionLetters(std::u16string_view word)
{
    // The first matching row wins, upper-cased: "Euro" gives "E", "Australia" gives "AU".
    for (const Region& region : Regions) {
        if (EqualsIgnoringCase(region.Name, word) || EqualsIgnoringCase(region.Short, word)) {
            std::u16string letters(region.Short);
            std::transform(letters.begin(), letters.end(), letters.begin(), Upper);
            return letters;
        }
    }
    return {};
}

std::u16string GameTitle(const CheatFile& file, CheatFormat format, std::u16string_view fileStem)
{
    // A database names its files as it writes their text, so a name can be
    // encoded twice too.
    const std::u16string stem = UndoDoubleUtf8(std::u16string(fileStem));
    if (format == CheatFormat::DuckStation) {
        if (file.HeaderTitle.empty()) {
            return stem;
        }
        Tagged tagged = SplitGroups(file.HeaderTitle);
        // The year and every later group go: "Blazing Dragons (USA) (1996) (Crystal Dynamics)"
        // becomes "Blazing Dragons (U)"; with no year, find_if gives the end and nothing is
        // erased.
        const auto year = std::find_if(tagged.Groups.begin(), tagged.Groups.end(), IsYear);
        tagged.Groups.erase(year, tagged.Groups.end());
        return Joined(tagged);
    }
    if (format != CheatFormat::RetroArch) {
        // The other emulators' files and a listing are titled by their name as it stands.
        return Joined(SplitGroups(stem));
    }
    // RetroArchDiscName returns a view into `stem`, which lives until this statement has finished
    // with it.
    return Joined(SplitGroups(RetroArchDiscName(stem)));
}

std::u16string_view RetroArchDiscName(std::u16string_view fileStem)
{
    Tagged tagged = SplitGroups(fileStem);
    if (!tagged.Groups.empty() && tagged.Groups.back().starts_with(u"diff")) {
        tagged.Groups.pop_back();
    }
    // After a trailing "diff", one more group that is neither region nor version is taken as the
    // device: "(USA) (GameShark)" loses "GameShark", while "(USA) (v1.1)" keeps both.
    if (!tagged.Groups.empty() && ShortRegion(tagged.Groups.back()).empty() && !IsVersion(tagged.Groups.back())) {
        tagged.Groups.pop_back();
    }
    if (tagged.Groups.empty()) {
        return tagged.Base;
    }
    // Up to the last group kept, and its ")".
    const std::u16string_view last = tagged.Groups.back();
    // The pointer difference holds because the groups are views into fileStem, and the original
    // spelling and spacing are kept.
    return fileStem.substr(0, static_cast<std::size_t>(last.data() - fileStem.data()) + last.size() + 1);
}

std::u16string KeptWhole(std::u16string written, std::u16string_view title, CheatFormat format)
{
    const auto readBack = [&] {
        CheatFile file;
        file.HeaderTitle = written;
        return ToDeviceText(GameTitle(file, format, written)).Text;
    };
    if (readBack() != title && written.ends_with(u')')) {
        // With the last ")" full-width, SplitGroups finds no group and the whole name stays the
        // base; the result is not read back again.
        written.back() = FullWidth(u')');
    }
    return written;
}

char16_t FullWidth(char16_t ch)
{
    if (ch == u' ') {
        return u'\u3000';
    }
    // Printable ASCII moves by 0xFEE0 into U+FF01 to U+FF5E, so ")" (0x29) becomes U+FF09; other
    // characters are returned unchanged.
    return ch > u' ' && ch < u'\x7F' ? static_cast<char16_t>(ch + 0xFEE0) : ch;
}

}  // namespace quv
