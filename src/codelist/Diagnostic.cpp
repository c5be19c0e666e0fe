#include "codelist/Diagnostic.h"

#include "codelist/Messages.h"

#include <array>

namespace quv {
namespace {

struct KindEntry {
    DiagnosticKind Kind;
    std::string_view Name;
    quv::Severity Severity;
};

// In the order of the enumeration, so that a kind is its own index.
constexpr std::array Kinds = {
    KindEntry{DiagnosticKind::TitleLineInvalid, "title-line-invalid", Severity::Error},
    KindEntry{DiagnosticKind::TitleEmpty, "title-empty", Severity::Error},
    KindEntry{DiagnosticKind::TitleFirstCharUnusable, "title-first-char-unusable", Severity::Error},
    KindEntry{DiagnosticKind::FillerInName, "filler-in-name", Severity::Error},
    KindEntry{DiagnosticKind::NameUnclosed, "name-unclosed", Severity::Error},
    KindEntry{DiagnosticKind::NameTooLong, "name-too-long", Severity::Error},
    KindEntry{DiagnosticKind::TooManyGroups, "too-many-groups", Severity::Error},
    KindEntry{DiagnosticKind::BadCodeLine, "bad-code-line", Severity::Error},
    KindEntry{DiagnosticKind::EndWithoutTitle, "end-without-title", Severity::Error},
    KindEntry{DiagnosticKind::GroupWithoutCode, "group-without-code", Severity::Error},
    KindEntry{DiagnosticKind::MasterNotFirst, "master-not-first", Severity::Error},
    KindEntry{DiagnosticKind::SourceEmpty, "source-empty", Severity::Error},
    KindEntry{DiagnosticKind::SourceUnreadable, "source-unreadable", Severity::Error},
    KindEntry{DiagnosticKind::OutputUnwritable, "output-unwritable", Severity::Error},
    KindEntry{DiagnosticKind::OutputExists, "output-exists", Severity::Error},
    KindEntry{DiagnosticKind::WrongExtension, "wrong-extension", Severity::Error},
    KindEntry{DiagnosticKind::ConsoleUnknown, "console-unknown", Severity::Error},
    KindEntry{DiagnosticKind::TooManyCodes, "too-many-codes", Severity::Warning},
    KindEntry{DiagnosticKind::TooManyMasterCodes, "too-many-master-codes", Severity::Warning},
    KindEntry{DiagnosticKind::SizeOverLimit, "size-over-limit", Severity::Warning},
    KindEntry{DiagnosticKind::ListCutShort, "list-cut-short", Severity::Warning},
    KindEntry{DiagnosticKind::ListSize, "list-size", Severity::Note},
    KindEntry{DiagnosticKind::GamesRead, "games-read", Severity::Note},
    KindEntry{DiagnosticKind::CheatPlaceholder, "cheat-placeholder", Severity::Warning},
    KindEntry{DiagnosticKind::CheatWideCode, "cheat-wide-code", Severity::Warning},
    KindEntry{DiagnosticKind::CheatEncryptedCode, "cheat-encrypted-code", Severity::Warning},
    KindEntry{DiagnosticKind::CheatCodeUnreadable, "cheat-code-unreadable", Severity::Warning},
    KindEntry{DiagnosticKind::CheatWithoutCode, "cheat-without-code", Severity::Warning},
    KindEntry{DiagnosticKind::CheatTooManyCodes, "cheat-too-many-codes", Severity::Warning},
    KindEntry{DiagnosticKind::CheatTooManyGroups, "cheat-too-many-groups", Severity::Warning},
    KindEntry{DiagnosticKind::CheatNameShortened, "cheat-name-shortened", Severity::Warning},
    KindEntry{DiagnosticKind::CharReplaced, "char-replaced", Severity::Warning},
    KindEntry{DiagnosticKind::CheatFileWithoutCodes, "cheat-file-without-codes", Severity::Warning},
};

constexpr bool InEnumerationOrder()
{
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        if (static_cast<std::size_t>(Kinds[i].Kind) != i) {
            return false;
        }
    }
    return static_cast<std::size_t>(DiagnosticKind::CheatFileWithoutCodes) + 1 == Kinds.size();
}
static_assert(InEnumerationOrder());

constexpr std::array<DiagnosticKind, Kinds.size()> KindList = [] {
    std::array<DiagnosticKind, Kinds.size()> list{};
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        list[i] = Kinds[i].Kind;
    }
    return list;
}();

const KindEntry& EntryOf(DiagnosticKind kind) noexcept
{
    return Kinds[static_cast<std::size_t>(kind)];
}

// The catalogue text of a refused line or a failed file.
std::u16string_view Reason(DiagnosticKind kind)
{
    switch (kind) {
    case DiagnosticKind::TitleLineInvalid: return Messages::TitleLineInvalid;
    case DiagnosticKind::TitleEmpty: return Messages::TitleEmpty;
    case DiagnosticKind::TitleFirstCharUnusable: return Messages::TitleFirstCharUnusable;
    case DiagnosticKind::FillerInName: return Messages::FillerInName;
    case DiagnosticKind::NameUnclosed: return Messages::NameUnclosed;
    case DiagnosticKind::NameTooLong: return Messages::NameTooLong;
    case DiagnosticKind::TooManyGroups: return Messages::TooManyGroups;
    case DiagnosticKind::BadCodeLine: return Messages::CodeMalformed;
    case DiagnosticKind::EndWithoutTitle: return Messages::EndWithoutTitle;
    case DiagnosticKind::GroupWithoutCode: return Messages::GroupWithoutCode;
    case DiagnosticKind::MasterNotFirst: return Messages::MasterNotFirst;
    case DiagnosticKind::SourceEmpty: return Messages::SourceEmpty;
    case DiagnosticKind::SourceUnreadable: return Messages::SourceUnreadable;
    case DiagnosticKind::OutputUnwritable: return Messages::OutputUnwritable;
    case DiagnosticKind::OutputExists: return Messages::OutputExists;
    case DiagnosticKind::WrongExtension: return Messages::WrongExtension;
    case DiagnosticKind::ConsoleUnknown: return Messages::ConsoleUnknown;
    case DiagnosticKind::CheatPlaceholder: return Messages::CheatPlaceholder;
    case DiagnosticKind::CheatWideCode: return Messages::CheatWideCode;
    case DiagnosticKind::CheatEncryptedCode: return Messages::CheatEncryptedCode;
    case DiagnosticKind::CheatCodeUnreadable: return Messages::CheatCodeUnreadable;
    case DiagnosticKind::CheatWithoutCode: return Messages::CheatWithoutCode;
    case DiagnosticKind::CharReplaced: return Messages::CharReplaced;
    case DiagnosticKind::CheatFileWithoutCodes: return Messages::CheatFileWithoutCodes;
    default: return {};
    }
}

bool IsRefusedLine(DiagnosticKind kind)
{
    return kind <= DiagnosticKind::MasterNotFirst;
}

}  // namespace

Severity Diagnostic::Severity() const noexcept
{
    return EntryOf(Kind).Severity;
}

std::string_view KindName(DiagnosticKind kind) noexcept
{
    return EntryOf(kind).Name;
}

std::optional<DiagnosticKind> KindFromName(std::string_view name) noexcept
{
    for (const KindEntry& entry : Kinds) {
        if (entry.Name == name) {
            return entry.Kind;
        }
    }
    return std::nullopt;
}

std::span<const DiagnosticKind> AllDiagnosticKinds() noexcept
{
    return KindList;
}

std::u16string DiagnosticText(const Diagnostic& d)
{
    using namespace Messages;
    switch (d.Kind) {
    case DiagnosticKind::TooManyCodes:
    case DiagnosticKind::TooManyMasterCodes: {
        // "1つのコード名に20個以上のコードが設定されています。(35行目": the line stands in the text.
        std::u16string text(d.Kind == DiagnosticKind::TooManyMasterCodes ? MasterPrefix : GroupPrefix);
        text += Decimal(d.Value);
        text += TooManyCodesMiddle;
        text += Decimal(d.Line);
        text += LineSuffix;
        return text;
    }
    case DiagnosticKind::SizeOverLimit:
        return std::u16string(SizeOver) + Decimal(d.Value) + std::u16string(SizeOverUnit) + u"\n" +
               std::u16string(SizeOverReason);
    case DiagnosticKind::ListCutShort:
        return std::u16string(CutShort) + Decimal(d.Offset) + std::u16string(CutShortEnd);
    case DiagnosticKind::ListSize:
        return std::u16string(ListSizeBefore) + Decimal(d.Value) + std::u16string(ListSizeAfter);
    case DiagnosticKind::GamesRead:
        return Decimal(d.Value) + std::u16string(GamesReadAfter);
    case DiagnosticKind::CheatTooManyCodes:
        return std::u16string(CheatTooManyCodesBefore) + Decimal(d.Value) + std::u16string(CheatTooManyCodesAfter);
    case DiagnosticKind::CheatTooManyGroups:
        return std::u16string(CheatTooManyGroupsBefore) + Decimal(d.Value) + std::u16string(CheatTooManyGroupsAfter);
    case DiagnosticKind::CheatNameShortened:
        return std::u16string(CheatNameShortenedBefore) + Decimal(d.Value) + std::u16string(CheatNameShortenedAfter);
    default:
        return std::u16string(Reason(d.Kind));
    }
}

std::u16string MessageBoxText(const Diagnostic& d)
{
    if (IsRefusedLine(d.Kind)) {
        std::u16string text = Messages::Decimal(d.Line);
        text += Messages::LineSuffix;
        text += u": ";
        text += Reason(d.Kind);
        text += u"\n";
        text += Messages::ConversionAborted;
        return text;
    }
    std::u16string text = DiagnosticText(d);
    if (d.Kind == DiagnosticKind::SourceUnreadable || d.Kind == DiagnosticKind::OutputUnwritable ||
        d.Kind == DiagnosticKind::OutputExists) {
        text += u"\n";
        text += d.Path;
        if (!d.Detail.empty()) {
            text += u"\n";
            text += d.Detail;
        }
    }
    return text;
}

}  // namespace quv
