/*
 * Registers with Qt's accessibility a factory that builds interfaces for two of the window's
 * widget classes, picked by class name, and returns null for every other object so Qt falls back
 * to its own interfaces. The drive list's interface takes its value from the combo box's current
 * text and exposes the combo's popup view as its one child. It opens that popup for the show-menu
 * and press actions and hands every other action to the base class.
 */
#include "window/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace quv {
namespace {

// DriveList as a combo box: named by its accessible name, its value the
// drive shown, its one child the list that drops down, its actions those of
// Qt's own combo box.
class DriveListInterface final : public QAccessibleWidget {
public:
    explicit DriveListInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            return List()->currentText();
        }
        // Every other kind, the name among them, goes to QAccessibleWidget, so the current entry
        // is spoken as the value and not as the name.
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only the popup view is a child here; a null interface or any other object gets -1.
        return child != nullptr && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            List()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    // The static cast relies on the factory building this interface only for objects whose class
    // name is quv::DriveList, which derives from QComboBox.
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* WindowInterfaces(const QString& className, QObject* object)
{
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // The main screen gets the Window role only as a top-level window; otherwise it falls through
    // to null and Qt's default interface.
    if (className == u"quv::MainScr" && widget->isWindow()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == u"quv::DriveList") {
        return new DriveListInterface(widget);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces()
{
    // A function-local static is initialised exactly once, so repeated calls install the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(WindowInterfaces);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace quv
