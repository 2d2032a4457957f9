// The studio program started and closed as a user does, offscreen and under Xvfb: it exits
// 0 and its log holds the shut-down steps in order. And the high-DPI decision taken before
// any application object exists.
#include "studioprocess.h"
#include "studiostartup.h"
#include "vxsettings.h"

#include <QProcess>
#include <QStandardPaths>

// Two data-driven tests that share no state. The high-DPI one runs inside this process, writing a
// stored setting and then reading Qt's static attributes. The other launches the studio as a child
// process in a temporary home and judges it by exit status, merged output and log. No application
// object is ever created here, because the first test asserts that there is none.
class TstStartQuit : public QObject
{
    Q_OBJECT
private slots:
    void highDpi_data();
    void highDpi();
    void startAndQuit_data();
    void startAndQuit();
};

void TstStartQuit::highDpi_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("enabled");
    // An invalid QVariant stands for a key that is absent from the store, which must read as
    // disabled just like any value other than "1".
    QTest::newRow("missing") << QVariant() << false;
    QTest::newRow("0") << QVariant("0") << false;
    QTest::newRow("1") << QVariant("1") << true;
    QTest::newRow("2") << QVariant("2") << false;
    QTest::newRow("x") << QVariant("x") << false;
}

void TstStartQuit::highDpi()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, enabled);
    QVERIFY(!QCoreApplication::instance());
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorbix"));
    // Each row starts without the key, so a value stored by the row before cannot leak in; the
    // "missing" row then stays that way.
    registry.remove(QStringLiteral("HighDpiScalingEnable"));
    registry.sync();
    if (stored.isValid())
        VXSettings::setRegistryValue(QStringLiteral("HighDpiScalingEnable"), stored);
    // The starting state is mixed so that both outcomes need real work: a disabled row must clear
    // the first attribute, while an enabled row must set the second and change the rounding from
    // Round to PassThrough.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, false);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);

    QCOMPARE(readHighDpiScalingEnable(), enabled);
    applyHighDpiScaling(readHighDpiScalingEnable());
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling), enabled);
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps), enabled);
    QCOMPARE(QGuiApplication::highDpiScaleFactorRoundingPolicy(),
             enabled ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough : Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DisableHighDpiScaling));
}

void TstStartQuit::startAndQuit_data()
{
    QTest::addColumn<bool>("xvfb");
    QTest::newRow("offscreen") << false;
    QTest::newRow("Xvfb") << true;
}

void TstStartQuit::startAndQuit()
{
    QFETCH(bool, xvfb);
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb && xvfbRun.isEmpty())
        QSKIP("xvfb-run is not installed");
    QTemporaryDir home;
    QProcessEnvironment env = studioprocess::environment(home.path());
    // Nothing in this test asks the child to close; it has to end by itself within the 30 seconds
    // allowed below.
    env.insert(QStringLiteral("VX_AUTOCLOSE_MS"), QStringLiteral("1500"));
    QProcess studio;
    studio.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = QStringLiteral(VX_APP_DIR "/Quorbix");
    if (xvfb) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        studio.setProcessEnvironment(env);
        // With -a, xvfb-run looks for a free display number, so parallel runs do not collide. It
        // passes on the program's exit code, so the check below serves both rows.
        studio.start(xvfbRun, {QStringLiteral("-a"), program});
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        studio.setProcessEnvironment(env);
        studio.start(program);
    }
    QVERIFY(studio.waitForFinished(30000));
    const QByteArray output = studio.readAll();
    // The exit code means something only after a normal exit, hence the order; the merged output
    // becomes the failure message.
    QVERIFY2(studio.exitStatus() == QProcess::NormalExit && studio.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("first window shown after "), output.constData());

    const QString log = studioprocess::log(home.path());
    QVERIFY(!log.isEmpty());
    const QString missing = studioprocess::missingShutdownStep(log);
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" missing or out of order")));
    QVERIFY(!log.contains(QStringLiteral("terminat"), Qt::CaseInsensitive));
}

int main(int argc, char **argv)
{
    coretest::prepareEnvironment();
    TstStartQuit t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_startquit.moc"
