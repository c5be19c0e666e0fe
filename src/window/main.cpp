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

// The text help2man and a user read; the window's own words are Japanese,
// the program's options speak the language of the command line.
constexpr const char* Help =
    "Usage: quvconv [OPTION]...\n"
    "Open the QUV PS & SS code converter window (QUV PS & SS 改造ｺｰﾄﾞ変換), which converts\n"
    "cheat-code lists for the QUV device between text (.txt) and binary (.bin),\n"
    "for PlayStation and Saturn, in both directions.\n"
    "\n"
    "Browse to a list on the left, choose the console and the direction on the\n"
    "right, and press 変換開始; the converted list is written beside the source\n"
    "under the same name. While a conversion runs, 中止 stops it.\n"
    "The browser starts in the current directory.\n"
    "\n"
    "Options:\n"
    "  -h, --help     display this help and exit\n"
    "  -v, --version  output version information and exit\n"
    "\n"
    "Qt's own options (such as -platform NAME) are accepted as well.\n"
    "quvconv-cli runs the same conversions without a window.\n";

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
            std::fputs("quvconv: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                       "quvconv-cli converts without a window\n",
                       stderr);
        } else {
            std::fprintf(stderr, "quvconv: no display available (cannot connect to %s); "
                                 "quvconv-cli converts without a window\n",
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
