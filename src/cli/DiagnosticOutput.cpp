#include "cli/DiagnosticOutput.h"

#include "codelist/Messages.h"
#include "codelist/TextCodec.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace quv::cli {
namespace {

std::string_view SeverityName(Severity severity)
{
    switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
    }
    return "error";
}

// Whether the file the diagnostic concerns is part of what it says.
bool NamesFile(const Diagnostic& d)
{
    return !d.Path.empty() && (d.Kind == DiagnosticKind::SourceUnreadable || d.Kind == DiagnosticKind::OutputUnwritable ||
                               d.Kind == DiagnosticKind::OutputExists);
}

// A message on one line: its lines joined by a space, then the file and the
// system's reason when they are part of it.
std::string OneLine(const Diagnostic& d)
{
    std::string text = ToUtf8(DiagnosticText(d));
    for (char& ch : text) {
        if (ch == '\n') {
            ch = ' ';
        }
    }
    if (NamesFile(d)) {
        text += ' ';
        text += ToUtf8(d.Path);
        if (!d.Detail.empty()) {
            text += ": ";
            text += ToUtf8(d.Detail);
        }
    }
    if (!d.Subject.empty()) {
        text = "「" + ToUtf8(d.Subject) + "」: " + text;
    }
    return text;
}

}  // namespace

void PrintDiagnostic(std::ostream& out, OutputForm form, const std::string& file, const Diagnostic& d)
{
    if (form == OutputForm::Json) {
        nlohmann::ordered_json object;
        object["file"] = file;
        if (d.Line > 0) {
            object["line"] = d.Line;
        }
        if (d.Offset >= 0) {
            object["offset"] = d.Offset;
        }
        object["severity"] = SeverityName(d.Severity());
        object["kind"] = KindName(d.Kind);
        object["message"] = ToUtf8(DiagnosticText(d));
        if (!d.Subject.empty()) {
            object["subject"] = ToUtf8(d.Subject);
        }
        if (NamesFile(d)) {
            object["path"] = ToUtf8(d.Path);
        }
        if (!d.Detail.empty()) {
            object["detail"] = ToUtf8(d.Detail);
        }
        if (d.Kind == DiagnosticKind::ListSize || d.Kind == DiagnosticKind::GamesRead ||
            d.Kind == DiagnosticKind::SizeOverLimit) {
            object["value"] = d.Value;
        }
        // Invalid UTF-8 in a file name must not end the program.
        out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
        out << file;
        if (d.Line > 0) {
            out << ':' << d.Line << ':';
        } else {
            out << ':';
            if (d.Offset >= 0) {
                out << " offset " << d.Offset << ':';
            }
        }
        out << ' ' << OneLine(d) << '\n';
    }
    out << std::flush;
}

}  // namespace quv::cli
