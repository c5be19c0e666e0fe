// quvconv-minimal-window: a window with one label and nothing else, started
// the way quvconv starts, so that the two starts can be compared.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("quvconv-minimal-window"));
    QLabel label(QStringLiteral("Hello"), &window);
    window.show();
    return QApplication::exec();
}
