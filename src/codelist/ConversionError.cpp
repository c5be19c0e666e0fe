/*
 * Builds ConversionError values, each wrapping one diagnostic. Its message-box text is converted
 * to UTF-8 once, when the error is made, and kept for what().
 */
#include "codelist/ConversionError.h"

#include "codelist/TextCodec.h"

namespace quv {

// diagnostic_ is declared before what_, so it is initialised first. The text is built from it, not
// from the parameter it was moved out of.
ConversionError::ConversionError(quv::Diagnostic diagnostic)
    : diagnostic_(std::move(diagnostic)), what_(ToUtf8(MessageBoxText(diagnostic_)))
{
}

ConversionError ConversionError::RefusedLine(std::int64_t line, DiagnosticKind kind)
{
    quv::Diagnostic d;
    d.Kind = kind;
    d.Line = line;
    return ConversionError(std::move(d));
}

ConversionError ConversionError::EmptySource()
{
    return ConversionError(quv::Diagnostic{.Kind = DiagnosticKind::SourceEmpty});
}

ConversionError ConversionError::SourceUnreadable(std::u16string detail)
{
    return ConversionError(quv::Diagnostic{.Kind = DiagnosticKind::SourceUnreadable, .Detail = std::move(detail)});
}

ConversionError ConversionError::OutputUnwritable(std::u16string detail)
{
    return ConversionError(quv::Diagnostic{.Kind = DiagnosticKind::OutputUnwritable, .Detail = std::move(detail)});
}

// Copies the diagnostic and makes a new error, so the text for what() is composed again from the
// changed diagnostic.
ConversionError ConversionError::WithPath(std::u16string path) const
{
    quv::Diagnostic d = diagnostic_;
    if (d.Path.empty()) {
        d.Path = std::move(path);
    }
    return ConversionError(std::move(d));
}

}  // namespace quv
