#pragma once
// The window's conversion request: what the window's controls ask for, the
// paths formed from them, and the one place it becomes a job (app/Job.h).

#include "app/JobRequest.h"
#include "codelist/ConversionHost.h"
#include "consoles/Consoles.h"
#include "consoles/FileKinds.h"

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

ConversionRequest MakeRequest(Machine machine, Direction direction, std::u16string directory,
                              std::u16string fileName);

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
