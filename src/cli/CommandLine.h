#pragma once
// What every command of quvconv-cli shares: its exit statuses, Ctrl-C, the
// Japanese help and usage errors, and the hosts that print what a job
// reports. Their options are rows of cli/Options.h.

#include "consoles/Consoles.h"
#include "app/JobRequest.h"
#include "cli/DiagnosticOutput.h"
#include "cli/Options.h"
#include "codelist/ConversionHost.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quv::cli {

inline constexpr int ExitConverted = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInterrupted = 130;

// From here on, Ctrl-C asks the current job to stop; a second one ends the
// program at once (a target file is untouched then too).
void InstallInterruptHandler();
bool Interrupted();

// Help and usage errors in the program's language.
void SpeakJapanese(CLI::App& app);
// Parses a command's arguments; the exit status when they were a request
// for help or a usage error.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);
// "quvconv-cli COMMAND: MESSAGE" on stderr; the usage error's exit status.
int UsageError(std::string_view command, std::string_view message);

// list and build without --console when no file is a list (.txt, .bin)
// that could tell the console, as cheat files cannot: the usage error, and its exit status.
int ConsoleNeededError(std::string_view command);
// The root's help: the named commands of the registry, in a section of their own.
std::string CommandList();
inline OutputForm FormOf(bool json)
{
    return json ? OutputForm::Json : OutputForm::Text;
}

// The exit status for a job's outcome: a stop (or Ctrl-C) is 130.
int ExitStatus(ConversionOutcome outcome);

// Runs the request's job once per file, with that file alone as its source,
// in order, until one is stopped or Ctrl-C comes; the exit status for them
// all (1 when any failed, the others still run). `job` is given the file as
// it was given and the request for it.
int RunEach(const CommandRequest& request,
            const std::function<ConversionOutcome(const std::string& file, const JobRequest& job)>& job);

// Prints what one file's job reports, prefixed by the file as it was given.
// A conversion's diagnostics are printed at once; a check's are held and
// printed in the order of the lines they name when the host ends.
class FileOutputHost final : public ConversionHost {
public:
    FileOutputHost(std::ostream& out, OutputForm form, std::string file, bool converting);
    ~FileOutputHost() override;
    bool PollStop() override { return Interrupted(); }
    void Report(const Diagnostic& diagnostic) override;

private:
    void Flush();

    std::ostream& out_;
    OutputForm form_;
    std::string file_;
    bool converting_;
    std::vector<Diagnostic> held_;
};

// Prints each diagnostic at once, prefixed by the file it names (the sources
// and outputs of import and export are many): text on stderr, JSON on stdout
// as every command writes it.
class NamingHost final : public ConversionHost {
public:
    explicit NamingHost(OutputForm form) : form_(form) {}
    bool PollStop() override { return Interrupted(); }
    void Report(const Diagnostic& diagnostic) override;

private:
    OutputForm form_;
};

}  // namespace quv::cli
