#include "app/ListSources.h"

#include "app/FileHost.h"
#include "app/Job.h"
#include "app/SourceFile.h"
#include "app/SourceIntake.h"
#include "cheats/rules/CheatImport.h"
#include "codelist/ConversionError.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

namespace quv {
namespace fs = std::filesystem;

namespace {

// A source taken, or why it could not be.
struct Taking {
    std::optional<TakenSource> Source;
    std::optional<ConversionError> Refusal;
};

// The first source's time is the one a list written from them carries.
Taking Take(const JobSource& given, bool first)
{
    // What the builder does not read is not opened: it is refused by its name.
    if (!given.Format && !FileKindOfName(given.Path)) {
        return {TakenSource{.Path = given.Path}, std::nullopt};
    }
    try {
        return {TakeSource(given, first), std::nullopt};
    } catch (const ConversionError& error) {
        return {std::nullopt, error};
    }
}

// Whether the source may tell the console: a list, or what is named as one
// but cannot be read (its reason is said when it is read).
bool MayBeList(const JobSource& given, const Taking& taking)
{
    return taking.Source ? taking.Source->Role == SourceRole::List : DirectionOfName(given.Path).has_value();
}

// What reading one source gave, to be said in the order of the sources
// whichever thread read it.
struct SourceOutcome {
    SourceGames Games;
    std::vector<Diagnostic> Said;
    std::optional<bool> OneGame;  // what the source turned out to be, once it was read as one
    SourceTime Modified{};
    ConversionEnd End = ConversionEnd::Completed;
    std::exception_ptr Fault;     // anything but a refusal, raised again where it is said
};

// Keeps what a source says until its turn, and tells the reader to stop
// when the user asked.
class SayingHost final : public ConversionHost {
public:
    SayingHost(SourceOutcome& read, const std::atomic<bool>& stop) : read_(read), stop_(stop) {}
    bool PollStop() override { return stop_.load(std::memory_order_relaxed); }
    void Report(const Diagnostic& diagnostic) override { read_.Said.push_back(diagnostic); }

private:
    SourceOutcome& read_;
    const std::atomic<bool>& stop_;
};

class SourceReader {
public:
    SourceReader(Machine console, ConversionHost& host) : console_(console), host_(host) {}

    // A list read through the converters; Stopped when the user stopped it.
    ConversionEnd List(const TakenSource& taken, std::vector<ListGame>& games)
    {
        BytesBuffer bytes(taken.Bytes);
        std::istream stream(&bytes);
        // A list that does not tell its console is read as the build's, as a conversion with --console reads it.
        PlannedSource source(JobSource{.Path = taken.Path, .Stream = &stream, .Modified = taken.Modified},
                             std::nullopt, console_);
        if (source.Detected() && *source.Detected() != console_) {
            throw ConversionError(Diagnostic{.Kind = DiagnosticKind::BuildConsoleDiffers});
        }
        ListRead read = ReadListGames(source.Stream(), console_, source.Direction(), host_);
        source.CheckRead();
        games = std::move(read.Games);
        return read.End;
    }

    // A cheat file's one game, as an import takes it, and what tells its disc.
    ListGame CheatGame(const TakenSource& taken, GameIdentity& identity)
    {
        return ReadCheatGame(taken, console_, {}, TitleNote::Unsaid, host_, &identity);
    }

private:
    Machine console_;
    ConversionHost& host_;
};

// Reads one source into its games, keeping what it says.
SourceOutcome ReadOne(const JobSource& given, Taking taking, std::optional<Machine> console,
                   const std::atomic<bool>& stop)
{
    SourceOutcome read;
    read.Games.Path = given.Path;
    SayingHost saying(read, stop);
    try {
        if (taking.Refusal) {
            throw *taking.Refusal;
        }
        const TakenSource& taken = *taking.Source;
        read.Modified = taken.Modified;
        if (taken.Role == SourceRole::Unknown) {
            throw ConversionError(Diagnostic{.Kind = DiagnosticKind::SourceKindUnknown});
        }
        if (!console) {
            throw ConversionError(Diagnostic{.Kind = DiagnosticKind::ConsoleUnknown});
        }
        read.OneGame = taken.Role == SourceRole::CheatFile;
        SourceReader reader(*console, saying);
        if (taken.Role == SourceRole::CheatFile) {
            // A file without a code the device can hold has said so; a game of only a title would waste bytes.
            GameIdentity identity;
            ListGame game = reader.CheatGame(taken, identity);
            if (!game.Groups.empty() || !game.MasterCodes.empty()) {
                read.Games.Games.push_back(std::move(game));
                read.Games.Identities.push_back(std::move(identity));
            }
        } else {
            read.End = reader.List(taken, read.Games.Games);
        }
    } catch (const ConversionError& error) {
        saying.Report(error.WithPath(given.Path).Diagnostic());
    } catch (...) {
        read.Fault = std::current_exception();
    }
    return read;
}

// The sources read on every core, each by whichever thread is free, and
// handed over in their order: reading and making games of thousands of
// cheat files is most of a build, and no file's games depend on another's.
// Where there are no threads (the page), each is read when its turn comes.
class SourcePipeline {
public:
    SourcePipeline(std::span<const JobSource> sources, std::vector<Taking> ahead, std::optional<Machine> console)
        : sources_(sources), ahead_(std::move(ahead)), console_(console), reads_(sources.size())
    {
#ifndef __EMSCRIPTEN__
        if (sources.size() > 1 && std::thread::hardware_concurrency() > 1) {
            helper_ = std::thread([this] {
                while (Work()) {
                }
            });
        }
#endif
    }
    SourcePipeline(const SourcePipeline&) = delete;
    SourcePipeline& operator=(const SourcePipeline&) = delete;
    ~SourcePipeline()
    {
        stop_ = true;
        if (helper_.joinable()) {
            helper_.join();
        }
    }

    // The read of source `index`, reading others meanwhile; the host is
    // asked whether to stop while it waits.
    SourceOutcome Await(std::size_t index, ConversionHost& host)
    {
        while (true) {
            {
                std::unique_lock lock(mutex_);
                if (reads_[index]) {
                    SourceOutcome read = std::move(*reads_[index]);
                    reads_[index].reset();
                    if (read.Fault) {
                        std::rethrow_exception(read.Fault);
                    }
                    return read;
                }
            }
            if (Work()) {
                continue;
            }
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::milliseconds(50), [&] { return reads_[index].has_value(); }) &&
                host.PollStop()) {
                stop_ = true;
            }
        }
    }

private:
    // Reads the next source no thread has taken; false when none is left.
    bool Work()
    {
        if (stop_) {
            return false;
        }
        const std::size_t index = next_.fetch_add(1);
        if (index >= sources_.size()) {
            return false;
        }
        Taking taking = index < ahead_.size() ? std::move(ahead_[index]) : Take(sources_[index], index == 0);
        SourceOutcome read = ReadOne(sources_[index], std::move(taking), console_, stop_);
        {
            std::lock_guard lock(mutex_);
            reads_[index] = std::move(read);
        }
        done_.notify_all();
        return true;
    }

    std::span<const JobSource> sources_;
    std::vector<Taking> ahead_;
    std::optional<Machine> console_;
    std::vector<std::optional<SourceOutcome>> reads_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::thread helper_;
};

}  // namespace

ReadSourcesResult ReadSources(std::span<const JobSource> sources, std::optional<Machine> console,
                              ConversionHost& host)
{
    ReadSourcesResult result;
    result.Console = console;
    // Without a console the first list that tells one is the build's: the
    // sources up to it are taken first, and kept until their turn.
    std::vector<Taking> ahead;
    if (!console) {
        for (const JobSource& given : sources) {
            ahead.push_back(Take(given, ahead.empty()));
            const std::optional<TakenSource>& taken = ahead.back().Source;
            if (taken && taken->Role == SourceRole::List && taken->Console) {
                result.Console = taken->Console;
                break;
            }
        }
        bool list = false;
        for (std::size_t i = 0; i < ahead.size(); ++i) {
            list = list || MayBeList(sources[i], ahead[i]);
        }
        if (!list) {
            result.ConsoleNeeded = true;
            result.Failed = true;
            return result;
        }
    }
    SourcePipeline pipeline(sources, std::move(ahead), result.Console);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::u16string& path = sources[i].Path;
        if (host.PollStop()) {
            result.Stopped = true;
            return result;
        }
        SourceOutcome read = pipeline.Await(i, host);
        if (i == 0) {
            result.Modified = read.Modified;
        }
        if (read.OneGame) {
            host.SourceRead(path, *read.OneGame);
        }
        FileHost named(host, path);
        for (const Diagnostic& diagnostic : read.Said) {
            named.Report(diagnostic);
        }
        if (read.End == ConversionEnd::Stopped) {
            result.Stopped = true;
            return result;
        }
        if (named.HadError()) {
            result.Failed = true;
            continue;
        }
        result.Sources.push_back(std::move(read.Games));
    }
    return result;
}

}  // namespace quv
