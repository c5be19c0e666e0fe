#include "app/OutputPlan.h"

#include "app/SystemReason.h"
#include "codelist/Catalogue.h"
#include "codelist/ConversionError.h"

#include <filesystem>
#include <system_error>

namespace quv {

namespace fs = std::filesystem;

OutputVerdict JudgeOutput(const std::u16string& path, std::span<const JobSource> sources, bool replaces)
{
    std::error_code error;
    const fs::path output(path);
    if (!fs::exists(output, error)) {
        return OutputVerdict::New;
    }
    // The sources are never written, not even by a name that leads back to one.
    for (const JobSource& source : sources) {
        if (source.Stream == nullptr && fs::equivalent(fs::path(source.Path), output, error)) {
            return OutputVerdict::OverSource;
        }
    }
    return replaces ? OutputVerdict::Replaces : OutputVerdict::ExistsNotForced;
}

bool Writable(const PlannedOutput& output, ConversionHost& host)
{
    switch (output.Verdict) {
    case OutputVerdict::New:
    case OutputVerdict::Replaces:
        return true;
    case OutputVerdict::ExistsNotForced:
        host.Report(Diagnostic{.Kind = DiagnosticKind::OutputExists, .Path = output.Path});
        return false;
    case OutputVerdict::OverSource:
        host.Report(Diagnostic{.Kind = DiagnosticKind::OutputUnwritable, .Path = output.Path});
        return false;
    }
    return false;
}

std::u16string KeepingName(const std::u16string& path)
{
    const fs::path output(path);
    const std::u16string stem = (output.parent_path() / output.stem()).u16string();
    const std::u16string extension = output.extension().u16string();
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::u16string name = stem + u".bak" + (n > 1 ? Decimal(n) : std::u16string()) + extension;
        if (!fs::exists(fs::path(name), error) && !error) {
            return name;
        }
    }
}

void KeepReplaced(const PlannedOutput& output)
{
    const fs::path from(output.Path);
    const fs::path to(output.KeptAs);
    std::error_code error;
    // A second name costs nothing and cannot half-succeed; a copy is the way where there is none.
    fs::create_hard_link(from, to, error);
    if (error) {
        error.clear();
        fs::copy_file(from, to, fs::copy_options::none, error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(to, ignored);
        throw ConversionError::OutputUnwritable(SystemReason(error.value()));
    }
}

void ReportKept(const PlannedOutput& output, ConversionHost& host)
{
    if (!output.KeptAs.empty()) {
        host.Report(Diagnostic{.Kind = DiagnosticKind::TextListKept,
                               .Path = output.Path,
                               .Other = fs::path(output.KeptAs).filename().u16string()});
    }
}

void ReportPlan(std::span<const PlannedOutput> outputs, ConversionHost& host)
{
    for (const PlannedOutput& output : outputs) {
        if (!output.KeptAs.empty()) {
            host.Report(Diagnostic{.Kind = DiagnosticKind::PlanKeepsTextList,
                                   .Path = output.Path,
                                   .Other = fs::path(output.KeptAs).filename().u16string()});
            continue;
        }
        const bool replaces = output.Verdict == OutputVerdict::Replaces;
        host.Report(Diagnostic{.Kind = replaces ? DiagnosticKind::PlanReplaces : DiagnosticKind::PlanWrites,
                               .Path = output.Path});
        if (output.Bytes >= 0) {
            host.Report(Diagnostic{.Kind = DiagnosticKind::PlanPartSize, .Value = output.Bytes, .Path = output.Path});
        }
        for (const std::u16string& title : output.Games) {
            host.Report(Diagnostic{.Kind = DiagnosticKind::PlanPartGame, .Path = output.Path, .Subject = title});
        }
    }
}

}  // namespace quv
