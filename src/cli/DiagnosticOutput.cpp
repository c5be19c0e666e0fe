#include "cli/DiagnosticOutput.h"

#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"

#include <nlohmann/json.hpp>

#include <array>
#include <ostream>
#include <string>

namespace quv::cli {
namespace {

struct KindHint {
    DiagnosticKind Kind;
    std::u16string_view Text;
};

// What to do, in this program's own options; the core's sentences name no front end's controls.
constexpr std::array Hints = {
    KindHint{DiagnosticKind::ConsoleUnknown, u"--console playstation または --console saturn を指定してください。"},
    KindHint{DiagnosticKind::OutputExists, u"上書きするには --force を指定してください。"},
    KindHint{DiagnosticKind::Utf8WithoutMark, u"iconv -f UTF-8 -t CP932 で変換できます。"},
    KindHint{DiagnosticKind::MessagesFolded, u"すべて表示するには --verbose を指定してください。"},
};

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
    return !d.Path.empty() && CatalogueRowOf(d.Kind).RefersTo == Refers::File;
}

// A message on one line: its lines joined by a space, then the file and the
// system's reason when they are part of it.
std::string OneLine(const Diagnostic& d, PathShown path)
{
    std::string text = ToUtf8(MessageText(d));
    for (char& ch : text) {
        if (ch == '\n') {
            ch = ' ';
        }
    }
    if (NamesFile(d) && path == PathShown::InMessage) {
        text += ' ';
        text += ToUtf8(d.Path);
        if (!d.Detail.empty()) {
            text += ": ";
            text += ToUtf8(d.Detail);
        }
    } else if (NamesFile(d) && !d.Detail.empty()) {
        text += "（" + ToUtf8(d.Detail) + "）";
    }
    if (!d.Subject.empty()) {
        text = "「" + ToUtf8(EscapeControls(d.Subject)) + "」: " + text;
    }
    return text;
}

}  // namespace

std::u16string_view Hint(DiagnosticKind kind) noexcept
{
    for (const KindHint& hint : Hints) {
        if (hint.Kind == kind) {
            return hint.Text;
        }
    }
    return {};
}

std::u16string MessageText(const Diagnostic& diagnostic)
{
    return DiagnosticText(diagnostic) + std::u16string(Hint(diagnostic.Kind));
}

void PrintDiagnostic(std::ostream& out, OutputForm form, const std::string& file, const Diagnostic& d, PathShown path)
{
    if (form == OutputForm::Json) {
        nlohmann::ordered_json object;
        object["file"] = file;
        if (d.Line > 0) {
            object["line"] = d.Line;
        }
        if (d.Column > 0) {
            object["column"] = d.Column;
        }
        if (d.Offset >= 0) {
            object["offset"] = d.Offset;
        }
        object["severity"] = SeverityName(d.Severity());
        object["kind"] = KindName(d.Kind);
        object["message"] = ToUtf8(MessageText(d));
        if (!d.Subject.empty()) {
            object["subject"] = ToUtf8(d.Subject);
        }
        if (!d.Other.empty()) {
            object["other"] = ToUtf8(d.Other);
        }
        if (NamesFile(d)) {
            object["path"] = ToUtf8(d.Path);
        }
        if (!d.Detail.empty()) {
            object["detail"] = ToUtf8(d.Detail);
        }
        if (d.Kind == DiagnosticKind::ListSize || d.Kind == DiagnosticKind::GamesRead ||
            d.Kind == DiagnosticKind::SizeOverLimit || d.Kind == DiagnosticKind::BuildTooLarge ||
            d.Kind == DiagnosticKind::BuildGamesFit || d.Kind == DiagnosticKind::BuildGameTooLarge ||
            d.Kind == DiagnosticKind::BuildGamesUndecided || d.Kind == DiagnosticKind::GamePatternSeveral ||
            d.Kind == DiagnosticKind::BuildWritten || d.Kind == DiagnosticKind::BuildPartsWritten) {
            object["value"] = d.Value;
        }
        if (d.Games > 0) {
            object["games"] = d.Games;
        }
        // Invalid UTF-8 in a file name must not end the program.
        out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
        // The line goes out in one write: the standard error stream writes
        // each piece at once, and a whole database's import says thousands.
        std::string line;
        // A message of no file (a pattern that chose nothing) starts with what it says.
        if (!file.empty()) {
            line += file;
            if (d.Line > 0) {
                line += ':' + std::to_string(d.Line) + ':';
                if (d.Column > 0) {
                    line += std::to_string(d.Column) + ':';
                }
            } else {
                line += ':';
                if (d.Offset >= 0) {
                    line += " offset " + std::to_string(d.Offset) + ':';
                }
            }
            line += ' ';
        }
        line += OneLine(d, path);
        line += '\n';
        out << line;
    }
    out << std::flush;
}

}  // namespace quv::cli

