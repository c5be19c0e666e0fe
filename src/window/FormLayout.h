#pragma once
// How the window's controls are placed: at fixed positions drawn in twips.

#include <QRect>
#include <QString>

namespace quv {

// 15 twips make one device-independent pixel, so Qt scales the window on
// high-density screens.
constexpr int Twips(int twips)
{
    return twips / 15;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

// Names `widget` (its objectName, which tests and accessibility tools find it
// by) and puts it at `geometry` within its parent.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace quv
