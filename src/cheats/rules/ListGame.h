#pragma once
// Games of a code list (codelist/ListGame.h) as the device holds them, with
// titles and names made only of characters the device shows, written as a
// text list or read from a list. Import builds these and writes them as a
// list; export reads them from one.

#include "consoles/Consoles.h"
#include "cheats/rules/CheatCodes.h"
#include "codelist/ConversionHost.h"
#include "codelist/ListGame.h"

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace quv {

// What an exported file calls the master codes; import reads it back as them.
inline constexpr std::u16string_view MasterCheatName = u"Master Code";

// Writes the games as a text list in the form the binary-to-text converters
// give every list: the header line names `fileName` and `time`.
void WriteListGames(std::ostream& output, Machine machine, std::u16string_view fileName, const SourceTime& time,
                    std::span<const ListGame> games);

struct ListRead {
    std::vector<ListGame> Games;
    ConversionEnd End = ConversionEnd::Completed;
};

// Reads a text or binary list through the console's own converters, so that
// it holds just what the device would: a text list's games as its
// text-to-binary converter reads them, a binary list's as its binary-to-text
// converter writes them. Their warnings go to the host; what they refuse is
// raised as a ConversionError.
ListRead ReadListGames(std::istream& source, Machine machine, Direction direction, ConversionHost& host);

}  // namespace quv
