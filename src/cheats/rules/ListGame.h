#pragma once
// A game of a code list as the device holds it: a title, master codes and
// groups, with titles and names made only of characters the device shows.
// Import builds these and writes them as a list; export reads them from one.

#include "consoles/Consoles.h"
#include "cheats/rules/CheatCodes.h"
#include "codelist/ConversionHost.h"

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace quv {

// What an exported file calls the master codes; import reads it back as them.
inline constexpr std::u16string_view MasterCheatName = u"Master Code";

struct ListGroup {
    std::u16string Name;
    bool Off = false;
    std::vector<Code> Codes;
    friend bool operator==(const ListGroup&, const ListGroup&) = default;
};

struct ListGame {
    std::u16string Title;
    std::vector<Code> MasterCodes;
    std::vector<ListGroup> Groups;
    friend bool operator==(const ListGame&, const ListGame&) = default;
};

// Writes the games as a text list in the form the binary-to-text converters
// give every list: the header line names `fileName` and `time`.
void WriteListGames(std::ostream& output, Machine machine, std::u16string_view fileName, const SourceTime& time,
                    std::span<const ListGame> games);

struct ListRead {
    std::vector<ListGame> Games;
    ConversionEnd End = ConversionEnd::Completed;
};

// Reads a text or binary list through the console's own converters, so that
// it holds just what the device would: a text list is converted to a binary
// list, which is converted back to text and read. Their warnings go to the
// host; what they refuse is raised as a ConversionError.
ListRead ReadListGames(std::istream& source, Machine machine, Direction direction, ConversionHost& host);

}  // namespace quv
