#pragma once
// How the command-line program prints a diagnostic: one line per diagnostic,
// "FILE:LINE: message" (or "FILE: offset N: message", or "FILE: message"),
// the form editors and compilation buffers read; or, for tools, one JSON
// object per line.

#include "codelist/Diagnostic.h"

#include <iosfwd>
#include <string>

namespace quv::cli {

enum class OutputForm { Text, Json };

// `file` is the name as given on the command line.
void PrintDiagnostic(std::ostream& out, OutputForm form, const std::string& file, const Diagnostic& diagnostic);

}  // namespace quv::cli
