#include "window/DirectoryTree.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidgetItemIterator>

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

}  // namespace

QString JoinPath(const QString& directory, const QString& name)
{
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}

DirectoryTree::DirectoryTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setIndentation(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    TakeIconsFromStyle();
    connect(this, &QTreeWidget::itemExpanded, this, &DirectoryTree::Populate);
    connect(this, &QTreeWidget::currentItemChanged, this, &DirectoryTree::CurrentItemChanged);
}

void DirectoryTree::TakeIconsFromStyle()
{
    closedIcon_ = style()->standardIcon(QStyle::SP_DirClosedIcon);
    openIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
}

void DirectoryTree::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        TakeIconsFromStyle();
    }
    QTreeWidget::changeEvent(event);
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
    // The folder above and the folders below it stay in sight.
    scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void DirectoryTree::CurrentItemChanged(QTreeWidgetItem* current)
{
    if (current == nullptr) {
        return;
    }
    const QString path = current->data(0, PathRole).toString();
    if (path != path_) {
        emit DirectoryChosen(path);
    }
}

}  // namespace quv
