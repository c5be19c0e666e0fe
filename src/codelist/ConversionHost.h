#pragma once
// What a converter sees of the program that runs it, and of its files.

#include <iosfwd>
#include <string>
#include <string_view>

namespace quv {

// The only way from a converter up to the window or the command line.
class ConversionHost {
public:
    virtual ~ConversionHost() = default;
    // Lets the host service its user once; true when the user asked to stop.
    virtual bool PollStop() = 0;
    // Shows a message and returns when the user has read it.
    virtual void ShowMessage(std::u16string_view text) = 0;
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
};

using Converter = void (*)(ConverterContext& context);

}  // namespace quv
