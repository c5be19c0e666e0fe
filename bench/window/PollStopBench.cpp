// quvconv-window-bench: what the window's PollStop costs a conversion.
//   quvconv-window-bench [MEGABYTES [RUNS]]
// Shows the real MainScr on the platform QT_QPA_PLATFORM names, then times
// PollStop on its own, and a PlayStation text-to-binary conversion of a
// generated list with the window as host against the same conversion with a
// host that never looks at its events.

#include "ListGenerator.h"

#include "app/Conversion.h"
#include "codelist/ConversionHost.h"
#include "playstation/PlaystationList.h"
#include "window/ConversionControl.h"
#include "window/MainScr.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class QuietHost final : public quv::ConversionHost {
public:
    bool PollStop() override { return false; }
    void Report(const quv::Diagnostic&) override {}
};

// The window's own PollStop; its messages are dropped, because the size
// warning a large list raises would otherwise wait for a click.
class WindowHost final : public quv::ConversionHost {
public:
    explicit WindowHost(quv::MainScr& window) : control_(*window.findChild<quv::ConversionControl*>()) {}
    bool PollStop() override { return control_.PollStop(); }
    void Report(const quv::Diagnostic&) override {}

private:
    quv::ConversionControl& control_;
};

class CountingHost final : public quv::ConversionHost {
public:
    bool PollStop() override
    {
        ++Calls;
        return false;
    }
    void Report(const quv::Diagnostic&) override {}
    long long Calls = 0;
};

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

template <typename Work>
Clock::duration Timed(Work&& work)
{
    const Clock::time_point start = Clock::now();
    work();
    return Clock::now() - start;
}

bool WaitUntilExposed(quv::MainScr& window)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (window.windowHandle() != nullptr && window.windowHandle()->isExposed()) {
            return true;
        }
    }
    return false;
}

void ConvertInMemory(const std::string& text, quv::ConversionHost& host)
{
    std::istringstream source(text);
    std::ostringstream output;
    quv::ConverterContext context{source, output, host, u"list.txt", {}};
    quv::PlaystationTxtToBin(context);
}

int Fail(const char* what)
{
    std::fprintf(stderr, "quvconv-window-bench: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    quv::MainScr window;
    window.show();
    if (!WaitUntilExposed(window)) {
        return Fail("the window was never shown");
    }
    WindowHost windowHost(window);
    QuietHost quietHost;

    // PollStop alone, on an idle window.
    constexpr long Calls = 200000;
    Clock::duration pollBest = Clock::duration::max();
    long stops = 0;
    for (int run = 0; run < runs; ++run) {
        pollBest = std::min(pollBest, Timed([&] {
                                for (long call = 0; call < Calls; ++call) {
                                    stops += windowHost.PollStop() ? 1 : 0;
                                }
                            }));
    }
    const double pollNs = std::chrono::duration<double, std::nano>(pollBest).count() / static_cast<double>(Calls);

    // A whole conversion, from a file to a file as the window runs it, and in memory.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return Fail("cannot make a temporary folder");
    }
    const std::string text = quv::bench::MakeTextList(quv::bench::Console::Playstation,
                                                      static_cast<std::uint64_t>(megabytes) << 20, 7);
    {
        std::ofstream file(QDir(folder.path()).filePath(QStringLiteral("list.txt")).toStdString(), std::ios::binary);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!file) {
            return Fail("cannot write the list");
        }
    }
    const quv::ConversionRequest request = quv::MakeRequest(
        quv::Machine::Playstation, quv::Direction::TxtToBin, folder.path().toStdU16String(), u"list.txt");
    CountingHost counter;
    if (quv::RunConversion(request, counter) != quv::ConversionOutcome::Completed) {
        return Fail("the conversion failed");
    }

    // Alternating runs, so that both hosts see the same machine.
    Clock::duration fileQuiet = Clock::duration::max();
    Clock::duration fileWindow = Clock::duration::max();
    Clock::duration memoryQuiet = Clock::duration::max();
    Clock::duration memoryWindow = Clock::duration::max();
    for (int run = 0; run < runs; ++run) {
        fileQuiet = std::min(fileQuiet, Timed([&] { quv::RunConversion(request, quietHost); }));
        fileWindow = std::min(fileWindow, Timed([&] { quv::RunConversion(request, windowHost); }));
        memoryQuiet = std::min(memoryQuiet, Timed([&] { ConvertInMemory(text, quietHost); }));
        memoryWindow = std::min(memoryWindow, Timed([&] { ConvertInMemory(text, windowHost); }));
    }
    const auto overhead = [](Clock::duration quiet, Clock::duration withEvents) {
        return 100.0 * (Milliseconds(withEvents) - Milliseconds(quiet)) / Milliseconds(quiet);
    };

    std::printf("platform %s, best of %d runs\n", qPrintable(QGuiApplication::platformName()), runs);
    std::printf("PollStop: %.0f ns per call (idle window, %ld calls a run)\n", pollNs, Calls);
    std::printf("PlayStation text->binary, %.1f MB list, %lld PollStop calls:\n",
                static_cast<double>(text.size()) / (1 << 20), counter.Calls);
    std::printf("  file to file: %.1f ms without events, %.1f ms with the window: %+.1f %%\n", Milliseconds(fileQuiet),
                Milliseconds(fileWindow), overhead(fileQuiet, fileWindow));
    std::printf("  in memory:    %.1f ms without events, %.1f ms with the window: %+.1f %%\n",
                Milliseconds(memoryQuiet), Milliseconds(memoryWindow), overhead(memoryQuiet, memoryWindow));
    return stops == 0 ? 0 : Fail("PollStop asked to stop");
}
