// The page's way into the core. The page's worker streams a file in through
// QuvRead and takes the output back through QuvWrite as it is written, so
// that neither a 100 MB source nor its output is ever held whole in the
// module's memory; every diagnostic goes up as a value through QuvReport.

#include "app/Conversion.h"
#include "codelist/ConversionError.h"
#include "codelist/CountingSink.h"
#include "codelist/Messages.h"
#include "codelist/TextCodec.h"

#include <emscripten.h>

#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

// clang-format off
EM_JS(int, QuvRead, (char* buffer, int size), { return Module.quvRead(buffer, size); });
EM_JS(void, QuvWrite, (const char* data, int size), { Module.quvWrite(data, size); });
EM_JS(void, QuvReport, (const char* kind, int severity, double line, double offset, double value,
                        const char* text, const char* subject), {
    Module.quvReport({kind: UTF8ToString(kind), severity: severity, line: line, offset: offset, value: value,
                      text: UTF8ToString(text), subject: UTF8ToString(subject)});
});
// clang-format on

namespace {

using quv::Diagnostic;
using quv::DiagnosticKind;
using quv::Direction;
using quv::Machine;

constexpr int ChunkSize = 1 << 16;

// A read the browser refuses (the file was moved or deleted since it was
// chosen) ends the stream like its end would; Failed() tells them apart.
class PageSource final : public std::streambuf {
public:
    bool Failed() const { return failed_; }

protected:
    int_type underflow() override
    {
        const int count = QuvRead(buffer_.data(), ChunkSize);
        if (count < 0) {
            failed_ = true;
        }
        if (count <= 0) {
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    std::array<char, ChunkSize> buffer_{};
    bool failed_ = false;
};

class PageOutput final : public std::streambuf {
public:
    PageOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    ~PageOutput() override { sync(); }

protected:
    int_type overflow(int_type ch) override
    {
        sync();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override
    {
        if (pptr() > pbase()) {
            QuvWrite(pbase(), static_cast<int>(pptr() - pbase()));
            setp(buffer_.data(), buffer_.data() + buffer_.size());
        }
        return 0;
    }

private:
    std::array<char, ChunkSize> buffer_{};
};

// The command line tells the user to name the console with an option; the
// page has its console choice for that.
constexpr std::u16string_view PageConsoleUnknown =
    u"ゲーム機を判別できません。対象ゲーム機で Playstation または Saturn を選んでください。";

class PageHost final : public quv::ConversionHost {
public:
    bool PollStop() override { return false; }
    void Report(const Diagnostic& d) override
    {
        errors_ = errors_ || d.IsError();
        const std::u16string text =
            d.Kind == DiagnosticKind::ConsoleUnknown ? std::u16string(PageConsoleUnknown) : quv::DiagnosticText(d);
        QuvReport(std::string(quv::KindName(d.Kind)).c_str(), static_cast<int>(d.Severity()),
                  static_cast<double>(d.Line), static_cast<double>(d.Offset), static_cast<double>(d.Value),
                  quv::ToUtf8(text).c_str(), quv::ToUtf8(d.Subject).c_str());
    }
    bool HadError() const { return errors_; }

private:
    bool errors_ = false;
};

std::optional<Direction> DirectionOf(std::string_view name)
{
    if (name.size() < 4) {
        return std::nullopt;
    }
    std::string extension(name.substr(name.size() - 4));
    for (char& ch : extension) {
        ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    if (extension == ".txt") {
        return Direction::TxtToBin;
    }
    if (extension == ".bin") {
        return Direction::BinToTxt;
    }
    return std::nullopt;
}

std::string outputName;

}  // namespace

extern "C" {

// 0 for ".TXT→.BIN", 1 for ".BIN→.TXT", -1 for a name that is neither.
EMSCRIPTEN_KEEPALIVE int QuvDirectionOf(const char* name)
{
    const auto direction = DirectionOf(name);
    return direction ? static_cast<int>(*direction) : -1;
}

// The name the window would write for `name`, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* QuvOutputName(const char* name)
{
    const auto direction = DirectionOf(name);
    outputName = direction ? quv::ToUtf8(quv::MakeOutputPath(quv::FromUtf8(name), *direction)) : "";
    return outputName.c_str();
}

// Converts, or checks, the list the worker streams in. `console` is a
// Machine, or anything else to detect it from `head`, the list's first bytes (`headSize` is -1 when they
// could not be read), or a Machine. The time
// fields are the source's modification time in local time. Returns the
// console used (a Machine), or -1 when none could be told; `*failed` is
// set when an error was reported, and `*games` to the games read.
EMSCRIPTEN_KEEPALIVE int QuvProcess(const char* name, int console, int check, const char* head, int headSize,
                                    int year, int month, int day, int weekday, int hour, int minute, int second,
                                    int* failed, double* games)
{
    PageHost host;
    *failed = 1;
    *games = 0;
    const auto direction = DirectionOf(name);
    if (!direction) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::WrongExtension});
        return -1;
    }
    if (headSize < 0) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::SourceUnreadable});
        return -1;
    }
    std::optional<Machine> machine;
    if (console == static_cast<int>(Machine::Playstation) || console == static_cast<int>(Machine::Saturn)) {
        machine = static_cast<Machine>(console);
    } else {
        machine = quv::DetectMachine(std::string_view(head, static_cast<std::size_t>(headSize)), *direction);
    }
    if (!machine) {
        // An empty list says more about itself than about its console.
        host.Report(Diagnostic{.Kind = headSize == 0 ? DiagnosticKind::SourceEmpty : DiagnosticKind::ConsoleUnknown});
        return -1;
    }

    PageSource sourceBuffer;
    std::istream source(&sourceBuffer);
    PageOutput pageOutput;
    quv::CountingSink sink;
    std::ostream output(check ? static_cast<std::streambuf*>(&sink) : &pageOutput);
    const quv::SourceTime modified{year, month, day, weekday, hour, minute, second};
    quv::ConverterContext context{source, output, host, quv::FromUtf8(name), modified, check != 0};
    try {
        const quv::ConversionResult result = quv::ConverterFor(*machine, *direction)(context);
        if (sourceBuffer.Failed()) {
            throw quv::ConversionError::SourceUnreadable();
        }
        output.flush();
        *games = static_cast<double>(result.Games);
        if (check) {
            host.Report(Diagnostic{.Kind = DiagnosticKind::GamesRead, .Value = result.Games});
            // The size of a list that would not be written would only mislead.
            if (*direction == Direction::TxtToBin && !host.HadError()) {
                host.Report(Diagnostic{.Kind = DiagnosticKind::ListSize, .Value = sink.Count()});
            }
        }
    } catch (const quv::ConversionError& error) {
        host.Report(error.Diagnostic());
    }
    *failed = host.HadError() ? 1 : 0;
    return static_cast<int>(*machine);
}

// The system's text for a refused conversion, for the page to add after its error.
EMSCRIPTEN_KEEPALIVE const char* QuvAbortedText()
{
    static const std::string text = quv::ToUtf8(quv::Messages::ConversionAborted);
    return text.c_str();
}

}  // extern "C"
