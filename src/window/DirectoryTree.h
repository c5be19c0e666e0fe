#pragma once
// Dir1: the directory tree of one drive, opened down to its current directory.

#include <QIcon>
#include <QString>
#include <QTreeWidget>

namespace quv {

class DirectoryTree final : public QTreeWidget {
    Q_OBJECT

public:
    explicit DirectoryTree(QWidget* parent = nullptr);

    QString Root() const { return root_; }
    QString Path() const { return path_; }

    // Shows the tree of the drive at `root`, opened down to `path`, which
    // becomes the current directory. Emits PathChanged when the path differs.
    void ShowPath(const QString& root, const QString& path);

protected:
    void changeEvent(QEvent* event) override;

signals:
    void PathChanged(const QString& path);
    // The user picked another directory; it becomes the path only through ShowPath.
    void DirectoryChosen(const QString& path);

private:
    QTreeWidgetItem* AddDirectory(QTreeWidgetItem* parent, const QString& name, const QString& path);
    void Populate(QTreeWidgetItem* item);
    QTreeWidgetItem* Find(const QString& path) const;
    void Rebuild();
    void MakeCurrent(QTreeWidgetItem* item);
    void CurrentItemChanged(QTreeWidgetItem* current);
    void FitColumn();
    // Scrolls sideways as little as shows the start of the item's name.
    void ShowNameStart(QTreeWidgetItem* item);

    QString root_;
    QString path_;
    QIcon closedIcon_;
    QIcon openIcon_;
    bool fitting_ = false;
    // The user is choosing a folder (a click or a key in the tree itself).
    bool choosing_ = false;
};

// The tree's own folder pictures: a closed folder, and an open one for the
// folders on the way down to the current directory. Drawn for one and for
// two device pixels per pixel. They are the program's own rather than the
// style's: asking the icon theme for a folder took longer than building the
// rest of the window.
QIcon ClosedFolderIcon();
QIcon OpenFolderIcon();

// `name` inside `directory`, with one separator between them.
QString JoinPath(const QString& directory, const QString& name);

}  // namespace quv
