// quvconv: the window program.

#include "window/MainScr.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quvconv"));
    QApplication::setApplicationVersion(QStringLiteral(QUVCONV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quvconv"));
    quv::MainScr window;
    window.show();
    return QApplication::exec();
}
