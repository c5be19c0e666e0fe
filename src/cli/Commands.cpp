#include "cli/Commands.h"

#include <array>

namespace quv::cli {
namespace {

constexpr std::array Registry = {
    Command{"", "リストを変換するか、確認する", ConvertCommand},
    Command{"import", "エミュレーターのチートファイルを、テキストリスト1つに取り込む", ImportCommand},
    Command{"export", "リストを、ゲームごとにエミュレーターのチートファイルに書き出す", ExportCommand},
    Command{"list", "リストやチートファイルのゲームを、QUV での大きさとともに表示する", ListCommand},
    Command{"build", "リストやチートファイルから、QUV に入れるリストを1つ作る", BuildCommand},
};

}  // namespace

std::span<const Command> AllCommands()
{
    return Registry;
}

int RunCommandLine(int argc, char** argv)
{
    if (argc > 1) {
        for (const Command& command : Registry) {
            if (!command.Name.empty() && command.Name == argv[1]) {
                return command.Run(argc - 1, argv + 1);
            }
        }
    }
    return Registry.front().Run(argc, argv);
}

}  // namespace quv::cli
