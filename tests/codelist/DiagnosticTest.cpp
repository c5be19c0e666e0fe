#include "codelist/Diagnostic.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace quv::test {
namespace {

TEST(Diagnostic, EveryKindHasItsOwnNameAndText)
{
    std::set<std::string_view> names;
    for (const DiagnosticKind kind : AllDiagnosticKinds()) {
        const std::string_view name = KindName(kind);
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(KindFromName(name), kind) << name;
        EXPECT_FALSE(DiagnosticText(Diagnostic{.Kind = kind, .Line = 3, .Offset = 5, .Value = 20}).empty()) << name;
    }
    EXPECT_EQ(KindFromName("no-such-kind"), std::nullopt);
}

TEST(Diagnostic, ComposesTheSystemsTexts)
{
    const struct {
        Diagnostic Value;
        std::string Text;
        std::string MessageBox;
    } cases[] = {
        {{.Kind = DiagnosticKind::TooManyCodes, .Line = 35, .Value = 20},
         "1つのコード名に20個以上のコードが設定されています。(35行目",
         "1つのコード名に20個以上のコードが設定されています。(35行目"},
        {{.Kind = DiagnosticKind::TooManyMasterCodes, .Line = 47, .Value = 20},
         "1つのマスターコードに20個以上のコードが設定されています。(47行目",
         "1つのマスターコードに20個以上のコードが設定されています。(47行目"},
        {{.Kind = DiagnosticKind::SizeOverLimit, .Value = 32769},
         "ファイルサイズが32kByteを超えました。(32769Byte)\nこのファイルはQUVにロードすることは出来ません。",
         "ファイルサイズが32kByteを超えました。(32769Byte)\nこのファイルはQUVにロードすることは出来ません。"},
        {{.Kind = DiagnosticKind::ListCutShort, .Offset = 41},
         "ファイルが途中で終わっています。(オフセット 41)", "ファイルが途中で終わっています。(オフセット 41)"},
        {{.Kind = DiagnosticKind::BadCodeLine, .Line = 3}, "コードの書式が正しくありません。",
         "3行目: コードの書式が正しくありません。\n変換を中止しました。"},
        {{.Kind = DiagnosticKind::OutputUnwritable, .Path = u"/x/GAME.bin", .Detail = u"No space left on device"},
         "変換先ファイルを作成できません。",
         "変換先ファイルを作成できません。\n/x/GAME.bin\nNo space left on device"},
        {{.Kind = DiagnosticKind::SourceUnreadable, .Path = u"/x/GAME.txt"}, "変換元ファイルを開けません。",
         "変換元ファイルを開けません。\n/x/GAME.txt"},
        {{.Kind = DiagnosticKind::SourceEmpty, .Path = u"/x/GAME.txt"}, "変換元ファイルが空です。",
         "変換元ファイルが空です。"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(U8(DiagnosticText(row.Value)), row.Text);
        EXPECT_EQ(U8(MessageBoxText(row.Value)), row.MessageBox);
    }
}

TEST(Diagnostic, SeverityFollowsTheKind)
{
    EXPECT_EQ(Diagnostic{.Kind = DiagnosticKind::BadCodeLine}.Severity(), Severity::Error);
    EXPECT_EQ(Diagnostic{.Kind = DiagnosticKind::TooManyCodes}.Severity(), Severity::Warning);
    EXPECT_EQ(Diagnostic{.Kind = DiagnosticKind::ListCutShort}.Severity(), Severity::Warning);
    EXPECT_EQ(Diagnostic{.Kind = DiagnosticKind::ListSize}.Severity(), Severity::Note);
}

}  // namespace
}  // namespace quv::test
