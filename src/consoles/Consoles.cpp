/*
 * Keeps one ConsoleTraits row per console and answers every console question from it. TraitsOf and
 * ConverterFor index the table directly, while ParseMachineName and DetectMachine scan it in order
 * and return the first row that matches. Only ASCII letters are case-folded, through
 * EqualsIgnoringCase.
 */
#include "consoles/Consoles.h"

#include "codelist/TextCodec.h"
#include "codelist/TextLineReader.h"
#include "codelist/TextListWriter.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <algorithm>
#include <array>

namespace quv {
namespace {

// TraitsOf chooses a row by its position, so Playstation must stay first and Saturn second. The
// Saturn row takes its master-code limit from its per-group limit and leaves the group and name
// limits at 0.
const std::array<ConsoleTraits, 2> Table = {{
    {Machine::Playstation, "playstation", "ps", playstation::HeaderWord, playstation::NewGameHeader,
     playstation::MaxCodesPerGroup, playstation::MaxMasterCodes, playstation::MaxGroupsPerGame,
     playstation::MaxNameLength, PlaystationTxtToBin, PlaystationBinToTxt, PlaystationTxtToGames,
     PlaystationListGamesToGames, WritePlaystationGame},
    {Machine::Saturn, "saturn", "ss", saturn::HeaderWord, saturn::NewGameHeader, saturn::MaxCodesPerGroup,
     saturn::MaxCodesPerGroup, 0, 0, SaturnTxtToBin, SaturnBinToTxt, SaturnTxtToGames,
     SaturnListGamesToGames, WriteSaturnGame},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Strings of unequal length fail at once. Otherwise only 'A' to 'Z' are folded, so bytes at
    // 0x80 and above, such as those of UTF-8 letters, must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

std::span<const ConsoleTraits> Consoles()
{
    return Table;
}

const ConsoleTraits& TraitsOf(Machine machine)
{
    return Table[machine == Machine::Saturn ? 1 : 0];
}

Converter ConverterFor(Machine machine, Direction direction)
{
    const ConsoleTraits& console = TraitsOf(machine);
    return direction == Direction::BinToTxt ? console.BinToTxt : console.TxtToBin;
}

std::optional<Machine> ParseMachineName(std::string_view name)
{
    for (const ConsoleTraits& console : Table) {
        if (EqualsIgnoringCase(name, console.Id) || EqualsIgnoringCase(name, console.ShortId)) {
            return console.Machine;
        }
    }
    return std::nullopt;
}

std::optional<Machine> DetectMachine(std::string_view head, Direction direction)
{
    // The mark is skipped only for text, because a binary list's header game is compared from its
    // very first byte.
    if (direction == Direction::TxtToBin && head.starts_with(Utf8ByteOrderMark)) {
        head.remove_prefix(Utf8ByteOrderMark.size());
    }
    for (const ConsoleTraits& console : Table) {
        if (direction == Direction::BinToTxt) {
            const auto& header = console.NewGameHeader;
            if (head.size() >= header.size() &&
                std::equal(header.begin(), header.end(), head.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
                return console.Machine;
            }
        } else {
            // The word in any letter case ("PlayStation" is how people spell
            // it), ending the line or followed by a space: an editor may have
            // trimmed the rest of a header line typed by hand.
            const std::string word = std::string(HeaderLinePrefix) + ToUtf8(console.HeaderWord);
            // For a header word W, "#--- w\r\n" in any letter case matches, as does a head that
            // ends right after the word. "#--- Wx" does not match, because the character after the
            // word must be a space, CR or LF.
            if (head.size() >= word.size() && EqualsIgnoringCase(head.substr(0, word.size()), word) &&
                (head.size() == word.size() || head[word.size()] == ' ' || head[word.size()] == '\r' ||
                 head[word.size()] == '\n')) {
                return console.Machine;
            }
        }
    }
    return std::nullopt;
}

}  // namespace quv
