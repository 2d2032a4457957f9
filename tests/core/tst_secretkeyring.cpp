/*
 * Checks that the key which seals settings values is kept in the desktop keyring and not in a
 * file. Each case starts with no stored key, no key file and none held in memory, so the first
 * protect() has to make one. Calling resetKey() in the middle of a case stands for a new start of
 * the program. Where no usable keyring answers, the whole test is skipped.
 */
#include "../common/coretest.h"

#include "os/secretprotector.h"

#include <QEventLoop>
#include <QTimer>

#include <qt5keychain/keychain.h>

// The key in a real Secret Service (gnome-keyring-daemon on a private session bus).
class TestSecretKeyring : public QObject
{
    Q_OBJECT

    static void run(QKeychain::Job &job)
    {
        // The jobs live on the caller's stack; with automatic deletion on, the library would
        // delete them itself once finished.
        job.setAutoDelete(false);
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        // Ends the wait after five seconds if the service does not answer. As the timer belongs to
        // the loop, it cannot fire once the loop is gone.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    }

    // Reads straight from the keyring, past the class under test. The key may be null if only the
    // error matters.
    static QKeychain::Error readStored(QByteArray *key)
    {
        QKeychain::ReadPasswordJob read(QStringLiteral("Quorbix"));
        read.setKey(QStringLiteral("settings-key"));
        run(read);
        if (key)
            *key = read.binaryData();
        return read.error();
    }

    // The outcome is not looked at, since finding nothing to delete is the normal case for a fresh
    // keyring.
    static void removeStored()
    {
        QKeychain::DeletePasswordJob del(QStringLiteral("Quorbix"));
        del.setKey(QStringLiteral("settings-key"));
        run(del);
    }

private slots:
    // A skip here skips every case.
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no session bus");
        const QKeychain::Error e = readStored(nullptr);
        // A missing entry still proves that a service answered.
        if (e != QKeychain::NoError && e != QKeychain::EntryNotFound)
            QSKIP("no Secret Service answers on the session bus");
        // Reading can work where storing does not, so a write is tried as well, under a name of
        // its own that leaves the settings key alone.
        QKeychain::WritePasswordJob w(QStringLiteral("Quorbix"));
        w.setKey(QStringLiteral("probe"));
        w.setBinaryData("x");
        run(w);
        if (w.error() != QKeychain::NoError)
            QSKIP(qPrintable("the Secret Service stores nothing: " + w.errorString()));
        QKeychain::DeletePasswordJob del(QStringLiteral("Quorbix"));
        del.setKey(QStringLiteral("probe"));
        run(del);
    }

    void init()
    {
        removeStored();
        QFile::remove(SecretProtector::keyFilePath());
        // Must go along with the two removals: a key still in memory would be used again and
        // nothing new would reach the keyring.
        SecretProtector::resetKey();
    }

    void keyLivesInTheKeyring()
    {
        const QString sealed = SecretProtector::protect("tovek", "ftp/password");
        QVERIFY(SecretProtector::isProtected(sealed));
        QVERIFY(!QFileInfo::exists(SecretProtector::keyFilePath())); // no key on disk
        QByteArray stored;
        QCOMPARE(readStored(&stored), QKeychain::NoError);
        QCOMPARE(stored.size(), 32);

        // A later start fetches the same key again.
        SecretProtector::resetKey();
        QString clear;
        // The value is opened with the same name it was sealed under.
        QVERIFY(SecretProtector::unprotect(sealed, "ftp/password", &clear));
        QCOMPARE(clear, QStringLiteral("tovek"));
        QVERIFY(!QFileInfo::exists(SecretProtector::keyFilePath()));
    }

    // With the stored key deleted, the sealed text is all that remains of the old one. Opening it
    // must fail, yet that same call already leaves a new 32-byte key in the keyring, because no
    // protect() comes after the reset.
    void anotherKeyCannotOpen()
    {
        const QString sealed = SecretProtector::protect("tovek", "ftp/password");
        removeStored();
        SecretProtector::resetKey();
        QString clear = "unchanged";
        QVERIFY(!SecretProtector::unprotect(sealed, "ftp/password", &clear));
        QByteArray fresh;
        QCOMPARE(readStored(&fresh), QKeychain::NoError); // a new key was made for new values
        QCOMPARE(fresh.size(), 32);
    }
};

// As VX_CORE_TEST_MAIN, but the session bus of the wrapper is the one thing of the outside this
// test keeps.
static int vxTestRunTestSecretKeyring(int argc, char *argv[])
{
    // Copied before the environment is prepared and put back before the application object exists;
    // without it initTestCase() would find no bus and skip.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    coretest::prepareEnvironment();
    if (!bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorbix"));
    coretest::prepareAppDir();
    TestSecretKeyring tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
VX_TEST_REGISTER_(vxTestRunTestSecretKeyring)
#include "tst_secretkeyring.moc"
