// quvconv-cli as a real process.

#include "TestSupport.h"
#include "playstation/PlaystationExample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quv::test {
namespace {

namespace fs = std::filesystem;

const std::string ExampleText = PlaystationExampleText();

TEST(CommandLine, WorkedExampleConvertsToItsBytesAndBack)
{
    TemporaryFolder folder;
    WriteFile(folder / "EXAMPLE.TXT", ExampleText);
    auto result = RunCli(folder.Path(), {"--console", "PS", "EXAMPLE.TXT"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    const std::string list = ReadFile(folder / "EXAMPLE.bin");
    EXPECT_EQ(list.size(), 74u);

    fs::rename(folder / "EXAMPLE.bin", folder / "CODES.BIN");
    SetExampleModificationTime(folder / "CODES.BIN");
    result = RunCli(folder.Path(), {"CODES.BIN"});  // the console is read from the list
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "CODES.txt"),
              CrLfLines({"#--- Playstation CODES.BIN 1997/10/16(Thu) 12:34:18 ---", "#",
                         "#---------------------------------------", "\"TEST\"", "", "\"Master Code\"",
                         "D001A2B4 00FF", "", "\"HP\"", "8009C3E0 03E7", "8009C3E2 00C8", "", ".end", ""}));

    // The text it wrote names its console in its first line.
    fs::remove(folder / "CODES.BIN");
    result = RunCli(folder.Path(), {"CODES.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(ReadFile(folder / "CODES.bin"), list);
}

TEST(CommandLine, ReportsEachFileAndConvertsTheOthers)
{
    TemporaryFolder folder;
    WriteFile(folder / "good.txt", ExampleText);
    WriteFile(folder / "bad.txt", CrLfLines({"\"AB\"", "\"G\"", "xyz"}));
    WriteFile(folder / "big.txt", ExampleText);
    WriteFile(folder / "notes.doc", "");
    const auto result = RunCli(folder.Path(), {"--console=playstation", "bad.txt", "notes.doc", "missing.txt", "good.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "bad.txt:3: コードの書式が正しくありません。\n"
                          "bad.txt: 変換を中止しました。\n"
                          "notes.doc: 変換元ファイルの拡張子が正しくありません。\n"
                          "missing.txt: 変換元ファイルを開けません。 missing.txt: No such file or directory\n");
    EXPECT_FALSE(fs::exists(folder / "bad.bin"));
    EXPECT_EQ(ReadFile(folder / "good.bin").size(), 74u);
}

TEST(CommandLine, WarningsDoNotFailAConversion)
{
    TemporaryFolder folder;
    std::string text = CrLfLines({"\"AB\"", "\"G\""});
    for (int i = 0; i < 21; ++i) {
        text += CrLfLines({"00000001 0001"});
    }
    WriteFile(folder / "many.txt", text);
    const auto result = RunCli(folder.Path(), {"--console", "ps", "many.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "many.txt:23: 1つのコード名に20個以上のコードが設定されています。(23行目\n");
}

TEST(CommandLine, AsksForTheConsoleWhenTheFileDoesNotTell)
{
    TemporaryFolder folder;
    WriteFile(folder / "plain.txt", ExampleText);
    WriteFile(folder / "odd.bin", std::string(40, 'x'));
    const auto result = RunCli(folder.Path(), {"plain.txt", "odd.bin"});
    EXPECT_EQ(result.ExitCode, 1);
    const std::string ask = "ゲーム機を判別できません。--console playstation または --console saturn を指定してください。\n";
    EXPECT_EQ(result.Err, "plain.txt: " + ask + "odd.bin: " + ask);
}

// The list is read as the console given, and the user hears that the list itself says otherwise.
TEST(CommandLine, WarnsWhenTheConsoleGivenIsNotTheOneTheListNames)
{
    TemporaryFolder folder;
    WriteFile(folder / "ss.txt", CrLfLines({"#--- Saturn MYLIST ---"}) + ExampleText);
    WriteFile(folder / "ps.txt", ExampleText);
    ASSERT_EQ(RunCli(folder.Path(), {"--console", "ps", "ps.txt"}).ExitCode, 0);

    auto result = RunCli(folder.Path(), {"--console", "ps", "ss.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "ss.txt: このファイルは Saturn のリストですが、Playstation のリストとして読みました。\n");
    EXPECT_EQ(ReadFile(folder / "ss.bin"), ReadFile(folder / "ps.bin"));

    result = RunCli(folder.Path(), {"--console", "saturn", "ps.bin"});
    EXPECT_TRUE(result.Err.starts_with("ps.bin: このファイルは Playstation のリストですが、Saturn のリストとして読みました。\n"))
        << result.Err;

    // A console given that agrees with the list says nothing.
    result = RunCli(folder.Path(), {"--console", "ps", "ps.bin"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
}

// Every problem of each list, one line each in the form editors read, and nothing written.
TEST(CommandLine, CheckReportsEveryProblemAndWritesNothing)
{
    TemporaryFolder folder;
    const std::string faulty = CrLfLines({"\"FIRST\"", "\"HP\"", "8009C3E0 03G7", "", "\"MP", "8009C3E2 00C8", ".END",
                                          ".END", "\"\"", "\"LIVES\"", ".END", "\"LAST\"", "\"X\".OFF", "1 2"});
    WriteFile(folder / "faulty.txt", faulty);
    WriteFile(folder / "good.txt", ExampleText);
    WriteFile(folder / "cut.bin", (PlaystationHeader + PlaystationExampleGame + PlaystationTerminator).substr(0, 30));
    const auto result = RunCli(folder.Path(), {"--check", "--console", "ps", "faulty.txt", "good.txt", "cut.bin"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out, "faulty.txt:3: コードの書式が正しくありません。\n"
                          "faulty.txt:5: コード名の行に閉じる「\"」がありません。\n"
                          "faulty.txt:8: タイトルのない.ENDがあります。\n"
                          "faulty.txt:9: タイトルが空です。\n"
                          "faulty.txt:10: コードが1つもないコード名があります。\n"
                          "faulty.txt:14: コードの書式が正しくありません。\n"
                          "faulty.txt: 3本のゲームを読み込みました。\n"
                          "good.txt: 1本のゲームを読み込みました。\n"
                          "good.txt: 変換後のファイルサイズは74Byteです。\n"
                          "cut.bin: offset 19: ファイルが途中で終わっています。(オフセット 19)\n"
                          "cut.bin: 0本のゲームを読み込みました。\n");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"cut.bin", "faulty.txt", "good.txt"}));
    EXPECT_EQ(ReadFile(folder / "faulty.txt"), faulty);

    // Warnings alone do not fail a check.
    EXPECT_EQ(RunCli(folder.Path(), {"--check", "cut.bin", "--console=ps"}).ExitCode, 0);
}

TEST(CommandLine, CheckSpeaksJsonLinesForTools)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.txt", CrLfLines({"\"A\"", "\"G\"", "XYZ", ".END"}));
    const auto result = RunCli(folder.Path(), {"--check", "--json", "--console", "saturn", "a.txt", "b.doc"});
    EXPECT_EQ(result.ExitCode, 1);
    std::vector<nlohmann::json> objects;
    std::istringstream lines(result.Out);
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(nlohmann::json::parse(line));  // throws, failing the test, unless each line is JSON
    }
    ASSERT_EQ(objects.size(), 3u) << result.Out;
    EXPECT_EQ(objects[0], nlohmann::json::parse(R"({"file":"a.txt","line":3,"severity":"error","kind":"bad-code-line",
                                                    "message":"コードの書式が正しくありません。"})"));
    EXPECT_EQ(objects[1]["kind"], "games-read");
    EXPECT_EQ(objects[1]["severity"], "note");
    EXPECT_EQ(objects[2]["file"], "b.doc");
    EXPECT_EQ(objects[2]["kind"], "wrong-extension");
    EXPECT_FALSE(objects[2].contains("line"));
}

TEST(CommandLine, UsageErrorsExitWithTwo)
{
    TemporaryFolder folder;
    EXPECT_EQ(RunCli(folder.Path(), {}).ExitCode, 2);
    EXPECT_EQ(RunCli(folder.Path(), {"--console", "dreamcast", "a.txt"}).ExitCode, 2);
    EXPECT_EQ(RunCli(folder.Path(), {"--bogus", "a.txt"}).ExitCode, 2);
    const auto help = RunCli(folder.Path(), {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("--console"), std::string::npos);
    const auto version = RunCli(folder.Path(), {"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_NE(version.Out.find("quvconv-cli"), std::string::npos);
}

TEST(CommandLine, InterruptStopsTheCurrentFileAndSkipsTheRest)
{
    TemporaryFolder folder;
    // A pipe as the source holds the conversion in the middle of the list until the test goes on.
    ASSERT_EQ(::mkfifo((folder / "live.txt").c_str(), 0600), 0);
    WriteFile(folder / "later.txt", ExampleText);
    ChildProcess cli({QUV_CLI_PATH, "--console", "ps", "live.txt", "later.txt"}, folder.Path());
    const int pipe = ::open((folder / "live.txt").c_str(), O_WRONLY);
    ASSERT_GE(pipe, 0);
    const std::string head = CrLfLines({"\"AB\"", "\"G\"", "00000001 0001"});
    ASSERT_EQ(::write(pipe, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ::usleep(200 * 1000);
    ::kill(cli.Pid(), SIGINT);
    const std::string tail = CrLfLines({"", "\"H\"", "00000002 0002", "", ".END"});
    ASSERT_EQ(::write(pipe, tail.data(), tail.size()), static_cast<ssize_t>(tail.size()));
    ::close(pipe);
    const auto result = cli.Wait();
    EXPECT_EQ(result.ExitCode, 130);
    EXPECT_EQ(result.Err, "");
    const std::string list = ReadFile(folder / "live.bin");
    EXPECT_TRUE(list.ends_with(std::string(14, '\xFF'))) << Hex(list);
    EXPECT_FALSE(fs::exists(folder / "later.bin"));
}

}  // namespace
}  // namespace quv::test
