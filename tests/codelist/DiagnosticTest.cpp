/*
 * Pins down every diagnostic's user-facing wording and its name. Kind names must be unique and map
 * back through KindFromName. Each row of TextCases gives a diagnostic, its expected Severity, its
 * DiagnosticText and, where it differs, its MessageBoxText, all compared word for word. A second
 * test requires every kind from AllDiagnosticKinds to have at least one row, so a new kind needs
 * its text added here before the tests pass. Smaller tests keep option names out of sentences, fix
 * the two free-standing sentences, and check that Decimal prints plain digits.
 */
#include "codelist/Diagnostic.h"
#include "codelist/Catalogue.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace quv::test {
namespace {

TEST(Diagnostic, EveryKindHasItsOwnName)
{
    // The set catches two kinds sharing a name. Mapping each name back with KindFromName shows the
    // name table and the lookup agree for every kind.
    std::set<std::string_view> names;
    for (const DiagnosticKind kind : AllDiagnosticKinds()) {
        const std::string_view name = KindName(kind);
        // insert returns false in second when the name was already taken, and the duplicate name
        // is printed with the failure.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(KindFromName(name), kind) << name;
    }
    // An unknown name and an empty name must both give nullopt instead of falling back to some
    // kind.
    EXPECT_EQ(KindFromName("no-such-kind"), std::nullopt);
    EXPECT_EQ(KindFromName(""), std::nullopt);
}

// Every field set, each to a number of its own, so that a text that takes the
// wrong field, or shows one it should not, differs.
Diagnostic Full(DiagnosticKind kind)
{
    // With distinct numbers the field a text draws on is visible. TooManyCodes ends "(35行目", so it
    // shows Line. SizeOverLimit shows "20Byte" from Value. ListCutShort shows "41" from Offset.
    // Path and Detail show up only in file errors' boxes, and Subject "HP" only in boxes that
    // quote it, such as CharUnshowable's.
    return {.Kind = kind,
            .Line = 35,
            .Offset = 41,
            .Value = 20,
            .Path = u"/x/GAME.bin",
            .Detail = u"No space left on device",
            .Subject = u"HP"};
}

// One expected rendering: Value is the diagnostic composed, Level what its Severity() must return,
// and Text what DiagnosticText must give.
struct TextCase {
    Diagnostic Value;
    Severity Level;
    std::string Text;          // DiagnosticText
    // Left empty, the box must equal Text. It is filled in only where the box adds something: a
    // line prefix, a quoted subject, a file path and reason, or the aborted sentence.
    std::string MessageBox{};  // MessageBoxText, where it is not the text itself
};

// A refused line's box ends with this sentence on a new line. It is the same sentence as
// Sentences::ConversionAborted, checked below.
constexpr const char* Aborted = "\n変換を中止しました。";
// Full's Path and Detail each on a line of their own, as a file error's box shows them. The
// SourceUnreadable row with only a Path shows that path alone, with no reason line.
constexpr const char* FileAndReason = "\n/x/GAME.bin\nNo space left on device";

// A message box names a refused line by its number and says that the conversion stopped.
TextCase RefusedLine(DiagnosticKind kind, const std::string& text)
{
    // With Full's Line of 35, TitleEmpty's box becomes "35行目: タイトルが空です。" followed by a new line
    // and "変換を中止しました。". Every row built this way is an Error.
    return {Full(kind), Severity::Error, text, "35行目: " + text + Aborted};
}

// Every kind's whole text, word for word: the one place the system's wording is held to.
const std::vector<TextCase> TextCases = {
    RefusedLine(DiagnosticKind::TitleLineInvalid, "タイトル行が正しくありません。"),
    RefusedLine(DiagnosticKind::TitleEmpty, "タイトルが空です。"),
    RefusedLine(DiagnosticKind::TitleFirstCharUnusable, "タイトルの先頭に使えない文字があります。"),
    RefusedLine(DiagnosticKind::FillerInName, "タイトルやコード名に「･」は使えません。"),
    RefusedLine(DiagnosticKind::NameUnclosed, "コード名の行に閉じる「\"」がありません。"),
    RefusedLine(DiagnosticKind::NameTooLong, "コード名が32文字を超えています。"),
    RefusedLine(DiagnosticKind::TooManyGroups, "1つのゲームに207個を超えるコード名があります。"),
    RefusedLine(DiagnosticKind::BadCodeLine, "コードの書式が正しくありません。"),
    {{.Kind = DiagnosticKind::BadCodeLine, .Line = 3}, Severity::Error, "コードの書式が正しくありません。",
     std::string("3行目: コードの書式が正しくありません。") + Aborted},
    RefusedLine(DiagnosticKind::EndWithoutTitle, "タイトルのない.ENDがあります。"),
    RefusedLine(DiagnosticKind::GroupWithoutCode, "コードが1つもないコード名があります。"),
    RefusedLine(DiagnosticKind::MasterNotFirst, "マスターコードはゲームの最初に置いてください。"),
    {Full(DiagnosticKind::SourceEmpty), Severity::Error, "変換元ファイルが空です。"},
    {Full(DiagnosticKind::SourceUnreadable), Severity::Error, "変換元ファイルを開けません。",
     std::string("変換元ファイルを開けません。") + FileAndReason},
    {{.Kind = DiagnosticKind::SourceUnreadable, .Path = u"/x/GAME.txt"}, Severity::Error,
     "変換元ファイルを開けません。", "変換元ファイルを開けません。\n/x/GAME.txt"},
    {Full(DiagnosticKind::OutputUnwritable), Severity::Error, "変換先ファイルを作成できません。",
     std::string("変換先ファイルを作成できません。") + FileAndReason},
    // What to do about these two is each front end's to say.
    {Full(DiagnosticKind::OutputExists), Severity::Error, "変換先ファイルが既にあります。",
     std::string("変換先ファイルが既にあります。") + FileAndReason},
    {Full(DiagnosticKind::WrongExtension), Severity::Error, "変換元ファイルの拡張子が正しくありません。"},
    {Full(DiagnosticKind::ConsoleUnknown), Severity::Error, "ゲーム機を判別できません。"},
    {Full(DiagnosticKind::TooManyCodes), Severity::Warning, "1つのコード名に20個以上のコードが設定されています。(35行目"},
    {Full(DiagnosticKind::TooManyMasterCodes), Severity::Warning, "1つのマスターコードに20個以上のコードが設定されています。(35行目"},
    {Full(DiagnosticKind::SizeOverLimit), Severity::Warning,
     "ファイルサイズが32kByteを超えました。(20Byte)\nこのファイルはQUVにロードすることは出来ません。"},
    {{.Kind = DiagnosticKind::SizeOverLimit, .Value = 32769}, Severity::Warning,
     "ファイルサイズが32kByteを超えました。(32769Byte)\nこのファイルはQUVにロードすることは出来ません。"},
    {Full(DiagnosticKind::ListCutShort), Severity::Warning, "ファイルが途中で終わっています。(オフセット 41)"},
    {{.Kind = DiagnosticKind::ListCutShort, .Offset = 0}, Severity::Warning, "ファイルが途中で終わっています。(オフセット 0)"},
    {Full(DiagnosticKind::PlaystationListAsSaturn), Severity::Warning,
     "このファイルは PlayStation のリストですが、Saturn のリストとして読みました。"},
    {Full(DiagnosticKind::SaturnListAsPlaystation), Severity::Warning,
     "このファイルは Saturn のリストですが、PlayStation のリストとして読みました。"},
    {Full(DiagnosticKind::ListSize), Severity::Note, "変換後のファイルサイズは20Byteです。"},
    {Full(DiagnosticKind::GamesRead), Severity::Note, "20本のゲームを読み込みました。"},
    {Full(DiagnosticKind::CheatPlaceholder), Severity::Warning, "値の決まっていない桁「?」があるため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatWideCode), Severity::Warning, "8桁と8桁の形のコードはQUVで使えないため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatEncryptedCode), Severity::Warning, "「$」で始まる暗号化されたコードは読めないため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatCodeUnreadable), Severity::Warning, "コードの書式を読み取れないため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatWithoutCode), Severity::Warning, "コードが書かれていないため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatTooManyCodes), Severity::Warning, "コードが20個を超えるため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatTooManyGroups), Severity::Warning, "1つのゲームに置けるコード名は20個までのため、このコードは取り込みませんでした。"},
    // The name it became and that name's length, whatever the limit was.
    {{.Kind = DiagnosticKind::CheatNameShortened, .Value = 6, .Subject = u"Infinite HP (Press Select)", .Other = u"INF HP"},
     Severity::Warning, "コード名を「INF HP」（6文字）に縮めました。"},
    {Full(DiagnosticKind::CharReplaced), Severity::Warning, "QUVで表示できない文字を「?」に（「\"」は「'」に）置き換えました。"},
    {Full(DiagnosticKind::CheatFileWithoutCodes), Severity::Warning, "取り込めるコードが1つもありません。"},
    // A warning about a line whose sentence does not name it: a box names the line and what on it.
    {Full(DiagnosticKind::CharUnshowable), Severity::Warning,
     "QUVで表示できない文字です。QUVでは「･」になります。半角カナか英数字で書いてください。",
     "35行目: 「HP」: QUVで表示できない文字です。QUVでは「･」になります。半角カナか英数字で書いてください。"},
    {Diagnostic{.Kind = DiagnosticKind::Utf8WithoutMark, .Line = 35}, Severity::Warning,
     "この行からBOMのないUTF-8のようです。シフトJISとして読むため、カナや漢字が化けます。"
     "BOM付きのUTF-8かシフトJISで保存し直してください。",
     "35行目: この行からBOMのないUTF-8のようです。シフトJISとして読むため、カナや漢字が化けます。"
     "BOM付きのUTF-8かシフトJISで保存し直してください。"},
    {Full(DiagnosticKind::CheatEmulatorCodeType), Severity::Warning,
     "エミュレーターでしか動かない種類のコードがあるため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatUnknownCodeType), Severity::Warning,
     "PlayStationのコードの種類ではないコード（暗号化されたコードなど）があるため、このコードは取り込みませんでした。"},
    {Full(DiagnosticKind::CheatNameNumbered), Severity::Warning,
     "同じ名前のコード名がすでにあるため、名前の終わりに番号を付けました。"},
    {Full(DiagnosticKind::CheatCountMismatch), Severity::Warning, "「cheats = 20」の数と、ファイルにあるチートの数が合いません。"},
    {Full(DiagnosticKind::CheatMadeMasterCode), Severity::Note, "名前からマスターコードと判断し、マスターコードに入れました。"},
    {Full(DiagnosticKind::CheatGameTitled), Severity::Note, "この名前をゲームのタイトルにしました。"},
    {Full(DiagnosticKind::ImportWithoutGames), Severity::Error,
     "取り込めるコードがどのファイルにもないため、リストを書き出しませんでした。"},
    {Full(DiagnosticKind::EmulatorCodeType), Severity::Warning,
     "エミュレーターでしか動かない種類のコードです。QUVでは正しく動きません。",
     "35行目: 「HP」: エミュレーターでしか動かない種類のコードです。QUVでは正しく動きません。"},
    {Full(DiagnosticKind::UnknownCodeType), Severity::Warning,
     "PlayStationのコードの種類ではありません（暗号化されたコードかもしれません）。QUVでは正しく動きません。",
     "35行目: 「HP」: PlayStationのコードの種類ではありません（暗号化されたコードかもしれません）。"
     "QUVでは正しく動きません。"},
    {Full(DiagnosticKind::SourceKindUnknown), Severity::Error,
     "リスト（.txt、.bin）でもチートファイル（.cht）でもないため、読み込みませんでした。"},
    {Full(DiagnosticKind::BuildConsoleDiffers), Severity::Error, "ほかのファイルと違うゲーム機のリストのため、読み込みませんでした。"},
    {{.Kind = DiagnosticKind::BuildGameMerged, .Value = 3, .Subject = u"TEKKEN 3 (U)", .Other = u"b.cht、c.cht"},
     Severity::Note, "b.cht、c.cht のゲームと同じディスクのため、1つのゲームにまとめました。"},
    // The name a merge kept stands in the sentence; the name it concerns is the front end's to show.
    {{.Kind = DiagnosticKind::BuildGroupDuplicate, .Subject = u"HP MAX", .Other = u"INF HP"}, Severity::Note,
     "コード名「INF HP」とコードが同じため、「INF HP」だけを残しました。"},
    {{.Kind = DiagnosticKind::BuildGroupRenamed, .Subject = u"INF HP", .Other = u"INF HP (2)"}, Severity::Note,
     "同じ名前でコードの違うコード名が前にあるため、名前を「INF HP (2)」にしました。"},
    {Full(DiagnosticKind::BuildMasterCodesLeftOut), Severity::Warning,
     "まとめるとマスターコードが20個を超えるため、このファイルのマスターコードは入れませんでした。"},
    {Full(DiagnosticKind::GameNotFound), Severity::Error, "この指定に当てはまるゲームがないため、書き出しませんでした。"},
    {Full(DiagnosticKind::BuildTooLarge), Severity::Error,
     "選んだゲームはQUVに読み込める32768Byteを20Byte超えるため、書き出しませんでした。"},
    {Full(DiagnosticKind::BuildGamesFit), Severity::Note, "先頭からこのゲームまでの20本なら32768Byteに収まります。"},
    {Full(DiagnosticKind::BuildGameTooLarge), Severity::Error,
     "このゲームだけで20Byteあり、32768Byteに収まらないため、書き出しませんでした。"},
    {Full(DiagnosticKind::PlanWrites), Severity::Note, "新しく書き出します（予定のみで、まだ書き出していません）。"},
    {Full(DiagnosticKind::PlanReplaces), Severity::Note,
     "既にあるファイルを置き換えます（予定のみで、まだ置き換えていません）。"},
    {Full(DiagnosticKind::PlanPartSize), Severity::Note, "20Byteのリストになります。"},
    {Full(DiagnosticKind::PlanPartGame), Severity::Note, "このファイルに入ります。"},
    {{.Kind = DiagnosticKind::BuildGamesUndecided, .Value = 1, .Other = u"「DRIVER (I)」と「DRIVER (E)」"}, Severity::Note,
     "同じディスクか決められないゲームが1組あり、別々のゲームにしました（名前が同じで、コードのアドレスがほとんど"
     "重ならないか、2つのディスクと同じだけ重なります）。同じディスクなら片方だけを選んでください: 「DRIVER (I)」と「DRIVER (E)」"},
    {{.Kind = DiagnosticKind::GamePatternSeveral, .Value = 2, .Subject = u"tekken", .Other = u"「TEKKEN 3 (U)」、「TEKKEN 2」"},
     Severity::Note, "この指定で2本のゲームを選びました: 「TEKKEN 3 (U)」、「TEKKEN 2」"},
    {Full(DiagnosticKind::GamePatternEmpty), Severity::Error,
     "ゲームの指定が空です。タイトルの語、シリアル番号、list の番号のどれかを指定してください。"},
    {Full(DiagnosticKind::OutputKindUnknown), Severity::Error,
     "書き出すファイルの拡張子が正しくありません（.bin か .txt にしてください）。"},
    {{.Kind = DiagnosticKind::BuildWritten, .Value = 9962, .Games = 9}, Severity::Note,
     "9本のゲーム、9962Byteのリストを書き出しました。"},
    {{.Kind = DiagnosticKind::BuildPartsWritten, .Value = 65000, .Other = u"quv-1.bin、quv-2.bin", .Games = 120},
     Severity::Note, "quv-1.bin、quv-2.bin に分けて、120本のゲーム、合わせて65000Byteを書き出しました。"},
    // A code line read otherwise than typed: what was read, in the sentence; the column where it departs.
    {{.Kind = DiagnosticKind::CodeReadAs, .Line = 3, .Other = u"8009C3E0 CAFE", .Column = 10}, Severity::Warning,
     "このコードは「8009C3E0 CAFE」と読みました。コードの行で読むのは最初の8文字（アドレス）と最後の4文字（値）"
     "だけで、10文字目から値の前までは読みません。値の後ろにコメントは書けません。",
     "3行目: このコードは「8009C3E0 CAFE」と読みました。コードの行で読むのは最初の8文字（アドレス）と最後の4文字（値）"
     "だけで、10文字目から値の前までは読みません。値の後ろにコメントは書けません。"},
    {{.Kind = DiagnosticKind::WideCode, .Line = 3, .Other = u"8009B874 E100", .Column = 10}, Severity::Warning,
     "8桁と8桁のコードはQUVにはありません。QUVは最初の8桁と最後の4桁だけを読むため、このコードは「8009B874 E100」になります。",
     "3行目: 8桁と8桁のコードはQUVにはありません。QUVは最初の8桁と最後の4桁だけを読むため、"
     "このコードは「8009B874 E100」になります。"},
    {{.Kind = DiagnosticKind::WideCodeSixteenBit, .Line = 3, .Other = u"80089152 7FFF", .Column = 10},
     Severity::Warning,
     "8桁と8桁の形ですが、16ビットの書き込みなので「80089152 7FFF」と同じです。そのとおりに読みました。8桁と4桁で書いてください。",
     "3行目: 8桁と8桁の形ですが、16ビットの書き込みなので「80089152 7FFF」と同じです。そのとおりに読みました。"
     "8桁と4桁で書いてください。"},
    // What is wrong in a refused code line: the character and its column.
    {{.Kind = DiagnosticKind::CodeNotHex, .Line = 3, .Other = u"O", .Column = 8}, Severity::Error,
     "8文字目の「O」は16進数の数字（0～9、A～F）ではありません。",
     std::string("3行目: 8文字目の「O」は16進数の数字（0～9、A～F）ではありません。") + Aborted},
    {{.Kind = DiagnosticKind::CodeSpaceInside, .Line = 3, .Column = 5}, Severity::Error,
     "5文字目に空白があります。アドレスの8桁と値の4桁は、それぞれ間を空けずに書いてください。",
     std::string("3行目: 5文字目に空白があります。アドレスの8桁と値の4桁は、それぞれ間を空けずに書いてください。") + Aborted},
    {{.Kind = DiagnosticKind::CodeTab, .Line = 3, .Column = 1}, Severity::Error,
     "1文字目にタブがあります。コードの前や間には半角の空白を使ってください。",
     std::string("3行目: 1文字目にタブがあります。コードの前や間には半角の空白を使ってください。") + Aborted},
    RefusedLine(DiagnosticKind::QuoteAmongCodes, "コードの行のはずの所に「\"」で始まる行があります。前のゲームの.endか、"
                                                 "前のコード名のコードの後の空行が抜けていませんか。"),
    // A list that converts, but hardly as meant.
    {{.Kind = DiagnosticKind::TitleUnclosed, .Line = 1, .Other = u"TES"}, Severity::Warning,
     "タイトル行の両端が「\"」ではありません。両端の1文字ずつを除いた「TES」をタイトルとして読みました。",
     "1行目: タイトル行の両端が「\"」ではありません。両端の1文字ずつを除いた「TES」をタイトルとして読みました。"},
    {{.Kind = DiagnosticKind::TitleDuplicate, .Line = 6, .Value = 2}, Severity::Warning,
     "同じタイトルのゲームが2行目にもあります。", "6行目: 同じタイトルのゲームが2行目にもあります。"},
    {Full(DiagnosticKind::GameWithoutCode), Severity::Warning, "このゲームにはコードが1つもありません。",
     "35行目: 「HP」: このゲームにはコードが1つもありません。"},
    {Full(DiagnosticKind::ListWithoutGames), Severity::Warning, "ゲームが1つもありません。リストはタイトル行から書き始めます。"},
    {Full(DiagnosticKind::BinaryListNamedText), Severity::Error,
     "このファイルはテキストのリストではなく、バイナリのリスト（.bin）です。名前の終わりを.binに変えてから変換してください。"},
    // The name the replaced text list keeps, without its folder.
    {{.Kind = DiagnosticKind::TextListKept, .Path = u"/x/a.txt", .Other = u"a.bak.txt"}, Severity::Note,
     "置き換える前のテキストのリストは内容が違うため、「a.bak.txt」として残しました。"},
    {{.Kind = DiagnosticKind::PlanKeepsTextList, .Path = u"/x/a.txt", .Other = u"a.bak2.txt"}, Severity::Note,
     "既にあるテキストのリストは内容が違うため、「a.bak2.txt」として残してから置き換えます（予定のみで、まだ何もしていません）。"},
    {Full(DiagnosticKind::CheatFileOnlyMasterCodes), Severity::Warning,
     "マスターコードしかなく、オン・オフを選べるコードがないため、ゲームにしませんでした。"},
    // The line quoted shows its control characters escaped.
    {{.Kind = DiagnosticKind::CheatLineSkipped, .Line = 3, .Other = u"Codes by\tK"}, Severity::Note,
     "コード名の行でもコードの行でもないため、「Codes by\\tK」を読み飛ばしました。",
     "3行目: コード名の行でもコードの行でもないため、「Codes by\\tK」を読み飛ばしました。"},
    {Full(DiagnosticKind::CheatCodesWithoutName), Severity::Warning,
     "この行からのコードは上に名前の行がないため、取り込みませんでした。コード名の行を上に書いてください。",
     "35行目: 「HP」: この行からのコードは上に名前の行がないため、取り込みませんでした。コード名の行を上に書いてください。"},
    {{.Kind = DiagnosticKind::BuildTitleDistinguished, .Subject = u"TOMBI! (E)", .Other = u"TOMBI! (E) (SCES-01331)"},
     Severity::Note,
     "同じタイトルのゲームがほかにもあり、QUVで見分けられないため、タイトルを「TOMBI! (E) (SCES-01331)」にしました。"},
    {{.Kind = DiagnosticKind::CheatFileConsoleDiffers, .Other = u"PlayStation"}, Severity::Error,
     "PlayStationのチートファイルで、作るリストのゲーム機と違うため、読み込みませんでした。"},
    {Full(DiagnosticKind::ListGameNotFound), Severity::Error, "この指定に当てはまるゲームはありません。"},
    {{.Kind = DiagnosticKind::MessagesFolded, .Value = 13774, .Other = u"cheat-name-shortened"}, Severity::Note,
     "「cheat-name-shortened」のメッセージは全部で13774件です。ゲームごとに最初の1件だけを表示しました。"},
};

TEST(Diagnostic, ComposesEveryKindsWholeText)
{
    for (const TextCase& row : TextCases) {
        // Rows carry no label of their own and a kind can repeat, so the kind's name is attached
        // to any failure inside this iteration.
        SCOPED_TRACE(KindName(row.Value.Kind));
        EXPECT_EQ(row.Value.Severity(), row.Level);
        // The composed text passes through U8 so it can be compared with the table's narrow
        // literals.
        EXPECT_EQ(U8(DiagnosticText(row.Value)), row.Text);
        // An empty MessageBox stands for "same as Text", as set out in TextCase.
        EXPECT_EQ(U8(MessageBoxText(row.Value)), row.MessageBox.empty() ? row.Text : row.MessageBox);
    }
}

// ComposesEveryKindsWholeText only walks the rows. Without this check, a kind with no row would go
// untested without any failure.
TEST(Diagnostic, TheTextTableHoldsEveryKind)
{
    // Kinds with several rows collapse to one entry, so only presence is checked, not the number
    // of rows.
    std::set<DiagnosticKind> shown;
    for (const TextCase& row : TextCases) {
        shown.insert(row.Value.Kind);
    }
    for (const DiagnosticKind kind : AllDiagnosticKinds()) {
        // The failure names the missing kind, which is the row to add to TextCases.
        EXPECT_TRUE(shown.contains(kind)) << "no row for " << KindName(kind);
    }
}

// A hint that names a control (an option, a button) is added by the front end that has it.
TEST(Diagnostic, NoSentenceNamesAFrontEndsOption)
{
    // Each kind is composed with every field of Full set, and its sentence must not contain "--",
    // the mark of a command-line option. Such hints belong to the front end that has the option.
    for (const DiagnosticKind kind : AllDiagnosticKinds()) {
        EXPECT_EQ(U8(DiagnosticText(Full(kind))).find("--"), std::string::npos) << KindName(kind);
    }
}

// These two sentences belong to no diagnostic kind. ConversionAborted must match the Aborted
// suffix above without its leading new line.
TEST(Diagnostic, SentencesThatAreNotDiagnostics)
{
    EXPECT_EQ(U8(Sentences::Completion), "変換が終了しました");
    EXPECT_EQ(U8(Sentences::ConversionAborted), "変換を中止しました。");
}

// Both int64 extremes are included. The minimum's magnitude is one more than the maximum, so a
// conversion that negated the value before printing its digits would overflow there.
TEST(Diagnostic, NumbersArePlainDecimalDigits)
{
    const struct {
        std::int64_t Value;
        std::string Text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {32769, "32769"},
        {-41, "-41"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& row : cases) {
        // "Plain" means no grouping marks or padding: 32769 must come out as the five digits
        // "32769", and negatives keep a leading minus.
        EXPECT_EQ(U8(Decimal(row.Value)), row.Text);
    }
}

}  // namespace
}  // namespace quv::test
