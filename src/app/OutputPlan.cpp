#include "app/OutputPlan.h"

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

void ReportPlan(std::span<const PlannedOutput> outputs, ConversionHost& host)
{
    for (const PlannedOutput& output : outputs) {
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
