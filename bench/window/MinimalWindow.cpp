// quvconv-minimal-window: a window with one label and nothing else, started
// the way quvconv starts, so that the two starts can be compared.
//   quvconv-minimal-window            the label says "Hello"
//   quvconv-minimal-window captions   the label holds quvconv's captions, in
//                                     the 12-pixel Japanese face quvconv uses
// The second weighs what quvconv adds beyond drawing its own words.

#include "window/WindowTexts.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    const bool captions = argc > 1 && std::strcmp(argv[1], "captions") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(captions ? quv::WindowTexts::Title : QStringLiteral("quvconv-minimal-window"));
    QLabel label(QStringLiteral("Hello"), &window);
    if (captions) {
        namespace T = quv::WindowTexts;
        window.setStyleSheet(QStringLiteral("* { font-family: \"IPAPGothic\"; font-size: 12px; }"));
        label.setText(QStringList{T::SourceFrame, T::MachineFrame, T::DirectionFrame, T::Playstation, T::Saturn,
                                  T::TxtToBin, T::BinToTxt, T::Start, T::Exit}
                          .join(u'\n'));
    }
    window.show();
    return QApplication::exec();
}
