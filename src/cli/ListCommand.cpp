// quvconv-cli list: what is in any mix of lists and cheat files, a game a row,
// with the bytes each takes in the device's list.

#include "app/BuildJob.h"
#include "app/ListJob.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FoldingHost.h"
#include "codelist/BinaryList.h"
#include "codelist/TextCodec.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace quv::cli {
namespace {

std::string Sources(const std::vector<std::u16string>& paths)
{
    std::string joined;
    for (const std::u16string& path : paths) {
        joined += (joined.empty() ? "" : ", ") + ToUtf8(path);
    }
    return joined;
}

// Invalid UTF-8 in a file name must not end the program.
void PrintJson(const nlohmann::ordered_json& object)
{
    std::cout << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// The rows of the games chosen, each under its number in the whole list, then the total.
void PrintGames(const DeviceListPlan& plan, const std::vector<std::size_t>& chosen, bool json)
{
    if (!json) {
        std::cout << "番号\tタイトル\tコード名\tコード\tバイト\tファイル\n";
    }
    for (const std::size_t i : chosen) {
        const ListedGame& listed = plan.Games[i];
        const ListGame& game = listed.Merged.Game;
        const auto number = static_cast<std::int64_t>(i + 1);
        if (json) {
            nlohmann::ordered_json object;
            object["number"] = number;
            object["title"] = ToUtf8(game.Title);
            object["groups"] = game.Groups.size();
            object["codes"] = CodeCount(game);
            object["masterCodes"] = game.MasterCodes.size();
            object["bytes"] = listed.Bytes;
            object["source"] = ToUtf8(listed.Merged.Sources.front());
            object["sources"] = nlohmann::ordered_json::array();
            for (const std::u16string& source : listed.Merged.Sources) {
                object["sources"].push_back(ToUtf8(source));
            }
            object["serials"] = nlohmann::ordered_json::array();
            for (const std::u16string& serial : listed.Merged.Identity.Serials) {
                object["serials"].push_back(ToUtf8(serial));
            }
            PrintJson(object);
        } else {
            std::cout << number << '\t' << ToUtf8(game.Title) << '\t' << game.Groups.size() << '\t' << CodeCount(game)
                      << '\t' << listed.Bytes << '\t' << Sources(listed.Merged.Sources) << '\n';
        }
    }
    const std::int64_t bytes = chosen.size() == plan.Games.size() ? plan.ListBytes : ChosenListBytes(plan, chosen);
    if (json) {
        PrintJson({{"games", chosen.size()}, {"bytes", bytes}, {"listBytes", plan.OwnBytes}, {"limit", MaxLoadableSize}});
    } else {
        // The rows do not add up to the total by the list's own header and terminator: say so.
        std::cout << "合計: " << chosen.size() << "本のゲーム、" << bytes << "Byte（うち " << plan.OwnBytes
                  << "Byte はリスト自体の先頭と終わり。QUV に読み込めるのは " << MaxLoadableSize << "Byte まで）\n";
    }
}

// A list writes nothing, so a pattern that chooses no game is not said in a build's words.
class ListHost final : public ConversionHost {
public:
    explicit ListHost(ConversionHost& inner) : inner_(inner) {}
    bool PollStop() override { return inner_.PollStop(); }
    void SourceRead(const std::u16string& path, bool oneGame) override { inner_.SourceRead(path, oneGame); }
    void Report(const Diagnostic& diagnostic) override
    {
        if (diagnostic.Kind != DiagnosticKind::GameNotFound) {
            inner_.Report(diagnostic);
            return;
        }
        Diagnostic listed = diagnostic;
        listed.Kind = DiagnosticKind::ListGameNotFound;
        inner_.Report(listed);
    }

private:
    ConversionHost& inner_;
};

}  // namespace

int ListCommand(const CommandRequest& request)
{
    InstallInterruptHandler();
    FoldingHost shown(FormOf(request.Json), request.Verbose, SourcePaths(request.Job));
    ListHost host(shown);
    const DeviceListPlan plan = RunList(request.Job, host);
    // The messages before the games: the table is what a list is asked for, and comes last.
    shown.Finish();
    if (plan.Outcome == ConversionOutcome::ConsoleNeeded) {
        return ConsoleNeededError("list");
    }
    if (plan.Outcome == ConversionOutcome::Stopped) {
        return ExitStatus(plan.Outcome);
    }
    // An error and nothing to show: the message alone, no empty table under it.
    if (plan.Chosen && (!plan.Chosen->empty() || plan.Outcome != ConversionOutcome::Failed)) {
        PrintGames(plan, *plan.Chosen, request.Json);
    }
    return ExitStatus(plan.Outcome);
}

}  // namespace quv::cli
