#pragma once
// The window's one message box, for every message it gives.

#include <QString>

class QWidget;

namespace quv {

// Shows `text` with an OK button over the window `over` belongs to, titled
// like that window, and returns once the user has closed it.
void ShowMessage(QWidget* over, const QString& text);

}  // namespace quv
