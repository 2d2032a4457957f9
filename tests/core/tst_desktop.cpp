/*
 * Checks how VXUIHelper hands files and web addresses to the desktop, using a stub xdg-open that
 * records its arguments. The stub appends each argument to a record file and then creates a .done
 * file; recorded() waits for the second and reads the first. Qt Test runs slots in the order they
 * are declared, and noHandlerMeansFalse has to come first.
 */
#include "../common/coretest.h"

#include "vxuihelper.h"

#include <QFile>
#include <QUrl>

// The desktop's handlers are started through xdg-open: a stub first on PATH records what
// it was given, so nothing real opens.
class TestDesktop : public QObject
{
    Q_OBJECT
    QString m_bin;
    QString m_record;

    // Gives one entry per argument, or an empty list after five seconds. Both files are removed so
    // that the next call can't read an old record.
    QStringList recorded()
    {
        // The handler runs detached: wait for its record.
        if (!QTest::qWaitFor([this] { return QFile::exists(m_record + ".done"); }, 5000))
            return {};
        const QStringList lines = QString::fromUtf8(coretest::readFile(m_record)).split('\n', Qt::SkipEmptyParts);
        QFile::remove(m_record);
        QFile::remove(m_record + ".done");
        return lines;
    }

private slots:
    void initTestCase()
    {
        m_bin = coretest::root().path() + "/bin";
        m_record = coretest::root().path() + "/xdg-open.args";
        QDir().mkpath(m_bin);
        coretest::writeFile(m_bin + "/xdg-open",
                            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$XDG_OPEN_RECORD\"; done\n"
                            "touch \"$XDG_OPEN_RECORD.done\"\n");
        QFile::setPermissions(m_bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_OPEN_RECORD", QFile::encodeName(m_record));
        // A browser named in the environment could otherwise be started in place of the stub.
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }

    void noHandlerMeansFalse()
    {
        // Before any handler was found: with none on PATH nothing is started.
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(coretest::root().path() + "/empty"));
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QVERIFY(!VXUIHelper::openUrl("http://127.0.0.1:1/none"));
        QVERIFY(!VXUIHelper::openLocalFile(coretest::root().path() + "/none.txt"));
        qputenv("PATH", oldPath);
        QVERIFY(!QFile::exists(m_record));
    }

    void handlersGetOneArgument()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("the offscreen platform starts no desktop handlers (tst_desktop_xvfb runs this)");
        qputenv("PATH", QFile::encodeName(m_bin) + ":" + qgetenv("PATH"));
        // Blanks, a semicolon and $( ) would be split or run by a shell; the name has to arrive
        // whole, as one argument.
        const QString file = coretest::root().path() + "/a folder/report; rm -rf x $(id).txt";
        coretest::writeFile(file, "x");
        QVERIFY(VXUIHelper::openLocalFile(file));
        QStringList args = recorded();
        QCOMPARE(args.size(), 1);
        QCOMPARE(QUrl(args.first()).toLocalFile(), file);

        QVERIFY(VXUIHelper::openUrl("http://127.0.0.1:8080/help?a=1&b=two words"));
        args = recorded();
        QCOMPARE(args.size(), 1);
        const QUrl url(args.first());
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(url.port(), 8080);
        // Decoding first makes the check independent of how the blank was encoded on the way.
        QCOMPARE(url.query(QUrl::FullyDecoded), QStringLiteral("a=1&b=two words"));
    }
};

VX_CORE_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
