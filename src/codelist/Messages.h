#pragma once
// Every text the user reads. Diagnostic.cpp composes them; callers never build or parse them.

#include <cstdint>
#include <string>
#include <string_view>

namespace quv::Messages {

inline constexpr std::u16string_view Completion = u"変換が終了しました";

// Reasons for refusing a line of a text list.
inline constexpr std::u16string_view TitleLineInvalid = u"タイトル行が正しくありません。";
inline constexpr std::u16string_view TitleEmpty = u"タイトルが空です。";
inline constexpr std::u16string_view TitleFirstCharUnusable = u"タイトルの先頭に使えない文字があります。";
inline constexpr std::u16string_view FillerInName = u"タイトルやコード名に「･」は使えません。";
inline constexpr std::u16string_view NameUnclosed = u"コード名の行に閉じる「\"」がありません。";
inline constexpr std::u16string_view NameTooLong = u"コード名が32文字を超えています。";
inline constexpr std::u16string_view TooManyGroups = u"1つのゲームに207個を超えるコード名があります。";
inline constexpr std::u16string_view CodeMalformed = u"コードの書式が正しくありません。";
inline constexpr std::u16string_view EndWithoutTitle = u"タイトルのない.ENDがあります。";
inline constexpr std::u16string_view GroupWithoutCode = u"コードが1つもないコード名があります。";
inline constexpr std::u16string_view MasterNotFirst = u"マスターコードはゲームの最初に置いてください。";

inline constexpr std::u16string_view ConversionAborted = u"変換を中止しました。";
inline constexpr std::u16string_view SourceEmpty = u"変換元ファイルが空です。";
inline constexpr std::u16string_view SourceUnreadable = u"変換元ファイルを開けません。";
inline constexpr std::u16string_view OutputUnwritable = u"変換先ファイルを作成できません。";
inline constexpr std::u16string_view OutputExists = u"変換先ファイルが既にあります。上書きするには --force を指定してください。";

// Choosing the source.
inline constexpr std::u16string_view NoSourceSelected = u"変換元ファイルを選択してください。";
inline constexpr std::u16string_view WrongExtension = u"変換元ファイルの拡張子が正しくありません。";
inline constexpr std::u16string_view ConsoleUnknown =
    u"ゲーム機を判別できません。--console playstation または --console saturn を指定してください。";

// The too-many-codes warning: prefix, limit, this, line number, LineSuffix (no closing parenthesis).
inline constexpr std::u16string_view GroupPrefix = u"1つのコード名に";
inline constexpr std::u16string_view MasterPrefix = u"1つのマスターコードに";
inline constexpr std::u16string_view TooManyCodesMiddle = u"個以上のコードが設定されています。(";
inline constexpr std::u16string_view LineSuffix = u"行目";

// The size warning: SizeOver, the size, SizeOverUnit, then on a line of its own SizeOverReason.
inline constexpr std::u16string_view SizeOver = u"ファイルサイズが32kByteを超えました。(";
inline constexpr std::u16string_view SizeOverUnit = u"Byte)";
inline constexpr std::u16string_view SizeOverReason = u"このファイルはQUVにロードすることは出来ません。";

// A binary list that ends inside a record: CutShort, the record's offset, CutShortEnd.
inline constexpr std::u16string_view CutShort = u"ファイルが途中で終わっています。(オフセット ";
inline constexpr std::u16string_view CutShortEnd = u")";

// What a check reports besides problems: the number, then the text.
inline constexpr std::u16string_view ListSizeBefore = u"変換後のファイルサイズは";
inline constexpr std::u16string_view ListSizeAfter = u"Byteです。";
inline constexpr std::u16string_view GamesReadAfter = u"本のゲームを読み込みました。";

// Importing an emulator's cheat file; the code's name stands before the text.
inline constexpr std::u16string_view CheatPlaceholder =
    u"値の決まっていない桁「?」があるため、このコードは取り込みませんでした。";
inline constexpr std::u16string_view CheatWideCode =
    u"8桁と8桁の形のコードはQUVで使えないため、このコードは取り込みませんでした。";
inline constexpr std::u16string_view CheatEncryptedCode =
    u"「$」で始まる暗号化されたコードは読めないため、このコードは取り込みませんでした。";
inline constexpr std::u16string_view CheatCodeUnreadable =
    u"コードの書式を読み取れないため、このコードは取り込みませんでした。";
inline constexpr std::u16string_view CheatWithoutCode = u"コードが書かれていないため、このコードは取り込みませんでした。";
// CheatTooManyCodesBefore, the limit, CheatTooManyCodesAfter.
inline constexpr std::u16string_view CheatTooManyCodesBefore = u"コードが";
inline constexpr std::u16string_view CheatTooManyCodesAfter = u"個を超えるため、このコードは取り込みませんでした。";
// CheatTooManyGroupsBefore, the limit, CheatTooManyGroupsAfter.
inline constexpr std::u16string_view CheatTooManyGroupsBefore = u"1つのゲームに置けるコード名は";
inline constexpr std::u16string_view CheatTooManyGroupsAfter = u"個までのため、このコードは取り込みませんでした。";
// CheatNameShortenedBefore, the limit, CheatNameShortenedAfter.
inline constexpr std::u16string_view CheatNameShortenedBefore = u"コード名を";
inline constexpr std::u16string_view CheatNameShortenedAfter = u"文字に切り詰めました。";
inline constexpr std::u16string_view CharReplaced =
    u"QUVで表示できない文字を「?」に（「\"」は「'」に）置き換えました。";
inline constexpr std::u16string_view CheatFileWithoutCodes = u"取り込めるコードが1つもありません。";

std::u16string Decimal(std::int64_t value);

}  // namespace quv::Messages
