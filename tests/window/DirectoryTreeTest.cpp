#include "window/DirectoryTree.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace quv;

class DirectoryTreeTest : public QObject {
    Q_OBJECT

private:
    // What an icon shows, so that two icons can be compared by their looks.
    static QImage Looks(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

    // The names of the items that show the open folder, from the top down.
    static QStringList OpenItems(DirectoryTree& tree)
    {
        const QImage open = Looks(OpenFolderIcon());
        const QImage closed = Looks(ClosedFolderIcon());
        QStringList names;
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
            const QImage shown = Looks((*it)->icon(0));
            if (shown == open) {
                names += (*it)->text(0);
            } else if (shown != closed) {
                names += (*it)->text(0) + QStringLiteral(" (no folder icon)");
            }
        }
        return names;
    }

private slots:
    // Each folder picture is drawn at the tree's size for ordinary screens and
    // at twice that for high-density ones, so neither is blown up from the other.
    void folderIconsComeInBothDensities_data()
    {
        QTest::addColumn<QIcon>("icon");
        QTest::newRow("closed") << ClosedFolderIcon();
        QTest::newRow("open") << OpenFolderIcon();
    }

    void folderIconsComeInBothDensities()
    {
        QFETCH(QIcon, icon);
        for (const int ratio : {1, 2}) {
            const QPixmap shown = icon.pixmap(QSize(16, 16), ratio);
            QCOMPARE(shown.size(), QSize(16, 16) * ratio);
            QCOMPARE(shown.devicePixelRatio(), qreal(ratio));
        }
    }

    // The folders on the way down to the current one are open, every other
    // folder is closed, and moving elsewhere closes the old way.
    void opensTheFoldersOnTheWayToThePath()
    {
        QTemporaryDir root;
        for (const char* folder : {"a/b", "a/c", "d"}) {
            QVERIFY(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        }
        const QString rootName = QDir::toNativeSeparators(root.path());
        DirectoryTree tree;

        tree.ShowPath(root.path(), root.path() + "/a/b");
        QCOMPARE(OpenItems(tree), (QStringList{rootName, "a", "b"}));

        tree.ShowPath(root.path(), root.path() + "/d");
        QCOMPARE(OpenItems(tree), (QStringList{rootName, "d"}));
    }
};

QTEST_MAIN(DirectoryTreeTest)
#include "DirectoryTreeTest.moc"
