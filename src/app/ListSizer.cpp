#include "app/ListSizer.h"

#include "app/QuietHost.h"
#include "codelist/BinaryList.h"
#include "codelist/CountingSink.h"

#include <sstream>

namespace quv {
namespace {

// Titles of one to eight letters give a filler for every offset a game can start at.
constexpr std::size_t LongestFiller = 8;

}  // namespace

ListSizer::ListSizer(Machine machine) : machine_(machine)
{
    emptyBytes_ = ListBytes({});
    firstGame_ = emptyBytes_ - TerminatorBytes();
    for (std::size_t letters = 1; letters <= LongestFiller; ++letters) {
        ListGame game{std::u16string(letters, u'A'), {}, {}};
        const std::int64_t bytes = ListBytes(std::span(&game, 1));
        auto& filler = fillers_[static_cast<std::size_t>((bytes - TerminatorBytes()) % 4)];
        if (!filler) {
            filler = Filler{std::move(game), bytes};
        }
    }
}

std::int64_t ListSizer::TerminatorBytes() const
{
    return static_cast<std::int64_t>(ListTerminatorSize);
}

std::int64_t ListSizer::ListBytes(std::span<const ListGame> games) const
{
    std::stringstream text;
    WriteListGames(text, machine_, u"SIZE.TXT", SourceTime{}, games);
    CountingSink sink;
    std::ostream output(&sink);
    QuietHost quiet;
    ConverterContext context{text, output, quiet, {}, {}};
    TraitsOf(machine_).TxtToBin(context);
    return sink.Count();
}

std::int64_t ListSizer::GameBytes(const ListGame& game, std::int64_t offset)
{
    const auto& filler = fillers_[static_cast<std::size_t>(offset % 4)];
    // Where a list's own first game starts needs no filler; and where no
    // filler ends, no game of this console does either, so no game starts there.
    if (offset % 4 == firstGame_ % 4 || !filler) {
        return ListBytes(std::span(&game, 1)) - emptyBytes_;
    }
    const ListGame pair[] = {filler->Game, game};
    return ListBytes(pair) - filler->Bytes;
}

}  // namespace quv
