// quvconv-cli [--check] FILE...: converts each list beside itself with the
// same converters as the window, or checks it. One diagnostic per line on
// stderr (on stdout when checking, and in JSON), prefixed by the file it
// concerns; silence means every file converted.

#include "app/Job.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "codelist/TextCodec.h"

#include <iostream>

namespace quv::cli {

int ConvertCommand(int argc, char** argv)
{
    CLI::App app{"QUV のコードリストを、テキスト（.txt）とバイナリ（.bin）の間で変換するか、確認します。\n"
                 "FILE は拡張子で向きが決まり（.txt から .bin、.bin から .txt）、同じフォルダに書き出されます。",
                 "quvconv-cli"};
    SpeakJapanese(app);
    // Made only when the help is shown: every conversion would pay for it.
    app.footer(std::function<std::string()>(CommandList));
    SharedOptions shared;
    std::vector<std::string> files;
    bool check = false;
    AddConsoleOption(app, shared, "playstation (ps) または saturn (ss)。省略すると各ファイルの先頭から判別");
    app.add_flag("--check", check, "変換と同じように読んで、すべての問題を知らせる。何も書き出さない");
    AddJsonFlag(app, shared);
    AddDryRunFlag(app, shared);
    app.add_option("FILE", files, "変換するコードリスト")->required();
    app.set_version_flag("--version", "quvconv-cli " QUVCONV_VERSION, "バージョンを表示して終了します");
    if (const auto exit = Parse(app, argc, argv)) {
        return *exit;
    }

    JobRequest job;
    job.Job = check ? JobKind::Check : JobKind::Convert;
    job.DryRun = shared.DryRun;
    if (!shared.Console.empty()) {
        job.Console = ConsoleOfOption("", shared.Console);
        if (!job.Console) {
            return ExitUsage;
        }
    }

    InstallInterruptHandler();
    return RunEach(files, [&](const std::string& file) {
        FileOutputHost host(check || shared.Json ? std::cout : std::cerr, FormOf(shared.Json), file, !check);
        job.Sources = {JobSource{.Path = FromUtf8(file)}};
        return RunJob(job, host).Outcome;
    });
}

}  // namespace quv::cli
