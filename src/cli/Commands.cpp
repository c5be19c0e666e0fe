#include "cli/Commands.h"

#include "cli/CommandOptions.h"

#include <array>
#include <iostream>

namespace quv::cli {
namespace {

constexpr std::array Registry = {
    Command{"", "リストを変換するか、確認する",
            "QUV のコードリストを、テキスト（.txt）とバイナリ（.bin）の間で変換するか、確認します。\n"
            "FILE は拡張子で向きが決まり（.txt から .bin、.bin から .txt）、同じフォルダに書き出されます。",
            JobKind::Convert, ConvertCommand},
    Command{"import", "エミュレーターのチートファイルを、テキストリスト1つに取り込む",
            "エミュレーターのチートファイル（RetroArch・DuckStation・PCSX の .cht、ePSXe の .txt）や、\n"
            "ページから貼り付けたコードの一覧を、QUV のテキストリスト1つに取り込みます。\n"
            "チートのあるファイルごとに1つのゲームになります。",
            JobKind::Import, ImportCommand},
    Command{"export", "リストを、ゲームごとにエミュレーターのチートファイルに書き出す",
            "QUV のコードリスト（.txt または .bin）を、エミュレーターのチートファイルに書き出します。\n"
            "ゲームごとに1つのファイルになり、名前はタイトルから付けます。",
            JobKind::Export, ExportCommand},
    Command{"list", "リストやチートファイルのゲームを、QUV での大きさとともに表示する",
            "テキストリスト、バイナリリスト、エミュレーターのチートファイル（.cht）の中身を、ゲームごとに1行で\n"
            "表示します。同じディスクのゲームは1つにまとめ、QUV のバイナリリストで何バイトになるかも示します。",
            JobKind::List, ListCommand},
    Command{"build", "リストやチートファイルから、QUV に入れるリストを1つ作る",
            "テキストリスト、バイナリリスト、エミュレーターのチートファイル（.cht）から、QUV に入れる\n"
            "リストを1つ作ります。同じゲームは1つにまとめ、同じコードは1度だけ入れます。バイナリリストは\n"
            "QUV に読み込める 32768Byte を超えません。",
            JobKind::Build, BuildCommand},
};

}  // namespace

std::span<const Command> AllCommands()
{
    return Registry;
}

int RunCommandLine(int argc, char** argv)
{
    if (argc > 1) {
        // What the manual page is made from (docs/cli-man-page.py): for the
        // build, not for people, so no help names it.
        if (argc == 2 && std::string_view(argv[1]) == "--help-rows") {
            std::cout << HelpRows();
            return 0;
        }
        for (const Command& command : Registry) {
            if (!command.Name.empty() && command.Name == argv[1]) {
                return RunCommand(command, argc - 1, argv + 1);
            }
        }
    }
    return RunCommand(Registry.front(), argc, argv);
}

}  // namespace quv::cli
