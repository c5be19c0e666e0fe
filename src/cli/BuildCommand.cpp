// quvconv-cli build: the one list that goes on the device, from any mix of
// lists and cheat files.

#include "app/BuildJob.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FoldingHost.h"
#include "codelist/TextCodec.h"

namespace quv::cli {

int BuildCommand(int argc, char** argv)
{
    CLI::App app{"テキストリスト、バイナリリスト、エミュレーターのチートファイル（.cht）から、QUV に入れる\n"
                 "リストを1つ作ります。同じゲームは1つにまとめ、同じコードは1度だけ入れます。バイナリリストは\n"
                 "QUV に読み込める 32768Byte を超えません。",
                 "quvconv-cli build"};
    SpeakJapanese(app);
    SharedOptions shared;
    std::string output;
    std::vector<std::string> files;
    bool split = false;
    app.add_option("-o,--output", output, "書き出すリスト。.bin なら QUV のバイナリリスト、.txt ならテキストリスト")
        ->option_text("OUT.bin|OUT.txt")
        ->required();
    AddConsoleOption(app, shared, BuildConsoleHelp);
    AddGameOption(app, shared);
    app.add_flag("--split", split, "ゲームの切れ目で、それぞれ 32768Byte に収まる OUT-1.bin、OUT-2.bin… に分けて書き出す");
    AddForceFlag(app, shared, "書き出すファイル");
    AddJsonFlag(app, shared);
    AddVerboseFlag(app, shared);
    AddDryRunFlag(app, shared);
    app.add_option("FILE", files, "リスト（.txt、.bin）またはチートファイル（.cht）")->required();
    if (const auto exit = Parse(app, argc, argv)) {
        return *exit;
    }
    JobRequest request = RequestFor(JobKind::Build, {});
    if (const auto status = ParseOptionalConsole("build", shared.Console, request.Console)) {
        return *status;
    }
    if (const auto status = ParseGamePatterns("build", shared, request.Games)) {
        return *status;
    }
    for (const std::string& file : files) {
        request.Sources.push_back(JobSource{.Path = FromUtf8(file)});
    }
    request.OutputPath = FromUtf8(output);
    request.Split = split;
    request.Force = shared.Force;
    request.DryRun = shared.DryRun;
    InstallInterruptHandler();
    FoldingHost host(FormOf(shared.Json), shared.Verbose, SourcePaths(request));
    const ConversionOutcome outcome = RunBuild(request, host);
    host.Finish();
    if (outcome == ConversionOutcome::ConsoleNeeded) {
        return ConsoleNeededError("build");
    }
    return ExitStatus(outcome);
}

}  // namespace quv::cli
