// The shut-down signals in a child copy of this program: the first SIGTERM or SIGINT reaches
// the event loop as a call with its number, even when it arrived before the loop ran; a
// second one, of either kind, ends the process at once with that signal's default action,
// also while the first one's shut-down hangs.
#include "vxsignalquit.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>

namespace {

// Child modes: "quit" ends the loop on the first signal; "hang" never returns from it.
int runChild(int argc, char **argv, const QByteArray &mode)
{
    QCoreApplication app(argc, argv);
    const bool installed = VXSignalQuit::install([mode](int sig) {
        std::printf("first %d requested %d\n", sig, int(VXSignalQuit::requested()));
        std::fflush(stdout);
        if (mode == "hang") {
            for (;;)
                QThread::msleep(50);
        }
        QCoreApplication::quit();
    });
    std::printf("ready %d\n", int(installed));
    std::fflush(stdout);
    // A signal sent as soon as "ready" is read may come before the loop runs.
    if (mode == "late")
        QThread::msleep(300);
    const int rc = app.exec();
    std::printf("ordered end\n");
    std::fflush(stdout);
    return rc;
}

} // namespace

class TstSignalQuit : public QObject
{
    Q_OBJECT
private slots:
    void shutdownSignals_data();
    void shutdownSignals();
};

void TstSignalQuit::shutdownSignals_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second"); // 0: none
    QTest::newRow("SIGTERM ends in order") << QByteArray("quit") << int(SIGTERM) << 0;
    QTest::newRow("SIGINT ends in order") << QByteArray("quit") << int(SIGINT) << 0;
    QTest::newRow("signal before the loop runs") << QByteArray("late") << int(SIGTERM) << 0;
    QTest::newRow("second SIGTERM while shutting down") << QByteArray("hang") << int(SIGTERM) << int(SIGTERM);
    QTest::newRow("SIGINT after SIGTERM") << QByteArray("hang") << int(SIGTERM) << int(SIGINT);
    QTest::newRow("SIGTERM after SIGINT") << QByteArray("hang") << int(SIGINT) << int(SIGTERM);
}

void TstSignalQuit::shutdownSignals()
{
    QFETCH(QByteArray, mode);
    QFETCH(int, first);
    QFETCH(int, second);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(mode)});
    QVERIFY(child.waitForStarted(5000));
    const auto waitLine = [&child](const QByteArray &start) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith(start))
                    return line;
            }
            child.waitForReadyRead(50);
        }
        return QByteArray();
    };
    QCOMPARE(waitLine("ready"), QByteArray("ready 1"));
    ::kill(pid_t(child.processId()), first);
    QCOMPARE(waitLine("first"), QByteArray("first ") + QByteArray::number(first) + " requested 1");
    if (second == 0) {
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(waitLine("ordered end"), QByteArray("ordered end"));
        return;
    }
    // The first one's shut-down never returns: only the second signal can end the child.
    QVERIFY(!child.waitForFinished(200));
    QElapsedTimer t;
    t.start();
    const pid_t pid = pid_t(child.processId());
    ::kill(pid, second);
    QVERIFY(child.waitForFinished(5000));
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // QProcess gives the terminating signal as the exit code of a crashed child.
    QCOMPARE(child.exitCode(), second);
    QVERIFY(!child.readAll().contains("ordered end"));
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    TstSignalQuit t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_signalquit.moc"
