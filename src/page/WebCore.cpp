// The page's way into the core. The page's worker streams a file in through
// QuvRead and takes the output back through QuvWrite as it is written, so
// that neither a 100 MB source nor its output is ever held whole in the
// module's memory; every diagnostic goes up as a value through QuvReport,
// and the lines they name come back as the list holds them through QuvLineText.
// Building a device list reads many files at once: the worker writes them
// into the module's file system. The page shows the parts a build would
// write before it writes them, and then writes just those parts.

#include "app/BuildJob.h"
#include "app/ImportJob.h"
#include "app/Job.h"
#include "app/ListJob.h"
#include "app/SourceFile.h"
#include "cheats/rules/CheatImport.h"
#include "codelist/BinaryList.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"
#include "codelist/TextLineReader.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <ios>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

// clang-format off
EM_JS(int, QuvRead, (char* buffer, int size), { return Module.quvRead(buffer, size); });
EM_JS(void, QuvWrite, (const char* data, int size), { Module.quvWrite(data, size); });
EM_JS(void, QuvReport, (const char* kind, int severity, double line, double offset, double value,
                        const char* text, const char* subject, const char* path), {
    Module.quvReport({kind: UTF8ToString(kind), severity: severity, line: line, offset: offset, value: value,
                      text: UTF8ToString(text), subject: UTF8ToString(subject), path: UTF8ToString(path)});
});
EM_JS(void, QuvGame, (const char* title, double groups, double codes, double bytes, const char* sources,
                      const char* undecided, int why), {
    var others = UTF8ToString(undecided);
    Module.quvGame({title: UTF8ToString(title), groups: groups, codes: codes, bytes: bytes,
                    sources: UTF8ToString(sources).split("\n"), undecided: others ? others.split("\n") : [],
                    why: why});
});
EM_JS(void, QuvPart, (const char* name, double bytes, const int* games, int count), {
    Module.quvPart({name: UTF8ToString(name), bytes: bytes,
                    games: Array.from(HEAP32.subarray(games >> 2, (games >> 2) + count))});
});
EM_JS(void, QuvLineText, (double line, const char* text), { Module.quvLineText(line, UTF8ToString(text)); });
EM_JS(void, QuvEditorLine, (const char16_t* text, int length), {
    Module.quvEditorLine(String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
});
EM_JS(void, QuvUnencodable, (double line, double column, const char16_t* text, int length), {
    Module.quvUnencodable(line, column, String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
});
EM_JS(void, QuvKind, (const char* kind, int severity, const char* text), {
    Module.quvKind({kind: UTF8ToString(kind), severity: severity, text: UTF8ToString(text)});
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

// What to do, in the page's own controls; the core's sentences name no front end's controls.
std::u16string_view PageHint(DiagnosticKind kind)
{
    switch (kind) {
    case DiagnosticKind::ConsoleUnknown: return u"対象ゲーム機で PlayStation または Saturn を選んでください。";
    // A file the page can no longer read was there when it was chosen.
    case DiagnosticKind::SourceUnreadable:
        return u"選んだ後でファイルが変更されたか、移動または削除されました。もう一度ファイルを選んでください。";
    default: return {};
    }
}

std::u16string PageText(const Diagnostic& d)
{
    return quv::DiagnosticText(d) + std::u16string(PageHint(d.Kind));
}

// The files the worker wrote for a device list, each by its path in the
// module's file system (a folder of its own, /sources/N/NAME) and the name the user knows it by.
std::vector<std::pair<std::u16string, std::u16string>> sourceNames;

// A message that names source files by their paths (a merge names the files
// merged) names them as the user knows them, as the command line run in
// their folder does. A path is a folder of its own and a name without a
// slash, so that no path is found inside another.
void NameSources(std::u16string& text)
{
    for (const auto& [path, name] : sourceNames) {
        for (auto at = text.find(path); at != std::u16string::npos; at = text.find(path, at + name.size())) {
            text.replace(at, path.size(), name);
        }
    }
}

class PageHost final : public quv::ConversionHost {
public:
    bool PollStop() override { return false; }
    void Report(const Diagnostic& reported) override
    {
        Diagnostic d = reported;
        NameSources(d.Other);
        const std::u16string text = PageText(d);
        // What a message quotes is shown, never acted on: a control character in it is shown escaped.
        QuvReport(std::string(quv::KindName(d.Kind)).c_str(), static_cast<int>(d.Severity()),
                  static_cast<double>(d.Line), static_cast<double>(d.Offset), static_cast<double>(d.Value),
                  quv::ToUtf8(text).c_str(), quv::ToUtf8(quv::EscapeControls(d.Subject)).c_str(),
                  quv::ToUtf8(d.Path).c_str());
    }
};

std::string outputName;

// The games of the sources last listed, among which the page chooses, and the sources.
quv::DeviceListPlan listed;
std::vector<std::u16string> listedSources;
// The build the page showed last, which it writes as it was shown, and what it was asked.
quv::BuildPlan planned;
quv::JobRequest plannedRequest;

// Texts joined by line ends, each as the page shows it.
std::string JoinedLines(const std::vector<std::u16string>& texts)
{
    std::u16string joined;
    for (const std::u16string& text : texts) {
        joined += (joined.empty() ? u"" : u"\n") + quv::EscapeControls(text);
    }
    return quv::ToUtf8(joined);
}

// One path per line.
std::vector<std::u16string> Lines(const char* text)
{
    std::vector<std::u16string> lines;
    const std::u16string all = quv::FromUtf8(text);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = std::min(all.find(u'\n', start), all.size());
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::optional<Machine> ConsoleOf(int console)
{
    if (console == static_cast<int>(Machine::Playstation) || console == static_cast<int>(Machine::Saturn)) {
        return static_cast<Machine>(console);
    }
    return std::nullopt;
}

// The games chosen among those listed: `count` indices, each of a listed game.
std::vector<std::size_t> ListedIndices(const int* indices, int count)
{
    std::vector<std::size_t> games;
    for (int i = 0; i < count; ++i) {
        if (indices[i] >= 0 && static_cast<std::size_t>(indices[i]) < listed.Games.size()) {
            games.push_back(static_cast<std::size_t>(indices[i]));
        }
    }
    return games;
}

// The pairs the rules could not decide on whose games are both among
// `games`, in the command line's build's words: the page says it where the
// games are chosen.
void ReportTickedUndecided(const std::vector<std::size_t>& games, quv::ConversionHost& host)
{
    std::vector<const quv::MergedGame*> ticked;
    for (const std::size_t game : games) {
        ticked.push_back(&listed.Games[game].Merged);
    }
    quv::ReportUndecided(ticked, host);
}

// A line as the person wrote it: its tabs as typed, any other control character shown escaped.
std::u16string ShownLine(std::u16string_view line)
{
    std::u16string shown;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t tab = std::min(line.find(u'\t', start), line.size());
        shown += quv::EscapeControls(line.substr(start, tab - start));
        if (tab < line.size()) {
            shown += u'\t';
        }
        start = tab + 1;
    }
    return shown;
}

}  // namespace

extern "C" {

// The file the worker wrote at `path` for a device list is named `name` where the user chose it.
EMSCRIPTEN_KEEPALIVE void QuvNameSource(const char* path, const char* name)
{
    sourceNames.emplace_back(quv::FromUtf8(path), quv::FromUtf8(name));
}

// The files of the last device list are gone.
EMSCRIPTEN_KEEPALIVE void QuvForgetSourceNames()
{
    sourceNames.clear();
}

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
    job.Job = check != 0 ? quv::JobKind::Check : quv::JobKind::Convert;
    job.Sources.push_back(quv::JobSource{.Path = quv::FromUtf8(name),
                                         .Stream = &source,
                                         .Modified = {year, month, day, weekday, hour, minute, second}});
    job.Console = ConsoleOf(console);
    job.OutputStream = &output;
    const quv::JobResult result = quv::RunJob(job, host);
    *failed = result.Outcome == quv::ConversionOutcome::Failed ? 1 : 0;
    *games = static_cast<double>(result.Games);
    return result.Console ? static_cast<int>(*result.Console) : -1;
}

// The games a device list built from `paths` (files the worker wrote, one
// per line) would hold, each to QuvGame, in order; those of them also in
// `listings` are codes pasted as a listing, read as one whatever their lines
// look like. `console` as for QuvProcess. Returns the console the games are
// for, or -1; `*failed` is set when an error was reported, and `*bytes` to
// the list of every game.
EMSCRIPTEN_KEEPALIVE int QuvList(const char* paths, const char* listings, int console, int* failed, double* bytes)
{
    PageHost host;
    listedSources = Lines(paths);
    quv::JobRequest request = quv::RequestFor(quv::JobKind::List, listedSources);
    const std::vector<std::u16string> pasted = Lines(listings);
    for (quv::JobSource& source : request.Sources) {
        if (std::find(pasted.begin(), pasted.end(), source.Path) != pasted.end()) {
            source.Format = quv::CheatFormat::Listing;
        }
    }
    request.Console = ConsoleOf(console);
    listed = quv::RunList(request, host);
    if (listed.Outcome == quv::ConversionOutcome::ConsoleNeeded) {
        // Beside each file, as the choice of the console stands beside the files.
        for (const std::u16string& path : listedSources) {
            host.Report(quv::Diagnostic{.Kind = quv::DiagnosticKind::ConsoleUnknown, .Path = path});
        }
    }
    planned = {};
    for (const quv::ListedGame& game : listed.Games) {
        // Paths stay as they are: the worker knows each by its path and shows the file's own name.
        std::u16string sources;
        for (const std::u16string& source : game.Merged.Sources) {
            sources += (sources.empty() ? u"" : u"\n") + source;
        }
        QuvGame(quv::ToUtf8(quv::EscapeControls(game.Merged.Game.Title)).c_str(),
                static_cast<double>(game.Merged.Game.Groups.size()),
                static_cast<double>(quv::CodeCount(game.Merged.Game)), static_cast<double>(game.Bytes),
                quv::ToUtf8(sources).c_str(), JoinedLines(game.Merged.UndecidedWith).c_str(),
                static_cast<int>(game.Merged.Why));
    }
    *failed = listed.Outcome == quv::ConversionOutcome::Failed || listed.Outcome == quv::ConversionOutcome::ConsoleNeeded
                  ? 1
                  : 0;
    *bytes = static_cast<double>(listed.ListBytes);
    return listed.Console ? static_cast<int>(*listed.Console) : -1;
}

// The plan of a build to `output` (a .bin or .txt name) of the games last
// listed whose indices are in `chosen`, ascending: each part it would write,
// in order, to QuvPart (a name, the bytes of its binary list and its
// games), and what the build would say of them; with `split`, whole games
// in parts OUT-1.bin, OUT-2.bin, ..., each within the limit. A binary list
// over the limit has no part. Returns the bytes of the list of every chosen
// game; `*failed` is set when an error was reported.
EMSCRIPTEN_KEEPALIVE double QuvPlan(const int* chosen, int count, const char* output, int split, int* failed)
{
    PageHost host;
    const std::vector<std::size_t> games = ListedIndices(chosen, count);
    const std::int64_t whole = quv::ChosenListBytes(listed, games);
    planned = {};
    *failed = 0;
    if (!listed.Console || games.empty()) {
        return static_cast<double>(whole);
    }
    quv::JobRequest request = quv::RequestFor(quv::JobKind::Build, listedSources);
    request.Console = listed.Console;
    request.OutputPath = quv::FromUtf8(output);
    request.Split = split != 0;
    request.Force = true;  // the page replaces nothing: its files are downloads
    ReportTickedUndecided(games, host);
    planned = quv::PlanBuild(listed, games, request, host);
    plannedRequest = request;
    // A plan with an error writes nothing, so it shows no file either.
    for (const quv::BuildPart& part : planned.Refused ? std::span<const quv::BuildPart>() : planned.Parts) {
        std::vector<int> indices(part.Games.begin(), part.Games.end());
        QuvPart(quv::ToUtf8(part.File.Path).c_str(), static_cast<double>(part.ListBytes), indices.data(),
                static_cast<int>(indices.size()));
    }
    *failed = planned.Refused ? 1 : 0;
    return static_cast<double>(whole);
}

// Writes the part `name` of the plan last made, which holds the listed games
// whose indices are in `games`, through QuvWrite, as it was planned. Returns
// 0, having written nothing, when the plan was refused or holds no such part.
EMSCRIPTEN_KEEPALIVE int QuvWritePart(const char* name, const int* games, int count)
{
    const std::u16string fileName = quv::FromUtf8(name);
    const std::vector<std::size_t> indices = ListedIndices(games, count);
    if (planned.Refused) {
        return 0;
    }
    for (const quv::BuildPart& part : planned.Parts) {
        if (part.File.Path == fileName && part.Games == indices) {
            PageOutput pageOutput;
            std::ostream output(&pageOutput);
            output.write(part.Contents.data(), static_cast<std::streamsize>(part.Contents.size()));
            output.flush();
            return 1;
        }
    }
    return 0;
}

// Once every part of the plan is written: what a build says last, as the command line says it.
EMSCRIPTEN_KEEPALIVE void QuvBuilt()
{
    if (planned.Refused || planned.Parts.empty()) {
        return;  // nothing was written
    }
    PageHost host;
    host.Report(quv::BuildWrittenNote(planned, plannedRequest));
}

// Each line of the list named in `lines` (ascending line numbers), decoded
// as the converter decodes it, to QuvLineText; from line `utf8From` on (0 for
// none), where the list was found to be UTF-8 without its mark, decoded as
// UTF-8, as the person wrote it. A line the list does not reach, or cannot
// be read to, is left out.
EMSCRIPTEN_KEEPALIVE void QuvLineTexts(const double* lines, int count, double utf8From)
{
    PageSource sourceBuffer;
    std::istream source(&sourceBuffer);
    try {
        quv::TextLineReader reader(source);
        std::u16string text;
        std::int64_t number = 0;
        for (int next = 0; next < count;) {
            if (utf8From > 0 && static_cast<double>(number + 1) == utf8From) {
                reader.DecodeAsUtf8();
            }
            if (!reader.Next(text)) {
                break;
            }
            ++number;
            if (static_cast<double>(number) == lines[next]) {
                QuvLineText(static_cast<double>(number), quv::ToUtf8(ShownLine(text)).c_str());
                ++next;
            }
        }
    } catch (const std::exception&) {
        // What was read is shown; the message itself already says the file could not be read.
    }
}

// Every kind of diagnostic, its severity and its text as the page shows it,
// with "N" for each number, to QuvKind: the page's guide is headed by them.
EMSCRIPTEN_KEEPALIVE void QuvListKinds()
{
    // A number no sentence holds of itself stands for each of its numbers.
    constexpr std::int64_t Number = 987654321;
    const std::u16string number = quv::Decimal(Number);
    for (const DiagnosticKind kind : quv::AllDiagnosticKinds()) {
        // A name a sentence quotes stands as the guide writes it.
        const Diagnostic d{.Kind = kind, .Line = Number, .Offset = Number, .Value = Number, .Other = u"名前"};
        std::u16string text = PageText(d);
        for (auto at = text.find(number); at != std::u16string::npos; at = text.find(number, at)) {
            text.replace(at, number.size(), u"N");
        }
        QuvKind(std::string(quv::KindName(kind)).c_str(), static_cast<int>(d.Severity()), quv::ToUtf8(text).c_str());
    }
}

// Every line of the list the worker streams in, decoded as the converter
// decodes it and exactly as it stands (control characters too), to
// QuvEditorLine, for the page's editor; from line `utf8From` on (0 for none)
// as UTF-8, as for QuvLineTexts. A list that cannot be read to its end gives
// the lines read.
EMSCRIPTEN_KEEPALIVE void QuvEditorLines(double utf8From)
{
    PageSource sourceBuffer;
    std::istream source(&sourceBuffer);
    try {
        quv::TextLineReader reader(source);
        std::u16string text;
        for (double number = 1;; ++number) {
            if (utf8From > 0 && number == utf8From) {
                reader.DecodeAsUtf8();
            }
            if (!reader.Next(text)) {
                break;
            }
            // In pieces, each few enough characters to be one call's arguments.
            constexpr std::size_t Piece = 1 << 13;
            for (std::size_t start = 0; start == 0 || start < text.size(); start += Piece) {
                const std::size_t count = std::min(Piece, text.size() - start);
                QuvEditorLine(text.data() + start, static_cast<int>(count));
            }
            QuvEditorLine(u"\n", 1);
        }
    } catch (const std::exception&) {
    }
}

// The editor's text (`length` UTF-16 units, lines ending at LF) as a text
// list, code page 932 with CR LF, through QuvWrite. Each character the code
// page cannot hold, which the list would hold as "?" or not at all, goes to
// QuvUnencodable with its line and its 1-based column.
EMSCRIPTEN_KEEPALIVE void QuvEncodeText(const char16_t* text, int length)
{
    PageOutput pageOutput;
    std::ostream output(&pageOutput);
    const std::u16string_view all(text, static_cast<std::size_t>(length));
    std::string bytes;
    double line = 1;
    for (std::size_t start = 0; start <= all.size(); ++line) {
        const std::size_t end = std::min(all.find(u'\n', start), all.size());
        const std::u16string_view part = all.substr(start, end - start);
        bytes.clear();
        quv::EncodeCp932(part, bytes);
        if (quv::DecodeCp932(bytes) != part) {
            for (std::size_t at = 0; at < part.size();) {
                const std::size_t width = (part[at] & 0xFC00) == 0xD800 && at + 1 < part.size() ? 2 : 1;
                const std::u16string_view character = part.substr(at, width);
                if (character[0] >= 0x80 && quv::DecodeCp932(quv::EncodeCp932(character)) != character) {
                    QuvUnencodable(line, static_cast<double>(at + 1), character.data(), static_cast<int>(width));
                }
                at += width;
            }
        }
        output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (end < all.size()) {
            output.write("\r\n", 2);
        }
        start = end + 1;
    }
    output.flush();
}

// Imports the cheat file the worker wrote at `path` for the console
// `console` (a Machine) into the list beside it, as the command line's
// import writes it there: read as `format` (a name import takes; empty,
// told from the file), the game titled `title` (empty, as the file tells
// it). Returns 0 when it wrote nothing (the messages say why).
EMSCRIPTEN_KEEPALIVE int QuvImport(const char* path, int console, const char* format, const char* title)
{
    PageHost host;
    quv::JobRequest request = quv::RequestFor(quv::JobKind::Import, {quv::FromUtf8(path)});
    request.Console = ConsoleOf(console);
    if (*format != '\0') {
        request.Format = quv::ParseCheatFormat(format);
    }
    request.Title = quv::FromUtf8(title);
    request.Force = true;  // the page's own folder, emptied before
    return quv::RunImport(request, host) == quv::ConversionOutcome::Completed ? 1 : 0;
}

// Whether the `size` bytes at `bytes`, from a file named as a text list,
// are an emulator's cheat file or a listing instead (ePSXe names its cheat
// files ".txt"): such a file is imported, as a build reads it, not checked as a list.
EMSCRIPTEN_KEEPALIVE int QuvIsCheatText(const char* bytes, int size)
{
    return quv::IsCheatText(std::string_view(bytes, static_cast<std::size_t>(size))) ? 1 : 0;
}

// The system's text for a refused conversion, for the page to add after its error.
EMSCRIPTEN_KEEPALIVE const char* QuvAbortedText()
{
    static const std::string text = quv::ToUtf8(quv::Sentences::ConversionAborted);
    return text.c_str();
}

}  // extern "C"
