#pragma once
// The catalogue of the system's sentences: one row per kind of diagnostic
// (its stable id, its severity, what it refers to and its whole sentence),
// and the few sentences that are not diagnostics. A sentence names the
// numbers it shows ("{line}"); FillSentence puts them in. Every text the user
// reads from the core is read here whole, never glued from halves.

#include "codelist/Diagnostic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quv {

// What a diagnostic is about beyond its sentence; each front end shows it its own way.
enum class Refers {
    Nothing,  // the sentence stands alone (a source that is wrong as a whole is named by the front end anyway)
    Line,     // a line of a text list: Diagnostic::Line
    Offset,   // a byte of a binary list: Diagnostic::Offset
    File,     // a file the system could not use: Diagnostic::Path, with the system's reason in Detail
    Subject,  // a game or cheat that is not a line of the list: Diagnostic::Subject
};

struct CatalogueRow {
    DiagnosticKind Kind;
    std::string_view Id;  // stable: tools and the guide know a diagnostic by it
    quv::Severity Severity;
    Refers RefersTo;
    std::u16string_view Sentence;
};

const CatalogueRow& CatalogueRowOf(DiagnosticKind kind) noexcept;

// `sentence` with its placeholders filled from `diagnostic`, in plain decimal
// digits: {line} from Line, {offset} from Offset, and {limit}, {size},
// {count}, {firstline} and {length} from Value (the name says what the number is),
// {column} from Column; {other}, the name in Other, its control characters
// escaped.
std::u16string FillSentence(std::u16string_view sentence, const Diagnostic& diagnostic);

std::u16string Decimal(std::int64_t value);

namespace Sentences {

inline constexpr std::u16string_view Completion = u"変換が終了しました";
inline constexpr std::u16string_view ConversionAborted = u"変換を中止しました。";
// How a message box names the line it refuses, before the reason.
inline constexpr std::u16string_view LinePlace = u"{line}行目";
// After the first of many warnings of one kind that a window shows in one box.
inline constexpr std::u16string_view MoreLines = u"ほかに{count}行あります。";

}  // namespace Sentences

}  // namespace quv
