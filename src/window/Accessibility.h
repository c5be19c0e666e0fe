#pragma once
// What the window tells assistive technology (a screen reader, through
// AT-SPI on Linux) where Qt's own accessible interfaces would tell it
// something a listener does not understand.

#include <QComboBox>

namespace quv {

// Drive1: a drive list whose accessible name is its own ("ドライブ"). Qt names
// a combo box on Linux by its current entry, so a screen reader would have
// announced the list as "/" and nothing else.
class DriveList final : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;
};

// Installs, once, the interfaces of the window itself (a window with its
// title, where Qt offers a plain client area) and of DriveList.
void InstallAccessibleInterfaces();

}  // namespace quv
