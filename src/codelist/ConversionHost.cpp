/*
 * Ends the conversion by throwing a refused-line error, or, when checking, reports the same line
 * and returns.
 */
#include "codelist/ConversionHost.h"

#include "codelist/ConversionError.h"

namespace quv {

void RefuseLine(ConverterContext& context, DiagnosticKind kind, std::int64_t line)
{
    if (!context.KeepGoing) {
        throw ConversionError::RefusedLine(line, kind);
    }
    context.Host.Report(Diagnostic{.Kind = kind, .Line = line});
}

}  // namespace quv
