#include "window/MessageBox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

namespace quv {

void ShowMessage(QWidget* over, const QString& text)
{
    QWidget* window = over->window();
    QMessageBox box(QMessageBox::NoIcon, window->windowTitle(),
                    QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok, window);
    box.setTextFormat(Qt::PlainText);
    // A short message would make the box too narrow for its title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 100;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    box.exec();
}

}  // namespace quv
