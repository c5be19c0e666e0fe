#pragma once
// Titles and code names as the device shows them: upper case, only its own
// characters, and a code name too long for it shortened so that it keeps what
// the cheat does and what tells it from the game's other cheats.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quv {

struct DeviceText {
    std::u16string Text;
    bool Replaced = false;
    bool Shortened = false;
};

// Upper case, as a text list gives every title and name to the device, and
// only characters the device shows: full-width kana as its half-width kana,
// full-width letters as ASCII ones, an accented Latin letter as its base
// letter ("Ü" as "U", "ß" as "SS", "Ł" as "L"), a typographic sign as the
// ASCII it stands for ("’" as "'", "–" as "-", "³" as "3"), a tab as a
// space, "\" as "/" (it separates folders in cheat files), '"' and the
// typographic double quotes as "'", anything else as "?" (Replaced).
DeviceText ToDeviceText(std::u16string_view text);

// A code name in two parts, both device text: the leaf (the cheat's own
// name, or an option's label) after the prefix (the cheat's folder, or the
// cheat an option belongs to), joined by Joiner ("/" or ": ").
struct NameParts {
    std::u16string Prefix;
    std::u16string_view Joiner;
    std::u16string Leaf;

    std::size_t Length() const { return Prefix.empty() ? Leaf.size() : Prefix.size() + Joiner.size() + Leaf.size(); }

    std::u16string Whole() const
    {
        if (Prefix.empty()) {
            return Leaf;
        }
        std::u16string whole;
        whole.reserve(Length());
        return whole.append(Prefix).append(Joiner).append(Leaf);
    }
};

// The name within `maxLength` characters (0: no limit), shortened only as
// far as it must be, by these steps in turn: what informs least goes
// (instructions such as "(Press Select)", version requirements, words the
// folder already says, the folder's own "Codes"); then the abbreviations
// code lists use ("INFINITE" as "INF", "PLAYER 1" as "P1"); then whole words,
// those that `siblings` (the game's other names, whole) share first and the
// later before the earlier, a "~" where words went, at the end too (each of
// `siblings` is counted by NameSiblings). The first word, player tags ("P1",
// "2P") and the words of `keep` always stay; a note or instruction that holds
// a word of `keep` stays too, its other words the first to go. A word in
// quotes is never taken for a filler such as "A". Only a name that is then
// still too long is cut inside its words.
class NameSiblings;
DeviceText ShortenName(const NameParts& name, std::size_t maxLength, const NameSiblings& siblings,
                       std::span<const std::u16string_view> keep = {});

// `name` with `suffix` after it ("INF HEALTH 2", "INF HEALTH (2)") within
// `maxLength` characters (0: no limit). Where both do not fit, whole words
// of the name's end give way, a "~" where they went; only a first word
// longer than the room is cut inside.
std::u16string NameWithSuffix(std::u16string_view name, std::u16string_view suffix, std::size_t maxLength);

// The words of a device name as ShortenName compares them, without the
// punctuation around them, in the name's order; views of `name`.
std::vector<std::u16string_view> DeviceNameWords(std::u16string_view name);

// DeviceNameWords sorted, each once.
std::vector<std::u16string_view> SortedNameWords(std::u16string_view name);

// The game's names compared with each other: each name's words (as
// SortedNameWords gives them) and how many of the names hold each word. Both
// are worked out when first asked for: a name the first steps shorten enough
// never asks, nor do the names of most games.
class NameSiblings {
public:
    NameSiblings() = default;
    explicit NameSiblings(std::vector<std::u16string> names);
    // The words view the names, which stay where they are.
    NameSiblings(const NameSiblings&) = delete;
    NameSiblings& operator=(const NameSiblings&) = delete;

    std::size_t Names() const { return names_.size(); }
    const std::u16string& Name(std::size_t name) const { return names_[name]; }
    std::size_t Holding(std::u16string_view word) const;
    const std::vector<std::u16string_view>& Words(std::size_t name) const;

private:
    std::vector<std::u16string> names_;
    mutable std::vector<std::vector<std::u16string_view>> words_;
    mutable std::vector<bool> split_;
    struct Held {
        std::size_t Names = 0;
        std::size_t LastName = 0;  // one past the index of the last name that holds it
    };
    mutable std::unordered_map<std::u16string_view, Held> holding_;
    mutable bool counted_ = false;
};

// Full-width ASCII and the ideographic space as the device characters of the
// same look.
char16_t FoldWidth(char16_t ch);

}  // namespace quv
