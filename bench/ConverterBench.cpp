// The four converters on in-memory lists: one the device can load (32 KB)
// and a large one (about 10 MB), writing to a sink that only counts. Reports
// bytes of source per second.

#include "ListGenerator.h"

#include "codelist/ConversionHost.h"
#include "codelist/CountingSink.h"
#include "playstation/PlaystationList.h"
#include "saturn/SaturnList.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

using quv::bench::Console;

class QuietHost final : public quv::ConversionHost {
public:
    bool PollStop() override { return false; }
    void Report(const quv::Diagnostic&) override {}
};

std::string Run(quv::Converter converter, const std::string& source)
{
    std::istringstream input(source);
    std::ostringstream output;
    QuietHost host;
    quv::ConverterContext context{input, output, host, u"bench.bin", {}};
    converter(context);
    return std::move(output).str();
}

// Converts `source` into a sink; returns the size of the output.
std::int64_t Convert(quv::Converter converter, const std::string& source)
{
    std::istringstream input(source);
    quv::CountingSink sink;
    std::ostream output(&sink);
    QuietHost host;
    quv::ConverterContext context{input, output, host, u"bench.bin", {}};
    converter(context);
    return sink.Count();
}

quv::Converter TxtToBin(Console console)
{
    return console == Console::Playstation ? quv::PlaystationTxtToBin : quv::SaturnTxtToBin;
}

quv::Converter BinToTxt(Console console)
{
    return console == Console::Playstation ? quv::PlaystationBinToTxt : quv::SaturnBinToTxt;
}

// A binary list of about `bytes` bytes.
std::string BinaryList(Console console, std::int64_t bytes)
{
    const std::string sample = quv::bench::MakeTextList(console, 1 << 20, 7);
    const double ratio = static_cast<double>(sample.size()) / static_cast<double>(Run(TxtToBin(console), sample).size());
    return Run(TxtToBin(console),
               quv::bench::MakeTextList(console, static_cast<std::uint64_t>(static_cast<double>(bytes) * ratio), 7));
}

void TextToBinary(benchmark::State& state, Console console)
{
    const std::string text = quv::bench::MakeTextList(console, static_cast<std::uint64_t>(state.range(0)), 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Convert(TxtToBin(console), text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BinaryToText(benchmark::State& state, Console console)
{
    const std::string list = BinaryList(console, state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Convert(BinToTxt(console), list));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}

constexpr std::int64_t Loadable = 32 * 1024;
constexpr std::int64_t Large = 10 * 1024 * 1024;

BENCHMARK_CAPTURE(TextToBinary, Playstation, Console::Playstation)->Arg(Loadable)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BinaryToText, Playstation, Console::Playstation)->Arg(Loadable)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToBinary, Saturn, Console::Saturn)->Arg(Loadable)->Arg(Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BinaryToText, Saturn, Console::Saturn)->Arg(Loadable)->Arg(Large)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
