#pragma once
// Conversion control without the window: what a conversion is asked to do,
// how its paths are formed, which converter runs, and the frame around it.

#include "app/Consoles.h"
#include "codelist/ConversionHost.h"

#include <string>

namespace quv {

struct ConversionRequest {
    quv::Machine Machine = Machine::Playstation;
    quv::Direction Direction = Direction::TxtToBin;
    std::u16string SourceDirectory;
    std::u16string SourceFileName;
    std::u16string SourcePath;
    std::u16string OutputPath;
};

// The platform's directory separator.
#ifdef _WIN32
inline constexpr char16_t PathSeparator = u'\\';
#else
inline constexpr char16_t PathSeparator = u'/';
#endif

// The directory and the name, with exactly one separator between them.
std::u16string MakeSourcePath(std::u16string_view directory, std::u16string_view fileName);

// The source path without its last three characters, then "txt" or "bin".
std::u16string MakeOutputPath(std::u16string_view sourcePath, Direction direction);

ConversionRequest MakeRequest(Machine machine, Direction direction, std::u16string directory,
                              std::u16string fileName);

// The converter table: exactly one converter per console and direction.
Converter ConverterFor(Machine machine, Direction direction);

enum class ConversionOutcome {
    Completed,  // the converter read its source to the end (warnings allowed)
    Stopped,    // the user stopped it; the output holds what was converted
    Failed,     // refused or an I/O error: no output written, the error reported
};

// A conversion whose console and direction are chosen (the window's), run as
// a job (app/Job.h): the output is written to a temporary file beside the
// target and moved over the target only when the converter ends normally or
// by a stop. Every diagnostic, the error that ends a failed conversion
// included, goes to the host, naming the file it concerns; a failure leaves
// the target as it was.
ConversionOutcome RunConversion(const ConversionRequest& request, ConversionHost& host);

// Reads the source as its conversion would, writing nothing, and reports
// every problem to the host (a refused line does not end reading), then what
// the conversion would give: the games read and, for a text list without
// errors, the size of its binary list. Failed when an error was reported; the output path is not used.
ConversionOutcome CheckList(const ConversionRequest& request, ConversionHost& host);

}  // namespace quv
