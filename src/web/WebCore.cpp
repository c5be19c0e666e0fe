// The page's way into the core. The page's worker streams a file in through
// QuvRead and takes the output back through QuvWrite as it is written, so
// that neither a 100 MB source nor its output is ever held whole in the
// module's memory; every diagnostic goes up as a value through QuvReport.

#include "app/Job.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"

#include <emscripten.h>

#include <array>
#include <ios>
#include <istream>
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
// chosen) raises, which the stream turns into its bad state, as a file's
// failed read does.
class PageSource final : public std::streambuf {
protected:
    int_type underflow() override
    {
        const int count = QuvRead(buffer_.data(), ChunkSize);
        if (count < 0) {
            throw std::ios_base::failure("read");
        }
        if (count == 0) {
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    std::array<char, ChunkSize> buffer_{};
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

// What the page adds to the core's sentence of a kind: how to do it with
// the page's own controls.
std::u16string_view PageHint(DiagnosticKind kind)
{
    return kind == DiagnosticKind::ConsoleUnknown ? u"対象ゲーム機で Playstation または Saturn を選んでください。"
                                                  : std::u16string_view();
}

class PageHost final : public quv::ConversionHost {
public:
    bool PollStop() override { return false; }
    void Report(const Diagnostic& d) override
    {
        const std::u16string text = quv::DiagnosticText(d) + std::u16string(PageHint(d.Kind));
        QuvReport(std::string(quv::KindName(d.Kind)).c_str(), static_cast<int>(d.Severity()),
                  static_cast<double>(d.Line), static_cast<double>(d.Offset), static_cast<double>(d.Value),
                  quv::ToUtf8(text).c_str(), quv::ToUtf8(d.Subject).c_str());
    }
};

std::string outputName;

}  // namespace

extern "C" {

// 0 for ".TXT→.BIN", 1 for ".BIN→.TXT", -1 for a name that is neither.
EMSCRIPTEN_KEEPALIVE int QuvDirectionOf(const char* name)
{
    const auto direction = quv::DirectionOfName(quv::FromUtf8(name));
    return direction ? static_cast<int>(*direction) : -1;
}

// The name the window would write for `name`, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* QuvOutputName(const char* name)
{
    const std::u16string source = quv::FromUtf8(name);
    const auto direction = quv::DirectionOfName(source);
    outputName = direction ? quv::ToUtf8(quv::MakeOutputPath(source, *direction)) : "";
    return outputName.c_str();
}

// Converts, or checks, the list the worker streams in. `console` is a
// Machine, or anything else to tell it from the list's first bytes. The time
// fields are the source's modification time in local time. Returns the
// console used (a Machine), or -1 when none could be told; `*failed` is
// set when an error was reported, and `*games` to the games read.
EMSCRIPTEN_KEEPALIVE int QuvProcess(const char* name, int console, int check, int year, int month, int day,
                                    int weekday, int hour, int minute, int second, int* failed, double* games)
{
    PageHost host;
    PageSource sourceBuffer;
    std::istream source(&sourceBuffer);
    PageOutput pageOutput;
    std::ostream output(&pageOutput);
    quv::JobRequest job;
    job.SourcePath = quv::FromUtf8(name);
    job.SourceStream = &source;
    job.SourceModified = quv::SourceTime{year, month, day, weekday, hour, minute, second};
    if (console == static_cast<int>(Machine::Playstation) || console == static_cast<int>(Machine::Saturn)) {
        job.Console = static_cast<Machine>(console);
    }
    job.Mode = check != 0 ? quv::JobMode::Check : quv::JobMode::Convert;
    job.OutputStream = &output;
    const quv::JobResult result = quv::RunJob(job, host);
    *failed = result.Outcome == quv::ConversionOutcome::Failed ? 1 : 0;
    *games = static_cast<double>(result.Games);
    return result.Console ? static_cast<int>(*result.Console) : -1;
}

// The system's text for a refused conversion, for the page to add after its error.
EMSCRIPTEN_KEEPALIVE const char* QuvAbortedText()
{
    static const std::string text = quv::ToUtf8(quv::Sentences::ConversionAborted);
    return text.c_str();
}

}  // extern "C"
