// The studio program with a reader open (the fake reader over loopback TCP, added and opened
// as a user adds and opens it), ended by SIGTERM as a log-out ends it, or by Ctrl-C's
// SIGINT: it exits 0 through the ordered shut-down, the log holds its steps in order, and the
// reader saw its connection closed.
#include "studioprocess.h"
#include "../common/identityfixture.h"
#include "devicefixture.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

class TstSignalShutdown : public QObject
{
    Q_OBJECT
private slots:
    void orderedShutdown_data();
    void orderedShutdown();
};

void TstSignalShutdown::orderedShutdown_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TstSignalShutdown::orderedShutdown()
{
    QFETCH(int, sig);
    QTemporaryDir home;
    IdentityAnswers answers;
    answers.product = QStringLiteral("VXS-FR100");
    answers.serial = QStringLiteral("SIG0001");
    const QString table = writeIdentityTable(home.path() + QStringLiteral("/reader.json"), answers);
    QVERIFY(!table.isEmpty());
    FakeReaderProcess fake;
    QVERIFY(fake.start({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")}, table));

    QProcessEnvironment env = studioprocess::environment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VX_OPEN_DEVICE"), QStringLiteral("127.0.0.1:%1").arg(fake.tcpPort));
    env.remove(QStringLiteral("VX_AUTOCLOSE_MS"));
    // The device panel's opening is a debug line.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    QProcess studio;
    studio.setProcessChannelMode(QProcess::MergedChannels);
    studio.setProcessEnvironment(env);
    studio.start(QStringLiteral(VX_APP_DIR "/Quorbix"), QStringList());
    QVERIFY(studio.waitForStarted(10000));

    // Logged in and shown in the device panel, its connection open.
    QTRY_VERIFY_WITH_TIMEOUT(studioprocess::log(home.path()).contains(QLatin1String("MainFrame::showPanel... 1 \"SIG0001\"")),
                             20000);
    QVERIFY2(fake.query("clients", "CLIENTS") == QLatin1String("1"), qPrintable(studioprocess::log(home.path())));
    QCOMPARE(studio.state(), QProcess::Running);

    ::kill(pid_t(studio.processId()), sig);
    QVERIFY(studio.waitForFinished(20000));
    const QByteArray output = studio.readAll();
    QVERIFY2(studio.exitStatus() == QProcess::NormalExit && studio.exitCode() == 0, output.constData());
    QCOMPARE(fake.query("clients", "CLIENTS"), QStringLiteral("0"));

    const QString log = studioprocess::log(home.path());
    const QString missing = studioprocess::missingShutdownStep(
        log, QStringLiteral("shut-down: signal %1 received, closing the main window").arg(sig));
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" missing or out of order\n") + log));
    QVERIFY(!log.contains(QStringLiteral("terminat"), Qt::CaseInsensitive));
}

int main(int argc, char **argv)
{
    coretest::prepareEnvironment();
    QCoreApplication app(argc, argv);
    TstSignalShutdown t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_signalshutdown.moc"
