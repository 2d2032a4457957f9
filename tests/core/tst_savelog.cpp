/*
 * Runs the shared file logger with real qDebug() calls and reads back what reached the disk: line
 * format, message mask, change of file by rows or size, deletion of old files and sending over
 * TCP. The logger is a single instance, so init() gives each case a folder of its own and sets
 * every option the cases change before it starts the log, and cleanup() stops it. Cases then alter
 * one or two options on the running log. Files are read while the log is still running, so lines
 * must be on disk by the time the logging call returns.
 */
#include "../common/coretest.h"

#include "vxsavelog.h"
#include "vxsendlog.h"

#include <QProcess>
#include <QSet>
#include <QTcpSocket>

#include <thread>
#include <vector>

#include <sys/time.h>
#include <utime.h>

class TestSaveLog : public QObject
{
    Q_OBJECT
    QString m_dir;

    QStringList logFiles() const
    {
        return QDir(m_dir).entryList({"*.log"}, QDir::Files, QDir::Name);
    }
    QStringList lines(const QString &file) const
    {
        return QString::fromUtf8(coretest::readFile(m_dir + "/" + file))
            .split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        // The counter lives across cases and data rows, so each round gets a new folder and the
        // file counts below are not upset by files of an earlier one.
        static int round = 0;
        m_dir = coretest::root().path() + QStringLiteral("/log%1").arg(++round);
        VXSaveLog *log = VXSaveLog::instance();
        log->setPath(m_dir);
        // With 0 rows the change of file goes by size, here 5120 KB, far more than these cases
        // write unless they lower it.
        log->setMaxRow(0);
        log->setMaxSize(5120);
        log->setMsgType(31);
        log->setUseContext(false);
        log->setToNet(false);
        log->start();
    }
    void cleanup() { VXSaveLog::instance()->stop(); }

    void lineFormatAndMask()
    {
        // Only the exact text "1" turns info messages on; the leading blank makes this any other
        // level. The mask is then 29, which is 31 without the bit of value 2, and the info line is
        // dropped.
        VXSaveLog::instance()->setMsgLevel(" 1");
        QCOMPARE(VXSaveLog::instance()->msgType(), 29);
        qInfo("dropped info");
        qDebug("kept debug");
        qWarning("kept warning");
        qCritical("kept critical");
        const QStringList files = logFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression("^Quorbix_tst_savelog|^tst_savelog_\\d{8}_\\d\\d\\.\\d\\d\\.\\d\\d\\.log$")
                    .match(files.first()).hasMatch());
        const QStringList got = lines(files.first());
        QCOMPARE(got.size(), 3);
        const QRegularExpression stamp("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] ");
        QVERIFY(stamp.match(got[0]).hasMatch());
        QVERIFY(got[0].endsWith("[Debug] kept debug"));
        QVERIFY(got[1].endsWith("[Warnx] kept warning"));
        QVERIFY(got[2].endsWith("[Error] kept critical"));
        VXSaveLog::instance()->setMsgLevel("1");
        QCOMPARE(VXSaveLog::instance()->msgType(), 31);
        // The mask takes effect at once and in the same file; no restart of the log is needed.
        qInfo("now info");
        QVERIFY(lines(files.first()).last().endsWith("[Infox] now info"));
    }

    void levels_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("mask");
        QTest::newRow("1") << "1" << 31;
        QTest::newRow("0") << "0" << 29;
        QTest::newRow("empty") << "" << 29;
        QTest::newRow("blank 1") << " 1" << 29;
    }
    void levels()
    {
        QFETCH(QString, level);
        QFETCH(int, mask);
        VXSaveLog::instance()->setMsgLevel(level);
        QCOMPARE(VXSaveLog::instance()->msgType(), mask);
    }

    void concurrentLinesAreOnDiskOnceLoggingStops()
    {
        // Lines of threads logging at once are flushed by the last one in: once they are
        // done (no stop, no further line), the file holds every line whole.
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 500; ++i)
                    qDebug("thread %d line %d", t, i);
            });
        for (auto &thread : threads)
            thread.join();
        const QStringList files = logFiles();
        QCOMPARE(files.size(), 1);
        const QStringList got = lines(files.first());
        // 6 threads with 500 lines each. The count finds lost lines, the pattern finds lines torn
        // or run together, and the set finds one line written twice in place of another.
        QCOMPARE(got.size(), 3000);
        QSet<QString> seen;
        const QRegularExpression line("\\[Debug\\] (thread \\d line \\d+)$");
        for (const QString &l : got) {
            const QRegularExpressionMatch m = line.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            seen.insert(m.captured(1));
        }
        QCOMPARE(seen.size(), 3000);
    }

    void rowMode()
    {
        VXSaveLog::instance()->setMaxRow(3);
        for (int i = 1; i <= 3; ++i)
            qDebug("row %d", i);
        // A full file is not closed by its last row; the change comes with the next line, so there
        // is still one file here.
        QCOMPARE(logFiles().size(), 1);
        QTest::qWait(1100); // the next file needs a new second in its name
        for (int i = 4; i <= 6; ++i)
            qDebug("row %d", i);
        const QStringList files = logFiles();
        QCOMPARE(files.size(), 2);
        QCOMPARE(lines(files[0]).size(), 3);
        QVERIFY(lines(files[1]).first().endsWith("row 4"));
        QCOMPARE(lines(files[1]).size(), 3);
    }

    // The size is checked before a line is written, and a file of exactly the limit still takes
    // one more. The second line therefore goes to the first file and pushes it above 1024 bytes,
    // and the third opens a new one.
    void sizeModeBoundary()
    {
        VXSaveLog *log = VXSaveLog::instance();
        log->setMaxSize(1);
        // "[stamp] [Debug] " is 34 bytes, the line end one more: exactly 1024 bytes.
        qDebug("%s", QByteArray(1024 - 35, 'x').constData());
        const QString first = log->currentFileName();
        QCOMPARE(QFileInfo(first).size(), qint64(1024));
        qDebug("at the limit");
        QCOMPARE(log->currentFileName(), first);
        // File names go down to the second, so without this wait the new file could get the name
        // of the old one.
        QTest::qWait(1100);
        qDebug("past the limit");
        QVERIFY(log->currentFileName() != first);
        QCOMPARE(lines(QFileInfo(first).fileName()).size(), 2);
        QCOMPARE(logFiles().size(), 2);
    }

    void setMaxSizeNegativeKeepsFile()
    {
        VXSaveLog *log = VXSaveLog::instance();
        qDebug("one");
        const QString file = log->currentFileName();
        // A negative size is ignored, whereas 0 below switches to one file named after the day.
        log->setMaxSize(-1);
        qDebug("two");
        QCOMPARE(log->currentFileName(), file);
        QCOMPARE(lines(QFileInfo(file).fileName()).size(), 2);
        log->setMaxSize(0);
        qDebug("dated");
        QVERIFY(log->currentFileName().endsWith(QDate::currentDate().toString("yyyy-MM-dd") + ".log"));
    }

    void contextLines()
    {
        VXSaveLog::instance()->setUseContext(true);
        // The logger object is built by hand to give a fixed place; qDebug() would pass the real
        // line, or nothing in builds without message context.
        QMessageLogger("here.cpp", 42, "void f()").debug("with place");
        const QStringList got = lines(logFiles().first());
        QCOMPARE(got.size(), 2);
        // The place stands on a line of its own before the message and has no time stamp.
        QCOMPARE(got[0], QStringLiteral("[Filex] void f()(here.cpp:42)"));
        QVERIFY(got[1].endsWith("[Debug] with place"));
    }

    void oldFilesDeleted()
    {
        const QString tree = coretest::root().path() + "/old";
        coretest::writeFile(tree + "/a.log", "a");
        coretest::writeFile(tree + "/sub/b.log", "b");
        coretest::writeFile(tree + "/sub/new.log", "n");
        // Eight days back. Both file times are set to it, since files just written would count as
        // new.
        const qint64 old = QDateTime::currentSecsSinceEpoch() - 8 * 86400;
        for (const char *name : {"/a.log", "/sub/b.log"}) {
            utimbuf times{old, old};
            QCOMPARE(::utime(QFile::encodeName(tree + name).constData(), &times), 0);
        }
        // Setting the path is itself what cleans the tree, subfolders included. The folder stays,
        // and so does the file with a current time.
        VXSaveLog::instance()->setPath(tree);
        QVERIFY(!QFileInfo::exists(tree + "/a.log"));
        QVERIFY(!QFileInfo::exists(tree + "/sub/b.log"));
        QVERIFY(QFileInfo::exists(tree + "/sub/new.log"));
        QVERIFY(QFileInfo(tree + "/sub").isDir());
    }

    void forwarderOnLoopbackOnly()
    {
        VXSaveLog *log = VXSaveLog::instance();
        // Port 0 lets the system pick a free one, which is read back below. It has to be set
        // before sending is turned on, as that opens the listener.
        log->setListenPort(0);
        log->setToNet(true);
        VXSendLog *sender = VXSendLog::instance();
        QVERIFY(sender->isListening());
        const quint16 port = sender->serverPort();
        QProcess ss;
        // Asks the system for listening TCP sockets with this local port, in numbers and without a
        // header, so the bound address is seen from outside the logger.
        ss.start("ss", {"-ltnH", QStringLiteral("sport = :%1").arg(port)});
        QVERIFY(ss.waitForFinished(5000));
        const QString listing = QString::fromUtf8(ss.readAllStandardOutput());
        QVERIFY2(listing.contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(listing));
        QVERIFY(!listing.contains(QStringLiteral("0.0.0.0:%1").arg(port)));

        qDebug("nobody listens");
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(first.waitForConnected(3000));
        // Also runs the event loop, which the sender needs to take the waiting connection, and
        // shows that it goes on listening with a client attached.
        QTRY_VERIFY(sender->isListening());
        first.write("ignored input from the client\n");
        QTest::qWait(50);
        qDebug("to first");
        QTRY_VERIFY(first.bytesAvailable() > 0 || first.waitForReadyRead(100));
        const QByteArray toFirst = first.readAll();
        QVERIFY(toFirst.endsWith("[Debug] to first"));
        // A message sent while no client is connected is dropped, not kept for the next one.
        QVERIFY(!toFirst.contains("nobody"));

        // The newest client takes over: the first gets nothing more, although its connection stays
        // open.
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(second.waitForConnected(3000));
        QTest::qWait(50);
        qDebug("a");
        qDebug("b");
        QByteArray toSecond;
        // Data may arrive in pieces, so they are collected over the retries until the last message
        // is in.
        QTRY_VERIFY((toSecond += second.readAll()).contains("[Debug] b"));
        QVERIFY(!toSecond.contains('\n'));
        // Messages follow each other with no line end, so the "[" after "a" already opens the time
        // stamp of the next one.
        QVERIFY(toSecond.indexOf("[Debug] a[") >= 0);
        QTest::qWait(50);
        QCOMPARE(first.readAll(), QByteArray());
        QCOMPARE(first.state(), QAbstractSocket::ConnectedState);
        // While sending is on, nothing goes to a file.
        QVERIFY(logFiles().isEmpty());
        log->setToNet(false);
        QVERIFY(!sender->isListening());
    }
};

VX_CORE_TEST_MAIN(TestSaveLog)
#include "tst_savelog.moc"
