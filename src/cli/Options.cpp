#include "cli/Options.h"

#include "cli/CommandLine.h"
#include "cli/DiagnosticOutput.h"
#include "codelist/TextCodec.h"
#include "consoles/Consoles.h"

namespace quv::cli {
namespace {

OptionSetter Sets(bool JobRequest::*field)
{
    return [field](CommandRequest& request, const std::vector<std::string>&) {
        request.Job.*field = true;
        return OptionProblem{};
    };
}

OptionSetter Sets(bool CommandRequest::*field)
{
    return [field](CommandRequest& request, const std::vector<std::string>&) {
        request.*field = true;
        return OptionProblem{};
    };
}

OptionSetter Sets(std::u16string JobRequest::*field)
{
    return [field](CommandRequest& request, const std::vector<std::string>& values) {
        request.Job.*field = FromUtf8(values.front());
        return OptionProblem{};
    };
}

OptionProblem SetFiles(CommandRequest& request, const std::vector<std::string>& files)
{
    request.Files = files;
    for (const std::string& file : files) {
        request.Job.Sources.push_back(JobSource{.Path = FromUtf8(file)});
    }
    return {};
}

OptionProblem SetConsole(CommandRequest& request, const std::vector<std::string>& values)
{
    const std::string& name = values.front();
    request.Job.Console = ParseMachineName(name);
    if (request.Job.Console) {
        return {};
    }
    // list and build have said it in the catalogue's words from the start.
    if (request.Job.Job == JobKind::List || request.Job.Job == JobKind::Build) {
        return ToUtf8(MessageText(Diagnostic{.Kind = DiagnosticKind::ConsoleUnknown}));
    }
    return "--console: 「" + name + "」というゲーム機はありません（playstation、saturn、ps、ss のどれかを指定してください）。";
}

OptionProblem SetFormat(CommandRequest& request, const std::vector<std::string>& values)
{
    const auto format = ParseCheatFormat(values.front());
    if (request.Job.Job == JobKind::Export) {
        // The two formats an export writes.
        if (format != CheatFormat::RetroArch && format != CheatFormat::DuckStation) {
            return "--format: retroarch または duckstation を指定してください。";
        }
    } else if (!format) {
        return "--format: retroarch、duckstation、epsxe、pcsx、listing のどれかを指定してください。";
    }
    request.Job.Format = format;
    return {};
}

OptionProblem SetTitle(CommandRequest& request, const std::vector<std::string>& values)
{
    // One title cannot name the games of several files.
    if (request.Job.Sources.size() > 1) {
        return "--title: FILE が1つのときだけ指定できます。";
    }
    request.Job.Title = FromUtf8(values.front());
    return {};
}

OptionProblem SetGames(CommandRequest& request, const std::vector<std::string>& patterns)
{
    for (const std::string& pattern : patterns) {
        // A blank pattern would choose every game, which is not what was meant.
        if (pattern.find_first_not_of(" \t") == std::string::npos) {
            return "--game: " + ToUtf8(MessageText(Diagnostic{.Kind = DiagnosticKind::GamePatternEmpty}));
        }
        request.Job.Games.push_back(FromUtf8(pattern));
    }
    return {};
}

OptionProblem SetCheck(CommandRequest& request, const std::vector<std::string>&)
{
    request.Job.Job = JobKind::Check;
    return {};
}

// Kept apart so that it goes whole when the job layer comes to say it.
std::optional<int> ConsoleForCheatFiles(std::string_view command, const CommandRequest& request)
{
    return RequireConsoleForCheatFiles(command, request.Job.Console, request.Files);
}

constexpr std::string_view ListsAndCheatFiles = "リスト（.txt、.bin）またはチートファイル（.cht）";

std::vector<OptionRow> MakeOptionRows()
{
    using enum JobKind;
    using enum OptionKind;
    return {
        OptionRow{.Names = "FILE",
                  .Kind = Files,
                  .Help = ListsAndCheatFiles,
                  .Set = SetFiles,
                  .Uses = {{.Command = Convert, .Help = "変換するコードリスト", .Required = true},
                           {.Command = Import, .Help = "チートファイル", .Required = true},
                           {.Command = List, .Required = true},
                           {.Command = Build, .Required = true}}},
        OptionRow{.Names = "LIST",
                  .Kind = Files,
                  .Help = "コードリスト",
                  .Set = SetFiles,
                  .Uses = {{.Command = Export, .Required = true}}},
        OptionRow{.Names = "--console",
                  .Kind = Value,
                  .Value = "CONSOLE",
                  .Help = "playstation (ps) または saturn (ss)。省略すると最初のリストから判別（チートファイルだけなら必須）",
                  .Set = SetConsole,
                  .Uses = {{.Command = Convert,
                            .Place = 10,
                            .Help = "playstation (ps) または saturn (ss)。省略すると各ファイルの先頭から判別"},
                           {.Command = Import,
                            .Place = 10,
                            .Help = "playstation (ps) または saturn (ss)。チートファイルには書かれていないため必須",
                            .Required = true},
                           {.Command = Export,
                            .Place = 20,
                            .Help = "playstation (ps) または saturn (ss)。省略すると各リストから判別"},
                           {.Command = List, .Place = 10, .Then = ConsoleForCheatFiles},
                           {.Command = Build, .Place = 20, .Then = ConsoleForCheatFiles}}},
        OptionRow{.Names = "--check",
                  .Kind = Flag,
                  .Help = "変換と同じように読んで、すべての問題を知らせる。何も書き出さない",
                  .Set = SetCheck,
                  .Uses = {{.Command = Convert, .Place = 20}}},
        OptionRow{.Names = "--format",
                  .Kind = Value,
                  .Value = "FORMAT",
                  .Help = "retroarch または duckstation",
                  .Set = SetFormat,
                  .Uses = {{.Command = Import,
                            .Place = 20,
                            .Help = "retroarch、duckstation、epsxe、pcsx、listing（貼り付けたコードの一覧）のどれか。"
                                    "省略するとファイルの中身から判別"},
                           {.Command = Export, .Place = 10, .Required = true}}},
        OptionRow{.Names = "--title",
                  .Kind = Value,
                  .Value = "TITLE",
                  .Help = "ゲームのタイトル。FILE が1つのときだけ。省略するとファイルの名前から",
                  .Set = SetTitle,
                  .Uses = {{.Command = Import, .Place = 30}}},
        OptionRow{.Names = "-o,--output",
                  .Kind = Value,
                  .Set = Sets(&JobRequest::OutputPath),
                  .Uses = {{.Command = Import,
                            .Place = 40,
                            .Help = "書き出すリスト。省略すると最初の FILE の拡張子を .txt（.txt なら .quv.txt）にしたもの",
                            .Value = "LIST.txt"},
                           {.Command = Export,
                            .Place = 30,
                            .Help = "書き出すフォルダ。省略すると各リストと同じフォルダ",
                            .Value = "DIR"},
                           {.Command = Build,
                            .Place = 10,
                            .Help = "書き出すリスト。.bin なら QUV のバイナリリスト、.txt ならテキストリスト",
                            .Value = "OUT.bin|OUT.txt",
                            .Required = true}}},
        OptionRow{.Names = "--game",
                  .Kind = Values,
                  .Value = "PATTERN",
                  .Help = "選ぶゲーム。タイトルの語（大文字小文字・全角半角を区別しない。語の一部には当てはまらない）、"
                          "シリアル番号（SLUS-00594 など）か list の番号。地域を除いたタイトルがそのままのゲームがあれば"
                          "それだけを選ぶ。繰り返して指定できる。省略するとすべてのゲーム",
                  .Set = SetGames,
                  .Uses = {{.Command = List, .Place = 40}, {.Command = Build, .Place = 30}}},
        OptionRow{.Names = "--split",
                  .Kind = Flag,
                  .Help = "ゲームの切れ目で、それぞれ 32768Byte に収まる OUT-1.bin、OUT-2.bin… に分けて書き出す",
                  .Set = Sets(&JobRequest::Split),
                  .Uses = {{.Command = Build, .Place = 40}}},
        OptionRow{.Names = "--force",
                  .Kind = Flag,
                  .Set = Sets(&JobRequest::Force),
                  .Uses = {{.Command = Import, .Place = 50, .Help = "リストが既にあれば置き換える"},
                           {.Command = Export, .Place = 40, .Help = "チートファイルが既にあれば置き換える"},
                           {.Command = Build, .Place = 50, .Help = "書き出すファイルが既にあれば置き換える"}}},
        OptionRow{.Names = "--json",
                  .Kind = Flag,
                  .Help = "メッセージを1行に1つの JSON オブジェクトで出力する",
                  .Set = Sets(&CommandRequest::Json),
                  .Uses = {{.Command = Convert, .Place = 30},
                           {.Command = Import, .Place = 60},
                           {.Command = Export, .Place = 50},
                           {.Command = List, .Place = 20},
                           {.Command = Build, .Place = 60}}},
        OptionRow{.Names = "--verbose",
                  .Kind = Flag,
                  .Help = "同じゲームについての同じ種類のお知らせと警告も、すべて表示する（省略すると最初の1つだけを表示し、"
                          "最後に種類ごとの数を示す）",
                  .Set = Sets(&CommandRequest::Verbose),
                  .Uses = {{.Command = List, .Place = 30}, {.Command = Build, .Place = 70}}},
        OptionRow{.Names = "--dry-run",
                  .Kind = Flag,
                  .Help = "書き出すファイルと置き換えるファイルを表示するだけで、何も書き出さない",
                  .Set = Sets(&JobRequest::DryRun),
                  .Uses = {{.Command = Convert, .Place = 40},
                           {.Command = Import, .Place = 70},
                           {.Command = Export, .Place = 60},
                           {.Command = Build, .Place = 80}}},
    };
}

}  // namespace

const std::vector<OptionRow>& OptionRows()
{
    static const std::vector<OptionRow> rows = MakeOptionRows();
    return rows;
}

}  // namespace quv::cli
