/*
 * Lists a directory's files whose names match a semicolon-separated wildcard pattern, in single
 * selection. The list is reread whenever SetPath or SetPattern is called and whenever the file
 * system watcher reports the directory changed. SetPattern compiles the pattern into patternParts_
 * once, and Reread matches each file name against those parts. The selection overrides keep the
 * current item and the selection in step: an item that becomes current is selected, and an emptied
 * selection clears the current item. FileName therefore reports the highlighted file.
 */
#include "window/FileList.h"

#include <QDir>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>

namespace quv {

namespace {

// A pattern is made ready once and then matched against every name of a
// folder: making it ready costs far more than one match.
QList<QRegularExpression> CompilePattern(const QString& pattern)
{
    QList<QRegularExpression> parts;
    // Example: "*.txt; *.bin" gives two expressions after trimming. Empty parts, as from ";;", are
    // dropped, so an empty pattern gives no parts and MatchesAny then matches nothing.
    for (const QString& part : pattern.split(u';', Qt::SkipEmptyParts)) {
        // wildcardToRegularExpression anchors the expression to the whole name, so "*.txt" does
        // not match "a.txt.bak".
        parts += QRegularExpression(QRegularExpression::wildcardToRegularExpression(part.trimmed()),
                                    QRegularExpression::CaseInsensitiveOption);
    }
    return parts;
}

bool MatchesAny(const QString& name, const QList<QRegularExpression>& parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [&name](const QRegularExpression& part) { return part.match(name).hasMatch(); });
}

}  // namespace

bool MatchesPattern(const QString& name, const QString& pattern)
{
    return MatchesAny(name, CompilePattern(pattern));
}

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FileList::DirectoryChanged);
}

void FileList::SetPath(const QString& path)
{
    // The old directory is unwatched before the new one is added, so at most the one shown
    // directory is watched; an empty path watches nothing and leaves the list empty.
    if (!path_.isEmpty()) {
        watcher_.removePath(path_);
    }
    path_ = path;
    if (!path_.isEmpty()) {
        watcher_.addPath(path_);
    }
    Reread();
}

void FileList::SetPattern(const QString& pattern)
{
    pattern_ = pattern;
    patternParts_ = CompilePattern(pattern);
    Reread();
}

QString FileList::FileName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    // Single selection leaves at most one selected item; with none the name is empty.
    return selected.isEmpty() ? QString() : selected.front()->text();
}

bool FileList::SelectFile(const QString& name)
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text() == name) {
            // The name must match exactly, case included. When it is not listed, the result is
            // false and the selection is left as it was.
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(row));
            return true;
        }
    }
    return false;
}

QItemSelectionModel::SelectionFlags FileList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (index.isValid()) {
        return QItemSelectionModel::ClearAndSelect;  // Ctrl does not part the two
    }
    return QListWidget::selectionCommand(index, event);
}

void FileList::focusInEvent(QFocusEvent* event)
{
    // Qt makes the first item current when the focus comes in by keyboard,
    // without selecting it; the list selects it before anyone is told of
    // the focus.
    if (event->reason() != Qt::MouseFocusReason && currentItem() == nullptr && count() > 0) {
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    }
    QListWidget::focusInEvent(event);
}

void FileList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A current item moved by keys or by code is selected as well, so current and selected stay
    // the same item.
    if (current.isValid() && !selectionModel()->isSelected(current)) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }
    QListWidget::currentChanged(current, previous);
}

void FileList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListWidget::selectionChanged(selected, deselected);
    // When the selection empties, the current index is cleared without touching the selection, so
    // a later keyboard focus selects the first row again in focusInEvent.
    if (!selectionModel()->hasSelection() && currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void FileList::Reread()
{
    clear();
    if (path_.isEmpty()) {
        return;
    }
    QStringList names;
    // Hidden and system files are listed too, and directories never are.
    const QStringList files = QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        if (MatchesAny(name, patternParts_)) {
            names += name;
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case, such as "A.TXT" and "a.txt", fall back to case-sensitive
        // order, so their order is the same on every reread.
        return order != 0 ? order < 0 : a < b;
    });
    addItems(names);
}

void FileList::DirectoryChanged()
{
    // The selected name and the scroll position are saved before Reread clears the list. The
    // scroll is restored after SelectFile, whose own scrolling would otherwise move the view when
    // the directory changes.
    const QString selected = FileName();
    const int scrolled = verticalScrollBar()->value();
    Reread();
    if (!selected.isEmpty()) {
        SelectFile(selected);
    }
    verticalScrollBar()->setValue(scrolled);
}

}  // namespace quv
