#include "window/DirectoryTree.h"

#include "folder-closed-16.xpm"
#include "folder-closed-32.xpm"
#include "folder-open-16.xpm"
#include "folder-open-32.xpm"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace quv {
namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int PopulatedRole = Qt::UserRole + 1;

// The names that lead from `root` down to `path`; none when `path` lies elsewhere.
QStringList StepsBelow(const QString& root, const QString& path)
{
    if (path != root && !path.startsWith(JoinPath(root, QString()))) {
        return {};
    }
    return path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
}

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* item, const QString& name)
{
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == name) {
            return item->child(i);
        }
    }
    return nullptr;
}

// One picture drawn twice: for one device pixel per pixel and for two.
QIcon OfBothDensities(const char* const* single, const char* const* twice)
{
    QIcon icon;
    icon.addPixmap(QPixmap(single));
    icon.addPixmap(QPixmap(twice));
    return icon;
}

}  // namespace

QIcon ClosedFolderIcon()
{
    return OfBothDensities(folder_closed_16_xpm, folder_closed_32_xpm);
}

QIcon OpenFolderIcon()
{
    return OfBothDensities(folder_open_16_xpm, folder_open_32_xpm);
}

QString JoinPath(const QString& directory, const QString& name)
{
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}

DirectoryTree::DirectoryTree(QWidget* parent)
    : QTreeWidget(parent), closedIcon_(ClosedFolderIcon()), openIcon_(OpenFolderIcon())
{
    setColumnCount(1);
    header()->hide();
    // The column is as wide as the widest name shown, which the tree sets
    // itself whenever that can change (FitColumn): the header's own fitting
    // measured every name several times over while the window was built.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setIndentation(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        Populate(item);
        FitColumn();
    });
    connect(this, &QTreeWidget::itemCollapsed, this, &DirectoryTree::FitColumn);
    connect(this, &QTreeWidget::currentItemChanged, this, &DirectoryTree::CurrentItemChanged);
}

void DirectoryTree::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitColumn();
    }
}

void DirectoryTree::FitColumn()
{
    // Measured once, in the font the style gives the tree: polishing it here
    // changes the font, and the refit that change asks for is this one.
    if (fitting_) {
        return;
    }
    fitting_ = true;
    ensurePolished();
    // Not stretched to the tree's width: a long name makes the tree scroll
    // sideways. Said here, not when the tree is made, where the header would
    // measure itself in the application's default face and load that face
    // for nothing.
    header()->setStretchLastSection(false);
    header()->resizeSection(0, sizeHintForColumn(0));
    fitting_ = false;
}

void DirectoryTree::ShowPath(const QString& root, const QString& path)
{
    const bool changed = path != path_;
    const bool sameTree = root == root_;
    root_ = root;
    path_ = path;
    QTreeWidgetItem* item = sameTree ? Find(path_) : nullptr;
    if (item == nullptr) {
        Rebuild();
    } else {
        MakeCurrent(item);
    }
    if (changed) {
        emit PathChanged(path_);
    }
}

QTreeWidgetItem* DirectoryTree::AddDirectory(QTreeWidgetItem* parent, const QString& name, const QString& path)
{
    auto* item = parent == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parent);
    item->setText(0, name);
    item->setData(0, PathRole, path);
    item->setIcon(0, closedIcon_);
    // Children are read when the item opens; until then it may have some.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void DirectoryTree::Populate(QTreeWidgetItem* item)
{
    if (item->data(0, PopulatedRole).toBool()) {
        return;
    }
    item->setData(0, PopulatedRole, true);
    const QString directory = item->data(0, PathRole).toString();
    const QStringList names = QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        AddDirectory(item, name, JoinPath(directory, name));
    }
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* DirectoryTree::Find(const QString& path) const
{
    QTreeWidgetItem* item = topLevelItem(0);
    if (item == nullptr || (path != root_ && StepsBelow(root_, path).isEmpty())) {
        return nullptr;
    }
    for (const QString& step : StepsBelow(root_, path)) {
        item = ChildNamed(item, step);
        if (item == nullptr) {
            return nullptr;
        }
    }
    return item;
}

void DirectoryTree::Rebuild()
{
    const QSignalBlocker blocker(this);
    clear();
    QTreeWidgetItem* item = AddDirectory(nullptr, QDir::toNativeSeparators(root_), root_);
    QString directory = root_;
    for (const QString& step : StepsBelow(root_, path_)) {
        Populate(item);
        directory = JoinPath(directory, step);
        QTreeWidgetItem* next = ChildNamed(item, step);
        // A directory the listing leaves out (hidden, or not listable) still
        // stands on the way down to the current one.
        item = next != nullptr ? next : AddDirectory(item, step, directory);
    }
    MakeCurrent(item);
}

void DirectoryTree::MakeCurrent(QTreeWidgetItem* item)
{
    const QSignalBlocker blocker(this);
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        (*it)->setIcon(0, closedIcon_);
    }
    for (QTreeWidgetItem* open = item; open != nullptr; open = open->parent()) {
        Populate(open);
        open->setExpanded(true);
        open->setIcon(0, openIcon_);
    }
    setCurrentItem(item);
    FitColumn();
    // A folder the user has just chosen (a click, an arrow key) is where the
    // user looks, and the tree has already brought it into sight: moving the
    // tree now would put another folder under the pointer, and the click
    // would end on that one. A folder shown for other reasons comes into the
    // middle, so that the folder above and the folders below it stay in sight.
    if (!choosing_) {
        const int across = horizontalScrollBar()->value();
        scrollToItem(item, QAbstractItemView::PositionAtCenter);
        horizontalScrollBar()->setValue(across);
    }
    // Sideways, the tree moves only as far as the start of the name needs:
    // Qt's own centring moves the whole column, and with a name wider than
    // the tree that takes every shorter name out of sight.
    ShowNameStart(item);
}

void DirectoryTree::ShowNameStart(QTreeWidgetItem* item)
{
    QScrollBar* across = horizontalScrollBar();
    const int width = viewport()->width();
    // Where the folder's picture starts, in the column's own coordinates.
    const int start = visualItemRect(item).left() + across->value();
    const int needed = std::min(width, iconSize().width() + 6 + fontMetrics().horizontalAdvance(item->text(0)));
    if (start < across->value()) {
        across->setValue(start);
    } else if (start + needed > across->value() + width) {
        across->setValue(start + needed - width);
    }
}

void DirectoryTree::CurrentItemChanged(QTreeWidgetItem* current)
{
    if (current == nullptr) {
        return;
    }
    const QString path = current->data(0, PathRole).toString();
    if (path != path_) {
        choosing_ = true;
        emit DirectoryChosen(path);
        choosing_ = false;
    }
}

}  // namespace quv
