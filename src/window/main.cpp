// quvconv: the window program.

#include "window/MainScr.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* Version = "quvconv " QUVCONV_VERSION "\n";

// What --help says; like every text of the program, in Japanese.
constexpr const char* Help =
    "使い方: quvconv [オプション]...\n"
    "QUV PS & SS 改造ｺｰﾄﾞ変換 のウィンドウを開きます。QUV のコードリストを、テキスト（.txt）と\n"
    "バイナリ（.bin）の間で、PlayStation 用と Saturn 用のどちらも、どちらの向きにも変換します。\n"
    "\n"
    "左で変換元のリストを選び、右でゲーム機と変換方向を選んで「変換開始」を押すと、\n"
    "変換したリストが変換元と同じフォルダに同じ名前で書き出されます。\n"
    "変換中は「中止」で止められます。フォルダの参照は現在のディレクトリから始まります。\n"
    "\n"
    "オプション:\n"
    "  -h, --help     この説明を表示して終了します\n"
    "  -v, --version  バージョンを表示して終了します\n"
    "\n"
    "Qt のオプション（-platform NAME など）も使えます。\n"
    "ウィンドウなしで同じ変換をするには quvconv-cli を使います。\n"
    "テキストリストの書き方と各メッセージの意味: man 5 quvconv-list\n";

bool Asked(int argc, char* argv[], const char* shortName, const char* longName)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], shortName) == 0 || std::strcmp(argv[i], longName) == 0) {
            return true;
        }
    }
    return false;
}

QtMessageHandler previousHandler = nullptr;

// While the application starts, the only fatal message Qt gives is that no
// platform plugin could open a display: said in one line, ending the program
// with a status instead of an abort. The platform plugins' own warnings on
// the way there are what that line sums up.
void StartingMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray x11 = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (x11.isEmpty() && wayland.isEmpty()) {
            std::fputs("quvconv: 画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。"
                       "ウィンドウなしで変換するには quvconv-cli を使います。\n",
                       stderr);
        } else {
            std::fprintf(stderr, "quvconv: 画面に接続できません（%s）。"
                                 "ウィンドウなしで変換するには quvconv-cli を使います。\n",
                         (x11.isEmpty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + x11).constData());
        }
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        return;
    }
    previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Answered before Qt starts: neither needs a display.
    if (Asked(argc, argv, "-h", "--help")) {
        std::fputs(Help, stdout);
        return EXIT_SUCCESS;
    }
    if (Asked(argc, argv, "-v", "--version")) {
        std::fputs(Version, stdout);
        return EXIT_SUCCESS;
    }

    previousHandler = qInstallMessageHandler(StartingMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QStringLiteral("quvconv"));
    QApplication::setApplicationVersion(QStringLiteral(QUVCONV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.quvconv.quvconv"));
    quv::MainScr window;
    window.show();
    return QApplication::exec();
}
