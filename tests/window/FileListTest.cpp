#include "window/FileList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quv;

class FileListTest : public QObject {
    Q_OBJECT

private slots:
    void matchesPattern_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");

        QTest::newRow("same case") << "game.txt" << "*.txt" << true;
        QTest::newRow("upper-case name") << "GAME.TXT" << "*.txt" << true;
        QTest::newRow("mixed-case name") << "Game.TxT" << "*.txt" << true;
        QTest::newRow("upper-case pattern") << "game.bin" << "*.BIN" << true;
        QTest::newRow("nothing before the dot") << ".txt" << "*.txt" << true;
        QTest::newRow("another extension after") << "game.txt.bak" << "*.txt" << false;
        QTest::newRow("no dot") << "gametxt" << "*.txt" << false;
        QTest::newRow("other direction") << "game.bin" << "*.txt" << false;
        QTest::newRow("second of two patterns") << "game.bin" << "*.txt;*.bin" << true;
        QTest::newRow("everything") << "readme" << "*" << true;
    }

    void matchesPattern()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(MatchesPattern(name, pattern), matches);
    }

    // The list must never lose the user's choice while the folder changes
    // under it: a conversion writes its output beside the selected source.
    void keepsTheSelectionWhenTheFolderChanges()
    {
        QTemporaryDir folder;
        for (const char* name : {"b.txt", "A.TXT", "c.bin"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FileList list;
        list.SetPattern("*.txt");
        list.SetPath(folder.path());
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(0)->text(), QStringLiteral("A.TXT"));
        QVERIFY(list.SelectFile("b.txt"));

        QFile added(folder.filePath("0.txt"));
        QVERIFY(added.open(QIODevice::WriteOnly));
        added.close();
        QTRY_COMPARE(list.count(), 3);
        QCOMPARE(list.item(0)->text(), QStringLiteral("0.txt"));
        QCOMPARE(list.FileName(), QStringLiteral("b.txt"));

        list.SetPattern("*.bin");
        QCOMPARE(list.FileName(), QString());
    }
};

QTEST_MAIN(FileListTest)
#include "FileListTest.moc"
