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

constexpr const char* JsonHelp = "メッセージを1行に1つの JSON オブジェクトで出力する";

// Help and usage errors in the program's language. CLI11 names what was
// wrong in its own words; they stand inside the Japanese sentence.
void SpeakJapanese(CLI::App& app)
{
    app.option_defaults()->group("オプション");
    app.set_help_flag("-h,--help", "この説明を表示して終了します");
    app.footer("テキストリストの書き方と各メッセージの意味: man 5 quvconv-list");
    const auto formatter = app.get_formatter();
    formatter->label("Usage", "使い方");
    formatter->label("Positionals", "引数");
    formatter->label("OPTIONS", "オプション");
    formatter->label("REQUIRED", "必須");
    formatter->label("TEXT", "");
    formatter->column_width(24);
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return failed->get_name() + ": 指定が正しくありません（" + error.what() + "）。\n" +
               "使い方は " + failed->get_name() + " --help で表示します。\n";
    });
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
    CLI::App app{"エミュレーターのチートファイル（RetroArch または DuckStation の .cht）を、QUV のテキストリスト\n"
                 "1つに取り込みます。ファイルごとに1つのゲームになり、タイトルはファイルの名前です。",
                 "quvconv-cli import"};
    SpeakJapanese(app);
    std::string console;
    std::string format;
    std::string output;
    std::vector<std::string> files;
    bool force = false;
    bool json = false;
    app.add_option("--console", console, "playstation (ps) または saturn (ss)。チートファイルには書かれていないため必須")
        ->option_text("CONSOLE");
    app.add_option("--format", format, "retroarch または duckstation。省略するとファイルの中身から判別")
        ->option_text("FORMAT");
    app.add_option("-o,--output", output, "書き出すリスト。省略すると最初の FILE の拡張子を .txt にしたもの")
        ->option_text("LIST.txt");
    app.add_flag("--force", force, "リストが既にあれば置き換える");
    app.add_flag("--json", json, JsonHelp);
    app.add_option("FILE", files, "チートファイル")->required();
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
            return UsageError("import", "--format: retroarch または duckstation を指定してください。");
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
    CLI::App app{"QUV のコードリスト（.txt または .bin）を、エミュレーターのチートファイルに書き出します。\n"
                 "ゲームごとに1つのファイルになり、名前はタイトルから付けます。",
                 "quvconv-cli export"};
    SpeakJapanese(app);
    std::string console;
    std::string format;
    std::string directory;
    std::vector<std::string> files;
    bool force = false;
    bool json = false;
    app.add_option("--format", format, "retroarch または duckstation")->option_text("FORMAT")->required();
    app.add_option("--console", console, "playstation (ps) または saturn (ss)。省略すると各リストから判別")
        ->option_text("CONSOLE");
    app.add_option("-o,--output", directory, "書き出すフォルダ。省略すると各リストと同じフォルダ")
        ->option_text("DIR");
    app.add_flag("--force", force, "チートファイルが既にあれば置き換える");
    app.add_flag("--json", json, JsonHelp);
    app.add_option("LIST", files, "コードリスト")->required();
    if (const auto exit = Parse(app, argc, argv)) {
        return *exit;
    }
    const auto cheatFormat = quv::ParseCheatFormat(format);
    if (!cheatFormat) {
        return UsageError("export", "--format: retroarch または duckstation を指定してください。");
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

    CLI::App app{"QUV のコードリストを、テキスト（.txt）とバイナリ（.bin）の間で変換するか、確認します。\n"
                 "FILE は拡張子で向きが決まり（.txt から .bin、.bin から .txt）、同じフォルダに書き出されます。\n"
                 "エミュレーターのチートファイル: quvconv-cli import --help、quvconv-cli export --help",
                 "quvconv-cli"};
    SpeakJapanese(app);
    std::string console;
    std::vector<std::string> files;
    bool check = false;
    bool json = false;
    app.add_option("--console", console,
                   "playstation (ps) または saturn (ss)。省略すると各ファイルの先頭から判別")
        ->option_text("CONSOLE");
    app.add_flag("--check", check, "変換と同じように読んで、すべての問題を知らせる。何も書き出さない");
    app.add_flag("--json", json, JsonHelp);
    app.add_option("FILE", files, "変換するコードリスト")->required();
    app.set_version_flag("--version", "quvconv-cli " QUVCONV_VERSION, "バージョンを表示して終了します");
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
            std::cerr << "quvconv-cli: --console: 「" << console
                      << "」というゲーム機はありません（playstation、saturn、ps、ss のどれかを指定してください）。\n";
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
