#pragma once
// The window's own words: its title, captions, and the messages that only the
// window can give (the system's sentences live in codelist/Catalogue.h).

#include <QString>

namespace quv::WindowTexts {

inline const QString Title = QStringLiteral("QUV PS & SS 改造ｺｰﾄﾞ変換");

inline const QString SourceFrame = QStringLiteral("変換元ﾌｧｲﾙ参照");
inline const QString MachineFrame = QStringLiteral("対象ゲーム機");
inline const QString DirectionFrame = QStringLiteral("変換方向");

inline const QString Playstation = QStringLiteral("Playstation");
inline const QString Saturn = QStringLiteral("Saturn");
inline const QString TxtToBin = QStringLiteral(".TXT→.BIN");
inline const QString BinToTxt = QStringLiteral(".BIN→.TXT");

// Two ordinary spaces stand between the two characters of the second button.
inline const QString Start = QStringLiteral("変換開始");
inline const QString Exit = QStringLiteral("終  了");
inline const QString Busy = QStringLiteral("変換中");
inline const QString Stop = QStringLiteral("中  止");

// The names a screen reader gives the three parts of the browser, which have
// no caption of their own: the words of the frame they sit in.
inline const QString DriveName = QStringLiteral("ドライブ");
inline const QString FolderName = QStringLiteral("フォルダ");
inline const QString FileName = QStringLiteral("ファイル");

// A caption as speech says it: the spaces that spread "終  了" over its
// button would split it into two words for a screen reader.
inline QString Spoken(const QString& caption)
{
    return QString(caption).remove(u' ');
}

inline const QString TxtPattern = QStringLiteral("*.txt");
inline const QString BinPattern = QStringLiteral("*.bin");

inline const QString NoFileSelected = QStringLiteral("変換元ファイルを選択してください。");
// Followed by a line break and the folder's path.
inline const QString DriveUnreadable = QStringLiteral("ドライブを読み込めません。");
inline const QString FolderUnreadable = QStringLiteral("フォルダを開けません。");

}  // namespace quv::WindowTexts
