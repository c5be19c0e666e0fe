#include "cli/CommandLine.h"

#include "cli/Commands.h"
#include "codelist/Catalogue.h"
#include "codelist/TextCodec.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <iostream>

namespace quv::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
}

}  // namespace

void InstallInterruptHandler()
{
#ifdef _WIN32
    // Windows' C library calls the handler on a thread of its own, and once:
    // it is the default again for a second Ctrl-C.
    std::signal(SIGINT, OnInterrupt);
#else
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
#endif
}

bool Interrupted()
{
    return interrupted != 0;
}

namespace {

// What was wrong with the arguments, in Japanese and naming the option, for
// the common cases; CLI11's own words, quoted, for the rest.
std::string UsageProblem(const CLI::App& app, const CLI::Error& error)
{
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        for (const CLI::Option* option : app.get_options()) {
            if (option->get_required() && option->count() == 0) {
                return option->get_name() + " を指定してください。";
            }
        }
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        const std::vector<std::string> extras = app.remaining();
        if (!extras.empty()) {
            return extras.front().starts_with('-') ? "「" + extras.front() + "」というオプションはありません。"
                                                   : "余分な引数「" + extras.front() + "」があります。";
        }
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        const std::string what = error.what();
        for (const CLI::Option* option : app.get_options()) {
            if (what.starts_with(option->get_name() + ":")) {
                // Given twice, the second value would silently win or lose: neither is what was meant.
                return option->count() > 1 ? option->get_name() + " は1回だけ指定してください。"
                                           : option->get_name() + " の値を指定してください。";
            }
        }
    }
    return std::string("指定が正しくありません（") + error.what() + "）。";
}

}  // namespace

void SpeakJapanese(CLI::App& app)
{
    app.option_defaults()->group("オプション");
    // The flag CLI11 made, in our words: a new one would cost every run an option's making.
    app.get_help_ptr()->description("この説明を表示して終了します")->group("オプション");
    // The manual page comes with the package; a program built from its folder has the guide it is made from.
    app.footer("テキストリストの書き方と各メッセージの意味: man 5 quvconv-list\n"
               "（パッケージを入れていなければ、quvconv のソースフォルダの docs/list-format.ja.md）");
    const auto formatter = app.get_formatter();
    formatter->label("Usage", "使い方");
    formatter->label("Positionals", "引数");
    formatter->label("OPTIONS", "オプション");
    formatter->label("REQUIRED", "必須");
    formatter->label("TEXT", "");
    formatter->column_width(24);
    app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
        return failed->get_name() + ": " + UsageProblem(*failed, error) + "\n" + "使い方は " + failed->get_name() +
               " --help で表示します。\n";
    });
}

std::optional<int> Parse(CLI::App& app, int argc, char** argv)
{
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
    return std::nullopt;
}

int UsageError(std::string_view command, std::string_view message)
{
    std::cerr << "quvconv-cli" << (command.empty() ? "" : " ") << command << ": " << message << '\n';
    return ExitUsage;
}

int ConsoleNeededError(std::string_view command)
{
    return UsageError(command, "--console を指定してください（チートファイルはゲーム機を書いていないため）。");
}

std::string CommandList()
{
    std::string list = "コマンド（くわしくは quvconv-cli COMMAND --help）:\n";
    for (const Command& command : AllCommands()) {
        if (!command.Name.empty()) {
            // The column of CLI11's own sections.
            list += "  " + std::string(command.Name) + std::string(22 - command.Name.size(), ' ') +
                    std::string(command.Summary) + "\n";
        }
    }
    return list;
}

int ExitStatus(ConversionOutcome outcome)
{
    if (Interrupted() || outcome == ConversionOutcome::Stopped) {
        return ExitInterrupted;
    }
    return outcome == ConversionOutcome::Failed ? ExitFailed : ExitConverted;
}

int RunEach(const CommandRequest& request,
            const std::function<ConversionOutcome(const std::string& file, const JobRequest& job)>& job)
{
    bool failed = false;
    JobRequest one = request.Job;
    for (std::size_t i = 0; i < request.Files.size(); ++i) {
        if (Interrupted()) {
            break;
        }
        one.Sources = {request.Job.Sources[i]};
        const ConversionOutcome outcome = job(request.Files[i], one);
        if (outcome == ConversionOutcome::Stopped) {
            break;
        }
        failed = outcome == ConversionOutcome::Failed || failed;
    }
    return ExitStatus(failed ? ConversionOutcome::Failed : ConversionOutcome::Completed);
}

FileOutputHost::FileOutputHost(std::ostream& out, OutputForm form, std::string file, bool converting)
    : out_(out), form_(form), file_(std::move(file)), converting_(converting)
{
}

FileOutputHost::~FileOutputHost()
{
    Flush();
}

void FileOutputHost::Report(const Diagnostic& diagnostic)
{
    if (!converting_) {
        held_.push_back(diagnostic);
        return;
    }
    // A plan names the file it would write, not the list read.
    const bool plan = diagnostic.Kind == DiagnosticKind::PlanWrites || diagnostic.Kind == DiagnosticKind::PlanReplaces ||
                      diagnostic.Kind == DiagnosticKind::PlanKeepsTextList ||
                      diagnostic.Kind == DiagnosticKind::TextListKept;
    PrintDiagnostic(out_, form_, plan ? ToUtf8(diagnostic.Path) : file_, diagnostic);
    // A refused line ends a conversion: say so, as the window does.
    if (form_ == OutputForm::Text && diagnostic.IsError() && diagnostic.Line > 0) {
        out_ << file_ << ": " << ToUtf8(Sentences::ConversionAborted) << '\n' << std::flush;
    }
}

// A check's findings in the order of the lines they name: a group is found
// empty only when it closes, after the lines inside it.
void FileOutputHost::Flush()
{
    const auto key = [](const Diagnostic& d) { return d.Line > 0 ? d.Line : INT64_MAX; };
    std::stable_sort(held_.begin(), held_.end(),
                     [&](const Diagnostic& a, const Diagnostic& b) { return key(a) < key(b); });
    for (const Diagnostic& diagnostic : held_) {
        PrintDiagnostic(out_, form_, file_, diagnostic);
    }
    held_.clear();
}

void NamingHost::Report(const Diagnostic& diagnostic)
{
    // The file leads the line, so a message that names it does not name it again.
    PrintDiagnostic(form_ == OutputForm::Json ? std::cout : std::cerr, form_, ToUtf8(diagnostic.Path), diagnostic,
                    PathShown::BeforeMessage);
}

}  // namespace quv::cli
