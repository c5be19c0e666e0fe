#pragma once
// What a converter sees of the program that runs it, and of its files.

#include "codelist/Diagnostic.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace quv {

class TextLineReader;

// The only way from a converter up to the window or the command line.
class ConversionHost {
public:
    virtual ~ConversionHost() = default;
    // Lets the host service its user once; true when the user asked to stop.
    virtual bool PollStop() = 0;
    // Hands the host a warning (or, when checking, anything found); returns
    // when the user has seen it, and the conversion goes on.
    virtual void Report(const Diagnostic& diagnostic) = 0;
    // A job that reads many sources says what each turned out to be, before
    // anything is reported of it: a cheat file, which holds one game, or a
    // list of many.
    virtual void SourceRead(const std::u16string& /*path*/, bool /*oneGame*/) {}
};

// A source file's last modification, in local time.
struct SourceTime {
    int Year = 1970;
    int Month = 1;    // 1 to 12
    int Day = 1;      // 1 to 31
    int Weekday = 4;  // 0 is Sunday
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Everything one converter call works on. The converter never opens a file.
struct ConverterContext {
    std::istream& Source;
    std::ostream& Output;
    ConversionHost& Host;
    std::u16string SourceFileName;  // without its directory; used by text headers
    SourceTime SourceModified;
    // Checking: a refused line is reported and reading goes on as if it had
    // been accepted, so that one run finds every problem. The output is then
    // of no use to anyone.
    bool KeepGoing = false;
    // The text list being read, while it is: where a line's columns start.
    const TextLineReader* Lines = nullptr;
};

// How a converter ended: it read its source to the end (or to ".STOP"), or
// the user stopped it; the output is complete either way. A refusal or an
// I/O failure is raised as a ConversionError instead.
enum class ConversionEnd { Completed, Stopped };

struct ConversionResult {
    ConversionEnd End = ConversionEnd::Completed;
    std::int64_t Games = 0;  // games written to the output
};

using Converter = ConversionResult (*)(ConverterContext& context);

// A refused line: raised as the conversion's error, or, when checking,
// reported, after which the caller reads on as if the line were accepted.
void RefuseLine(ConverterContext& context, DiagnosticKind kind, std::int64_t line);

}  // namespace quv
