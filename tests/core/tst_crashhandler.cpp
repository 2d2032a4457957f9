/*
 * Crashes a helper program in a process of its own and checks what its crash handler leaves
 * behind. initTestCase lays out a program folder with the helper and a stub reporter, and run()
 * starts the helper there with a data root for that one case. The tests then take the dump's path
 * from the "crash dump:" line on stderr and examine that file and the stub's record. As each case
 * has its own data root, the files found there come from a single crash.
 */
#include "../common/coretest.h"

#include <QProcess>

#include <csignal>
#include <sys/stat.h>

class TestCrashHandler : public QObject
{
    Q_OBJECT
    QString m_app;

    // What is left of one finished child. dataPath ends in Quorbix because the child sets that as
    // its application name.
    struct Crash {
        int exitStatus;
        QString stderrText;
        QString dataPath;
    };

    // Runs the child to its end, for at most 20 seconds, and only then collects stderr.
    Crash run(const QString &how, const QString &dataRoot)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VX_DATA_PATH", dataRoot);
        // Puts the decoy's folder first, so that a search for the reporter by name along PATH
        // would find the decoy and be noticed.
        env.insert("PATH", coretest::root().path() + "/decoy:" + env.value("PATH"));
        // In a sanitizer build a report ends the child with an abort on stderr, as the sanitizer
        // runs do.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":abort_on_error=1:log_path=stderr");
        child.setProcessEnvironment(env);
        child.start(m_app + "/crashchild", {how});
        child.waitForFinished(20000);
        return {child.exitStatus(), QString::fromLocal8Bit(child.readAllStandardError()),
                dataRoot + "/Quorbix"};
    }

private slots:
    void initTestCase()
    {
        m_app = coretest::root().path() + "/crashapp";
        QDir().mkpath(m_app);
        // The child is copied rather than run from its build folder, so that the stub reporter can
        // lie beside it.
        QVERIFY(QFile::copy(QStringLiteral(CRASHCHILD_PATH), m_app + "/crashchild"));
        QFile::setPermissions(m_app + "/crashchild", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The reporter beside the program records what it was given next to the dump.
        const QByteArray marker = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$1.args\"\n";
        // The script writes each argument on a line of its own to a file named after the first
        // one, so a dump x.dmp gets the record x.dmp.args.
        coretest::writeFile(m_app + "/VXQuorbixCrashReporter", marker);
        QFile::setPermissions(m_app + "/VXQuorbixCrashReporter",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // One of the same name earlier on PATH must never be the one started.
        const QString decoy = coretest::root().path() + "/decoy/VXQuorbixCrashReporter";
        // If started, the decoy leaves the file decoy-ran in the test root, which dumpAndReporter
        // looks for.
        coretest::writeFile(decoy, "#!/bin/sh\ntouch \"" + coretest::root().path().toUtf8() + "/decoy-ran\"\n");
        QFile::setPermissions(decoy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void dumpAndReporter_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::newRow("segv") << "segv" << SIGSEGV;
        QTest::newRow("abort") << "abort" << SIGABRT;
        QTest::newRow("four threads at once") << "threads" << SIGSEGV;
    }
    void dumpAndReporter()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);
        const QString root = coretest::root().path() + "/crashdata-" + how;
        const Crash crash = run(how, root);
        // QProcess reports CrashExit for a child ended by a signal, so a handler that wrote the
        // dump and then exited normally would fail here.
        QCOMPARE(crash.exitStatus, int(QProcess::CrashExit));
        const QRegularExpression line("crash dump:(\\S+)");
        const auto match = line.match(crash.stderrText);
        QVERIFY2(match.hasMatch(), qPrintable(crash.stderrText));
        // One dump, whichever thread or how many took the signal.
        QVERIFY2(crash.stderrText.count("crash dump:") == 1, qPrintable(crash.stderrText));
        // Counting the files as well catches a second dump that was not announced on stderr.
        QCOMPARE(QDir(crash.dataPath + "/dump").entryList({"*.dmp"}, QDir::Files).size(), 1);
        const QString dump = match.captured(1);
        QVERIFY(dump.startsWith(crash.dataPath + "/dump/crash_"));
        // The name holds eight digits, a time with dots and the version. The version is written
        // out in the pattern, so it has to change together with the one the core puts in the name.
        QVERIFY(QRegularExpression("crash_\\d{8}_\\d\\d\\.\\d\\d\\.\\d\\d_v2\\.03\\.006\\.4\\.dmp$")
                    .match(dump).hasMatch());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dump).constData(), &st), 0);
        // Only the owner may read or write the dump, whatever umask the test runs under.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        const QByteArray text = coretest::readFile(dump);
        QVERIFY(text.startsWith("signal: " + QByteArray::number(signal) + "\n"));
        QVERIFY(text.contains("backtrace:"));
        QVERIFY(text.contains("maps:"));
#if defined(__x86_64__)
        // Written to its end, the last line of the maps.
        QVERIFY2(text.trimmed().endsWith("[vsyscall]"), text.right(300).constData());
#endif
        // The reporter runs apart from the child, which has already ended, so its record has to be
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dump + ".args"), 5000);
        // The shell creates the record before printf fills it, so the content is polled too. The
        // expected arguments are the dump's path and then "en".
        QTRY_COMPARE(coretest::readFile(dump + ".args"), (dump + "\nen\n").toUtf8());
        QVERIFY(!QFileInfo::exists(coretest::root().path() + "/decoy-ran"));
    }

    // A sanitizer's abort still leaves the dump, but starts no reporter window that would
    // outlive the run nobody is watching.
    void sanitizerReportStartsNoReporter()
    {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_TEST_SANITIZED
#endif
#endif
#ifndef VX_TEST_SANITIZED
        // In a plain build the read after free may go unnoticed and the child would end normally,
        // leaving nothing to check.
        QSKIP("only a sanitizer build reports the child's read after free");
#endif
        const QString root = coretest::root().path() + "/crashdata-sanitizer";
        const Crash crash = run("sanitizer", root);
        QCOMPARE(crash.exitStatus, int(QProcess::CrashExit));
        // Shows that the abort came from the sanitizer's report and not from some other crash.
        QVERIFY2(crash.stderrText.contains("heap-use-after-free"), qPrintable(crash.stderrText));
        const auto match = QRegularExpression("crash dump:(\\S+)").match(crash.stderrText);
        QVERIFY2(match.hasMatch(), qPrintable(crash.stderrText));
        const QString dump = match.captured(1);
        // With abort_on_error set the sanitizer ends in an abort, so the dump names SIGABRT and
        // not SIGSEGV.
        QVERIFY(coretest::readFile(dump).startsWith("signal: " + QByteArray::number(SIGABRT) + "\n"));
        QVERIFY(crash.stderrText.contains("crash reporter not started"));
        // The reporter stand-in writes its arguments at once when it is started.
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(dump + ".args"));
    }

    void dumpFolderBlocked()
    {
        const QString root = coretest::root().path() + "/crashdata-blocked";
        // A plain file under the name "dump" keeps the folder from being created. The dump must
        // then land directly in the data folder.
        coretest::writeFile(root + "/Quorbix/dump", "a file where the folder would be");
        const Crash crash = run("segv", root);
        const auto match = QRegularExpression("crash dump:(\\S+)").match(crash.stderrText);
        QVERIFY(match.hasMatch());
        QVERIFY(match.captured(1).startsWith(crash.dataPath + "/crash_"));
        QVERIFY(QFileInfo::exists(match.captured(1)));
    }
};

VX_CORE_TEST_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
