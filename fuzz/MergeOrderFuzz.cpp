// The games of a device list do not depend on the order of its sources:
// random mixes of lists' games and cheat files of a few titles, regions,
// serials, cheat devices and code addresses are merged in the order given,
// reversed and turned, and each game (its title, its files, its master codes
// and its groups) must come out the same every time.
//
// The input, a few bytes per source: its kind and how many games (a list's,
// from 1 to 3; a cheat file holds one), then per game the title, the region,
// the serial, the device (cheat files only), how many codes and their
// addresses, all as indices into small tables, so that sources often meet.

#include "app/GameMerge.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace quv::fuzz {
namespace {

class QuietHost : public ConversionHost {
public:
    bool PollStop() override { return false; }
    void Report(const Diagnostic&) override {}
};

constexpr std::array<std::u16string_view, 4> Names = {u"TEKKEN 3", u"THE HIVE", u"HIVE, THE", u"METAL GEAR SOLID"};
constexpr std::array<std::u16string_view, 7> Regions = {u"", u" (U)", u" (E)", u" (J)", u" (W)", u" (U,E)", u" (I)"};
constexpr std::array<std::u16string_view, 5> Serials = {u"", u"SLUS-00402", u"SCES-01237", u"SLPS-01300",
                                                        u"SLUS-00120"};
constexpr std::array<std::u16string_view, 3> Devices = {u"", u"GAMESHARK", u"GAME BUSTER"};

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::size_t Next(std::size_t below) { return Empty() ? 0 : data_[at_++] % below; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::vector<SourceGames> Sources(Bytes& bytes)
{
    std::vector<SourceGames> sources;
    while (!bytes.Empty() && sources.size() < 16) {
        const std::size_t kind = bytes.Next(8);
        const bool list = kind % 2 == 0;
        SourceGames source{u"s" + Decimal(static_cast<std::int64_t>(sources.size())) + (list ? u".txt" : u".cht"), {}};
        const std::size_t games = list ? 1 + kind / 2 % 3 : 1;
        for (std::size_t g = 0; g < games && !bytes.Empty(); ++g) {
            const std::u16string title =
                std::u16string(Names[bytes.Next(Names.size())]) + std::u16string(Regions[bytes.Next(Regions.size())]);
            const std::u16string serial(Serials[bytes.Next(Serials.size())]);
            const std::u16string device(Devices[bytes.Next(Devices.size())]);
            ListGame game{title, {}, {}};
            const std::size_t codes = 1 + bytes.Next(4);
            for (std::size_t c = 0; c < codes; ++c) {
                const std::size_t address = bytes.Next(12);
                const Code code{0x80010000 + static_cast<std::uint32_t>(address) * 4, static_cast<std::uint16_t>(c)};
                if (address == 11) {
                    game.MasterCodes.push_back(code);
                } else {
                    game.Groups.push_back(ListGroup{u"CODE " + Decimal(static_cast<std::int64_t>(address)), false, {code}});
                }
            }
            if (!list) {
                std::vector<std::u16string> serials;
                if (!serial.empty()) {
                    serials.push_back(serial);
                }
                GameIdentity identity = IdentityOf(title, serials);
                identity.Device = device;
                source.Identities.push_back(std::move(identity));
            }
            source.Games.push_back(std::move(game));
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

using Made = std::map<std::u16string, std::tuple<std::vector<std::u16string>, std::vector<Code>, std::vector<ListGroup>>>;

Made MergedBy(const std::vector<SourceGames>& sources)
{
    QuietHost host;
    Made made;
    for (MergedGame& game : MergeGames(sources, Machine::Playstation, host)) {
        if (!made.emplace(game.Game.Title, std::tuple(game.Sources, game.Game.MasterCodes, game.Game.Groups)).second) {
            std::fprintf(stderr, "two games titled %s\n", ToUtf8(game.Game.Title).c_str());
            std::abort();
        }
    }
    return made;
}

void Print(const char* name, const Made& made)
{
    std::fprintf(stderr, "%s:\n", name);
    for (const auto& [title, game] : made) {
        std::string files;
        for (const std::u16string& file : std::get<0>(game)) {
            files += " " + ToUtf8(file);
        }
        std::fprintf(stderr, "  %s:%s, %zu groups\n", ToUtf8(title).c_str(), files.c_str(), std::get<2>(game).size());
    }
}

}  // namespace
}  // namespace quv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quv;
    using namespace quv::fuzz;
    Bytes bytes(data, size);
    std::vector<SourceGames> sources = Sources(bytes);
    if (sources.size() < 2) {
        return 0;
    }
    const Made given = MergedBy(sources);
    std::vector<SourceGames> reversed(sources.rbegin(), sources.rend());
    std::vector<SourceGames> turned(sources.begin() + 1, sources.end());
    turned.push_back(sources.front());
    for (const auto& [name, other] : {std::pair("reversed", &reversed), std::pair("turned", &turned)}) {
        const Made again = MergedBy(*other);
        if (again != given) {
            Print("in the order given", given);
            Print(name, again);
            std::abort();
        }
    }
    return 0;
}
