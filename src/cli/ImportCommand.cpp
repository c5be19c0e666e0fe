// quvconv-cli import: emulator cheat files into one text list.

#include "app/ImportJob.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "codelist/TextCodec.h"

namespace quv::cli {

int ImportCommand(int argc, char** argv)
{
    CLI::App app{"エミュレーターのチートファイル（RetroArch または DuckStation の .cht）を、QUV のテキストリスト\n"
                 "1つに取り込みます。チートのあるファイルごとに1つのゲームになります。",
                 "quvconv-cli import"};
    SpeakJapanese(app);
    SharedOptions shared;
    std::string format;
    std::string output;
    std::vector<std::string> files;
    AddConsoleOption(app, shared, "playstation (ps) または saturn (ss)。チートファイルには書かれていないため必須")
        ->required();
    app.add_option("--format", format, "retroarch または duckstation。省略するとファイルの中身から判別")
        ->option_text("FORMAT");
    app.add_option("-o,--output", output, "書き出すリスト。省略すると最初の FILE の拡張子を .txt にしたもの")
        ->option_text("LIST.txt");
    AddForceFlag(app, shared, "リスト");
    AddJsonFlag(app, shared);
    AddDryRunFlag(app, shared);
    app.add_option("FILE", files, "チートファイル")->required();
    if (const auto exit = Parse(app, argc, argv)) {
        return *exit;
    }
    const auto machine = ConsoleOfOption("import", shared.Console);
    if (!machine) {
        return ExitUsage;
    }
    JobRequest request = RequestFor(JobKind::Import, {});
    request.Console = *machine;
    if (!format.empty()) {
        request.Format = ParseCheatFormat(format);
        if (!request.Format) {
            return UsageError("import", "--format: retroarch または duckstation を指定してください。");
        }
    }
    for (const std::string& file : files) {
        request.Sources.push_back(JobSource{.Path = FromUtf8(file)});
    }
    request.OutputPath = FromUtf8(output);
    request.Force = shared.Force;
    request.DryRun = shared.DryRun;
    InstallInterruptHandler();
    NamingHost host(FormOf(shared.Json));
    return ExitStatus(RunImport(request, host));
}

}  // namespace quv::cli
