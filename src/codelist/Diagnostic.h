#pragma once
// What a conversion reports, errors and warnings alike, as a value: what it
// is, where it applies and the numbers its text needs. The user's text is
// composed from it in one place (the catalogue, Catalogue.h); nothing parses
// a text back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quv {

enum class Severity { Error, Warning, Note };

enum class DiagnosticKind {
    // A line of a text list that no binary list could hold so that it reads back.
    TitleLineInvalid,
    TitleEmpty,
    TitleFirstCharUnusable,
    FillerInName,
    NameUnclosed,
    NameTooLong,
    TooManyGroups,
    BadCodeLine,
    EndWithoutTitle,
    GroupWithoutCode,
    MasterNotFirst,
    // A file as a whole.
    SourceEmpty,
    SourceUnreadable,
    OutputUnwritable,
    OutputExists,
    WrongExtension,
    ConsoleUnknown,
    // The conversion goes on after these.
    TooManyCodes,
    TooManyMasterCodes,
    SizeOverLimit,
    ListCutShort,
    // The console chosen is not the one the list's first bytes name: the list
    // is read as chosen. With two consoles, the kind names both.
    PlaystationListAsSaturn,
    SaturnListAsPlaystation,
    // What a check found out besides problems.
    ListSize,
    GamesRead,
    // Importing an emulator's cheat file: a code the device cannot hold is
    // left out (or a name changed), and the rest of the file goes on.
    CheatPlaceholder,
    CheatWideCode,
    CheatEncryptedCode,
    CheatCodeUnreadable,
    CheatWithoutCode,
    CheatTooManyCodes,
    CheatTooManyGroups,
    CheatNameShortened,
    CharReplaced,
    CheatFileWithoutCodes,
    // What a list writer is told on the way: the list still converts.
    CharUnshowable,
    Utf8WithoutMark,
    // Importing, further: what the import left out or decided besides.
    CheatEmulatorCodeType,
    CheatUnknownCodeType,
    CheatNameNumbered,
    CheatCountMismatch,
    CheatMadeMasterCode,
    CheatGameTitled,
    ImportWithoutGames,
    // A check of a PlayStation list: a code line the device would store but
    // not run as meant. The conversion takes it as it is.
    EmulatorCodeType,
    UnknownCodeType,
    // Building one device list from many sources: what was read, merged,
    // chosen and whether it fits.
    SourceKindUnknown,
    BuildConsoleDiffers,
    BuildGameMerged,
    BuildGroupDuplicate,
    BuildGroupRenamed,
    BuildMasterCodesLeftOut,
    GameNotFound,
    BuildTooLarge,
    BuildGamesFit,
    BuildGameTooLarge,
    // What a dry run would write: its plan, without writing.
    PlanWrites,
    PlanReplaces,
    PlanPartSize,
    PlanPartGame,
    // Building, further: which games are one disc, what a pattern chose, what was written.
    BuildGamesUndecided,
    GamePatternSeveral,
    GamePatternEmpty,
    OutputKindUnknown,
    BuildWritten,
    BuildPartsWritten,
    // A code line typed by hand and read otherwise than it reads to its
    // writer: the conversion takes it as it always has, and says how.
    CodeReadAs,
    WideCode,
    WideCodeSixteenBit,
    // What is wrong in a refused code line, where it can be told.
    CodeNotHex,
    CodeSpaceInside,
    CodeTab,
    QuoteAmongCodes,
    // A list that converts, but not as its writer likely meant.
    TitleUnclosed,
    TitleDuplicate,
    GameWithoutCode,
    ListWithoutGames,
    BinaryListNamedText,
    // A binary list converted over a text list that differs from what it writes.
    TextListKept,
    PlanKeepsTextList,
    // Importing: a cheat file whose only codes are master codes is no game.
    CheatFileOnlyMasterCodes,
    // Importing a file of name lines above code lines (ePSXe, PCSX, a
    // listing): a line passed over, and codes above every name.
    CheatLineSkipped,
    CheatCodesWithoutName,
    // Building: games of one title told apart, and a cheat file of the other console.
    BuildTitleDistinguished,
    CheatFileConsoleDiffers,
    // A list writes nothing: a pattern that chooses no game is said in its words.
    ListGameNotFound,
    // A front end that shows a kind once per game says how many there were.
    MessagesFolded,
    // New kinds go above this line; it only counts them.
    KindCount
};

struct Diagnostic {
    DiagnosticKind Kind = DiagnosticKind::BadCodeLine;
    std::int64_t Line = 0;     // 1-based line of a text list; 0 when the diagnostic has none
    std::int64_t Offset = -1;  // byte offset in a binary list; -1 when it has none
    std::int64_t Value = 0;    // the number its text needs: a limit, a size in bytes, a count
    std::u16string Path{};     // the file it concerns, where known
    std::u16string Detail{};   // the operating system's reason for an I/O failure, in the user's language
    std::u16string Subject{};  // the game or code it concerns, where it is not a line of the list
    std::u16string Other{};    // a second game or code its sentence names: the one a merge kept
    std::int64_t Games = 0;    // the games a build wrote, beside its bytes in Value
    std::int64_t Column = 0;   // 1-based character of Line, as typed; 0 when the diagnostic has none

    quv::Severity Severity() const noexcept;
    bool IsError() const noexcept { return Severity() == Severity::Error; }

    friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

// The stable identifier of a kind ("too-many-codes"), for tools and the guide.
std::string_view KindName(DiagnosticKind kind) noexcept;
std::optional<DiagnosticKind> KindFromName(std::string_view name) noexcept;
std::span<const DiagnosticKind> AllDiagnosticKinds() noexcept;

// The system's own text for the diagnostic: its kind's sentence in the
// catalogue, filled in. Its place (line, offset, path) each front end shows
// its own way, and so any hint that names the front end's own controls.
// Lines are separated by "\n".
std::u16string DiagnosticText(const Diagnostic& diagnostic);

// A text from a file, to be quoted in a message: its control characters
// written as escapes ("\t", "\x01"), so that none reaches a terminal or a
// box raw.
std::u16string EscapeControls(std::u16string_view text);

// The text a message box shows for the diagnostic: a refused line is named
// by its number and says that the conversion stopped; an I/O failure names
// the file and the system's reason. Lines are separated by "\n".
std::u16string MessageBoxText(const Diagnostic& diagnostic);

}  // namespace quv
