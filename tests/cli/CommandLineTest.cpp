// quvconv-cli as a real process.

#include "TestSupport.h"
#include "codelist/TextCodec.h"
#include "playstation/PlaystationExample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quv::test {
namespace {

namespace fs = std::filesystem;

// Built once and shared by every test that writes it as a text list. It has no header line naming
// a console, so most runs pass --console. Converted as PlayStation's it gives a 74-byte binary
// list holding the game TEST.
const std::string ExampleText = PlaystationExampleText();

// Round trip: text to binary, binary back to text, then that text to binary again. The last bytes
// must equal the first, which shows that nothing is lost either way.
TEST(CommandLine, WorkedExampleConvertsToItsBytesAndBack)
{
    TemporaryFolder folder;
    // Each run works in its own temporary folder, so outputs are named after their sources with no
    // earlier files in the way.
    WriteFile(folder / "EXAMPLE.TXT", ExampleText);
    auto result = RunCli(folder.Path(), {"--console", "PS", "EXAMPLE.TXT"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    const std::string list = ReadFile(folder / "EXAMPLE.bin");
    // 74 bytes is the size of the example game's binary list; other tests that convert ExampleText
    // expect the same figure.
    EXPECT_EQ(list.size(), 74u);

    // After the rename, the header of the text written next names CODES.BIN, as the expected lines
    // below show. The binary's own name goes into that header.
    fs::rename(folder / "EXAMPLE.bin", folder / "CODES.BIN");
    // The header carries the source's modification time. Setting it to a fixed moment makes the
    // date line match "1997/10/16(Thu) 12:34:18" instead of the time the test ran.
    SetExampleModificationTime(folder / "CODES.BIN");
    result = RunCli(folder.Path(), {"CODES.BIN"});  // the console is read from the list
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    // The layout of a written text list: the header line with console, source name and time, then
    // "#" and a dashed rule. Then the quoted title and a blank line, each quoted code name
    // followed by its codes and a blank line, and ".end".
    EXPECT_EQ(ReadFile(folder / "CODES.txt"),
              CrLfLines({"#--- Playstation CODES.BIN 1997/10/16(Thu) 12:34:18 ---", "#",
                         "#---------------------------------------", "\"TEST\"", "", "\"Master Code\"",
                         "D001A2B4 00FF", "", "\"HP\"", "8009C3E0 03E7", "8009C3E2 00C8", "", ".end", ""}));

    // The text it wrote names its console in its first line.
    fs::remove(folder / "CODES.BIN");
    // No --console is given. The console comes from the "#--- Playstation" header written above.
    // Removing CODES.BIN first means the CODES.bin read next can only be the one this run wrote,
    // even where the file system ignores case.
    result = RunCli(folder.Path(), {"CODES.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    // Byte equality with the first conversion closes the loop text, binary, text, binary.
    EXPECT_EQ(ReadFile(folder / "CODES.bin"), list);
}

// One failing file does not stop the others. Messages come in argument order, a failure anywhere
// makes the exit code 1, and big.txt, not named, is not converted.
TEST(CommandLine, ReportsEachFileAndConvertsTheOthers)
{
    TemporaryFolder folder;
    WriteFile(folder / "good.txt", ExampleText);
    // The third line is the first code line. The message quotes "X" although the file has "x", so
    // the character is reported upper-cased.
    WriteFile(folder / "bad.txt", CrLfLines({"\"AB\"", "\"G\"", "xyz"}));
    WriteFile(folder / "big.txt", ExampleText);
    WriteFile(folder / "notes.doc", "");
    // The "--console=value" form is accepted as well as the two-argument form.
    const auto result = RunCli(folder.Path(), {"--console=playstation", "bad.txt", "notes.doc", "missing.txt", "good.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    // A conversion says nothing on stdout; every message, errors included, goes to stderr.
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "bad.txt:3:1: 1文字目の「X」は16進数の数字（0～9、A～F）ではありません。\n"
                          "bad.txt: 変換を中止しました。\n"
                          "notes.doc: 変換元ファイルの拡張子が正しくありません。\n"
                          "missing.txt: 変換元ファイルを開けません。 missing.txt: " +
                              Reason(ENOENT, 2) + "\n");  // ERROR_FILE_NOT_FOUND
    // The failed file leaves no partial output behind.
    EXPECT_FALSE(fs::exists(folder / "bad.bin"));
    // good.txt is converted in the same run that refused bad.txt, notes.doc and missing.txt.
    EXPECT_EQ(ReadFile(folder / "good.bin").size(), 74u);
}

// A warning is printed but the exit code stays 0 and the file is still converted.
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

// Neither file tells its console: the text has no header and the 40 bytes of "x" are no known
// list. Each gets the same request with its own name, and the run exits 1.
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

// A binary list renamed .txt is called one, whether or not a console is given,
// and nothing is written.
TEST(CommandLine, ABinaryListNamedTxtIsCalledOne)
{
    TemporaryFolder folder;
    // Binary list bytes under a .txt name.
    WriteFile(folder / "renamed.txt", PlaystationHeader + PlaystationExampleGame + PlaystationTerminator);
    // The same refusal is expected with no console, with --console ps, and with a contradicting
    // --console ss plus --check.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"renamed.txt"},
                                                 std::vector<std::string>{"--console", "ps", "renamed.txt"},
                                                 std::vector<std::string>{"--console", "ss", "--check", "renamed.txt"}}) {
        const auto result = RunCli(folder.Path(), args);
        EXPECT_EQ(result.ExitCode, 1);
        // A conversion writes its messages to stderr and a check writes them to stdout. Joining
        // the two streams lets one expected string serve all three runs.
        EXPECT_EQ(result.Err + result.Out, "renamed.txt: このファイルはテキストのリストではなく、バイナリのリスト（.bin）です。"
                                          "名前の終わりを.binに変えてから変換してください。\n");
    }
    // After all three runs the folder holds only the source.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"renamed.txt"});
}

// What a message quotes from a file reaches the terminal with its control characters escaped.
TEST(CommandLine, ControlCharactersInMessagesAreEscaped)
{
    TemporaryFolder folder;
    // ESC starts the title line, and BEL takes the eighth place of the code line's address:
    // "8009C3E" is seven characters.
    WriteFile(folder / "ctl.txt", CrLfLines({"\"A\x1B[2JB\"", "\"HP\"", "8009C3E\x07 03E7", ".end"}));
    // --check sends its report to stdout. The hex error makes it exit 1, yet the game is still
    // counted as read.
    const auto result = RunCli(folder.Path(), {"--check", "--console", "ps", "ctl.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    // Only the escape character is reported, as "\x1B", and it is said to turn into "･" on the
    // device. The "[2J" after it is printable and is not mentioned.
    EXPECT_EQ(result.Out,
              "ctl.txt:1: 「\\x1B」: QUVで表示できない文字です。QUVでは「･」になります。半角カナか英数字で書いてください。\n"
              "ctl.txt:3:8: 8文字目の「\\x07」は16進数の数字（0～9、A～F）ではありません。\n"
              "ctl.txt: 1本のゲームを読み込みました。\n");
}

// Converting a binary list where a different text list is keeps the old one
// beside the new one, under the next free name, and says so; an identical one
// is replaced without a word.
TEST(CommandLine, ConvertingOverAHandWrittenListKeepsIt)
{
    // The example game as a binary list, with a text list of the same name already beside it.
    TemporaryFolder folder;
    WriteFile(folder / "CODES.BIN", PlaystationHeader + PlaystationExampleGame + PlaystationTerminator);
    // The hand-written list has a notes line and lacks the second HP code, so it differs from what
    // converting CODES.BIN would write.
    const std::string mine = CrLfLines({"; my own notes", "\"TEST\"", "\"HP\"", "8009C3E0 03E7", ".end"});
    WriteFile(folder / "CODES.txt", mine);
    auto result = RunCli(folder.Path(), {"CODES.BIN"});
    EXPECT_EQ(result.ExitCode, 0);
    // The differing text is moved to CODES.bak.txt before CODES.txt is written.
    EXPECT_EQ(result.Err, "CODES.txt: 置き換える前のテキストのリストは内容が違うため、「CODES.bak.txt」として残しました。\n");
    EXPECT_EQ(ReadFile(folder / "CODES.bak.txt"), mine);
    const std::string written = ReadFile(folder / "CODES.txt");
    // The new CODES.txt holds the binary's second HP code, which the hand-written one did not
    // have.
    EXPECT_NE(written.find("8009C3E2 00C8"), std::string::npos);

    // This time the existing CODES.txt is exactly what would be written, so it is replaced
    // silently and no new backup appears.
    result = RunCli(folder.Path(), {"CODES.BIN"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"CODES.BIN", "CODES.bak.txt", "CODES.txt"}));

    // A list written anew changes only the header line, which names its time: nothing typed is there.
    SetExampleModificationTime(folder / "CODES.BIN");
    result = RunCli(folder.Path(), {"CODES.BIN"});
    // The only difference is the header's time line, yet no backup is made, so the comparison that
    // decides on a backup does not count that line.
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"CODES.BIN", "CODES.bak.txt", "CODES.txt"}));
    // The rewritten header now carries the fixed example date.
    EXPECT_NE(ReadFile(folder / "CODES.txt").find("1997/10/16"), std::string::npos);

    const std::string rewritten = ReadFile(folder / "CODES.txt");
    // One appended line makes the existing text differ from what would be written.
    WriteFile(folder / "CODES.txt", rewritten + "; one more note\r\n");
    result = RunCli(folder.Path(), {"CODES.BIN"});
    // CODES.bak.txt is taken, so the next free name is CODES.bak2.txt. The earlier backup is kept
    // unchanged.
    EXPECT_EQ(result.Err, "CODES.txt: 置き換える前のテキストのリストは内容が違うため、「CODES.bak2.txt」として残しました。\n");
    EXPECT_EQ(ReadFile(folder / "CODES.bak2.txt"), rewritten + "; one more note\r\n");
    // CODES.txt goes back to the program's own text, without the appended note.
    EXPECT_EQ(ReadFile(folder / "CODES.txt"), rewritten);
    EXPECT_EQ(ReadFile(folder / "CODES.bak.txt"), mine);
}

// The list is read as the console given, and the user hears that the list itself says otherwise.
TEST(CommandLine, WarnsWhenTheConsoleGivenIsNotTheOneTheListNames)
{
    TemporaryFolder folder;
    // The same codes under a header that names Saturn.
    WriteFile(folder / "ss.txt", CrLfLines({"#--- Saturn MYLIST ---"}) + ExampleText);
    WriteFile(folder / "ps.txt", ExampleText);
    // ps.bin is made first so the Saturn-headed file's output has something to be compared
    // against.
    ASSERT_EQ(RunCli(folder.Path(), {"--console", "ps", "ps.txt"}).ExitCode, 0);

    auto result = RunCli(folder.Path(), {"--console", "ps", "ss.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    // When a console is given it wins over the header, and the mismatch is only a warning.
    EXPECT_EQ(result.Err, "ss.txt: このファイルは Saturn のリストですが、PlayStation のリストとして読みました。\n");
    // Equal bytes show that the Saturn header had no effect on the list written.
    EXPECT_EQ(ReadFile(folder / "ss.bin"), ReadFile(folder / "ps.bin"));

    // starts_with is used because more may follow. This run writes ps.txt over the original
    // hand-written ExampleText, which differs, so that file is kept as ps.bak.txt.
    result = RunCli(folder.Path(), {"--console", "saturn", "ps.bin"});
    EXPECT_TRUE(result.Err.starts_with("ps.bin: このファイルは PlayStation のリストですが、Saturn のリストとして読みました。\n"))
        << result.Err;

    // A console given that agrees with the list says nothing of the console; the
    // text read as Saturn's before is kept, since it differs.
    result = RunCli(folder.Path(), {"--console", "ps", "ps.bin"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "ps.txt: 置き換える前のテキストのリストは内容が違うため、「ps.bak2.txt」として残しました。\n");
}

// Every problem of each list, one line each in the form editors read, and nothing written.
TEST(CommandLine, CheckReportsEveryProblemAndWritesNothing)
{
    TemporaryFolder folder;
    // The lines, numbered from 1: 3 has a "G" at column 12, after eight address digits, a space
    // and "03". 5 lacks its closing quote. 8 is a second .END. 9 is an empty title. 10 is a name
    // with no codes before the .END at 11. 14 has a space at column 2.
    const std::string faulty = CrLfLines({"\"FIRST\"", "\"HP\"", "8009C3E0 03G7", "", "\"MP", "8009C3E2 00C8", ".END",
                                          ".END", "\"\"", "\"LIVES\"", ".END", "\"LAST\"", "\"X\".OFF", "1 2"});
    WriteFile(folder / "faulty.txt", faulty);
    WriteFile(folder / "good.txt", ExampleText);
    // The first 30 bytes of a valid binary list, cut off in the middle.
    WriteFile(folder / "cut.bin", (PlaystationHeader + PlaystationExampleGame + PlaystationTerminator).substr(0, 30));
    const auto result = RunCli(folder.Path(), {"--check", "--console", "ps", "faulty.txt", "good.txt", "cut.bin"});
    EXPECT_EQ(result.ExitCode, 1);
    // A check writes nothing to stderr: every problem, count and size goes to stdout.
    EXPECT_EQ(result.Err, "");
    // All problems of faulty.txt are listed, not just the first. good.txt also reports the size
    // its binary would have, and the truncated binary reads as zero games.
    EXPECT_EQ(result.Out, "faulty.txt:3:12: 12文字目の「G」は16進数の数字（0～9、A～F）ではありません。\n"
                          "faulty.txt:5: コード名の行に閉じる「\"」がありません。\n"
                          "faulty.txt:8: タイトルのない.ENDがあります。\n"
                          "faulty.txt:9: タイトルが空です。\n"
                          "faulty.txt:10: コードが1つもないコード名があります。\n"
                          "faulty.txt:14:2: 2文字目に空白があります。アドレスの8桁と値の4桁は、それぞれ間を空けずに書いてください。\n"
                          "faulty.txt: 3本のゲームを読み込みました。\n"
                          "good.txt: 1本のゲームを読み込みました。\n"
                          "good.txt: 変換後のファイルサイズは74Byteです。\n"
                          "cut.bin: offset 19: ファイルが途中で終わっています。(オフセット 19)\n"
                          "cut.bin: 0本のゲームを読み込みました。\n");
    // A check creates no output for any of the three sources.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"cut.bin", "faulty.txt", "good.txt"}));
    // The faulty source is not rewritten either.
    EXPECT_EQ(ReadFile(folder / "faulty.txt"), faulty);

    // Warnings alone do not fail a check.
    EXPECT_EQ(RunCli(folder.Path(), {"--check", "cut.bin", "--console=ps"}).ExitCode, 0);
}

// With --json each message is one JSON object on its own line of stdout.
TEST(CommandLine, CheckSpeaksJsonLinesForTools)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.txt", CrLfLines({"\"A\"", "\"G\"", "XYZ", ".END"}));
    // The console is Saturn here; the code error is reported the same way.
    const auto result = RunCli(folder.Path(), {"--check", "--json", "--console", "saturn", "a.txt", "b.doc"});
    EXPECT_EQ(result.ExitCode, 1);
    std::vector<nlohmann::json> objects;
    std::istringstream lines(result.Out);
    for (std::string line; std::getline(lines, line);) {
        // nlohmann::json::parse throws on text that is not one complete JSON value.
        objects.push_back(nlohmann::json::parse(line));  // throws, failing the test, unless each line is JSON
    }
    ASSERT_EQ(objects.size(), 3u) << result.Out;
    // Comparison is of parsed objects, so key order and the line break inside the literal do not
    // matter. "other" carries the offending character and "message" the text the plain output
    // would show.
    EXPECT_EQ(objects[0], nlohmann::json::parse(R"({"file":"a.txt","line":3,"column":1,"severity":"error",
                                                    "kind":"code-not-hex","other":"X",
                                                    "message":"1文字目の「X」は16進数の数字（0～9、A～F）ではありません。"})"));
    // The games-read count is a message of severity "note", not a bare line.
    EXPECT_EQ(objects[1]["kind"], "games-read");
    EXPECT_EQ(objects[1]["severity"], "note");
    EXPECT_EQ(objects[2]["file"], "b.doc");
    EXPECT_EQ(objects[2]["kind"], "wrong-extension");
    // A message about a whole file, such as a wrong extension, has no "line" key at all.
    EXPECT_FALSE(objects[2].contains("line"));
}

// One usage mistake: the arguments and the whole of stderr expected for them.
struct UsageCase {
    std::string Name;
    std::vector<std::string> Arguments;
    std::string Err;
};

class UsageErrors : public testing::TestWithParam<UsageCase> {};

// The common mistakes are told wholly in Japanese, naming the option.
TEST_P(UsageErrors, NameTheOptionInJapanese)
{
    // The folder is empty, so none of the named files exist. The expected message is still about
    // usage, so arguments are judged before any file is opened.
    const UsageCase& c = GetParam();
    TemporaryFolder folder;
    const auto result = RunCli(folder.Path(), c.Arguments);
    // Exit code 2 marks a usage error, apart from the 1 of a failed file.
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, c.Err);
}

// A missing option or value gets a second line pointing to that command's --help. A value that is
// given but not known gets one line listing what is allowed.
INSTANTIATE_TEST_SUITE_P(
    CommonCases, UsageErrors,
    testing::Values(
        UsageCase{"MissingOption", {"export", "a.txt"},
                  "quvconv-cli export: --format を指定してください。\n使い方は quvconv-cli export --help で表示します。\n"},
        UsageCase{"MissingConsoleOfImport", {"import", "a.cht"},
                  "quvconv-cli import: --console を指定してください。\n使い方は quvconv-cli import --help で表示します。\n"},
        UsageCase{"MissingFile", {"import", "--console", "ps"},
                  "quvconv-cli import: FILE を指定してください。\n使い方は quvconv-cli import --help で表示します。\n"},
        UsageCase{"UnknownOption", {"--bogus", "a.txt"},
                  "quvconv-cli: 「--bogus」というオプションはありません。\n使い方は quvconv-cli --help で表示します。\n"},
        UsageCase{"MissingValue", {"import", "--console", "ps", "a.cht", "-o"},
                  "quvconv-cli import: --output の値を指定してください。\n使い方は quvconv-cli import --help で表示します。\n"},
        UsageCase{"UnknownConsole", {"export", "--format", "retroarch", "--console", "dc", "a.txt"},
                  "quvconv-cli export: --console: 「dc」というゲーム機はありません（playstation、saturn、ps、ss "
                  "のどれかを指定してください）。\n"},
        // list and build say a console they do not know in the catalogue's words.
        UsageCase{"UnknownConsoleOfList", {"list", "--console", "dc", "a.txt"},
                  "quvconv-cli list: ゲーム機を判別できません。--console playstation または --console saturn "
                  "を指定してください。\n"},
        // Given empty, an option that may be left out is left out; one required is not given.
        UsageCase{"EmptyConsoleOfImport", {"import", "--console", "", "a.cht"},
                  "quvconv-cli import: --console: 「」というゲーム機はありません（playstation、saturn、ps、ss "
                  "のどれかを指定してください）。\n"},
        UsageCase{"EmptyFormatOfExport", {"export", "--format", "", "--console", "", "a.txt"},
                  "quvconv-cli export: --format: retroarch または duckstation を指定してください。\n"},
        // Of two mistakes, the one said is the first in the command's help.
        UsageCase{"MissingOptionBeforeMissingFile", {"build"},
                  "quvconv-cli build: --output を指定してください。\n使い方は quvconv-cli build --help で表示します。\n"},
        UsageCase{"FormatBeforeConsoleInExport", {"export", "--format", "epsxe", "--console", "dc", "a.txt"},
                  "quvconv-cli export: --format: retroarch または duckstation を指定してください。\n"},
        UsageCase{"ConsoleBeforeFormatInImport", {"import", "--console", "dc", "--format", "zz", "a.cht"},
                  "quvconv-cli import: --console: 「dc」というゲーム機はありません（playstation、saturn、ps、ss "
                  "のどれかを指定してください）。\n"},
        UsageCase{"FormatBeforeTitleInImport",
                  {"import", "--console", "ps", "--title", "T", "--format", "zz", "a.cht", "b.cht"},
                  "quvconv-cli import: --format: retroarch、duckstation、epsxe、pcsx、listing のどれかを指定してください。\n"},
        // The pattern is refused as it is typed; that the files need a console is known once they are read.
        UsageCase{"AnEmptyPatternBeforeCheatFilesWithoutAConsole", {"build", "-o", "x.bin", "--game", " ", "a.cht"},
                  "quvconv-cli build: --game: ゲームの指定が空です。タイトルの語、シリアル番号、list の番号のどれかを指定してください。\n"}),
    CaseName{});

// A list typed by hand can hold codes the device stores but does not run as
// meant: a check warns of each, and the conversion takes them as it is.
TEST(CommandLine, CheckWarnsOfCodesTheDeviceDoesNotRun)
{
    TemporaryFolder folder;
    WriteFile(folder / "types.txt",
              CrLfLines({"\"GAME\"", "\"WIDE\"", "8009C3E0 03E7", "A8012345 0102", "", "\"ODD\"", "7426D050 B2E4",
                         "", ".end"}));
    auto result = RunCli(folder.Path(), {"--check", "--console", "ps", "types.txt"});
    // Both lines are warnings, so the check still exits 0.
    EXPECT_EQ(result.ExitCode, 0);
    // The check also gives the size of the binary, 82 bytes, which the real conversion below must
    // match.
    EXPECT_EQ(result.Out, "types.txt:4: エミュレーターでしか動かない種類のコードです。QUVでは正しく動きません。\n"
                          "types.txt:7: PlayStationのコードの種類ではありません（暗号化されたコードかもしれません）。"
                          "QUVでは正しく動きません。\n"
                          "types.txt: 1本のゲームを読み込みました。\n"
                          "types.txt: 変換後のファイルサイズは82Byteです。\n");
    // Without --check the same file converts silently. The two warned codes are kept, since the
    // output is the 82 bytes the check predicted.
    result = RunCli(folder.Path(), {"--console", "ps", "types.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadFile(folder / "types.bin").size(), 82u);
}

// JSON goes to stdout in every command, as a check's always has.
TEST(CommandLine, ConversionSpeaksJsonOnStdout)
{
    // The same failing file as in the plain conversion test.
    TemporaryFolder folder;
    WriteFile(folder / "bad.txt", CrLfLines({"\"AB\"", "\"G\"", "xyz"}));
    const auto result = RunCli(folder.Path(), {"--json", "--console", "ps", "bad.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    // With --json nothing goes to stderr, even for an error.
    EXPECT_EQ(result.Err, "");
    // stdout parses as a single object, so the failed conversion gives exactly one message.
    EXPECT_EQ(nlohmann::json::parse(result.Out)["kind"], "code-not-hex");
}

TEST(CommandLine, UsageErrorsExitWithTwo)
{
    TemporaryFolder folder;
    // No arguments at all is a usage error.
    EXPECT_EQ(RunCli(folder.Path(), {}).ExitCode, 2);
    // An unknown console, an unknown option and no arguments all exit 2 rather than 1.
    EXPECT_EQ(RunCli(folder.Path(), {"--console", "dreamcast", "a.txt"}).ExitCode, 2);
    EXPECT_EQ(RunCli(folder.Path(), {"--bogus", "a.txt"}).ExitCode, 2);
    const auto help = RunCli(folder.Path(), {"--help"});
    // --help and --version exit 0 and print to stdout.
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("--console"), std::string::npos);
    const auto version = RunCli(folder.Path(), {"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_NE(version.Out.find("quvconv-cli"), std::string::npos);
}

TEST(CommandLine, InterruptStopsTheCurrentFileAndSkipsTheRest)
{
    // The body runs only where a FIFO and a signal can be used; on Windows the test is skipped.
    QUV_SKIP_ON_WINDOWS("a FIFO holds the source and a signal stands for Ctrl-C");
#ifndef _WIN32
    // The shared helper is given the path of this command-line program to run.
    ExpectCtrlCStopsTheCurrentFile({QUV_CLI_PATH});
#endif
}

// list and build: a text list, a binary list and a cheat file together.
TEST(CommandLine, ListShowsEveryGameWithItsBytesAndBuildWritesTheChosenOnes)
{
    TemporaryFolder folder;
    // The same game is given both as text and, after the rename below, as a binary.
    WriteFile(folder / "mine.txt", ExampleText);
    WriteFile(folder / "SLUS-99999.cht", "cheats = 2\n\n"
                                         "cheat0_desc = \"Infinite Health\"\n"
                                         "cheat0_code = \"800B0000 0064+800B0002 0064\"\n"
                                         "cheat0_enable = true\n\n"
                                         "cheat1_desc = \"Level Select\"\n"
                                         "cheat1_code = \"800B???? 0001\"\n"
                                         "cheat1_enable = false\n");
    ASSERT_EQ(RunCli(folder.Path(), {"--console", "ps", "mine.txt"}).ExitCode, 0);
    // With mine.bin renamed, the binary and the text are two sources of one game with different
    // names.
    fs::rename(folder / "mine.bin", folder / "friend.bin");

    auto result = RunCli(folder.Path(), {"list", "mine.txt", "friend.bin", "SLUS-99999.cht"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // Tab-separated columns: number, title, code names, codes, bytes, files. The two TEST sources
    // merge into one row. The cheat file's title is its file name without the extension, and it
    // counts one code name because the placeholder cheat is left out. 41 + 48 + 33 = 122.
    EXPECT_EQ(result.Out, "番号\tタイトル\tコード名\tコード\tバイト\tファイル\n"
                          "1\tTEST\t1\t3\t41\tfriend.bin, mine.txt\n"
                          "2\tSLUS-99999\t1\t2\t48\tSLUS-99999.cht\n"
                          "合計: 2本のゲーム、122Byte（うち 33Byte はリスト自体の先頭と終わり。QUV に読み込めるのは "
                          "32768Byte まで）\n");
    // One game of two files: the two are taken in the order of their names, whatever their order here.
    EXPECT_NE(result.Err.find("friend.bin: 「TEST」: mine.txt のゲームと同じディスクのため、1つのゲームにまとめました。"),
              std::string::npos)
        << result.Err;

    // A cheat file first takes its console from a list after it.
    result = RunCli(folder.Path(), {"list", "--json", "SLUS-99999.cht", "friend.bin"});
    EXPECT_EQ(result.ExitCode, 0);
    // Games, the total and the diagnostics share the output, one object a line, told apart by their keys.
    std::vector<nlohmann::json> games;
    std::vector<nlohmann::json> diagnostics;
    std::istringstream lines(result.Out);
    for (std::string line; std::getline(lines, line);) {
        // Objects with a "kind" key are messages; the game rows and the total have none.
        const auto object = nlohmann::json::parse(line);
        (object.contains("kind") ? diagnostics : games).push_back(object);
    }
    // Two games plus the total object.
    ASSERT_EQ(games.size(), 3u) << result.Out;
    // The cheat file is now first. Its console comes from friend.bin, named after it.
    EXPECT_EQ(games[0]["title"], "SLUS-99999");
    EXPECT_EQ(games[0]["groups"], 1);
    EXPECT_EQ(games[0]["codes"], 2);
    EXPECT_EQ(games[0]["bytes"], 49);  // it starts the list, where the padding differs
    EXPECT_EQ(games[0]["source"], "SLUS-99999.cht");
    EXPECT_EQ(games[1]["title"], "TEST");
    // The third object is the total. It is still 122 although the cheat file's own count rose from
    // 48 to 49 in this order.
    EXPECT_EQ(games[2]["bytes"], 122);
    ASSERT_EQ(diagnostics.size(), 1u);
    // The placeholder cheat is still reported, the only message of this run.
    EXPECT_EQ(diagnostics[0]["kind"], "cheat-placeholder");

    // "slus" is matched against the games and picks only SLUS-99999, which becomes the first game
    // of quv.bin.
    result = RunCli(folder.Path(), {"build", "-o", "quv.bin", "--game", "slus", "friend.bin", "SLUS-99999.cht"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // quv.bin read back: its one game is 49 bytes as a first game, and the total is 49 + 33 = 82.
    EXPECT_EQ(RunCli(folder.Path(), {"list", "quv.bin"}).Out,
              "番号\tタイトル\tコード名\tコード\tバイト\tファイル\n"
              "1\tSLUS-99999\t1\t2\t49\tquv.bin\n"
              "合計: 1本のゲーム、82Byte（うち 33Byte はリスト自体の先頭と終わり。QUV に読み込めるのは 32768Byte まで）\n");
    // The file size agrees with the total that list reports.
    EXPECT_EQ(fs::file_size(folder / "quv.bin"), 82u);
    // Asked again, it leaves the list it wrote alone, and says how to replace it.
    result = RunCli(folder.Path(), {"build", "-o", "quv.bin", "friend.bin"});
    // Without --force an existing output is left alone and the run fails.
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("quv.bin: 変換先ファイルが既にあります。上書きするには --force を指定してください。"),
              std::string::npos)
        << result.Err;
    // quv.bin still exists, but a pattern that matches nothing is the only thing reported. The
    // existing-output message does not appear.
    result = RunCli(folder.Path(), {"build", "-o", "quv.bin", "--game", "zelda", "friend.bin"});
    EXPECT_EQ(result.ExitCode, 1);
    // A message of no file starts with what it says, not with an empty name.
    EXPECT_EQ(result.Err, "「zelda」: この指定に当てはまるゲームがないため、書き出しませんでした。\n");
}

// What a new user meets in list, build and import, each run as the program.
struct MessageCase {
    // One run of list, build or import with everything it should print.
    std::string Name;
    std::vector<std::string> Arguments;
    // The exit code expected.
    int ExitCode;
    std::string Err;  // the whole of stderr
    std::string Out{};  // the whole of stdout
    friend void PrintTo(const MessageCase& row, std::ostream* out) { *out << row.Name; }
};

// A single RetroArch-style cheat with one plain code and no enable line.
constexpr const char* OneCheat = "cheats = 1\n\ncheat0_desc = \"Infinite Health\"\ncheat0_code = \"800B0000 0064\"\n";
constexpr const char* Warned = "cheats = 1\n\ncheat0_desc = \"Level Select\"\ncheat0_code = \"800B???? 0001\"\n";

// Every row runs in the same folder of six fixture files. A file name in parentheses sets the
// game's title, as "TEKKEN 3 (U)" shows for the Tekken files.
const std::vector<MessageCase> MessageCases = {
    {"TheOutputIsCalledTheOutput",
     {"build", "--console", "ps", "-o", "out.doc", "Tekken 3 (USA) (GameShark).cht"},
     1,
     "out.doc: 書き出すファイルの拡張子が正しくありません（.bin か .txt にしてください）。\n"},
    {"AMissingFileCannotBeOpened", {"list", "nothere.bin"}, 1,
     "nothere.bin: 変換元ファイルを開けません。（" + Reason(ENOENT, 2) + "）\n"},  // ERROR_FILE_NOT_FOUND
    {"AnErrorAloneShowsNoEmptyTable", {"list", "--console", "ps", "nothere.cht"}, 1,
     "nothere.cht: 変換元ファイルを開けません。（" + Reason(ENOENT, 2) + "）\n"},
    {"AnEmptyPatternIsAUsageErrorInBuild",
     {"build", "--console", "ps", "-o", "quv.bin", "--game", "", "Tekken 3 (USA) (GameShark).cht"},
     2,
     "quvconv-cli build: --game: ゲームの指定が空です。タイトルの語、シリアル番号、list の番号のどれかを指定してください。\n"},
    {"AnEmptyPatternIsAUsageErrorInList",
     {"list", "--console", "ps", "--game", " ", "Tekken 3 (USA) (GameShark).cht"},
     2,
     "quvconv-cli list: --game: ゲームの指定が空です。タイトルの語、シリアル番号、list の番号のどれかを指定してください。\n"},
    {"CheatFilesWithoutAConsoleInList", {"list", "Tekken 3 (USA) (GameShark).cht"}, 2,
     "quvconv-cli list: --console を指定してください（チートファイルはゲーム機を書いていないため）。\n"},
    {"CheatFilesWithoutAConsoleInBuild", {"build", "-o", "quv.bin", "Tekken 3 (USA) (GameShark).cht"}, 2,
     "quvconv-cli build: --console を指定してください（チートファイルはゲーム機を書いていないため）。\n"},
    // ePSXe names its cheat files as lists are named: they tell no console either.
    {"AnEpsxeFileNamedTxtWithoutAConsoleInList", {"list", "SLUS_900.01.txt"}, 2,
     "quvconv-cli list: --console を指定してください（チートファイルはゲーム機を書いていないため）。\n"},
    {"CheatFilesWithoutAConsoleInImport", {"import", "Tekken 3 (USA) (GameShark).cht"}, 2,
     "quvconv-cli import: --console を指定してください。\n使い方は quvconv-cli import --help で表示します。\n"},
    {"ARepeatedOptionSaysSo", {"list", "--console", "ps", "--console", "ss", "Tekken 3 (USA) (GameShark).cht"}, 2,
     "quvconv-cli list: --console は1回だけ指定してください。\n使い方は quvconv-cli list --help で表示します。\n"},
    // The file not chosen has a warning of its own, which a build of the other does not speak of.
    {"ABuildSpeaksOfTheChosenGamesAndEndsWithWhatItWrote",
     {"build", "--console", "ps", "-o", "quv.bin", "--game", "tekken", "Tekken 3 (USA) (GameShark).cht",
      "Tekken 3 (USA) (Xploder).cht", "Warned (USA) (GameShark).cht"},
     0,
     "Tekken 3 (USA) (GameShark).cht: 「TEKKEN 3 (U)」: Tekken 3 (USA) (Xploder).cht のゲームと同じディスクのため、"
     "1つのゲームにまとめました。\n"
     "quv.bin: 1本のゲーム、74Byteのリストを書き出しました。\n"},
    {"ASplitBuildNamesItsParts",
     {"build", "--console", "ps", "-o", "quv.bin", "--split", "--game", "1", "Tekken 3 (USA) (GameShark).cht"},
     0,
     "quv.bin: quv-1.bin に分けて、1本のゲーム、合わせて74Byteを書き出しました。\n"},
    // A list writes nothing, and says nothing of writing.
    {"AListPatternThatChoosesNothing",
     {"list", "--console", "ps", "--game", "xyzzy", "Tekken 3 (USA) (GameShark).cht"},
     1,
     "「xyzzy」: この指定に当てはまるゲームはありません。\n"},
    {"ListGameShowsWhatAPatternChooses",
     {"list", "--console", "ps", "--game", "slus-00402", "Other (Japan) (GameShark).cht", "Tekken 3 (USA) (GameShark).cht",
      "SLUS-00402.cht"},
     0,
     "SLUS-00402.cht: 「TEKKEN 3 (U)」: Tekken 3 (USA) (GameShark).cht のゲームと同じディスクのため、"
     "1つのゲームにまとめました。\n",
     "番号\tタイトル\tコード名\tコード\tバイト\tファイル\n"
     "2\tTEKKEN 3 (U)\t2\t2\t64\tSLUS-00402.cht, Tekken 3 (USA) (GameShark).cht\n"
     "合計: 1本のゲーム、98Byte（うち 33Byte はリスト自体の先頭と終わり。QUV に読み込めるのは 32768Byte まで）\n"},
    // A file of the other console's codes is one message, and nothing of it is written.
    {"ACheatFileOfTheOtherConsoleIsOneMessage",
     {"build", "--console", "saturn", "-o", "ss.txt", "SLUS-00402.cht"},
     1,
     "SLUS-00402.cht: PlayStationのチートファイルで、作るリストのゲーム機と違うため、読み込みませんでした。\n"},
    {"ImportOfTheOtherConsolesFileIsOneMessage",
     {"import", "--console", "saturn", "-o", "ss.txt", "SLUS-00402.cht"},
     1,
     "SLUS-00402.cht: PlayStationのチートファイルで、作るリストのゲーム機と違うため、読み込みませんでした。\n"},
};

// Parameterised over MessageCases.
class BuildMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(BuildMessages, AreWhatANewUserNeeds)
{
    // Each row gets a fresh folder with the same files, so no row sees another's output.
    const MessageCase& row = GetParam();
    TemporaryFolder folder;
    WriteFile(folder / "Tekken 3 (USA) (GameShark).cht", OneCheat);
    WriteFile(folder / "Tekken 3 (USA) (Xploder).cht", OneCheat);
    WriteFile(folder / "Warned (USA) (GameShark).cht", Warned);
    WriteFile(folder / "Other (Japan) (GameShark).cht", OneCheat);
    // A DuckStation-style file whose header comment names the Tekken disc's serial.
    WriteFile(folder / "SLUS-00402.cht",
              "; CHTDB: ; [ Tekken 3 (USA) {SLUS-00402} ]\n\n[P1 Health]\nType = Gameshark\n800A9A7C 00A0\n");
    // An ePSXe-style file, named .txt as lists are.
    WriteFile(folder / "SLUS_900.01.txt", "#Infinite HP\r\n8009C3E0 03E7\r\n");
    // Snapshot taken so a list or a failed run can be shown to leave the folder unchanged.
    const auto before = folder.Entries();
    const auto result = RunCli(folder.Path(), row.Arguments);
    EXPECT_EQ(result.ExitCode, row.ExitCode);
    EXPECT_EQ(result.Err, row.Err);
    // stdout and the folder are checked only for list and for failed runs. A successful build or
    // import writes its output, so the folder differs, and its stdout is not compared.
    if (row.ExitCode != 0 || row.Arguments.front() == "list") {
        EXPECT_EQ(result.Out, row.Out);
        // A list, or a build or import that fails, writes nothing.
        EXPECT_EQ(folder.Entries(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(ListAndBuild, BuildMessages, testing::ValuesIn(MessageCases), CaseName{});

// Two files of one disc, merged into one game, and another game, each with
// repeated warnings; a list whose own two warnings name their lines.
struct FoldingCase {
    // The same run given once plainly and once with --json.
    std::string Name;
    std::vector<std::string> Arguments;
    int ExitCode;
    // stderr of the plain run.
    std::string Err;  // the whole of stderr
    std::vector<std::string> Json;  // the kinds of the messages --json gives, in order
    friend void PrintTo(const FoldingCase& row, std::ostream* out) { *out << row.Name; }
};

// The wording of a placeholder warning, used after the file name and the cheat's name.
const std::string Placeholder = "値の決まっていない桁「?」があるため、このコードは取り込みませんでした。\n";
// The wording of the warning for an 8-digit value, used the same way.
const std::string WideCode = "8桁と8桁の形のコードはQUVで使えないため、このコードは取り込みませんでした。\n";
const std::string Alpha = "Alpha (USA) (GameShark).cht: ";
// Prefix of messages from the Xploder file of the same disc.
const std::string AlphaToo = "Alpha (USA) (Xploder).cht: ";
const std::string MineTooManyCodes = "mine.txt:23: 1つのコード名に20個以上のコードが設定されています。(23行目\n"
                                     "mine.txt:46: 1つのコード名に20個以上のコードが設定されています。(46行目\n";
// The merge is reported under the GameShark file and names the Xploder file.
const std::string AlphaMerged =
    Alpha + "「ALPHA (U)」: Alpha (USA) (Xploder).cht のゲームと同じディスクのため、1つのゲームにまとめました。\n";
// Placeholders: Level Select, Stage Select, Debug Menu and Sound Test make 4. Wide codes: Max Gold
// and Max Gems make 2. Without --verbose the Alpha game shows one of each and Beta its only
// placeholder, then these totals follow.
const std::string Counts = "「cheat-placeholder」のメッセージは全部で4件です。ゲームごとに最初の1件だけを表示しました。"
                           "すべて表示するには --verbose を指定してください。\n"
                           "「cheat-wide-code」のメッセージは全部で2件です。ゲームごとに最初の1件だけを表示しました。"
                           "すべて表示するには --verbose を指定してください。\n";
// mine.txt first, then the two Alpha files and Beta.
const std::vector<std::string> FoldingFiles = {"mine.txt", "Alpha (USA) (GameShark).cht", "Alpha (USA) (Xploder).cht",
                                               "Beta (Europe) (GameShark).cht"};
// With --json nothing is folded. Every message comes in the order the sources are read: mine's two
// warnings, Alpha GameShark's three, Alpha Xploder's two, Beta's one, then the merge.
const std::vector<std::string> EveryKind = {"too-many-codes",   "too-many-codes",    "cheat-placeholder",
                                            "cheat-placeholder", "cheat-wide-code",   "cheat-placeholder",
                                            "cheat-wide-code",   "cheat-placeholder", "build-game-merged"};

// Takes the first list by value and appends to that copy, so the constant lists it is given stay
// unchanged.
std::vector<std::string> Joined(std::vector<std::string> arguments, const std::vector<std::string>& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Three of the four rows run over the same four files; the last names a missing file twice.
const std::vector<FoldingCase> FoldingCases = {
    // The Xploder file's warnings are of kinds its disc's game has shown already.
    {"BuildShowsEachKindOncePerGameThenCountsThem",
     Joined({"build", "--console", "ps", "-o", "quv.bin"}, FoldingFiles),
     0,
     MineTooManyCodes + Alpha + "「Level Select」: " + Placeholder + Alpha + "「Max Gold」: " + WideCode +
         "Beta (Europe) (GameShark).cht: 「Sound Test」: " + Placeholder + AlphaMerged +
         "quv.bin: 3本のゲーム、466Byteのリストを書き出しました。\n" + Counts,
     Joined(EveryKind, {"build-written"})},
    {"ListShowsThemAsBuildDoes", Joined({"list", "--console", "ps"}, FoldingFiles), 0,
     MineTooManyCodes + Alpha + "「Level Select」: " + Placeholder + Alpha + "「Max Gold」: " + WideCode +
         "Beta (Europe) (GameShark).cht: 「Sound Test」: " + Placeholder + AlphaMerged + Counts,
     EveryKind},
    {"VerboseShowsEveryMessage",
     Joined({"build", "--verbose", "--console", "ps", "-o", "quv.bin"}, FoldingFiles),
     0,
     MineTooManyCodes + Alpha + "「Level Select」: " + Placeholder + Alpha + "「Stage Select」: " + Placeholder + Alpha +
         "「Max Gold」: " + WideCode + AlphaToo + "「Debug Menu」: " + Placeholder + AlphaToo + "「Max Gems」: " +
         WideCode + "Beta (Europe) (GameShark).cht: 「Sound Test」: " + Placeholder + AlphaMerged +
         "quv.bin: 3本のゲーム、466Byteのリストを書き出しました。\n",
     Joined(EveryKind, {"build-written"})},
    // A file given twice is one game, and both of its errors are said.
    {"EveryErrorIsShown", {"list", "--console", "ps", "gone.cht", "gone.cht"}, 1,
     "gone.cht: 変換元ファイルを開けません。（" + Reason(ENOENT, 2) + "）\n"
     "gone.cht: 変換元ファイルを開けません。（" + Reason(ENOENT, 2) + "）\n",
     {"source-unreadable", "source-unreadable"}},
};

class FoldedMessages : public testing::TestWithParam<FoldingCase> {};

TEST_P(FoldedMessages, ShowEachKindOncePerGame)
{
    // Each row builds the same four sources in a fresh folder.
    const FoldingCase& row = GetParam();
    TemporaryFolder folder;
    std::string mine = CrLfLines({"\"MINE\""});
    // Two code names of 21 codes each, so each gets the too-many-codes warning.
    for (int group = 0; group < 2; ++group) {
        mine += CrLfLines({group == 0 ? "\"A\"" : "\"B\""});
        char code[32];
        for (int n = 0; n < 21; ++n) {
            // The group and the index make each code distinct: group 1, index 20 gives "80090114
            // 0001".
            std::snprintf(code, sizeof code, "8009%02X%02X 0001", group, n);
            mine += CrLfLines({code});
        }
        mine += CrLfLines({""});
    }
    // The list is closed with ".end" after both groups.
    WriteFile(folder / "mine.txt", mine + CrLfLines({".end"}));
    // Two placeholder cheats, one with the 8-digit value "12345678", and one plain cheat.
    WriteFile(folder / "Alpha (USA) (GameShark).cht", "cheats = 4\n\n"
                                                      "cheat0_desc = \"Level Select\"\ncheat0_code = \"800B???? 0001\"\n\n"
                                                      "cheat1_desc = \"Stage Select\"\ncheat1_code = \"800C???? 0001\"\n\n"
                                                      "cheat2_desc = \"Max Gold\"\ncheat2_code = \"800D0000 12345678\"\n\n"
                                                      "cheat3_desc = \"Infinite HP\"\ncheat3_code = \"800A0000 0063\"\n");
    // Same disc as the GameShark file by name, so its game merges with it.
    WriteFile(folder / "Alpha (USA) (Xploder).cht", "cheats = 3\n\n"
                                                    "cheat0_desc = \"Debug Menu\"\ncheat0_code = \"800E???? 0001\"\n\n"
                                                    "cheat1_desc = \"Max Gems\"\ncheat1_code = \"800F0000 12345678\"\n\n"
                                                    "cheat2_desc = \"Infinite MP\"\ncheat2_code = \"800A0002 0063\"\n");
    WriteFile(folder / "Beta (Europe) (GameShark).cht",
              "cheats = 2\n\n"
              "cheat0_desc = \"Sound Test\"\ncheat0_code = \"8010???? 0001\"\n\n"
              "cheat1_desc = \"Infinite Lives\"\ncheat1_code = \"80110000 0063\"\n");
    const auto result = RunCli(folder.Path(), row.Arguments);
    EXPECT_EQ(result.ExitCode, row.ExitCode);
    EXPECT_EQ(result.Err, row.Err);

    // JSON is for tools: every message, one object each, and no count.
    std::vector<std::string> again = Joined(row.Arguments, {"--json"});
    if (row.Arguments.front() == "build") {
        // The plain build already wrote quv.bin, and a build refuses to replace an existing output
        // without --force.
        again.push_back("--force");
    }
    const auto json = RunCli(folder.Path(), again);
    // The JSON run must end with the same exit code.
    EXPECT_EQ(json.ExitCode, row.ExitCode);
    std::vector<std::string> kinds;
    std::istringstream lines(json.Out);
    for (std::string line; std::getline(lines, line);) {
        const auto object = nlohmann::json::parse(line);
        // Game rows and totals from list carry no "kind" and are left out of the comparison.
        if (object.contains("kind")) {
            kinds.push_back(object["kind"]);
        }
    }
    // Compares the kinds in order, which shows that JSON folds nothing and prints no count
    // messages.
    EXPECT_EQ(kinds, row.Json);
}

INSTANTIATE_TEST_SUITE_P(ListAndBuild, FoldedMessages, testing::ValuesIn(FoldingCases), CaseName{});

// A name too long for the device is said with the name it became and that
// name's own length, which is the name the list holds.
TEST(CommandLine, AShortenedNameIsShownAsItBecame)
{
    TemporaryFolder folder;
    // The name is longer than the device holds, so it is shortened when built.
    WriteFile(folder / "Gamma (USA).cht", "cheats = 1\n\n"
                                          "cheat0_desc = \"Infinite Health for Player 1 (Press Select to refill)\"\n"
                                          "cheat0_code = \"800A0000 0063\"\n");
    // A .txt output, so the shortened name can be found in the written text.
    const auto result = RunCli(folder.Path(), {"build", "--json", "--console", "ps", "-o", "quv.txt", "Gamma (USA).cht"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    nlohmann::json object;
    std::istringstream lines(result.Out);
    // Stops at the first shortened-name message, since the loop ends once the object has a kind.
    for (std::string line; std::getline(lines, line) && !object.contains("kind");) {
        if (const auto read = nlohmann::json::parse(line); read["kind"] == "cheat-name-shortened") {
            object = read;
        }
    }
    ASSERT_TRUE(object.contains("other")) << result.Out;
    const std::string name = object["other"];
    // The message gives the new name and its length as counted by FromUtf8(...).size().
    EXPECT_EQ(object["message"], "コード名を「" + name + "」（" + std::to_string(FromUtf8(name).size()) +
                                     "文字）に縮めました。");
    // The shortened name is under 32 in that count.
    EXPECT_LT(FromUtf8(name).size(), 32u);
    // The written list holds that same name, quoted at the start of a line, so the message names
    // what the list holds.
    EXPECT_NE(ReadFile(folder / "quv.txt").find("\r\n\"" + name + "\""), std::string::npos) << name;
}

TEST(CommandLine, ABuildSaysWhatItWroteInJsonToo)
{
    TemporaryFolder folder;
    WriteFile(folder / "Tekken 3 (USA) (GameShark).cht", OneCheat);
    const auto result =
        RunCli(folder.Path(), {"build", "--json", "--console", "ps", "-o", "quv.bin", "Tekken 3 (USA) (GameShark).cht"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The whole of stdout is one object: a successful build gives only the build-written message.
    const auto object = nlohmann::json::parse(result.Out);
    EXPECT_EQ(object["kind"], "build-written");
    EXPECT_EQ(object["file"], "quv.bin");
    EXPECT_EQ(object["games"], 1);
    // "value" is the size in bytes of the file written.
    EXPECT_EQ(object["value"], fs::file_size(folder / "quv.bin"));
}

TEST(CommandLine, BuildRefusesWhatDoesNotFitAndSplitsOnRequest)
{
    TemporaryFolder folder;
    // Three games of 130 groups of 20 codes: about 21,000 bytes each.
    std::string text = "#--- Playstation BIG.TXT ---\r\n";
    // 3 games × 130 groups × 20 codes. Each game alone fits in 32768 bytes, but the three together
    // do not.
    for (int game = 0; game < 3; ++game) {
        text += "\"GAME " + std::to_string(game) + "\"\r\n";
        for (int group = 0; group < 130; ++group) {
            text += "\"G" + std::to_string(group) + "\"\r\n";
            // Codes of their own: a group with another's codes would be kept once.
            char code[32];
            for (int n = 0; n < 20; ++n) {
                // The game goes in the upper digits and group × 20 + n in the lower four. Game 0,
                // group 129, n 19 gives index 2599, so "80000A27 0001".
                std::snprintf(code, sizeof code, "8%03X%04X 0001\r\n", game, group * 20 + n);
                text += code;
            }
            text += "\r\n";
        }
        // Each game is closed before the next title.
        text += ".end\r\n";
    }
    WriteFile(folder / "big.txt", text);
    // No --console is given; the "#--- Playstation" header tells the console.
    auto result = RunCli(folder.Path(), {"build", "-o", "quv.bin", "big.txt"});
    EXPECT_EQ(result.ExitCode, 1);
    // A build that does not fit writes nothing.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"big.txt"}));
    EXPECT_NE(result.Err.find("quv.bin: 選んだゲームはQUVに読み込める32768Byteを"), std::string::npos) << result.Err;
    // The hint names the longest run from the first game that still fits, here GAME 0 alone.
    EXPECT_NE(result.Err.find("big.txt: 「GAME 0」: 先頭からこのゲームまでの1本なら32768Byteに収まります。"),
              std::string::npos)
        << result.Err;

    // --split writes numbered parts beside the named output instead of quv.bin itself.
    result = RunCli(folder.Path(), {"build", "-o", "quv.bin", "--split", "big.txt"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"big.txt", "quv-1.bin", "quv-2.bin", "quv-3.bin"}));
    for (const std::string part : {"quv-1.bin", "quv-2.bin", "quv-3.bin"}) {
        // Every part fits the 32768-byte limit.
        EXPECT_LE(fs::file_size(folder / part), 32768u);
    }
}

TEST(CommandLine, ListAndBuildUsageErrorsExitWithTwo)
{
    TemporaryFolder folder;
    // build without -o, build with an unknown console, and list with no files.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"build", "a.cht"}, {"build", "-o", "x.bin", "--console", "n64", "a.cht"}, {"list"}}) {
        const auto result = RunCli(folder.Path(), args);
        EXPECT_EQ(result.ExitCode, 2) << args[0] << " " << args.back();
        // No usage error writes anything.
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
    }
}

// ePSXe's and PCSX's files and pasted listings, imported and listed as the
// program, told from their lines; what was passed over is said with its line.
struct FormatCase {
    std::string Name;
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Err;                  // the whole of stderr
    std::string Out{};                // the whole of stdout
    std::vector<std::string> List{};  // lines the list written holds, in order
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.Name; }
};

// pasted.txt's first and fifth lines are neither a code name nor a code.
const std::string PastedStray =
    "pasted.txt:1: コード名の行でもコードの行でもないため、「Codes from a page」を読み飛ばしました。\n"
    "pasted.txt:5: コード名の行でもコードの行でもないため、「thanks!」を読み飛ばしました。\n";

// The files named are written by the test below. A row with List names lines expected, in order,
// in the list written. The default output name for an import without -o is the source's stem plus
// ".quv.txt".
const std::vector<FormatCase> FormatCases = {
    {"EpsxeCommentsNameTheCodesBelowThem", {"import", "--console", "ps", "SLUS_900.01.txt"}, 0, "", "",
     {"\"SLUS_900.01\"", "\"INFINITE HP\".off", "8009C3E0 03E7", ".end"}},
    {"PcsxStarIsOn", {"import", "--console", "ps", "-o", "list.txt", "SLPS_900.02.cht"}, 0, "", "",
     {"\"SLPS_900.02\"", "\"MAX GOLD\"", "800A1000 03E7", "\"LEVEL SELECT\".off", "30061948 0040"}},
    {"ListingTitledAndItsStrayLinesSaid",
     {"import", "--console", "ps", "--format", "listing", "--title", "Pocket Quest", "-o", "list.txt", "pasted.txt"},
     0, PastedStray, "", {"\"POCKET QUEST\"", "\"INFINITE HP\".off", "8009C3E0 03E7"}},
    {"CodesAboveEveryNameAreLeftOut", {"import", "--console", "ps", "-o", "list.txt", "first.txt"}, 0,
     "first.txt:1: この行からのコードは上に名前の行がないため、取り込みませんでした。コード名の行を上に書いてください。\n",
     "", {"\"INFINITE HP\".off", "8009C3E2 03E7"}},
    {"AFormatNotKnown", {"import", "--console", "ps", "--format", "gameshark", "pasted.txt"}, 2,
     "quvconv-cli import: --format: retroarch、duckstation、epsxe、pcsx、listing のどれかを指定してください。\n"},
    {"ATitleForOneFileOnly", {"import", "--console", "ps", "--title", "X", "pasted.txt", "first.txt"}, 2,
     "quvconv-cli import: --title: FILE が1つのときだけ指定できます。\n"},
    {"ExportWritesTheDatabasesFormatsOnly", {"export", "--format", "pcsx", "mine.txt"}, 2,
     "quvconv-cli export: --format: retroarch または duckstation を指定してください。\n"},
    // A ".txt" with codes and no title line is a cheat file, one game, whose
    // two lines passed over are one kind; the list beside it is a list.
    {"ListTakesAMix",
     {"list", "--console", "ps", "mine.txt", "SLUS_900.01.txt", "SLPS_900.02.cht", "pasted.txt"},
     0,
     PastedStray.substr(0, PastedStray.find('\n') + 1) +
         "「cheat-line-skipped」のメッセージは全部で2件です。ゲームごとに最初の1件だけを表示しました。"
         "すべて表示するには --verbose を指定してください。\n",
     "番号\tタイトル\tコード名\tコード\tバイト\tファイル\n"
     "1\tTEST\t1\t3\t41\tmine.txt\n"
     "2\tSLUS_900.01\t1\t1\t36\tSLUS_900.01.txt\n"
     "3\tSLPS_900.02\t2\t2\t60\tSLPS_900.02.cht\n"
     "4\tPASTED\t1\t1\t32\tpasted.txt\n"
     "合計: 4本のゲーム、202Byte（うち 33Byte はリスト自体の先頭と終わり。QUV に読み込めるのは 32768Byte まで）\n"},
    {"BuildTakesAMix",
     {"build", "--verbose", "--console", "ps", "-o", "quv.bin", "mine.txt", "SLUS_900.01.txt", "SLPS_900.02.cht",
      "pasted.txt"},
     0,
     PastedStray + "quv.bin: 4本のゲーム、202Byteのリストを書き出しました。\n"},
};

// Parameterised over FormatCases.
class ImportedFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(ImportedFormats, AreReadAsTheirEmulatorsReadThem)
{
    const FormatCase& row = GetParam();
    TemporaryFolder folder;
    // "#Start of file" and "#End of file" have no code below them and are passed over silently.
    // Only "#Infinite HP" becomes a code name.
    WriteFile(folder / "SLUS_900.01.txt", "#Start of file\r\n#Infinite HP\r\n8009C3E0 03E7\r\n#End of file\r\n");
    // "[*Max Gold]" is on and "[Level Select]" off, as the PcsxStarIsOn row expects.
    WriteFile(folder / "SLPS_900.02.cht", "[*Max Gold]\n800A1000 03E7\n\n[Level Select]\n30061948 0040\n");
    WriteFile(folder / "pasted.txt", "Codes from a page\n\nInfinite HP\n8009C3E0 03E7\nthanks!\n");
    WriteFile(folder / "first.txt", "8009C3E0 03E7\nInfinite HP\n8009C3E2 03E7\n");
    WriteFile(folder / "mine.txt", ExampleText);
    const auto before = folder.Entries();
    const auto result = RunCli(folder.Path(), row.Arguments);
    EXPECT_EQ(result.ExitCode, row.ExitCode);
    EXPECT_EQ(result.Err, row.Err);
    EXPECT_EQ(result.Out, row.Out);
    // A successful build must have written its output.
    if (row.Arguments.front() == "build") {
        EXPECT_TRUE(fs::exists(folder / "quv.bin"));
    }
    // Rows with no expected list lines end here; a failing one must have left the folder
    // unchanged.
    if (row.List.empty()) {
        if (row.ExitCode != 0) {
            EXPECT_EQ(folder.Entries(), before);
        }
        return;
    }
    // The list written is the -o file, or the default name of the ePSXe import, the one row with
    // List but no -o.
    const auto output = std::find(row.Arguments.begin(), row.Arguments.end(), "-o");
    const std::string written = ReadFile(folder / (output == row.Arguments.end() ? "SLUS_900.01.quv.txt" : *(output + 1)));
    std::size_t at = 0;
    for (const std::string& line : row.List) {
        // Each expected line is searched for after the previous match, so their order is checked.
        // The CRLFs on both sides make it match only whole lines.
        at = written.find("\r\n" + line + "\r\n", at);
        EXPECT_NE(at, std::string::npos) << line << " in\n" << written;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ImportedFormats, testing::ValuesIn(FormatCases), CaseName());

// A set of files, a run given with and without --dry-run, and the plan lines it should show.
struct DryRunCase {
    std::string Name;
    // Names may hold a folder, as "out/TEST.cht" does.
    std::map<std::string, std::string> Files;
    std::vector<std::string> Args;  // without --dry-run
    int ExitCode;
    std::vector<std::string> Plan;  // the lines the plan shows, in order; none when it fails
    friend void PrintTo(const DryRunCase& row, std::ostream* out) { *out << row.Name; }
};

// Plan wording for a new file.
const std::string Writes = ": 新しく書き出します（予定のみで、まだ書き出していません）。";
// Plan wording for replacing an existing file.
const std::string Replaces = ": 既にあるファイルを置き換えます（予定のみで、まだ置き換えていません）。";
// Fails on its third line, so the convert command writes nothing.
const std::string RefusedText = CrLfLines({"\"AB\"", "\"G\"", "xyz"});
// A DuckStation-style cheat file, with Type and Activation keys above its code.
const std::string CheatFile = "[Infinite Lives]\nType = Gameshark\nActivation = EndFrame\n8009C3E0 0063\n";

// A row that fails has an empty plan. Import over an existing list without --force fails. Export
// names a path the platform's way via NativePath. A build's plan adds the list's size and the game
// going into it.
const std::vector<DryRunCase> DryRunCases = {
    {"ConvertNew", {{"a.txt", ExampleText}}, {"--console", "ps", "a.txt"}, 0, {"a.bin" + Writes}},
    {"ConvertReplacing", {{"a.txt", ExampleText}, {"a.bin", "old"}}, {"--console", "ps", "a.txt"}, 0,
     {"a.bin" + Replaces}},
    {"ConvertRefused", {{"bad.txt", RefusedText}}, {"--console", "ps", "bad.txt"}, 1, {}},
    {"Import", {{"SLUS-99999.cht", CheatFile}}, {"import", "--console", "ps", "-o", "list.txt", "SLUS-99999.cht"}, 0,
     {"list.txt" + Writes}},
    {"ImportOverAnExistingList", {{"SLUS-99999.cht", CheatFile}, {"list.txt", "mine"}},
     {"import", "--console", "ps", "-o", "list.txt", "SLUS-99999.cht"}, 1, {}},
    {"ExportEachGameItsFile", {{"list.txt", ExampleText}, {"out/TEST.cht", "old"}},
     {"export", "--format", "retroarch", "--force", "--console", "ps", "-o", "out", "list.txt"}, 0,
     {NativePath("out/TEST.cht") + Replaces}},
    {"BuildPartsWithTheirGames", {{"a.txt", ExampleText}}, {"build", "--console", "ps", "-o", "quv.bin", "a.txt"}, 0,
     {"quv.bin" + Writes, "quv.bin: 74Byteのリストになります。", "quv.bin: 「TEST」: このファイルに入ります。"}},
    {"ConvertBinaryOverAHandWrittenList",
     {{"a.bin", PlaystationHeader + PlaystationExampleGame + PlaystationTerminator}, {"a.txt", "\"MINE\"\r\n"}},
     {"a.bin"},
     0,
     {"a.txt: 既にあるテキストのリストは内容が違うため、「a.bak.txt」として残してから置き換えます（予定のみで、まだ何もしていません）。"}},
    {"BuildWithAMissingSource", {{"a.txt", ExampleText}}, {"build", "--console", "ps", "-o", "quv.bin", "missing.cht", "a.txt"}, 1, {}},
};

class DryRun : public testing::TestWithParam<DryRunCase> {};

// A dry run reads everything a real run reads, shows what it would write and
// writes nothing, with the real run's exit status; the real run then writes
// just what was shown.
TEST_P(DryRun, ShowsThePlanAndWritesNothing)
{
    const DryRunCase& row = GetParam();
    TemporaryFolder folder;
    // Names with a folder part get their folders made first.
    for (const auto& [name, bytes] : row.Files) {
        fs::create_directories((folder / name).parent_path());
        WriteFile(folder / name, bytes);
    }
    // Taken before the dry run and compared after it, so any change by the dry run fails the test.
    const auto before = FolderContents(folder.Path());
    std::vector<std::string> args = row.Args;
    // --dry-run goes after the command word, or first when the arguments start with an option.
    // {"import", ...} gets it at index 1, {"--console", ...} at index 0, and {"a.bin"} after the
    // file.
    args.insert(args.begin() + (args.front().starts_with("-") ? 0 : 1), "--dry-run");
    const auto dry = RunCli(folder.Path(), args);
    // A dry run must give the same exit status a real run would.
    EXPECT_EQ(dry.ExitCode, row.ExitCode) << dry.Err;
    EXPECT_EQ(FolderContents(folder.Path()), before);
    std::vector<std::string> shown;
    std::istringstream lines(dry.Err);
    // Plan lines are picked out of stderr by the three phrases they contain; other messages are
    // ignored.
    for (std::string line; std::getline(lines, line);) {
        if (line.find("予定のみ") != std::string::npos || line.find("このファイルに入ります") != std::string::npos ||
            line.find("Byteのリストになります") != std::string::npos) {
            shown.push_back(line);
        }
    }
    EXPECT_EQ(shown, row.Plan) << dry.Err;

    // The real run must exit as the dry run did.
    const auto real = RunCli(folder.Path(), row.Args);
    EXPECT_EQ(real.ExitCode, dry.ExitCode) << real.Err;
    for (const std::string& line : row.Plan) {
        // The file a plan line names is the text before its first ": ". For the backup line that
        // is a.txt, which exists after the run too.
        const std::string file = line.substr(0, line.find(": "));
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    }
    // A run that planned nothing also writes nothing.
    if (row.Plan.empty()) {
        EXPECT_EQ(FolderContents(folder.Path()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, DryRun, testing::ValuesIn(DryRunCases), CaseName());

TEST(CommandLine, DryRunSpeaksJsonLines)
{
    TemporaryFolder folder;
    WriteFile(folder / "a.txt", ExampleText);
    // --json with --dry-run on a build.
    const auto result = RunCli(folder.Path(), {"build", "--dry-run", "--json", "--console", "ps", "-o", "quv.bin", "a.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    std::vector<std::string> kinds;
    std::istringstream lines(result.Out);
    for (std::string line; std::getline(lines, line);) {
        // Every line must be an object with a "kind"; .at throws if the key is absent.
        kinds.push_back(nlohmann::json::parse(line).at("kind").get<std::string>());
    }
    // The three plan kinds match the three text lines of the build plan above: the new file, its
    // size and its game.
    EXPECT_EQ(kinds, (std::vector<std::string>{"plan-writes", "plan-part-size", "plan-part-game"}));
    // Only the source remains: nothing is written.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"a.txt"});
}

}  // namespace
}  // namespace quv::test
