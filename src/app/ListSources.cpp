#include "app/ListSources.h"

#include "app/FileHost.h"
#include "app/Job.h"
#include "app/SourceFile.h"
#include "app/SourceIntake.h"
#include "cheats/rules/CheatImport.h"
#include "codelist/ConversionError.h"

#include <filesystem>

namespace quv {
namespace fs = std::filesystem;

namespace {

// A source taken, or why it could not be.
struct Taking {
    std::optional<TakenSource> Source;
    std::optional<ConversionError> Refusal;
};

Taking Take(const JobSource& given)
{
    // What the builder does not read is not opened: it is refused by its name.
    if (!given.Format && !FileKindOfName(given.Path)) {
        return {TakenSource{.Path = given.Path}, std::nullopt};
    }
    try {
        return {TakeSource(given), std::nullopt};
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
            ahead.push_back(Take(given));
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
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const JobSource& given = sources[i];
        const std::u16string& path = given.Path;
        FileHost named(host, path);
        if (named.PollStop()) {
            result.Stopped = true;
            return result;
        }
        Taking taking = i < ahead.size() ? std::move(ahead[i]) : Take(given);
        if (i == 0 && taking.Source) {
            result.Modified = taking.Source->Modified;
        }
        SourceGames source{path, {}};
        try {
            if (taking.Refusal) {
                throw *taking.Refusal;
            }
            const TakenSource& taken = *taking.Source;
            if (taken.Role == SourceRole::Unknown) {
                throw ConversionError(Diagnostic{.Kind = DiagnosticKind::SourceKindUnknown});
            }
            if (!result.Console) {
                throw ConversionError(Diagnostic{.Kind = DiagnosticKind::ConsoleUnknown});
            }
            named.SourceRead(path, taken.Role == SourceRole::CheatFile);
            SourceReader reader(*result.Console, named);
            if (taken.Role == SourceRole::CheatFile) {
                // A file without a code the device can hold has said so; a game of only a title would waste bytes.
                GameIdentity identity;
                ListGame game = reader.CheatGame(taken, identity);
                if (!game.Groups.empty() || !game.MasterCodes.empty()) {
                    source.Games.push_back(std::move(game));
                    source.Identities.push_back(std::move(identity));
                }
            } else if (reader.List(taken, source.Games) == ConversionEnd::Stopped) {
                result.Stopped = true;
                return result;
            }
        } catch (const ConversionError& error) {
            named.Report(error.WithPath(path).Diagnostic());
        }
        if (named.HadError()) {
            result.Failed = true;
            continue;
        }
        result.Sources.push_back(std::move(source));
    }
    return result;
}

}  // namespace quv
