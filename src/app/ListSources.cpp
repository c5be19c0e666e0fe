#include "app/ListSources.h"

#include "app/FileHost.h"
#include "app/Job.h"
#include "app/SourceFile.h"
#include "cheats/rules/CheatImport.h"
#include "cheats/rules/GameTitle.h"
#include "codelist/ConversionError.h"

#include <filesystem>

namespace quv {
namespace fs = std::filesystem;

bool CheatFileNamedTxt(const std::u16string& path)
{
    if (FileKindOfName(path) != FileKind::TextList) {
        return false;
    }
    try {
        SourceFile source{fs::path(path)};
        return IsCheatText(ReadRest(source.Stream()));
    } catch (const ConversionError&) {
        return false;
    }
}

namespace {

// The console the sources are read for, when none was asked for: the first
// list's that tells it, so that a cheat file, which does not, can follow the lists it is mixed with.
std::optional<Machine> FirstListConsole(std::span<const JobSource> sources)
{
    for (const JobSource& source : sources) {
        const std::u16string& path = source.Path;
        if (!DirectionOfName(path) || source.Format || CheatFileNamedTxt(path)) {
            continue;
        }
        try {
            return PlannedSource(JobSource{.Path = path}, std::nullopt, std::nullopt).Console();
        } catch (const ConversionError&) {
            // Reported when the list itself is read.
        }
    }
    return std::nullopt;
}

class SourceReader {
public:
    SourceReader(Machine console, ConversionHost& host) : console_(console), host_(host) {}

    // A list read through the converters; Stopped when the user stopped it.
    ConversionEnd List(const std::u16string& path, std::vector<ListGame>& games)
    {
        // A list that does not tell its console is read as the build's, as a conversion with --console reads it.
        PlannedSource source(JobSource{.Path = path}, std::nullopt, console_);
        if (source.Detected() && *source.Detected() != console_) {
            throw ConversionError(Diagnostic{.Kind = DiagnosticKind::BuildConsoleDiffers});
        }
        ListRead read = ReadListGames(source.Stream(), console_, source.Direction(), host_);
        source.CheckRead();
        games = std::move(read.Games);
        return read.End;
    }

    // A cheat file's one game, titled as an import titles it (GameTitle), and
    // what tells its disc (CheatFileIdentity).
    ListGame CheatGame(const std::u16string& path, std::optional<CheatFormat> given, GameIdentity& identity)
    {
        PlannedSource source(JobSource{.Path = path}, Direction::TxtToBin, console_);
        const std::string text = ReadRest(source.Stream());
        source.CheckRead();
        const CheatFormat format = given.value_or(DetectCheatFormat(text));
        CheatFile file = ReadCheatFile(text, format);
        ReportRemarks(file, path, host_);
        CheckFileConsole(file.Cheats, console_);
        const std::u16string stem = fs::path(path).stem().u16string();
        const std::u16string title = GameTitle(file, format, stem);
        identity = CheatFileIdentity(file, format, stem, title, console_);
        return ImportGame(file.Cheats, title, console_, path, host_);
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
    result.Console = console ? console : FirstListConsole(sources);
    for (const JobSource& given : sources) {
        const std::u16string& path = given.Path;
        FileHost named(host, path);
        if (named.PollStop()) {
            result.Stopped = true;
            return result;
        }
        SourceGames source{path, {}};
        try {
            const bool cheatText = given.Format || CheatFileNamedTxt(path);
            const bool list = DirectionOfName(path).has_value() && !cheatText;
            if (!list && !cheatText && FileKindOfName(path) != FileKind::CheatFile) {
                throw ConversionError(Diagnostic{.Kind = DiagnosticKind::SourceKindUnknown});
            }
            if (!result.Console) {
                // A file that cannot be opened says so, with the system's reason, rather than that it tells no console.
                const PlannedSource opened(JobSource{.Path = path}, Direction::TxtToBin, Machine::Playstation);
                throw ConversionError(Diagnostic{.Kind = DiagnosticKind::ConsoleUnknown});
            }
            SourceReader reader(*result.Console, named);
            if (!list) {
                // A file without a code the device can hold has said so; a game of only a title would waste bytes.
                GameIdentity identity;
                ListGame game = reader.CheatGame(path, given.Format, identity);
                if (!game.Groups.empty() || !game.MasterCodes.empty()) {
                    source.Games.push_back(std::move(game));
                    source.Identities.push_back(std::move(identity));
                }
            } else if (reader.List(path, source.Games) == ConversionEnd::Stopped) {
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
