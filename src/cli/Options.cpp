/*
 * Holds every command-line option as one row of a table built at compile time: its names, kind,
 * value label, help, a setter and the commands that take it. Each setter is a plain function with
 * the OptionSetter signature that writes the values given into a CommandRequest. Several setters
 * come from templates over member pointers, so a flag or a text field needs no hand-written
 * function. Some setters read what others have already put in the request (Job.Job, Job.Sources),
 * so their result depends on which setters have run before them.
 */
#include "cli/Options.h"

#include "cli/CommandLine.h"
#include "cli/DiagnosticOutput.h"
#include "codelist/TextCodec.h"
#include "consoles/Consoles.h"

namespace quv::cli {
namespace {

// Each instantiation is its own function that fits OptionSetter, so it can sit in the table; the
// values are ignored because a flag takes none.
template <bool JobRequest::*Field>
OptionProblem SetJobFlag(CommandRequest& request, std::span<const std::string>)
{
    request.Job.*Field = true;
    return {};
}

// Sets one of the request's own output flags (Json, Verbose), which no job reads.
template <bool CommandRequest::*Field>
OptionProblem SetOutputFlag(CommandRequest& request, std::span<const std::string>)
{
    request.*Field = true;
    return {};
}

// Takes the first value only, relying on a Value option being handed exactly one, and stores it
// converted from UTF-8 to UTF-16.
template <std::u16string JobRequest::*Field>
OptionProblem SetJobText(CommandRequest& request, std::span<const std::string> values)
{
    request.Job.*Field = FromUtf8(values.front());
    return {};
}

// Both the FILE and LIST rows use this setter.
OptionProblem SetFiles(CommandRequest& request, std::span<const std::string> files)
{
    // The raw bytes are kept for printing; each file is also appended to Sources as a UTF-16 path,
    // so Sources grows rather than being replaced.
    request.Files.assign(files.begin(), files.end());
    for (const std::string& file : files) {
        request.Job.Sources.push_back(JobSource{.Path = FromUtf8(file)});
    }
    return {};
}

OptionProblem SetConsole(CommandRequest& request, std::span<const std::string> values)
{
    const std::string& name = values.front();
    // An unknown name leaves Console empty, which the test below turns into a refusal.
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

OptionProblem SetFormat(CommandRequest& request, std::span<const std::string> values)
{
    // An unknown name yields an empty format.
    const auto format = ParseCheatFormat(values.front());
    // Export refuses any format but these two, and an unknown name fails the same test. For
    // example, "epsxe" is refused for export but taken for import.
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

OptionProblem SetTitle(CommandRequest& request, std::span<const std::string> values)
{
    // One title cannot name the games of several files.
    if (request.Job.Sources.size() > 1) {
        return "--title: FILE が1つのときだけ指定できます。";
    }
    request.Job.Title = FromUtf8(values.front());
    return {};
}

OptionProblem SetGames(CommandRequest& request, std::span<const std::string> patterns)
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

OptionProblem SetCheck(CommandRequest& request, std::span<const std::string>)
{
    // Turns the request into a Check job; setters that branch on Job.Job, such as SetConsole and
    // SetFormat, see Check only if they run after this one.
    request.Job.Job = JobKind::Check;
    return {};
}

// Class template argument deduction makes this a std::array of the 13 rows. Uses slots a row
// leaves unfilled have no Command. Place orders a command's options in its help, lowest first, and
// FILE's default of 0 puts it first. For build the order is FILE, -o 10, --console 20, --game 30,
// --split 40, --force 50, --json 60, --verbose 70, --dry-run 80.
constexpr auto MakeRows()
{
    using enum JobKind;
    using enum OptionKind;
    return std::array{
        OptionRow{.Names = "FILE",
                  .Kind = Files,
                  .Help = "リスト（.txt、.bin）またはチートファイル（.cht）",
                  .Set = SetFiles,
                  .Uses = {OptionUse{.Command = Convert, .Help = "変換するコードリスト", .Required = true},
                           OptionUse{.Command = Import, .Help = "チートファイル", .Required = true},
                           OptionUse{.Command = List, .Required = true},
                           OptionUse{.Command = Build, .Required = true}}},
        OptionRow{.Names = "LIST",
                  .Kind = Files,
                  .Help = "コードリスト",
                  .Set = SetFiles,
                  .Uses = {OptionUse{.Command = Export, .Required = true}}},
        OptionRow{.Names = "--console",
                  .Kind = Value,
                  .Value = "CONSOLE",
                  .Help = "playstation (ps) または saturn (ss)。省略すると最初のリストから判別（チートファイルだけなら必須）",
                  .Set = SetConsole,
                  .Uses = {OptionUse{.Command = Convert,
                            .Place = 10,
                            .Help = "playstation (ps) または saturn (ss)。省略すると各ファイルの先頭から判別"},
                           OptionUse{.Command = Import,
                            .Place = 10,
                            .Help = "playstation (ps) または saturn (ss)。チートファイルには書かれていないため必須",
                            .Required = true},
                           OptionUse{.Command = Export,
                            .Place = 20,
                            .Help = "playstation (ps) または saturn (ss)。省略すると各リストから判別"},
                           OptionUse{.Command = List, .Place = 10},
                           OptionUse{.Command = Build, .Place = 20}}},
        OptionRow{.Names = "--check",
                  .Kind = Flag,
                  .Help = "変換と同じように読んで、すべての問題を知らせる。何も書き出さない",
                  .Set = SetCheck,
                  .Uses = {OptionUse{.Command = Convert, .Place = 20}}},
        OptionRow{.Names = "--format",
                  .Kind = Value,
                  .Value = "FORMAT",
                  .Help = "retroarch または duckstation",
                  .Set = SetFormat,
                  .Uses = {OptionUse{.Command = Import,
                            .Place = 20,
                            .Help = "retroarch、duckstation、epsxe、pcsx、listing（貼り付けたコードの一覧）のどれか。"
                                    "省略するとファイルの中身から判別"},
                           OptionUse{.Command = Export, .Place = 10, .Required = true}}},
        OptionRow{.Names = "--title",
                  .Kind = Value,
                  .Value = "TITLE",
                  .Help = "ゲームのタイトル。FILE が1つのときだけ。省略するとファイルの名前から",
                  .Set = SetTitle,
                  .Uses = {OptionUse{.Command = Import, .Place = 30}}},
        OptionRow{.Names = "-o,--output",
                  .Kind = Value,
                  .Set = SetJobText<&JobRequest::OutputPath>,
                  .Uses = {OptionUse{.Command = Import,
                            .Place = 40,
                            .Help = "書き出すリスト。省略すると最初の FILE の拡張子を .txt（.txt なら .quv.txt）にしたもの",
                            .Value = "LIST.txt"},
                           OptionUse{.Command = Export,
                            .Place = 30,
                            .Help = "書き出すフォルダ。省略すると各リストと同じフォルダ",
                            .Value = "DIR"},
                           OptionUse{.Command = Build,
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
                  .Uses = {OptionUse{.Command = List, .Place = 40}, OptionUse{.Command = Build, .Place = 30}}},
        OptionRow{.Names = "--split",
                  .Kind = Flag,
                  .Help = "ゲームの切れ目で、それぞれ 32768Byte に収まる OUT-1.bin、OUT-2.bin… に分けて書き出す",
                  .Set = SetJobFlag<&JobRequest::Split>,
                  .Uses = {OptionUse{.Command = Build, .Place = 40}}},
        OptionRow{.Names = "--force",
                  .Kind = Flag,
                  .Set = SetJobFlag<&JobRequest::Force>,
                  .Uses = {OptionUse{.Command = Import, .Place = 50, .Help = "リストが既にあれば置き換える"},
                           OptionUse{.Command = Export, .Place = 40, .Help = "チートファイルが既にあれば置き換える"},
                           OptionUse{.Command = Build, .Place = 50, .Help = "書き出すファイルが既にあれば置き換える"}}},
        OptionRow{.Names = "--json",
                  .Kind = Flag,
                  .Help = "メッセージを1行に1つの JSON オブジェクトで出力する",
                  .Set = SetOutputFlag<&CommandRequest::Json>,
                  .Uses = {OptionUse{.Command = Convert, .Place = 30},
                           OptionUse{.Command = Import, .Place = 60},
                           OptionUse{.Command = Export, .Place = 50},
                           OptionUse{.Command = List, .Place = 20},
                           OptionUse{.Command = Build, .Place = 60}}},
        OptionRow{.Names = "--verbose",
                  .Kind = Flag,
                  .Help = "同じゲームについての同じ種類のお知らせと警告も、すべて表示する（省略すると最初の1つだけを表示し、"
                          "最後に種類ごとの数を示す）",
                  .Set = SetOutputFlag<&CommandRequest::Verbose>,
                  .Uses = {OptionUse{.Command = List, .Place = 30}, OptionUse{.Command = Build, .Place = 70}}},
        OptionRow{.Names = "--dry-run",
                  .Kind = Flag,
                  .Help = "書き出すファイルと置き換えるファイルを表示するだけで、何も書き出さない",
                  .Set = SetJobFlag<&JobRequest::DryRun>,
                  .Uses = {OptionUse{.Command = Convert, .Place = 40},
                           OptionUse{.Command = Import, .Place = 70},
                           OptionUse{.Command = Export, .Place = 60},
                           OptionUse{.Command = Build, .Place = 80}}},
    };
}

// Evaluated at compile time, so no row is built at run time.
constexpr auto Rows = MakeRows();

}  // namespace

// The span refers to the static table and stays valid for the whole program.
std::span<const OptionRow> OptionRows()
{
    return Rows;
}

}  // namespace quv::cli
