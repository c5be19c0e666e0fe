#pragma once
// Every text the user reads. Composed here once; callers never build or parse them.

#include <cstdint>
#include <string>
#include <string_view>

namespace quv::Messages {

inline constexpr std::u16string_view NewLine = u"\r\n";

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

// Choosing the source.
inline constexpr std::u16string_view NoSourceSelected = u"変換元ファイルを選択してください。";
inline constexpr std::u16string_view WrongExtension = u"変換元ファイルの拡張子が正しくありません。";
inline constexpr std::u16string_view ConsoleUnknown =
    u"ゲーム機を判別できません。--console playstation または --console saturn を指定してください。";

// Prefixes of the too-many-codes message.
inline constexpr std::u16string_view GroupPrefix = u"1つのコード名に";
inline constexpr std::u16string_view MasterPrefix = u"1つのマスターコードに";

std::u16string Decimal(std::int64_t value);

// "1つのコード名に20個以上のコードが設定されています。(35行目" (no closing parenthesis).
std::u16string TooManyCodes(std::u16string_view prefix, int limit, std::int64_t line);

// Two lines: the size in bytes, then why the device cannot load the list.
std::u16string SizeWarning(std::int64_t size);

// A binary list that ends inside a record; `offset` is where the record starts.
std::u16string ListCutShort(std::int64_t offset);

}  // namespace quv::Messages
