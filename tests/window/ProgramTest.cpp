// The window program as a user starts it from a shell: what it answers
// without a window, and what it says when no window can open.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class ProgramTest : public QObject {
    Q_OBJECT

private:
    struct Run {
        int Status = -1;
        QProcess::ExitStatus How = QProcess::CrashExit;
        QString Out;
        QString Err;
    };

    // Runs quvconv with `arguments`, its environment less the display
    // variables and with `extra` added.
    static Run Start(const QStringList& arguments, const QStringList& extra)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        for (const QString& setting : extra) {
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUVCONV_PATH), arguments);
        Run run;
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            return run;
        }
        run.Status = program.exitCode();
        run.How = program.exitStatus();
        run.Out = QString::fromUtf8(program.readAllStandardOutput());
        run.Err = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

private slots:
    void answersWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");

        QTest::newRow("--help") << QStringList{"--help"} << "使い方: quvconv [オプション]...";
        QTest::newRow("-h") << QStringList{"-h"} << "使い方: quvconv [オプション]...";
        QTest::newRow("--version") << QStringList{"--version"} << "quvconv " QUVCONV_VERSION;
        QTest::newRow("-v") << QStringList{"-v"} << "quvconv " QUVCONV_VERSION;
    }

    // No display is there, so a window would not open: the answer comes first.
    void answersWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const Run run = Start(arguments, {});
        QCOMPARE(run.How, QProcess::NormalExit);
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out.section(u'\n', 0, 0), firstLine);
        QCOMPARE(run.Err, QString());
    }

    void saysSoWhenNoDisplayIsThere_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("line");

        QTest::newRow("none set") << QStringList{}
                                  << "quvconv: 画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。"
                                     "ウィンドウなしで変換するには quvconv-cli を使います。\n";
        QTest::newRow("an X display nobody serves")
            << QStringList{"DISPLAY=:97"}
            << "quvconv: 画面に接続できません（DISPLAY=:97）。ウィンドウなしで変換するには quvconv-cli を使います。\n";
    }

    void saysSoWhenNoDisplayIsThere()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, line);
        const Run run = Start({}, environment);
        QCOMPARE(run.How, QProcess::NormalExit);  // not an abort
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Err, line);
        QCOMPARE(run.Out, QString());
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
