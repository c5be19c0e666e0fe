/*
 * Holds one constant row per diagnostic kind, in enumeration order, so that a kind's value is the
 * index of its row. Compile-time checks stop the build on a row out of place, a missing row, or a
 * placeholder that no field fills. CatalogueRowOf and KindName index the rows directly,
 * KindFromName searches them by id, and AllDiagnosticKinds hands out a list of kinds built from
 * them. FillSentence replaces each known placeholder in a sentence with either a number from the
 * diagnostic, written by Decimal, or its escaped Other text; FieldOf and NumberOf decide which.
 */
#include "codelist/Catalogue.h"

#include <array>
#include <optional>

namespace quv {
namespace {

using enum DiagnosticKind;
using enum Refers;
// Short names for the three severities, so that each row names its severity as plainly as its kind
// and what it refers to.
constexpr Severity Error = Severity::Error;
constexpr Severity Warning = Severity::Warning;
constexpr Severity Note = Severity::Note;

// In the order of the enumeration, so that a kind is its own index.
constexpr std::array Rows = {
    // A line of a text list that no binary list could hold so that it reads back.
    CatalogueRow{TitleLineInvalid, "title-line-invalid", Error, Line, u"タイトル行が正しくありません。"},
    CatalogueRow{TitleEmpty, "title-empty", Error, Line, u"タイトルが空です。"},
    CatalogueRow{TitleFirstCharUnusable, "title-first-char-unusable", Error, Line,
                 u"タイトルの先頭に使えない文字があります。"},
    CatalogueRow{FillerInName, "filler-in-name", Error, Line, u"タイトルやコード名に「･」は使えません。"},
    CatalogueRow{NameUnclosed, "name-unclosed", Error, Line, u"コード名の行に閉じる「\"」がありません。"},
    CatalogueRow{NameTooLong, "name-too-long", Error, Line, u"コード名が32文字を超えています。"},
    CatalogueRow{TooManyGroups, "too-many-groups", Error, Line, u"1つのゲームに207個を超えるコード名があります。"},
    CatalogueRow{BadCodeLine, "bad-code-line", Error, Line, u"コードの書式が正しくありません。"},
    CatalogueRow{EndWithoutTitle, "end-without-title", Error, Line, u"タイトルのない.ENDがあります。"},
    CatalogueRow{GroupWithoutCode, "group-without-code", Error, Line, u"コードが1つもないコード名があります。"},
    CatalogueRow{MasterNotFirst, "master-not-first", Error, Line, u"マスターコードはゲームの最初に置いてください。"},
    // A file as a whole.
    CatalogueRow{SourceEmpty, "source-empty", Error, Nothing, u"変換元ファイルが空です。"},
    CatalogueRow{SourceUnreadable, "source-unreadable", Error, File, u"変換元ファイルを開けません。"},
    CatalogueRow{OutputUnwritable, "output-unwritable", Error, File, u"変換先ファイルを作成できません。"},
    // What to do about these two is said by each front end, in the words of its own controls.
    CatalogueRow{OutputExists, "output-exists", Error, File, u"変換先ファイルが既にあります。"},
    CatalogueRow{WrongExtension, "wrong-extension", Error, Nothing, u"変換元ファイルの拡張子が正しくありません。"},
    CatalogueRow{ConsoleUnknown, "console-unknown", Error, Nothing, u"ゲーム機を判別できません。"},
    // The conversion goes on after these. The device's own wording leaves the parenthesis open.
    CatalogueRow{TooManyCodes, "too-many-codes", Warning, Line,
                 u"1つのコード名に{limit}個以上のコードが設定されています。({line}行目"},
    CatalogueRow{TooManyMasterCodes, "too-many-master-codes", Warning, Line,
                 u"1つのマスターコードに{limit}個以上のコードが設定されています。({line}行目"},
    CatalogueRow{SizeOverLimit, "size-over-limit", Warning, Nothing,
                 u"ファイルサイズが32kByteを超えました。({size}Byte)\nこのファイルはQUVにロードすることは出来ません。"},
    CatalogueRow{ListCutShort, "list-cut-short", Warning, Offset, u"ファイルが途中で終わっています。(オフセット {offset})"},
    CatalogueRow{PlaystationListAsSaturn, "playstation-list-as-saturn", Warning, Nothing,
                 u"このファイルは PlayStation のリストですが、Saturn のリストとして読みました。"},
    CatalogueRow{SaturnListAsPlaystation, "saturn-list-as-playstation", Warning, Nothing,
                 u"このファイルは Saturn のリストですが、PlayStation のリストとして読みました。"},
    // What a check found out besides problems.
    CatalogueRow{ListSize, "list-size", Note, Nothing, u"変換後のファイルサイズは{size}Byteです。"},
    CatalogueRow{GamesRead, "games-read", Note, Nothing, u"{count}本のゲームを読み込みました。"},
    // Importing an emulator's cheat file; the front end shows the cheat's name with the sentence.
    CatalogueRow{CheatPlaceholder, "cheat-placeholder", Warning, Subject,
                 u"値の決まっていない桁「?」があるため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatWideCode, "cheat-wide-code", Warning, Subject,
                 u"8桁と8桁の形のコードはQUVで使えないため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatEncryptedCode, "cheat-encrypted-code", Warning, Subject,
                 u"「$」で始まる暗号化されたコードは読めないため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatCodeUnreadable, "cheat-code-unreadable", Warning, Subject,
                 u"コードの書式を読み取れないため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatWithoutCode, "cheat-without-code", Warning, Subject,
                 u"コードが書かれていないため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatTooManyCodes, "cheat-too-many-codes", Warning, Subject,
                 u"コードが{limit}個を超えるため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatTooManyGroups, "cheat-too-many-groups", Warning, Subject,
                 u"1つのゲームに置けるコード名は{limit}個までのため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatNameShortened, "cheat-name-shortened", Warning, Subject,
                 u"コード名を「{other}」（{length}文字）に縮めました。"},
    CatalogueRow{CharReplaced, "char-replaced", Warning, Subject,
                 u"QUVで表示できない文字を「?」に（「\"」は「'」に）置き換えました。"},
    CatalogueRow{CheatFileWithoutCodes, "cheat-file-without-codes", Warning, Nothing, u"取り込めるコードが1つもありません。"},
    // The characters it names stand in Subject; the bytes written stay as they were.
    CatalogueRow{CharUnshowable, "char-unshowable", Warning, Line,
                 u"QUVで表示できない文字です。QUVでは「･」になります。半角カナか英数字で書いてください。"},
    CatalogueRow{Utf8WithoutMark, "utf8-without-mark", Warning, Line,
                 u"この行からBOMのないUTF-8のようです。シフトJISとして読むため、カナや漢字が化けます。"
                 u"BOM付きのUTF-8かシフトJISで保存し直してください。"},
    CatalogueRow{CheatEmulatorCodeType, "cheat-emulator-code-type", Warning, Subject,
                 u"エミュレーターでしか動かない種類のコードがあるため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatUnknownCodeType, "cheat-unknown-code-type", Warning, Subject,
                 u"PlayStationのコードの種類ではないコード（暗号化されたコードなど）があるため、このコードは取り込みませんでした。"},
    CatalogueRow{CheatNameNumbered, "cheat-name-numbered", Warning, Subject,
                 u"同じ名前のコード名がすでにあるため、名前の終わりに番号を付けました。"},
    CatalogueRow{CheatCountMismatch, "cheat-count-mismatch", Warning, Nothing,
                 u"「cheats = {count}」の数と、ファイルにあるチートの数が合いません。"},
    CatalogueRow{CheatMadeMasterCode, "cheat-made-master-code", Note, Subject,
                 u"名前からマスターコードと判断し、マスターコードに入れました。"},
    CatalogueRow{CheatGameTitled, "cheat-game-titled", Note, Subject, u"この名前をゲームのタイトルにしました。"},
    CatalogueRow{ImportWithoutGames, "import-without-games", Error, Nothing,
                 u"取り込めるコードがどのファイルにもないため、リストを書き出しませんでした。"},
    CatalogueRow{EmulatorCodeType, "emulator-code-type", Warning, Line,
                 u"エミュレーターでしか動かない種類のコードです。QUVでは正しく動きません。"},
    CatalogueRow{UnknownCodeType, "unknown-code-type", Warning, Line,
                 u"PlayStationのコードの種類ではありません（暗号化されたコードかもしれません）。QUVでは正しく動きません。"},
    // Building one device list; a front end shows the game or code's name with the sentence.
    CatalogueRow{SourceKindUnknown, "source-kind-unknown", Error, Nothing,
                 u"リスト（.txt、.bin）でもチートファイル（.cht）でもないため、読み込みませんでした。"},
    CatalogueRow{BuildConsoleDiffers, "build-console-differs", Error, Nothing,
                 u"ほかのファイルと違うゲーム機のリストのため、読み込みませんでした。"},
    CatalogueRow{BuildGameMerged, "build-game-merged", Note, Subject,
                 u"{other} のゲームと同じディスクのため、1つのゲームにまとめました。"},
    CatalogueRow{BuildGroupDuplicate, "build-group-duplicate", Note, Subject,
                 u"コード名「{other}」とコードが同じため、「{other}」だけを残しました。"},
    CatalogueRow{BuildGroupRenamed, "build-group-renamed", Note, Subject,
                 u"同じ名前でコードの違うコード名が前にあるため、名前を「{other}」にしました。"},
    CatalogueRow{BuildMasterCodesLeftOut, "build-master-codes-left-out", Warning, Subject,
                 u"まとめるとマスターコードが{limit}個を超えるため、このファイルのマスターコードは入れませんでした。"},
    CatalogueRow{GameNotFound, "game-not-found", Error, Subject, u"この指定に当てはまるゲームがないため、書き出しませんでした。"},
    CatalogueRow{BuildTooLarge, "build-too-large", Error, Nothing,
                 u"選んだゲームはQUVに読み込める32768Byteを{size}Byte超えるため、書き出しませんでした。"},
    CatalogueRow{BuildGamesFit, "build-games-fit", Note, Subject, u"先頭からこのゲームまでの{count}本なら32768Byteに収まります。"},
    CatalogueRow{BuildGameTooLarge, "build-game-too-large", Error, Subject,
                 u"このゲームだけで{size}Byteあり、32768Byteに収まらないため、書き出しませんでした。"},
    // A dry run: what would be written, and nothing is; the front end names the file.
    CatalogueRow{PlanWrites, "plan-writes", Note, Nothing, u"新しく書き出します（予定のみで、まだ書き出していません）。"},
    CatalogueRow{PlanReplaces, "plan-replaces", Note, Nothing,
                 u"既にあるファイルを置き換えます（予定のみで、まだ置き換えていません）。"},
    CatalogueRow{PlanPartSize, "plan-part-size", Note, Nothing, u"{size}Byteのリストになります。"},
    CatalogueRow{PlanPartGame, "plan-part-game", Note, Subject, u"このファイルに入ります。"},
    // Building, further.
    CatalogueRow{BuildGamesUndecided, "build-games-undecided", Note, Nothing,
                 u"同じディスクか決められないゲームが{count}組あり、別々のゲームにしました（名前が同じで、"
                 u"コードのアドレスがほとんど重ならないか、2つのディスクと同じだけ重なります）。"
                 u"同じディスクなら片方だけを選んでください: {other}"},
    CatalogueRow{GamePatternSeveral, "game-pattern-several", Note, Subject,
                 u"この指定で{count}本のゲームを選びました: {other}"},
    CatalogueRow{GamePatternEmpty, "game-pattern-empty", Error, Nothing,
                 u"ゲームの指定が空です。タイトルの語、シリアル番号、list の番号のどれかを指定してください。"},
    CatalogueRow{OutputKindUnknown, "output-kind-unknown", Error, Nothing,
                 u"書き出すファイルの拡張子が正しくありません（.bin か .txt にしてください）。"},
    CatalogueRow{BuildWritten, "build-written", Note, Nothing, u"{games}本のゲーム、{size}Byteのリストを書き出しました。"},
    CatalogueRow{BuildPartsWritten, "build-parts-written", Note, Nothing,
                 u"{other} に分けて、{games}本のゲーム、合わせて{size}Byteを書き出しました。"},
    // A code line read otherwise than typed; {other} is the code as read, in the form of a code line.
    CatalogueRow{CodeReadAs, "code-read-as", Warning, Line,
                 u"このコードは「{other}」と読みました。コードの行で読むのは最初の8文字（アドレス）と最後の4文字（値）"
                 u"だけで、{column}文字目から値の前までは読みません。値の後ろにコメントは書けません。"},
    CatalogueRow{WideCode, "wide-code", Warning, Line,
                 u"8桁と8桁のコードはQUVにはありません。QUVは最初の8桁と最後の4桁だけを読むため、"
                 u"このコードは「{other}」になります。"},
    CatalogueRow{WideCodeSixteenBit, "wide-code-16bit", Warning, Line,
                 u"8桁と8桁の形ですが、16ビットの書き込みなので「{other}」と同じです。そのとおりに読みました。"
                 u"8桁と4桁で書いてください。"},
    // What is wrong in a refused code line; {other} is the character.
    CatalogueRow{CodeNotHex, "code-not-hex", Error, Line,
                 u"{column}文字目の「{other}」は16進数の数字（0～9、A～F）ではありません。"},
    CatalogueRow{CodeSpaceInside, "code-space-inside", Error, Line,
                 u"{column}文字目に空白があります。アドレスの8桁と値の4桁は、それぞれ間を空けずに書いてください。"},
    CatalogueRow{CodeTab, "code-tab", Error, Line, u"{column}文字目にタブがあります。コードの前や間には半角の空白を使ってください。"},
    CatalogueRow{QuoteAmongCodes, "quote-among-codes", Error, Line,
                 u"コードの行のはずの所に「\"」で始まる行があります。前のゲームの.endか、"
                 u"前のコード名のコードの後の空行が抜けていませんか。"},
    // A list that converts, but not as its writer likely meant; {other} is the title as read.
    CatalogueRow{TitleUnclosed, "title-unclosed", Warning, Line,
                 u"タイトル行の両端が「\"」ではありません。両端の1文字ずつを除いた「{other}」をタイトルとして読みました。"},
    CatalogueRow{TitleDuplicate, "title-duplicate", Warning, Line, u"同じタイトルのゲームが{firstline}行目にもあります。"},
    CatalogueRow{GameWithoutCode, "game-without-code", Warning, Line, u"このゲームにはコードが1つもありません。"},
    CatalogueRow{ListWithoutGames, "list-without-games", Warning, Nothing,
                 u"ゲームが1つもありません。リストはタイトル行から書き始めます。"},
    CatalogueRow{BinaryListNamedText, "binary-named-txt", Error, Nothing,
                 u"このファイルはテキストのリストではなく、バイナリのリスト（.bin）です。"
                 u"名前の終わりを.binに変えてから変換してください。"},
    // The front end names the text list replaced; {other} is the name the old one keeps.
    CatalogueRow{TextListKept, "text-list-kept", Note, Nothing,
                 u"置き換える前のテキストのリストは内容が違うため、「{other}」として残しました。"},
    CatalogueRow{PlanKeepsTextList, "plan-keeps-text-list", Note, Nothing,
                 u"既にあるテキストのリストは内容が違うため、「{other}」として残してから置き換えます"
                 u"（予定のみで、まだ何もしていません）。"},
    CatalogueRow{CheatFileOnlyMasterCodes, "cheat-file-only-master-codes", Warning, Nothing,
                 u"マスターコードしかなく、オン・オフを選べるコードがないため、ゲームにしませんでした。"},
    // {other} is the line as written.
    CatalogueRow{CheatLineSkipped, "cheat-line-skipped", Note, Line,
                 u"コード名の行でもコードの行でもないため、「{other}」を読み飛ばしました。"},
    CatalogueRow{CheatCodesWithoutName, "cheat-codes-without-name", Warning, Line,
                 u"この行からのコードは上に名前の行がないため、取り込みませんでした。コード名の行を上に書いてください。"},
    // {other} is the title the game got.
    CatalogueRow{BuildTitleDistinguished, "build-title-distinguished", Note, Subject,
                 u"同じタイトルのゲームがほかにもあり、QUVで見分けられないため、タイトルを「{other}」にしました。"},
    // {other} is the console the file's codes are for.
    CatalogueRow{CheatFileConsoleDiffers, "cheat-file-console-differs", Error, Nothing,
                 u"{other}のチートファイルで、作るリストのゲーム機と違うため、読み込みませんでした。"},
    CatalogueRow{ListGameNotFound, "list-game-not-found", Error, Subject, u"この指定に当てはまるゲームはありません。"},
    // {other} is the kind's id, the name a person looks it up by.
    CatalogueRow{MessagesFolded, "messages-folded", Note, Nothing,
                 u"「{other}」のメッセージは全部で{count}件です。ゲームごとに最初の1件だけを表示しました。"},
};

// True only when row i holds kind i for every i. A kind added to the enumeration without its row,
// or a row placed elsewhere, shifts some kind off its index, and the build stops at the assertion
// below. CatalogueRowOf relies on this to index without searching.
constexpr bool InEnumerationOrder()
{
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (static_cast<std::size_t>(Rows[i].Kind) != i) {
            return false;
        }
    }
    // The loop alone would pass if the last kinds had no rows; comparing the count closes that
    // case.
    return static_cast<std::size_t>(KindCount) == Rows.size();
}
static_assert(InEnumerationOrder(), "one row per kind, in the order of the enumeration");

// The kinds read off the rows, in row order, which by the check above is enumeration order. The
// list is kept in static storage so that the span AllDiagnosticKinds returns stays valid.
constexpr std::array<DiagnosticKind, Rows.size()> KindList = [] {
    std::array<DiagnosticKind, Rows.size()> list{};
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        list[i] = Rows[i].Kind;
    }
    return list;
}();

// The field a placeholder takes its number (or, for Other, its name) from.
enum class Field { Line, Offset, Value, Games, Other, Column };

// Maps a placeholder's name, the text between its braces, to the field it is filled from. Five
// names share Value, so the name only tells the reader what the number means. Any other name gives
// nullopt: PlaceholdersKnown fails on it, and FillSentence leaves it in place as text.
constexpr std::optional<Field> FieldOf(std::u16string_view name)
{
    if (name == u"line") {
        return Field::Line;
    }
    if (name == u"offset") {
        return Field::Offset;
    }
    if (name == u"limit" || name == u"size" || name == u"count" || name == u"firstline" || name == u"length") {
        return Field::Value;
    }
    if (name == u"games") {
        return Field::Games;
    }
    if (name == u"other") {
        return Field::Other;
    }
    if (name == u"column") {
        return Field::Column;
    }
    return std::nullopt;
}

// Every brace opens a placeholder the filler knows and is closed.
constexpr bool PlaceholdersKnown(std::u16string_view sentence)
{
    // Each pass takes the first closing brace after this opening brace, and everything between the
    // two must be a known name. In "{size}Byte" the name is size, which maps to Value, so the
    // sentence passes. A "{" with no "}" after it, or "{sizes}", fails.
    for (std::size_t at = sentence.find(u'{'); at != std::u16string_view::npos; at = sentence.find(u'{', at + 1)) {
        const std::size_t end = sentence.find(u'}', at);
        if (end == std::u16string_view::npos || !FieldOf(sentence.substr(at + 1, end - at - 1))) {
            return false;
        }
    }
    return true;
}

// Checks the sentence of every row and also LinePlace, so that a misspelt placeholder in any of
// them stops the build instead of reaching a user as raw braces.
constexpr bool EverySentenceFillable()
{
    for (const CatalogueRow& row : Rows) {
        if (!PlaceholdersKnown(row.Sentence)) {
            return false;
        }
    }
    return PlaceholdersKnown(Sentences::LinePlace);
}
static_assert(EverySentenceFillable(), "a placeholder the filler does not know");

// The number that a numeric field shows. Other is a name, not a number, and FillSentence never
// asks for it; the fallback to Value only keeps the function total.
std::int64_t NumberOf(Field field, const Diagnostic& d)
{
    switch (field) {
    case Field::Line: return d.Line;
    case Field::Offset: return d.Offset;
    case Field::Value: return d.Value;
    case Field::Games: return d.Games;
    case Field::Column: return d.Column;
    case Field::Other: break;  // a name, which FillSentence takes itself
    }
    return d.Value;
}

}  // namespace

// A direct index into the rows, which the enumeration-order assertion makes match. kind must be
// one of the enumerators below KindCount.
const CatalogueRow& CatalogueRowOf(DiagnosticKind kind) noexcept
{
    return Rows[static_cast<std::size_t>(kind)];
}

// The view points into the static table, so it stays valid for the whole run.
std::string_view KindName(DiagnosticKind kind) noexcept
{
    return CatalogueRowOf(kind).Id;
}

// The reverse of KindName: a linear scan that compares each id exactly, case included, and returns
// the first match; a name that no row has gives nullopt.
std::optional<DiagnosticKind> KindFromName(std::string_view name) noexcept
{
    for (const CatalogueRow& row : Rows) {
        if (row.Id == name) {
            return row.Kind;
        }
    }
    return std::nullopt;
}

// Every kind once, in enumeration order, as a view of the static list above.
std::span<const DiagnosticKind> AllDiagnosticKinds() noexcept
{
    return KindList;
}

// Copies the sentence, replacing each brace pair whose name FieldOf knows. from marks the first
// character not yet copied. On a known placeholder, the text up to its brace is copied, then the
// value, and from and at move past the closing brace. An unknown name is skipped without moving
// from, so it is later copied as it stands. With LinePlace and a Line of 12 the result is "12行目".
std::u16string FillSentence(std::u16string_view sentence, const Diagnostic& diagnostic)
{
    std::u16string text;
    std::size_t from = 0;
    for (std::size_t at = sentence.find(u'{'); at != std::u16string_view::npos; at = sentence.find(u'{', at + 1)) {
        const std::size_t end = sentence.find(u'}', at);
        // If no closing brace follows this one, none follows any later opening brace either.
        // Searching stops here, and the tail is appended after the loop.
        if (end == std::u16string_view::npos) {
            break;
        }
        const auto field = FieldOf(sentence.substr(at + 1, end - at - 1));
        if (!field) {
            continue;  // a brace of the text itself
        }
        text += sentence.substr(from, at - from);
        // Other goes through EscapeControls; every other field is a number written by Decimal.
        text += *field == Field::Other ? EscapeControls(diagnostic.Other) : Decimal(NumberOf(*field, diagnostic));
        from = end + 1;
        // Makes the next search start just after the closing brace rather than inside the
        // placeholder just handled.
        at = end;
    }
    text += sentence.substr(from);
    return text;
}

// Writes value in base ten with no locale or grouping, and a minus sign in front when it is
// negative.
std::u16string Decimal(std::int64_t value)
{
    std::u16string digits;
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, where 0 minus the value wraps to its absolute
    // value. For the smallest int64 value, -9223372036854775808, this gives 9223372036854775808,
    // which negating the signed value could not hold.
    auto magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // A do loop, so that zero still yields the one digit "0". Digits come out lowest first and are
    // put at the front: 205 builds "5", then "05", then "205".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        digits.insert(digits.begin(), u'-');
    }
    return digits;
}

}  // namespace quv
