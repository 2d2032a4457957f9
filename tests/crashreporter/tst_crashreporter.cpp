// The crash-report window in process, and the program's argument rule out of process.

#include "mainwindow.h"
#include "vxscreenaudit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Tests the error window from two sides. Some tests build MainWindow in this process and inspect
// its widgets or run the event loop until it ends; the others start the built program through
// QProcess and judge it from outside, by its exit code, its output, whether it keeps running and
// what became of the dump file. The tests share no state, and the data functions supply the rows
// for the tests of the same name.
class TestCrashReporter : public QObject
{
    Q_OBJECT

    static QString program() { return QStringLiteral(VX_APP_DIR "/VXQuorbixCrashReporter"); }

private slots:
    void windowLayout()
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.objectName(), QString("MainWindow"));
        QCOMPARE(w.size(), QSize(515, 156));
        QCOMPARE(w.windowTitle(), QString("Error Report"));
        QCOMPARE(w.font().pointSize(), 12);

        auto *central = w.findChild<QWidget *>("centralwidget");
        QVERIFY(central);
        QCOMPARE(w.centralWidget(), central);
        // Equal rectangles mean that no menu bar, tool bar or status bar takes space from the
        // central widget.
        QCOMPARE(central->geometry(), w.rect());
        auto *label = w.findChild<QLabel *>("label");
        QVERIFY(label);
        QCOMPARE(label->geometry(), QRect(10, 10, 501, 81));
        QCOMPARE(label->font().pointSize(), 12);
        QCOMPARE(label->text(), QString("Quorbix program error aborted. \n"
                                        "we have created an error report. \n"
                                        "you can send it to us to help us find out the problem."));
        auto *button = w.findChild<QPushButton *>("pushButton");
        QVERIFY(button);
        // The right edge is at 430 + 75 = 505 and the bottom at 120 + 24 = 144, inside the 515 by
        // 156 window.
        QCOMPARE(button->geometry(), QRect(430, 120, 75, 24));
        QCOMPARE(button->text(), QString("Exit"));
        QCOMPARE(button->font().pointSize(), 12);

        const QString out = QDir::currentPath() + "/crashreporter.png";
        QVERIFY(w.grab().save(out));
        QVERIFY(vxtest::shootScreen(&w, "crashreporter"));
    }

    void endsTheLoop_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Exit button") << true;
        QTest::newRow("window closed") << false;
    }

    void endsTheLoop()
    {
        QFETCH(bool, byButton);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The zero timer delays the action until exec() is running. Quitting before the loop
        // starts has no effect, so a direct call here would leave exec() waiting for the safety
        // net.
        QTimer::singleShot(0, &w, [&] {
            if (byButton)
                QTest::mouseClick(w.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
            else
                w.close();
        });
        // A safety net that would make the result non-zero if neither path ended the loop.
        QTimer::singleShot(5000, qApp, [] { qApp->exit(42); });
        QCOMPARE(qApp->exec(), 0);
    }

    void wrongArgumentCountEndsAtOnce_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{"crash.dmp"};
        QTest::newRow("three") << QStringList{"crash.dmp", "en", "x"};
        QTest::newRow("four") << QStringList{"crash.dmp", "en", "x", "y"};
    }

    void wrongArgumentCountEndsAtOnce()
    {
        QFETCH(QStringList, args);
        QProcess p;
        p.start(program(), args);
        // This also fails if the program could not be started, so the exit checks below concern a
        // process that really ran.
        QVERIFY(p.waitForFinished(2000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    void twoArgumentsShowTheWindow_data()
    {
        QTest::addColumn<QString>("dump"); // "existing", "missing" or a literal
        QTest::addColumn<QString>("language");
        QTest::newRow("existing dump, en") << "existing" << "en";
        QTest::newRow("missing dump, de") << "missing" << "de";
        // Two empty strings still count as two arguments, so the window is expected here too.
        QTest::newRow("two empty texts") << "" << "";
    }

    void twoArgumentsShowTheWindow()
    {
        QFETCH(QString, dump);
        QFETCH(QString, language);
        QTemporaryDir tmp;
        const QByteArray content("MDMP\x93\xa7 a dump the reporter must not touch", 40);
        if (dump == "existing") {
            dump = tmp.filePath("crash_20250131_14.05.09_v2.03.006.4.dmp");
            QFile f(dump);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else if (dump == "missing") {
            dump = tmp.filePath("missing.dmp");
        }
        // Read after the block above has closed its QFile, so the test's own write is already in
        // the time stamp. Without a file the value is invalid, and it is not used then.
        const QDateTime before = QFileInfo(dump).lastModified();

        QProcess p;
        p.start(program(), {dump, language});
        QVERIFY(p.waitForStarted(2000));
        // A timeout is the wanted result: the process must still be alive after half a second.
        // Nobody closes its window, so it has to be killed.
        QVERIFY(!p.waitForFinished(500));
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        // Waits for the process to be gone before the file checks, so that it can't touch the dump
        // after them.
        QVERIFY(p.waitForFinished(2000));

        if (QFileInfo(dump).isFile()) {
            QFile f(dump);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
            QCOMPARE(QFileInfo(dump).lastModified(), before);
        } else if (!dump.isEmpty()) {
            // The program must not create a dump that was missing. The row with an empty path has
            // nothing to check.
            QVERIFY(!QFileInfo::exists(dump));
        }
    }
};

QTEST_MAIN(TestCrashReporter)
#include "tst_crashreporter.moc"
