#include "codelist/TextGrammar.h"

namespace quv {

void ReportUtf8WithoutMark(ConversionHost& host, std::int64_t lineNumber)
{
    host.Report(Diagnostic{.Kind = DiagnosticKind::Utf8WithoutMark, .Line = lineNumber});
}

}  // namespace quv
