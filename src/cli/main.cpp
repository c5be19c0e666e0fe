// quvconv-cli: converts code lists from the command line with the same
// converters as the window, or checks them. One diagnostic per line on
// stderr (on stdout when checking), prefixed by the file it concerns;
// silence means every file converted.

#include "app/Conversion.h"
#include "cheats/CheatExport.h"
#include "cheats/CheatImport.h"
#include "cli/DiagnosticOutput.h"
#include "codelist/Messages.h"
#include "codelist/TextCodec.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quv::Diagnostic;
using quv::DiagnosticKind;
using quv::Direction;
using quv::Machine;
using quv::cli::OutputForm;

constexpr int ExitConverted = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
}

void InstallInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A second Ctrl-C ends the program at once; the target file is untouched then too.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
}

class CommandLineHost final : public quv::ConversionHost {
public:
    CommandLineHost(std::ostream& out, OutputForm form, std::string file, bool converting)
        : out_(out), form_(form), file_(std::move(file)), converting_(converting)
    {
    }
    bool PollStop() override { return interrupted != 0; }
    ~CommandLineHost() override { Flush(); }

    void Report(const Diagnostic& diagnostic) override
    {
        if (!converting_) {
            held_.push_back(diagnostic);
            return;
        }
        quv::cli::PrintDiagnostic(out_, form_, file_, diagnostic);
        // A refused line ends a conversion: say so, as the window does.
        if (converting_ && form_ == OutputForm::Text && diagnostic.IsError() && diagnostic.Line > 0) {
            out_ << file_ << ": " << quv::ToUtf8(quv::Messages::ConversionAborted) << '\n' << std::flush;
        }
    }

    // A check's findings in the order of the lines they name: a group is found
    // empty only when it closes, after the lines inside it.
    void Flush()
    {
        const auto key = [](const Diagnostic& d) { return d.Line > 0 ? d.Line : INT64_MAX; };
        std::stable_sort(held_.begin(), held_.end(),
                         [&](const Diagnostic& a, const Diagnostic& b) { return key(a) < key(b); });
        for (const Diagnostic& diagnostic : held_) {
            quv::cli::PrintDiagnostic(out_, form_, file_, diagnostic);
        }
        held_.clear();
    }

private:
    std::ostream& out_;
    OutputForm form_;
    std::string file_;
    bool converting_;
    std::vector<Diagnostic> held_;
};

std::optional<Direction> DirectionOf(const std::string& file)
{
    std::string extension = fs::path(file).extension().string();
    for (char& ch : extension) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (extension == ".txt") {
        return Direction::TxtToBin;
    }
    if (extension == ".bin") {
        return Direction::BinToTxt;
    }
    return std::nullopt;
}

// The first bytes of a file, for telling its console; none when it cannot be read.
std::optional<std::string> ReadHead(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream source(path, std::ios::binary);
    if (!source) {
        return std::nullopt;
    }
    std::string head(quv::DetectionBytes, '\0');
    source.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(source.gcount()));
    return head;
}

// Converts or checks one file; false when it was refused, failed or has errors.
bool ProcessFile(const std::string& file, std::optional<Machine> chosen, bool check, OutputForm form)
{
    CommandLineHost host(check ? std::cout : std::cerr, form, file, !check);
    const auto fail = [&](Diagnostic diagnostic) {
        host.Report(diagnostic);
        return false;
    };
    const auto direction = DirectionOf(file);
    if (!direction) {
        return fail(Diagnostic{.Kind = DiagnosticKind::WrongExtension});
    }
    const std::u16string sourcePath = quv::FromUtf8(file);
    const fs::path path(sourcePath);
    std::optional<Machine> machine = chosen;
    if (!machine) {
        const auto head = ReadHead(path);
        if (!head) {
            const int error = errno;
            return fail(Diagnostic{.Kind = DiagnosticKind::SourceUnreadable,
                                   .Path = sourcePath,
                                   .Detail = quv::FromUtf8(std::generic_category().message(error))});
        }
        machine = quv::DetectMachine(*head, *direction);
        if (!machine) {
            return fail(Diagnostic{.Kind = DiagnosticKind::ConsoleUnknown});
        }
    }
    quv::ConversionRequest request;
    request.Machine = *machine;
    request.Direction = *direction;
    request.SourceDirectory = path.has_parent_path() ? path.parent_path().u16string() : u".";
    request.SourceFileName = path.filename().u16string();
    request.SourcePath = sourcePath;
    request.OutputPath = quv::MakeOutputPath(sourcePath, *direction);
    const auto outcome = check ? quv::CheckList(request, host) : quv::RunConversion(request, host);
    return outcome != quv::ConversionOutcome::Failed;
}

// Prints each diagnostic at once, prefixed by the file it names (the sources
// and outputs of import and export are many).
class NamingHost final : public quv::ConversionHost {
public:
    explicit NamingHost(OutputForm form) : form_(form) {}
    bool PollStop() override { return interrupted != 0; }
    void Report(const Diagnostic& diagnostic) override
    {
        quv::cli::PrintDiagnostic(std::cerr, form_, quv::ToUtf8(diagnostic.Path), diagnostic);
    }

private:
    OutputForm form_;
};

int Finish(quv::ConversionOutcome outcome)
{
    if (interrupted != 0 || outcome == quv::ConversionOutcome::Stopped) {
        return ExitInterrupted;
    }
    return outcome == quv::ConversionOutcome::Failed ? ExitFailed : ExitConverted;
}

// Parses a subcommand's arguments; a usage error when it returns a value.
std::optional<int> Parse(CLI::App& app, int argc, char** argv)
{
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return ExitUsage;
    }
    return std::nullopt;
}

int UsageError(std::string_view command, std::string_view message)
{
    std::cerr << "quvconv-cli " << command << ": " << message << '\n';
    return ExitUsage;
}

// quvconv-cli import: emulator cheat files into one text list.
int ImportCommand(int argc, char** argv)
{
    CLI::App app{"Imports emulator cheat files (.cht of RetroArch or DuckStation) into one QUV text list,\n"
                 "one game per file, titled by the file's name.",
                 "quvconv-cli import"};
    std::string console;
    std::string format;
    std::string output;
    std::vector<std::string> files;
    bool force = false;
    bool json = false;
    app.add_option("--console", console, "playstation (ps) or saturn (ss): a cheat file does not say")
        ->option_text("CONSOLE");
    app.add_option("--format", format, "retroarch or duckstation; by default told from each file")
        ->option_text("FORMAT");
    app.add_option("-o,--output", output, "the list to write; by default the first FILE with .txt")
        ->option_text("LIST.txt");
    app.add_flag("--force", force, "replace the list if it exists");
    app.add_flag("--json", json, "print each diagnostic as one JSON object per line");
    app.add_option("FILE", files, "cheat files")->required();
    if (const auto exit = Parse(app, argc, argv)) {
        return *exit;
    }
    const auto machine = quv::ParseMachineName(console);
    if (!machine) {
        return UsageError("import", quv::ToUtf8(quv::Messages::ConsoleUnknown));
    }
    quv::ImportRequest request;
    request.Machine = *machine;
    if (!format.empty()) {
        request.Format = quv::ParseCheatFormat(format);
        if (!request.Format) {
            return UsageError("import", "--format: retroarch or duckstation");
        }
    }
    for (const std::string& file : files) {
        request.SourcePaths.push_back(quv::FromUtf8(file));
    }
    request.OutputPath = output.empty() ? fs::path(request.SourcePaths.front()).replace_extension(u".txt").u16string()
                                        : quv::FromUtf8(output);
    request.Force = force;
    InstallInterruptHandler();
    NamingHost host(json ? OutputForm::Json : OutputForm::Text);
    return Finish(quv::RunImport(request, host));
}

// quvconv-cli export: a list into emulator cheat files, one per game.
int ExportCommand(int argc, char** argv)
{
    CLI::App app{"Exports QUV code lists (.txt or .bin) to emulator cheat files, one file per game,\n"
                 "named from its title.",
                 "quvconv-cli export"};
    std::string console;
    std::string format;
    std::string directory;
    std::vector<std::string> files;
    bool force = false;
    bool json = false;
    app.add_option("--format", format, "retroarch or duckstation")->option_text("FORMAT")->required();
    app.add_option("--console", console, "playstation (ps) or saturn (ss); by default read from each list")
        ->option_text("CONSOLE");
    app.add_option("-o,--output", directory, "the folder to write to; by default each list's own")
        ->option_text("DIR");
    app.add_flag("--force", force, "replace cheat files that exist");
    app.add_flag("--json", json, "print each diagnostic as one JSON object per line");
    app.add_option("LIST", files, "code lists")->required();
    if (const auto exit = Parse(app, argc, argv)) {
        return *exit;
    }
    const auto cheatFormat = quv::ParseCheatFormat(format);
    if (!cheatFormat) {
        return UsageError("export", "--format: retroarch or duckstation");
    }
    std::optional<Machine> chosen;
    if (!console.empty()) {
        chosen = quv::ParseMachineName(console);
        if (!chosen) {
            return UsageError("export", quv::ToUtf8(quv::Messages::ConsoleUnknown));
        }
    }
    InstallInterruptHandler();
    NamingHost host(json ? OutputForm::Json : OutputForm::Text);
    bool failed = false;
    for (const std::string& file : files) {
        if (interrupted != 0) {
            break;
        }
        const std::u16string sourcePath = quv::FromUtf8(file);
        const auto fail = [&](DiagnosticKind kind, std::u16string detail = {}) {
            host.Report(Diagnostic{.Kind = kind, .Path = sourcePath, .Detail = std::move(detail)});
            failed = true;
        };
        const auto direction = DirectionOf(file);
        if (!direction) {
            fail(DiagnosticKind::WrongExtension);
            continue;
        }
        std::optional<Machine> machine = chosen;
        if (!machine) {
            const auto head = ReadHead(fs::path(sourcePath));
            if (!head) {
                fail(DiagnosticKind::SourceUnreadable, quv::FromUtf8(std::generic_category().message(errno)));
                continue;
            }
            machine = quv::DetectMachine(*head, *direction);
            if (!machine) {
                fail(DiagnosticKind::ConsoleUnknown);
                continue;
            }
        }
        quv::ExportRequest request;
        request.Machine = *machine;
        request.Direction = *direction;
        request.Format = *cheatFormat;
        request.SourcePath = sourcePath;
        const fs::path source(sourcePath);
        request.OutputDirectory = !directory.empty()         ? quv::FromUtf8(directory)
                                  : source.has_parent_path() ? source.parent_path().u16string()
                                                             : u".";
        request.Force = force;
        const auto outcome = quv::RunExport(request, host);
        if (outcome == quv::ConversionOutcome::Stopped) {
            break;
        }
        failed = outcome == quv::ConversionOutcome::Failed || failed;
    }
    if (interrupted != 0) {
        return ExitInterrupted;
    }
    return failed ? ExitFailed : ExitConverted;
}

}  // namespace

int main(int argc, char** argv)
{
    // The system's reasons for failed reads and writes in the user's language.
    std::setlocale(LC_MESSAGES, "");
    if (argc > 1 && std::string_view(argv[1]) == "import") {
        return ImportCommand(argc - 1, argv + 1);
    }
    if (argc > 1 && std::string_view(argv[1]) == "export") {
        return ExportCommand(argc - 1, argv + 1);
    }

    CLI::App app{"Converts QUV code lists between text (.txt) and binary (.bin) form, or checks them.\n"
                 "Each FILE converts by its extension: .txt to .bin, .bin to .txt, written beside it.\n"
                 "quvconv-cli import --help and quvconv-cli export --help: emulator cheat files.",
                 "quvconv-cli"};
    app.footer("テキストリストの書き方と各メッセージの意味: man 5 quvconv-list");
    std::string console;
    std::vector<std::string> files;
    bool check = false;
    bool json = false;
    app.add_option("--console", console,
                   "playstation (ps) or saturn (ss); by default read from each file's header")
        ->option_text("CONSOLE");
    app.add_flag("--check", check,
                 "read each list as its conversion would and report every problem; write nothing");
    app.add_flag("--json", json, "print each diagnostic as one JSON object per line");
    app.add_option("FILE", files, "code lists to convert")->required();
    app.set_version_flag("--version", "quvconv-cli " QUVCONV_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return ExitUsage;
    }

    std::optional<Machine> machine;
    if (!console.empty()) {
        machine = quv::ParseMachineName(console);
        if (!machine) {
            std::cerr << "quvconv-cli: --console: unknown console '" << console
                      << "' (playstation, saturn, ps or ss)\n";
            return ExitUsage;
        }
    }

    InstallInterruptHandler();
    const OutputForm form = json ? OutputForm::Json : OutputForm::Text;
    bool failed = false;
    for (const std::string& file : files) {
        if (interrupted != 0) {
            break;
        }
        failed = !ProcessFile(file, machine, check, form) || failed;
    }
    if (interrupted != 0) {
        return ExitInterrupted;
    }
    return failed ? ExitFailed : ExitConverted;
}
