/*
 * Reads one job source whole, either from a stream the page supplies or from a file it opens
 * itself. It then sorts the source by its name and bytes into a list, with its direction and
 * console, or a cheat file, with its format. TakeSource fills a TakenSource once. ReadCheatGame
 * later turns that source's cheat bytes into one game: it reports remarks and a wrong declared
 * count to the host, picks the title and hands the cheats to ImportGame.
 */
#include "app/SourceIntake.h"

#include "app/SourceFile.h"
#include "app/SystemReason.h"
#include "cheats/rules/GameTitle.h"
#include "codelist/ConversionError.h"
#include "consoles/FileKinds.h"

#include <filesystem>

namespace quv {
namespace {

namespace fs = std::filesystem;

// What a source is by its name and, for a ".txt", by its lines.
SourceRole RoleOf(const JobSource& source, std::string_view bytes)
{
    // A given format settles the role before the name is looked at, so a source of any name, even
    // a list's, is read as a cheat file.
    if (source.Format) {
        return SourceRole::CheatFile;
    }
    const std::optional<FileKind> kind = FileKindOfName(source.Path);
    if (!kind) {
        return SourceRole::Unknown;
    }
    switch (*kind) {
    case FileKind::CheatFile:
        return SourceRole::CheatFile;
    case FileKind::TextList:
        // A ".txt" may be a list or an emulator's codes, so only this case looks through the
        // bytes.
        return IsCheatText(bytes) ? SourceRole::CheatFile : SourceRole::List;
    case FileKind::BinaryList:
        return SourceRole::List;
    }
    return SourceRole::Unknown;
}

// The console a list's first bytes tell, as a conversion would read them:
// none when they tell none, or when a ".txt" holds a binary list, which is
// refused once it is read.
std::optional<Machine> ListConsole(std::string_view bytes, Direction direction)
{
    const std::string_view head = bytes.substr(0, DetectionBytes);
    // When a ".txt" head also reads as a binary list, no console is told, so the list is refused
    // when it is read rather than converted under a guessed console.
    if (direction == Direction::TxtToBin && DetectMachine(head, Direction::BinToTxt)) {
        return std::nullopt;
    }
    return DetectMachine(head, direction);
}

}  // namespace

TakenSource TakeSource(const JobSource& source, bool withTime)
{
    TakenSource taken{.Path = source.Path};
    if (source.Stream != nullptr) {
        taken.Bytes = ReadRest(*source.Stream);
        if (source.Stream->bad()) {
            // A page's stream carries no system error number, so the reason is left empty.
            throw ConversionError::SourceUnreadable(u"");
        }
        // The page supplies the time along with the stream, so `withTime` is not looked at on this
        // path.
        taken.Modified = source.Modified;
    } else {
        SourceFile file{fs::path(source.Path)};
        taken.Bytes = ReadRest(file.Stream());
        if (file.Stream().bad()) {
            throw ConversionError::SourceUnreadable(SystemReason(file.LastError()));
        }
        if (withTime) {
            // A time that cannot be told becomes a default SourceTime rather than an error.
            taken.Modified = file.ModificationTime().value_or(SourceTime{});
        }
    }
    taken.Role = RoleOf(source, taken.Bytes);
    if (taken.Role == SourceRole::List) {
        taken.Direction = DirectionOfName(source.Path);
        // The head is judged in the direction the name gives, so the extension decides whether it
        // is read as text or as binary.
        taken.Console = ListConsole(taken.Bytes, *taken.Direction);
    } else if (taken.Role == SourceRole::CheatFile) {
        // Not value_or: the lines are looked through only when no format was given.
        taken.Format = source.Format ? *source.Format : DetectCheatFormat(taken.Bytes);
    }
    return taken;
}

ListGame ReadCheatGame(const TakenSource& source, Machine machine, std::u16string_view givenTitle, TitleNote note,
                       ConversionHost& host, GameIdentity* identity)
{
    // TakeSource sets a format only for a cheat file, so a source of role Unknown arrives without
    // one and is detected here.
    const CheatFormat format = source.Format ? *source.Format : DetectCheatFormat(source.Bytes);
    const CheatFile file = ReadCheatFile(source.Bytes, format);
    const std::u16string& path = source.Path;
    ReportRemarks(file, path, host);
    CheckFileConsole(file.Cheats, machine);
    // Reported only when the file declares a count; a declared 10 with 9 cheats held reports 10
    // under the file's path.
    if (file.DeclaredCount && *file.DeclaredCount != file.CheatsHeld) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::CheatCountMismatch,
                               .Value = static_cast<std::int64_t>(*file.DeclaredCount),
                               .Path = path});
    }
    const std::u16string stem = fs::path(path).stem().u16string();
    const std::u16string title = givenTitle.empty() ? GameTitle(file, format, stem) : std::u16string(givenTitle);
    // Only a title drawn from the file is reported, and only when it differs from the file's stem;
    // a given title is never reported.
    if (note == TitleNote::Said && title != stem && givenTitle.empty()) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::CheatGameTitled, .Path = path, .Subject = title});
    }
    if (identity != nullptr) {
        *identity = CheatFileIdentity(file, format, stem, title, machine);
    }
    return ImportGame(file.Cheats, title, machine, path, host);
}

}  // namespace quv
