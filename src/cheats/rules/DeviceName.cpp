#include "cheats/rules/DeviceName.h"

#include "codelist/CharTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <optional>

namespace quv {
namespace {

using namespace std::string_view_literals;

// What stands for a character the device cannot show, and for the double
// quote, which would end a name in a text list.
constexpr char16_t StandIn = u'?';
constexpr char16_t QuoteStandIn = u'\'';

// The half-width kana of the device for each full-width katakana from U+30A1
// to U+30F6 (hiragana lie 0x60 below them), a voiced one as two characters;
// empty for the few the device has no kana for.
constexpr std::u16string_view HalfWidthKana[] = {
    u"ｧ", u"ｱ", u"ｨ", u"ｲ", u"ｩ", u"ｳ", u"ｪ", u"ｴ", u"ｫ", u"ｵ", u"ｶ", u"ｶﾞ", u"ｷ", u"ｷﾞ", u"ｸ", u"ｸﾞ",
    u"ｹ", u"ｹﾞ", u"ｺ", u"ｺﾞ", u"ｻ", u"ｻﾞ", u"ｼ", u"ｼﾞ", u"ｽ", u"ｽﾞ", u"ｾ", u"ｾﾞ", u"ｿ", u"ｿﾞ", u"ﾀ", u"ﾀﾞ",
    u"ﾁ", u"ﾁﾞ", u"ｯ", u"ﾂ", u"ﾂﾞ", u"ﾃ", u"ﾃﾞ", u"ﾄ", u"ﾄﾞ", u"ﾅ", u"ﾆ", u"ﾇ", u"ﾈ", u"ﾉ", u"ﾊ", u"ﾊﾞ",
    u"ﾊﾟ", u"ﾋ", u"ﾋﾞ", u"ﾋﾟ", u"ﾌ", u"ﾌﾞ", u"ﾌﾟ", u"ﾍ", u"ﾍﾞ", u"ﾍﾟ", u"ﾎ", u"ﾎﾞ", u"ﾎﾟ", u"ﾏ", u"ﾐ", u"ﾑ",
    u"ﾒ", u"ﾓ", u"ｬ", u"ﾔ", u"ｭ", u"ﾕ", u"ｮ", u"ﾖ", u"ﾗ", u"ﾘ", u"ﾙ", u"ﾚ", u"ﾛ", u"", u"ﾜ", u"",
    u"", u"ｦ", u"ﾝ", u"ｳﾞ", u"", u""};
static_assert(std::size(HalfWidthKana) == 0x30F6 - 0x30A1 + 1);

// The device's kana for a full-width kana or kana mark; empty for any other character.
std::u16string_view KanaOf(char16_t ch)
{
    if (ch >= u'\u3041' && ch <= u'\u3096') {
        ch = static_cast<char16_t>(ch + 0x60);
    }
    if (ch >= u'\u30A1' && ch <= u'\u30F6') {
        return HalfWidthKana[ch - 0x30A1];
    }
    switch (ch) {
    case u'\u30FC': return u"ｰ";
    case u'\u309B': return u"ﾞ";
    case u'\u309C': return u"ﾟ";
    default: return {};
    }
}

// The base letter of each character from U+00C0 to U+017F (Latin-1's
// letters and Latin Extended-A); 0 where it is written with two letters
// (below) or is no letter (the signs for times and division).
constexpr std::u16string_view LatinBase = u"AAAAAA\0CEEEEIIIIDNOOOOO\0OUUUUY\0\0aaaaaa\0ceeeeiiiidnooooo\0ouuuuy\0y"
                                          u"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi\0\0JjKkkLlLlLlLlLlNnNn"
                                          u"NnnNnOoOoOo\0\0RrRrRrSsSsSsSsTtTtTt"
                                          u"UuUuUuUuUuUuWwYyYZzZzZzs"sv;
static_assert(LatinBase.size() == 0x17F - 0xC0 + 1);

// The letters an accented Latin letter is written with where there are no
// accents ("Ü": "U", "ß": "ss"); empty for any other character.
std::u16string_view LatinLettersOf(char16_t ch)
{
    switch (ch) {
    case u'\u00C6': return u"AE";
    case u'\u00E6': return u"ae";
    case u'\u00DE': return u"TH";
    case u'\u00FE': return u"th";
    case u'\u00DF': return u"ss";
    case u'\u0132': return u"IJ";
    case u'\u0133': return u"ij";
    case u'\u0152': return u"OE";
    case u'\u0153': return u"oe";
    default: break;
    }
    if (ch < u'\u00C0' || ch > u'\u017F' || LatinBase[ch - 0xC0] == 0) {
        return {};
    }
    return LatinBase.substr(ch - 0xC0, 1);
}

// What a sign or letter beyond Latin-1's letters is plainly written with in
// ASCII: typographic quotes, dashes and ellipsis, superscript digits and
// fractions, the ordinal letters ("Nº", "3ª"), the letters Romanian writes
// with a comma below. Nothing for the soft hyphen and the inverted marks
// that open a Spanish sentence (its closing mark says as much); nullopt for
// any other character.
std::optional<std::u16string_view> PlainFormOf(char16_t ch)
{
    switch (ch) {
    case u'\u00A0': return u" ";
    case u'\u00A1': case u'\u00AD': case u'\u00BF': return u"";
    case u'\u00A9': return u"(C)";
    case u'\u00AA': return u"A";
    case u'\u00AB': case u'\u00BB': case u'\u201C': case u'\u201D': case u'\u201E': case u'\u201F':
    case u'\u2033': return u"\"";
    case u'\u00AE': return u"(R)";
    case u'\u00B2': return u"2";
    case u'\u00B3': return u"3";
    case u'\u00B4': case u'\u2018': case u'\u2019': case u'\u201A': case u'\u201B': case u'\u2032': return u"'";
    case u'\u00B9': return u"1";
    case u'\u00BA': return u"O";
    case u'\u00BC': return u"1/4";
    case u'\u00BD': return u"1/2";
    case u'\u00BE': return u"3/4";
    case u'\u00D7': return u"X";
    case u'\u00F7': return u"/";
    case u'\u0192': return u"F";
    case u'\u0218': case u'\u0219': return u"S";
    case u'\u021A': case u'\u021B': return u"T";
    case u'\u2010': case u'\u2011': case u'\u2012': case u'\u2013': case u'\u2014': case u'\u2015':
    case u'\u2212': return u"-";
    case u'\u2026': return u"...";
    case u'\u2039': return u"<";
    case u'\u203A': return u">";
    case u'\u2122': return u"TM";
    default: return std::nullopt;
    }
}

// A run of spaces and tabs that holds a tab as one space, and none at the
// text's ends: databases put a tab where a name has a space ("Unlock\tFactory
// L3", "Infinite Money\t\t").
std::u16string TabsAsSpaces(std::u16string_view text)
{
    std::u16string spaced;
    spaced.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.find_first_not_of(u" \t", i), text.size());
        if (end == i) {
            spaced += text[i++];
            continue;
        }
        const std::u16string_view run = text.substr(i, end - i);
        if (run.find(u'\t') == std::u16string_view::npos) {
            spaced += run;
        } else if (i > 0 && end < text.size()) {
            spaced += u' ';
        }
        i = end;
    }
    return spaced;
}

char16_t UpperAscii(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
}

// A character that is neither kana nor an accented letter as the device
// shows it, and whether it had to stand in for it.
struct ShownChar {
    char16_t Char = 0;
    bool Replaced = false;
};

ShownChar ShownOf(char16_t ch)
{
    ch = UpperAscii(FoldWidth(ch));
    if (ch == u'\\') {
        // The device shows a yen sign for it; in cheat files it separates
        // folders.
        return {u'/', false};
    }
    if (ch == u'"') {
        return {QuoteStandIn, true};
    }
    if (const std::uint8_t code = CharToCode(ch); code == 0 || code == 255) {
        return {StandIn, true};
    }
    return {ch, false};
}

// ---- Shortening -------------------------------------------------------

// What stands where words of a name were left out.
constexpr char16_t CutMark = u'~';

// How far a cut inside words may move to fall between words: the start
// keeps its whole words more readily than the end gives up a part of one.
constexpr std::size_t HeadSlack = 4;
constexpr std::size_t TailSlack = 8;

std::u16string_view TrimmedEnd(std::u16string_view text)
{
    while (text.ends_with(u' ')) {
        text.remove_suffix(1);
    }
    return text;
}

// A name cut to `length` characters in its middle, the last resort: its
// start says what it is, its end which one. The cuts fall between words
// where one is near.
std::u16string CutMiddle(std::u16string_view text, std::size_t length)
{
    if (text.size() <= length) {
        return std::u16string(text);
    }
    if (length < 3) {
        return std::u16string(text.substr(0, length));
    }
    std::u16string_view head = text.substr(0, (length - 1) / 2);
    if (const std::size_t space = head.rfind(u' ');
        space != std::u16string_view::npos && space > 0 && head.size() - space <= HeadSlack) {
        head = TrimmedEnd(head.substr(0, space));
    }
    std::u16string_view tail = text.substr(text.size() - (length - 1 - head.size()));
    if (const std::size_t space = tail.find(u' ');
        space != std::u16string_view::npos && space < TailSlack && space + 1 < tail.size()) {
        tail.remove_prefix(space + 1);
    }
    return std::u16string(head) + CutMark + std::u16string(tail);
}

// A word without the punctuation around it: "(PRESS" is "PRESS", "P1:" is "P1".
bool IsAroundWord(char16_t ch)
{
    // One bit for each ASCII character of u"()[]{},.:;!?\"'", read for every
    // word of every name compared.
    static constexpr std::array<std::uint64_t, 2> Around = [] {
        std::array<std::uint64_t, 2> bits{};
        for (const char16_t around : std::u16string_view(u"()[]{},.:;!?\"'")) {
            bits[around / 64] |= std::uint64_t{1} << (around % 64);
        }
        return bits;
    }();
    return ch < 128 && ((Around[ch / 64] >> (ch % 64)) & 1) != 0;
}

std::u16string_view Core(std::u16string_view word)
{
    while (!word.empty() && IsAroundWord(word.front())) {
        word.remove_prefix(1);
    }
    while (!word.empty() && IsAroundWord(word.back())) {
        word.remove_suffix(1);
    }
    if (word.ends_with(u"'S")) {
        word.remove_suffix(2);
    }
    return word;
}

bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// "P1" to "P8" and "1P" to "8P": which player a cheat is for, which no
// shortening may take from it (DuckStation's database names multiplayer
// cheats "Px ...", and the other database writes both).
bool IsPlayerTag(std::u16string_view word)
{
    // "1P-Mode" names a player too.
    word = Core(word);
    word = word.substr(0, word.find(u'-'));
    return word.size() == 2 && ((word[0] == u'P' && IsDigit(word[1])) || (IsDigit(word[0]) && word[1] == u'P'));
}

bool IsPlayerNumber(std::u16string_view word)
{
    word = Core(word);
    return (word.size() == 1 && IsDigit(word[0])) || word == u"ONE" || word == u"TWO" || word == u"THREE" ||
           word == u"FOUR";
}

// Words that carry little of a name's meaning: the first to go in a cut, and
// without a mark.
bool IsLightWord(std::u16string_view word)
{
    static constexpr std::array<std::u16string_view, 17> Light = {u"A",  u"AN",  u"THE", u"OF", u"TO",   u"IN",
                                                                  u"ON", u"FOR", u"AND", u"&",  u"WITH", u"AT",
                                                                  u"IS", u"BE",  u"-",   u"BY", u"ARE"};
    // None is longer than "WITH": most words are told at once.
    constexpr std::size_t Longest = 4;
    return word.size() <= Longest && std::find(Light.begin(), Light.end(), word) != Light.end();
}

// Words that, in brackets, make the bracket an instruction or a requirement
// rather than part of what the cheat does: "(Press L1 & L2)", "(ROM-Version
// 2.8 or higher required)", "(Use this code to activate all Infinite codes)".
bool IsNoteWord(std::u16string_view word)
{
    static constexpr std::array<std::u16string_view, 21> Notes = {
        u"PRESS",    u"PRESSING", u"HOLD",  u"USE",    u"MUST",   u"ONLY",     u"REQUIRED",
        u"REQUIRES", u"NEEDED",   u"NEEDS", u"HIGHER", u"LATER",  u"ACTIVATE", u"SCREEN",
        u"MENU",     u"BEFORE",   u"WHEN",  u"WHILE",  u"DURING", u"NOTE",     u"TURN"};
    const std::u16string_view core = Core(word);
    return std::find(Notes.begin(), Notes.end(), core) != Notes.end() || core.starts_with(u"VERSION") ||
           core.ends_with(u"-VERSION");
}

// The words that start an instruction written after what a cheat does, up
// to the end of its part: "... Press L2", "... You must turn off to finish
// the level", "... This code enables you to ...", "... At level select
// screen press ...".
bool StartsInstruction(std::span<const std::u16string_view> words, std::size_t at)
{
    const std::u16string_view word = Core(words[at]);
    const auto next = [&](std::size_t i) {
        return at + i < words.size() ? Core(words[at + i]) : std::u16string_view{};
    };
    if (word == u"PRESS" || word == u"HOLD" || word == u"YOU" || word == u"MUST" || word == u"NOTE" ||
        word == u"REQUIRES" || word == u"REQUIRED") {
        return true;
    }
    if ((word == u"THIS" && (next(1) == u"CODE" || next(1) == u"CHEAT")) ||
        (word == u"USE" && (next(1) == u"ONLY" || next(1) == u"THIS" || next(1) == u"WITH")) ||
        (word == u"DO" && next(1) == u"NOT") || word == u"DON'T" || (word == u"TURN" && next(1) == u"OFF")) {
        return true;
    }
    if (word == u"AT" || word == u"ON" || word == u"IN") {
        for (std::size_t i = 1; i <= 4 && at + i < words.size(); ++i) {
            if (next(i) == u"SCREEN" || next(i) == u"MENU") {
                return true;
            }
        }
    }
    return false;
}

// Words a folder's name adds nothing with.
bool IsFolderFiller(std::u16string_view word)
{
    word = Core(word);
    return word == u"CODES" || word == u"CODE" || word == u"CHEATS" || word == u"CHEAT";
}

// The abbreviations code lists write, longest saving first within a kind.
// Sources: the PlayStation and Saturn files of the two public cheat
// databases (DuckStation's chtdb and libretro-database's cht/), whose code
// names use each of these short forms ("Inf Health", "Max Stats", "P1
// Infinite Energy", "CPU Always Loses", "Exp Modifier", "Have All Wpns",
// "Atk/Def", "2P Has No Health"); DuckStation's cheat-format.txt asks for
// "Px Cheat Description" for multiplayer cheats.
struct Abbreviation {
    std::u16string_view First;
    std::u16string_view Second;  // empty for a one-word abbreviation
    std::u16string_view Short;
};
constexpr std::array<Abbreviation, 30> Abbreviations = {{
    {u"PLAYER", u"1", u"P1"},           {u"PLAYER", u"2", u"P2"},        {u"PLAYER", u"3", u"P3"},
    {u"PLAYER", u"4", u"P4"},           {u"PLAYER", u"ONE", u"P1"},      {u"PLAYER", u"TWO", u"P2"},
    {u"INFINITE", u"", u"INF"},         {u"UNLIMITED", u"", u"UNL"},     {u"MAXIMUM", u"", u"MAX"},
    {u"MINIMUM", u"", u"MIN"},          {u"COMPUTER", u"", u"CPU"},      {u"EXPERIENCE", u"", u"EXP"},
    {u"AMMUNITION", u"", u"AMMO"},      {u"CHARACTERS", u"", u"CHARS"},  {u"CHARACTER", u"", u"CHAR"},
    {u"MODIFIER", u"", u"MOD"},         {u"WEAPONS", u"", u"WPNS"},      {u"WEAPON", u"", u"WPN"},
    {u"INTELLIGENCE", u"", u"INT"},     {u"STRENGTH", u"", u"STR"},      {u"DEFENSE", u"", u"DEF"},
    {u"DEFENCE", u"", u"DEF"},          {u"ATTACK", u"", u"ATK"},        {u"DIFFICULTY", u"", u"DIFF"},
    {u"INVINCIBILITY", u"", u"INVINC"}, {u"INVINCIBLE", u"", u"INVINC"}, {u"LEVEL", u"", u"LV"},
    {u"SECONDS", u"", u"SECS"},         {u"QUANTITY", u"", u"QTY"},      {u"AND", u"", u"&"},
}};

// Abbreviations as bits of their places in Abbreviations.
using AbbreviationSet = std::uint32_t;
static_assert(Abbreviations.size() <= 32);

// The abbreviations whose first word is `core`. Most words start none: a
// word is compared with them only when its first letter starts one.
AbbreviationSet AbbreviationsStartingWith(std::u16string_view core)
{
    static constexpr std::uint32_t FirstLetters = [] {
        std::uint32_t letters = 0;
        for (const Abbreviation& rule : Abbreviations) {
            if (rule.First.front() >= u'A' && rule.First.front() <= u'Z') {
                letters |= std::uint32_t{1} << (rule.First.front() - u'A');
            }
        }
        return letters;
    }();
    if (core.empty() ||
        (core.front() >= u'A' && core.front() <= u'Z' && (FirstLetters >> (core.front() - u'A') & 1) == 0)) {
        return 0;
    }
    AbbreviationSet rules = 0;
    for (std::size_t r = 0; r < Abbreviations.size(); ++r) {
        if (Abbreviations[r].First == core) {
            rules |= AbbreviationSet{1} << r;
        }
    }
    return rules;
}

// The fewest characters of a word a cut shows.
constexpr std::size_t MinShown = 3;

// What a number in a word adds to how well it tells a name from the others.
constexpr double NumberWeight = 0.25;

// How well a word of a note kept for a word that tells the name from
// another tells it: less than any word of what the cheat does, more than a
// light word.
constexpr double NoteScore = -0.5;

struct Word {
    std::u16string Text;
    bool Leaf = false;
    bool Subfolder = false;  // the first word of a folder inside the folder: a "/" before it
    bool Quoted = false;  // in quotes: a title, whose "A" or "OF" is no filler
    bool Telling = false;  // one of the words that tell the name from another, which stay
    bool Note = false;     // of a note or instruction that stays for a telling word: the first to go
    bool Kept = true;
    bool Marked = false;                       // left out by the cut: a "~" stands for it
    std::size_t Shown = std::u16string::npos;  // the characters of it shown, a "~" after them
};

class Shortener {
public:
    Shortener(const NameParts& name, std::size_t limit, std::span<const std::u16string_view> keep)
            : joiner_(name.Joiner), limit_(limit)
    {
        words_.reserve(static_cast<std::size_t>(std::count(name.Prefix.begin(), name.Prefix.end(), u' ') +
                                                std::count(name.Prefix.begin(), name.Prefix.end(), u'/') +
                                                std::count(name.Leaf.begin(), name.Leaf.end(), u' ')) +
                       2);
        Split(name.Prefix, false);
        Split(name.Leaf, true);
        MarkQuotes();
        // Marked before the abbreviations change them.
        for (Word& word : words_) {
            word.Telling = std::find(keep.begin(), keep.end(), Core(word.Text)) != keep.end();
        }
    }

    std::u16string Render() const
    {
        std::u16string out;
        bool first = true;
        bool joined = false;
        bool marked = false;
        bool wasLeaf = false;
        bool truncated = false;
        bool slashed = false;
        for (const Word& word : words_) {
            if (word.Leaf && !wasLeaf) {
                joined = true;
            }
            slashed = slashed || word.Subfolder;
            wasLeaf = word.Leaf;
            if (!word.Kept) {
                marked = marked || word.Marked;
                continue;
            }
            if (!first) {
                out += joined                ? std::u16string(joiner_)
                       : slashed             ? std::u16string(u"/")
                       : marked || truncated ? std::u16string(1, CutMark)
                                             : std::u16string(u" ");
            } else if (joined && HasPrefix()) {
                out += joiner_;
            }
            out += word.Text.substr(0, word.Shown);
            truncated = word.Shown < word.Text.size();
            first = false;
            joined = false;
            slashed = false;
            marked = false;
        }
        // Words cut from the end are marked too: the name does not read as
        // whole. A name that ends in a "~" of its own shows that already.
        if ((truncated || marked) && !out.ends_with(CutMark)) {
            out += CutMark;
        }
        return out;
    }

    // Render's length, without making the text.
    std::size_t Length() const
    {
        std::size_t length = 0;
        bool first = true;
        bool joined = false;
        bool wasLeaf = false;
        bool truncated = false;
        bool marked = false;
        bool endsMarked = false;
        for (const Word& word : words_) {
            joined = joined || (word.Leaf && !wasLeaf);
            wasLeaf = word.Leaf;
            if (!word.Kept) {
                marked = marked || word.Marked;
                continue;
            }
            if (!first || (joined && HasPrefix())) {
                length += joined ? joiner_.size() : 1;
            }
            const std::size_t shown = std::min(word.Shown, word.Text.size());
            length += shown;
            truncated = shown < word.Text.size();
            endsMarked = word.Text.substr(0, shown).ends_with(CutMark);
            first = false;
            joined = false;
            marked = false;
        }
        return length + ((truncated || marked) && !endsMarked ? 1 : 0);
    }

    bool Fits() const { return Length() <= limit_; }

    // Bracketed instructions and requirements, unless they name a player.
    void DropBracketedNotes()
    {
        for (std::size_t open = 0; open < words_.size(); ++open) {
            const std::u16string& text = words_[open].Text;
            if (!text.starts_with(u'(') && !text.starts_with(u'[')) {
                continue;
            }
            const char16_t closing = text.front() == u'(' ? u')' : u']';
            std::size_t close = open;
            while (close < words_.size() && words_[close].Leaf == words_[open].Leaf &&
                   !words_[close].Text.ends_with(closing)) {
                ++close;
            }
            if (close == words_.size() || words_[close].Leaf != words_[open].Leaf) {
                continue;
            }
            bool note = false;
            bool player = false;
            for (std::size_t i = open; i <= close; ++i) {
                note = note || IsNoteWord(words_[i].Text);
                player = player || IsPlayerTag(words_[i].Text);
            }
            if (note && !player && KeepsAWordOfItsPart(open, close)) {
                DropNote(open, close + 1);
            }
            open = close;
        }
    }

    // An instruction after what the cheat does, to the end of its part, but
    // for its player tags.
    void DropInstructions()
    {
        std::vector<std::u16string_view> texts;
        std::vector<std::size_t> at;
        texts.reserve(words_.size());
        at.reserve(words_.size());
        for (const bool leaf : {false, true}) {
            texts.clear();
            at.clear();
            for (std::size_t i = 0; i < words_.size(); ++i) {
                if (words_[i].Leaf == leaf && words_[i].Kept) {
                    texts.push_back(words_[i].Text);
                    at.push_back(i);
                }
            }
            bool said = false;
            for (std::size_t k = 0; k < texts.size(); ++k) {
                if (said && StartsInstruction(texts, k)) {
                    DropNote(at[k], at.back() + 1);
                    for (std::size_t i = k; i < texts.size(); ++i) {
                        if (IsPlayerTag(texts[i])) {
                            words_[at[i]].Kept = true;
                            words_[at[i]].Note = false;
                        }
                    }
                    break;
                }
                said = said || (!IsPlayerTag(texts[k]) && !IsLightWord(Core(texts[k])));
            }
        }
    }

    // A leaf's words its folder already says, and the folder's "Codes" and
    // brackets: "Mission 01 (Outpost, Russian Border)" is "Mission 01".
    void DropFolderWords()
    {
        if (!HasPrefix()) {
            return;
        }
        for (std::size_t i = 1; i < words_.size() && !words_[i].Leaf; ++i) {
            if (!words_[i].Text.starts_with(u'(') || joiner_ != u"/") {
                continue;
            }
            std::size_t close = i;
            while (close + 1 < words_.size() && !words_[close + 1].Leaf && !words_[close].Text.ends_with(u')')) {
                ++close;
            }
            DropNote(i, close + 1);
            i = close;
        }
        std::vector<std::u16string_view> folder;
        std::size_t folderWords = 0;
        for (const Word& word : words_) {
            if (!word.Leaf && word.Kept) {
                folder.push_back(Core(word.Text));
                ++folderWords;
            }
        }
        for (Word& word : words_) {
            if (!word.Leaf && word.Kept && IsFolderFiller(word.Text) && folderWords > 1 && !word.Subfolder &&
                !word.Telling) {
                word.Kept = false;
                --folderWords;
            }
            // "P1-Codes" is "P1".
            for (const std::u16string_view filler : {u"-CODES", u"-CHEATS"}) {
                if (!word.Leaf && word.Text.size() > filler.size() && word.Text.ends_with(filler)) {
                    word.Text.resize(word.Text.size() - filler.size());
                }
            }
        }
        std::size_t leafWords = LeafWords();
        for (Word& word : words_) {
            if (word.Leaf && word.Kept && leafWords > 1 && !IsPlayerTag(word.Text) &&
                std::find(folder.begin(), folder.end(), Core(word.Text)) != folder.end()) {
                word.Kept = false;
                --leafWords;
            }
        }
    }

    // Each abbreviation in turn, on every word it fits, until the name fits.
    void Abbreviate()
    {
        std::vector<std::u16string_view> cores(words_.size());
        std::vector<AbbreviationSet> fitting(words_.size());
        AbbreviationSet anyFits = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            cores[i] = Core(words_[i].Text);
            fitting[i] = AbbreviationsStartingWith(cores[i]);
            anyFits |= fitting[i];
        }
        for (std::size_t r = 0; r < Abbreviations.size(); ++r) {
            const Abbreviation& rule = Abbreviations[r];
            const AbbreviationSet bit = AbbreviationSet{1} << r;
            // A rule that fits no word changes nothing.
            if ((anyFits & bit) == 0) {
                continue;
            }
            if (Fits()) {
                return;
            }
            for (std::size_t i = 0; i < words_.size(); ++i) {
                if (!words_[i].Kept || (fitting[i] & bit) == 0) {
                    continue;
                }
                std::size_t second = i + 1;
                while (second < words_.size() && !words_[second].Kept) {
                    ++second;
                }
                if (!rule.Second.empty() && (second == words_.size() || cores[second] != rule.Second ||
                                             words_[second].Leaf != words_[i].Leaf)) {
                    continue;
                }
                std::u16string& text = words_[i].Text;
                const std::size_t start = text.find(rule.First);
                if (rule.Second.empty()) {
                    text.replace(start, rule.First.size(), rule.Short);
                } else {
                    // The second word's punctuation after it stays.
                    std::u16string after(words_[second].Text);
                    after.erase(0, after.find(rule.Second) + rule.Second.size());
                    text = text.substr(0, start) + std::u16string(rule.Short) + after;
                    words_[second].Kept = false;
                }
                cores[i] = Core(text);
                fitting[i] = AbbreviationsStartingWith(cores[i]);
                anyFits |= fitting[i];
            }
        }
    }

    // Whole words, those that tell this name least from the others first,
    // then, where room is left, the most telling of them back.
    void CutWords(const NameSiblings& siblings)
    {
        std::vector<std::size_t> order;
        std::vector<double> score(words_.size(), 0.0);
        bool firstSeen = false;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if (!words_[i].Kept) {
                continue;
            }
            const std::u16string_view core = Core(words_[i].Text);
            const bool first = !firstSeen;
            firstSeen = true;
            if (first || IsPlayerTag(words_[i].Text) || words_[i].Telling ||
                (IsPlayerNumber(core) && i > 0 && Core(words_[i - 1].Text) == u"PLAYER")) {
                continue;
            }
            if (IsFiller(words_[i])) {
                score[i] = -1.0;
            } else if (words_[i].Note) {
                score[i] = NoteScore;
            } else if (const std::size_t names = siblings.Names(); names > 0) {
                const std::size_t held = siblings.Holding(core);
                score[i] = static_cast<double>(names - std::min(held, names)) / static_cast<double>(names);
            }
            // A number says how much or which one: "999 Health", "Stage 3".
            if (std::any_of(core.begin(), core.end(), IsDigit)) {
                score[i] += NumberWeight;
            }
            order.push_back(i);
        }
        // The least telling first; of equals, the later first: the start
        // stays. Both orders are total, so a sort needs no buffer to keep them.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return score[a] != score[b] ? score[a] < score[b] : a > b;
        });
        std::vector<std::size_t> dropped;
        dropped.reserve(order.size());
        for (const std::size_t i : order) {
            if (Fits()) {
                break;
            }
            // The leaf keeps a word: it says which cheat of the folder.
            if (words_[i].Leaf && LeafWords() == 1) {
                continue;
            }
            words_[i].Kept = false;
            words_[i].Marked = !IsFiller(words_[i]);
            dropped.push_back(i);
        }
        // Back, the most telling first, and the earlier of equals.
        std::sort(dropped.begin(), dropped.end(), [&](std::size_t a, std::size_t b) {
            return score[a] != score[b] ? score[a] > score[b] : a < b;
        });
        for (const std::size_t i : dropped) {
            words_[i].Kept = true;
            if (!Fits()) {
                words_[i].Kept = false;
            }
        }
        CloseBrackets();
        FillRoom(dropped);
    }

    // A light word says nothing without the word after it ("OF~KINGS", "NORTON
    // -").
    void Tidy()
    {
        for (std::size_t i = words_.size(); i-- > 1;) {
            if (!words_[i].Kept || !IsFiller(words_[i])) {
                continue;
            }
            std::size_t next = i + 1;
            while (next < words_.size() && !words_[next].Kept) {
                ++next;
            }
            if (next == words_.size() || next != i + 1 || words_[next].Leaf != words_[i].Leaf) {
                words_[i].Kept = false;
            }
        }
    }

private:
    // What room the cut left takes the start of the most telling word it
    // left out, when that shows at least MinShown characters of it.
    void FillRoom(std::span<const std::size_t> dropped)
    {
        for (const std::size_t i : dropped) {
            Word& word = words_[i];
            if (word.Kept || !word.Marked || word.Text.size() <= MinShown) {
                continue;
            }
            word.Kept = true;
            // Each character less of it is one less of the name (its "~" is
            // there from the first left out), so the name is measured once.
            word.Shown = word.Text.size() - 1;
            const std::size_t length = Length();
            const std::size_t over = length > limit_ ? length - limit_ : 0;
            if (word.Shown >= MinShown + over) {
                word.Shown -= over;
                return;
            }
            word.Kept = false;
            word.Shown = std::u16string::npos;
        }
    }

    // A bracket whose other end went goes too: "~ONE" rather than "~ONE)".
    void CloseBrackets()
    {
        std::size_t open = words_.size();
        for (std::size_t i = 0; i < words_.size(); ++i) {
            std::u16string& text = words_[i].Text;
            if (text.starts_with(u'(') && !text.ends_with(u')')) {
                open = i;
            }
            if (!text.starts_with(u'(') && text.ends_with(u')') && open < i) {
                if (words_[open].Kept && !words_[i].Kept) {
                    words_[open].Text.erase(0, 1);
                } else if (!words_[open].Kept && words_[i].Kept) {
                    text.pop_back();
                }
                open = words_.size();
            }
        }
    }

    // The words left of [from, to), a note the steps before the cut leave
    // out, unless one tells the name from another: then the note stays, and
    // its other words are the first the cut takes.
    void DropNote(std::size_t from, std::size_t to)
    {
        bool telling = false;
        for (std::size_t i = from; i < to; ++i) {
            telling = telling || (words_[i].Kept && words_[i].Telling);
        }
        for (std::size_t i = from; i < to; ++i) {
            if (words_[i].Kept) {
                words_[i].Kept = telling;
                words_[i].Note = telling && !words_[i].Telling;
            }
        }
    }

    // A light word outside quotes: `Always have "A And A"` names an item.
    static bool IsFiller(const Word& word) { return !word.Quoted && IsLightWord(Core(word.Text)); }

    // The words from one that opens a quote ("'A", "('A") to the one of the
    // same part that closes it ("A'", "A')"), or one quoted alone ("'A'").
    // A quote left open is an apostrophe ("'90S").
    void MarkQuotes()
    {
        const auto opens = [](std::u16string_view text) {
            while (!text.empty() && (text.front() == u'(' || text.front() == u'[')) {
                text.remove_prefix(1);
            }
            return text.size() > 1 && text.front() == QuoteStandIn;
        };
        const auto closes = [](std::u16string_view text) {
            while (!text.empty() && std::u16string_view(u"()[],.:;!?").find(text.back()) != std::u16string_view::npos) {
                text.remove_suffix(1);
            }
            return !text.empty() && text.back() == QuoteStandIn;
        };
        for (std::size_t open = 0; open < words_.size(); ++open) {
            if (!opens(words_[open].Text)) {
                continue;
            }
            std::size_t close = open;
            std::u16string_view first = words_[open].Text;
            first.remove_prefix(first.find(QuoteStandIn) + 1);
            if (!closes(first)) {
                close = open + 1;
                while (close < words_.size() && words_[close].Leaf == words_[open].Leaf && !closes(words_[close].Text)) {
                    ++close;
                }
                if (close == words_.size() || words_[close].Leaf != words_[open].Leaf) {
                    continue;
                }
            }
            for (std::size_t i = open; i <= close; ++i) {
                words_[i].Quoted = true;
            }
            open = close;
        }
    }

    // A folder's folders ("A/B") are split too: each keeps its "/".
    void Split(std::u16string_view part, bool leaf)
    {
        bool subfolder = false;
        while (!part.empty()) {
            const std::size_t end = leaf ? part.find(u' ') : part.find_first_of(u" /");
            if (end != 0) {
                words_.push_back(Word{std::u16string(part.substr(0, end)), leaf, subfolder});
                subfolder = false;
            }
            if (end == std::u16string_view::npos) {
                break;
            }
            subfolder = subfolder || part[end] == u'/';
            part.remove_prefix(end + 1);
        }
    }

    bool HasPrefix() const { return !words_.empty() && !words_.front().Leaf; }

    std::size_t LeafWords() const
    {
        return static_cast<std::size_t>(
            std::count_if(words_.begin(), words_.end(), [](const Word& w) { return w.Leaf && w.Kept; }));
    }

    // Whether a word of the part outside words [from, to] stays.
    bool KeepsAWordOfItsPart(std::size_t from, std::size_t to) const
    {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if ((i < from || i > to) && words_[i].Leaf == words_[from].Leaf && words_[i].Kept) {
                return true;
            }
        }
        return false;
    }

    std::vector<Word> words_;
    std::u16string_view joiner_;
    std::size_t limit_;
};

// Each word of a name as ShortenName compares them, without the punctuation
// around it, in the order of the name.
template <typename Visit> void ForEachNameWord(std::u16string_view name, Visit visit)
{
    while (!name.empty()) {
        const std::size_t end = name.find_first_of(u" /");
        if (const std::u16string_view core = Core(name.substr(0, end)); !core.empty()) {
            visit(core);
        }
        if (end == std::u16string_view::npos) {
            break;
        }
        name.remove_prefix(end + 1);
    }
}

}  // namespace

char16_t FoldWidth(char16_t ch)
{
    if (ch >= u'\uFF01' && ch <= u'\uFF5E') {
        return static_cast<char16_t>(ch - 0xFEE0);
    }
    return ch == u'\u3000' ? u' ' : ch;
}

DeviceText ToDeviceText(std::u16string_view text)
{
    // Names are mostly ASCII: each of its characters is looked up once, here.
    static const std::array<ShownChar, 0x80> ascii = [] {
        std::array<ShownChar, 0x80> table{};
        for (char16_t ch = 0; ch < table.size(); ++ch) {
            table[ch] = ShownOf(ch);
        }
        return table;
    }();
    std::u16string spaced;
    if (text.find(u'\t') != std::u16string_view::npos) {
        spaced = TabsAsSpaces(text);
        text = spaced;
    }
    DeviceText device;
    device.Text.reserve(text.size());
    for (const char16_t ch : text) {
        if (ch < ascii.size()) {
            device.Text += ascii[ch].Char;
            device.Replaced = device.Replaced || ascii[ch].Replaced;
            continue;
        }
        if (const std::u16string_view kana = KanaOf(ch); !kana.empty()) {
            device.Text += kana;
            continue;
        }
        if (const std::u16string_view letters = LatinLettersOf(ch); !letters.empty()) {
            for (const char16_t letter : letters) {
                device.Text += UpperAscii(letter);
            }
            continue;
        }
        if (const std::optional<std::u16string_view> plain = PlainFormOf(ch)) {
            for (const char16_t each : *plain) {
                device.Text += ascii[each].Char;
                device.Replaced = device.Replaced || ascii[each].Replaced;
            }
            continue;
        }
        const ShownChar shown = ShownOf(ch);
        device.Text += shown.Char;
        device.Replaced = device.Replaced || shown.Replaced;
    }
    return device;
}

std::u16string NameWithSuffix(std::u16string_view name, std::u16string_view suffix, std::size_t maxLength)
{
    if (maxLength == 0 || name.size() + suffix.size() <= maxLength) {
        return std::u16string(name).append(suffix);
    }
    const std::size_t room = maxLength - std::min(maxLength, suffix.size() + 1);
    // What ends a word, and what a name cut after it does not end with.
    constexpr std::u16string_view Between = u" /~";
    constexpr std::u16string_view Trailing = u" /~:;,";
    std::u16string_view head = name.substr(0, room + 1);
    for (;;) {
        const std::size_t end = head.find_last_of(Between);
        if (end == std::u16string_view::npos || end == 0) {
            // One word fills the room: its start is what is left of it.
            head = name.substr(0, room);
            break;
        }
        head = head.substr(0, end);
        const std::size_t last = head.find_last_not_of(Trailing);
        if (last == std::u16string_view::npos) {
            head = name.substr(0, room);
            break;
        }
        head = head.substr(0, last + 1);
        // A light word says nothing without the word after it.
        const std::size_t start = head.find_last_of(Between) + 1;
        if (start > 0 && IsLightWord(head.substr(start))) {
            continue;
        }
        break;
    }
    return std::u16string(head).append(1, CutMark).append(suffix);
}

std::vector<std::u16string_view> DeviceNameWords(std::u16string_view name)
{
    std::vector<std::u16string_view> words;
    ForEachNameWord(name, [&](std::u16string_view word) { words.push_back(word); });
    return words;
}

std::vector<std::u16string_view> SortedNameWords(std::u16string_view name)
{
    std::vector<std::u16string_view> words = DeviceNameWords(name);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

NameSiblings::NameSiblings(std::vector<std::u16string> names)
        : names_(std::move(names)), words_(names_.size()), split_(names_.size(), false)
{
}

const std::vector<std::u16string_view>& NameSiblings::Words(std::size_t name) const
{
    if (!split_[name]) {
        words_[name] = SortedNameWords(names_[name]);
        split_[name] = true;
    }
    return words_[name];
}

std::size_t NameSiblings::Holding(std::u16string_view word) const
{
    if (!counted_) {
        std::size_t letters = 0;
        for (const std::u16string& name : names_) {
            letters += name.size();
        }
        // About one word in six letters, for a table that need not grow.
        holding_.reserve(letters / 6);
        // A word a name says twice counts once for it: each count keeps the
        // last name that added to it.
        for (std::size_t name = 0; name < names_.size(); ++name) {
            ForEachNameWord(names_[name], [&](std::u16string_view each) {
                Held& held = holding_[each];
                if (held.LastName != name + 1) {
                    ++held.Names;
                    held.LastName = name + 1;
                }
            });
        }
        counted_ = true;
    }
    const auto found = holding_.find(word);
    return found == holding_.end() ? 0 : found->second.Names;
}

DeviceText ShortenName(const NameParts& name, std::size_t maxLength, const NameSiblings& siblings,
                       std::span<const std::u16string_view> keep)
{
    if (maxLength == 0 || name.Length() <= maxLength) {
        return DeviceText{name.Whole()};
    }
    DeviceText shortened;
    shortened.Shortened = true;
    Shortener shortener(name, maxLength, keep);
    // Each step only as far as the ones before it leave the name too long.
    for (void (Shortener::*step)() : {&Shortener::DropBracketedNotes, &Shortener::DropInstructions,
                                      &Shortener::DropFolderWords, &Shortener::Abbreviate}) {
        if (shortener.Fits()) {
            break;
        }
        (shortener.*step)();
        shortener.Tidy();
    }
    if (!shortener.Fits()) {
        shortener.CutWords(siblings);
        shortener.Tidy();
    }
    shortened.Text = CutMiddle(shortener.Render(), maxLength);
    return shortened;
}

}  // namespace quv
