// The real Update program, copied into an install folder of its own, run against real
// packages with the studio stand-in running, ended and restarted.

#include "singleinstanceguard.h"
#include "updatenames.h"
#include "updatetestsupport.h"

#include "vxtestregistry.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

using namespace UpdateTest;

namespace {

enum class Pkg {
    Good,         // QuaZip package with the "Quorbix" root
    GoodUpper,    // as Good, named "pkg.ZIP", digest given in upper case
    Tar,          // good content named "pkg.tar"
    Folder,       // the package path names a folder
    DotDot,       // crafted: "../evil"
    Absolute,     // crafted: an absolute name
    Symlink,      // crafted: a link entry
    LinkThenChild,// crafted: link "Quorbix/lnk", then "Quorbix/lnk/x"
    NoRoot,       // no "Quorbix" root folder
    PluginsFile,  // install holds a file "plugins" where the package has a folder
    LibLink,      // install's "lib" links outside
};

enum class Md5 { Right, Upper, None, Empty, Wrong };

} // namespace
Q_DECLARE_METATYPE(Pkg)
Q_DECLARE_METATYPE(Md5)
Q_DECLARE_METATYPE(QList<UpdateTest::Item>)

class TestUpdateRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    QList<QProcess *> m_children;

    QString path(const QString &rel) const { return m_tmp->filePath(rel); }
    QString markers() const { return path("markers"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VX_DATA_PATH", path("data"));
        env.insert("XDG_DATA_HOME", path("home/.local/share"));
        env.insert("HOME", path("home"));
        env.insert("FAKESTUDIO_MARKERS", markers());
        env.remove("QT_LOGGING_RULES"); // the updater's log is made of debug lines
        // The single-instance keys live in the temporary folder: one of this test's own keeps
        // updater runs of other builds on the machine from refusing these.
        env.insert("TMPDIR", path("ipc"));
        // The stand-in never quits by itself: the updater's wait for that is cut short.
        env.insert("VX_UPDATE_QUIT_WAIT_MS", "100");
        return env;
    }

    QStringList markerLines() const
    {
        return QString::fromLatin1(readFile(markers())).split('\n', Qt::SkipEmptyParts);
    }

    static QList<qint64> pidsOf(const QStringList &lines, const QString &prefix)
    {
        QList<qint64> pids;
        for (const QString &l : lines)
            if (l.startsWith(prefix))
                pids << l.mid(prefix.size()).section(' ', 0, 0).toLongLong();
        return pids;
    }

    QProcess *startStandIn(const QString &program)
    {
        auto *p = new QProcess(this);
        p->setProcessEnvironment(environment());
        p->start(program, QStringList());
        m_children << p;
        if (!p->waitForStarted(3000))
            return nullptr;
        QElapsedTimer t;
        t.start();
        while (!markerLines().contains(QStringLiteral("started-%1 1").arg(p->processId()))) {
            if (t.elapsed() > 3000)
                return nullptr;
            QThread::msleep(5);
        }
        return p;
    }

    // Until the updater has sent the stand-in its SIGTERM: a sanitizer build on a loaded
    // machine took over ten seconds to get there. The wait ends with the marker.
    static constexpr int kUntilTermMs = 60000;

    // The installed studio stand-in with FAKESTUDIO_IGNORE_TERM set to `mode`, or null.
    QProcess *startTermIgnoringStudio(const char *mode)
    {
        auto *studio = new QProcess(this);
        QProcessEnvironment env = environment();
        env.insert("FAKESTUDIO_IGNORE_TERM", QLatin1String(mode));
        studio->setProcessEnvironment(env);
        studio->start(path("inst/Quorbix"), QStringList());
        m_children << studio;
        return studio->waitForStarted(3000) ? studio : nullptr;
    }

    QList<Item> packageItems() const
    {
        return {{"Quorbix/", {}},
                {"Quorbix/readme.txt", "new readme\n"},
                {"Quorbix/data/ro.txt", "replaced read-only file\n"},
                {"Quorbix/plugins/new.so", "new plugin\n"},
                {"Quorbix/bin/tool", "#!/bin/sh\necho tool\n", exePerms()},
                {"Quorbix/.hidden", "not installed\n"},
                {"notes.txt", "outside the root\n"}};
    }

    // The install folder the tests update, with a pristine copy to compare against.
    void makeInstall(Pkg pkg)
    {
        QVERIFY(QDir().mkpath(path("inst/update")));
        QVERIFY(QFile::copy(UPDATE_PROGRAM, path("inst/update/Update")));
        QVERIFY(QFile::copy(FAKESTUDIO, path("inst/Quorbix")));
        QVERIFY(QDir().mkpath(path("other")));
        QVERIFY(QFile::copy(FAKESTUDIO, path("other/Quorbix")));
        QVERIFY(writeFile(path("inst/readme.txt"), "old readme\n"));
        QVERIFY(writeFile(path("inst/keep.txt"), "kept\n"));
        QVERIFY(writeFile(path("inst/data/ro.txt"), "read-only\n"));
        QVERIFY(QFile::setPermissions(path("inst/data/ro.txt"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadUser
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(QDir().mkpath(path("outside")));
        if (pkg == Pkg::PluginsFile)
            QVERIFY(writeFile(path("inst/plugins"), "a file in the way\n"));
        else
            QVERIFY(writeFile(path("inst/plugins/old.so"), "old plugin\n"));
        if (pkg == Pkg::LibLink)
            QVERIFY(QFile::link(path("outside"), path("inst/lib")));
        // A data folder of the product's name beside the package must survive every run.
        QVERIFY(writeFile(path("data/upgrade/Quorbix/mine.txt"), "user data\n"));
        QCOMPARE(run("cp", {"-a", path("inst"), path("pristine")}).exitCode, 0);
    }

    QString makePackage(Pkg pkg)
    {
        QList<Item> items = packageItems();
        QString name = "pkg.zip";
        if (pkg == Pkg::GoodUpper)
            name = "pkg.ZIP";
        else if (pkg == Pkg::Tar)
            name = "pkg.tar";
        const QString package = path("data/upgrade/" + name);
        const QString evil = path("evil-abs");
        bool ok = true;
        switch (pkg) {
        case Pkg::Folder:
            QDir().mkpath(package);
            return package;
        case Pkg::DotDot:
            ok = craftZip(package, {file("Quorbix/a.txt", "a"), file("../evil", "evil"),
                                    file("Quorbix/../../evil2", "evil")});
            break;
        case Pkg::Absolute:
            ok = craftZip(package, {file("Quorbix/a.txt", "a"), file(evil, "evil")});
            break;
        case Pkg::Symlink:
            ok = craftZip(package, {file("Quorbix/a.txt", "a"), link("Quorbix/evil-link", path("outside"))});
            break;
        case Pkg::LinkThenChild:
            ok = craftZip(package, {link("Quorbix/lnk", path("outside")), file("Quorbix/lnk/evil", "x")});
            break;
        case Pkg::NoRoot:
            ok = writeZip(package, {{"Other/a.txt", "a"}});
            break;
        case Pkg::LibLink:
            // Sorted before "lib/evil.so", so a folder would be made outside first.
            items.append(Item{"Quorbix/lib/deep/evil.so", "through the link\n"});
            items.append(Item{"Quorbix/lib/evil.so", "through the link\n"});
            ok = writeZip(package, items);
            break;
        default:
            ok = writeZip(package, items);
        }
        return ok ? package : QString();
    }

    // Pristine install plus the package's root tree, hidden entries left out.
    void makeExpected()
    {
        QCOMPARE(run("cp", {"-a", path("pristine"), path("expected")}).exitCode, 0);
        for (const Item &item : packageItems()) {
            if (!item.name.startsWith("Quorbix/") || item.name.endsWith('/')
                || QFileInfo(item.name).fileName().startsWith('.'))
                continue;
            const QString target = path("expected/" + item.name.mid(8));
            QFile::remove(target);
            QVERIFY(writeFile(target, item.data));
        }
    }

    QString treeDiff(const QString &a, const QString &b)
    {
        const Run r = run("diff", {"-r", "--no-dereference", a, b});
        return QString::fromLocal8Bit(r.out + r.err);
    }

    QStringList logLines(const QByteArray &stderrText) const
    {
        QString text = QString::fromLocal8Bit(stderrText);
        QDirIterator it(path("data/Quorbix/log"), {"*.log"}, QDir::Files);
        while (it.hasNext())
            text += QString::fromLocal8Bit(readFile(it.next()));
        return text.split('\n', Qt::SkipEmptyParts);
    }

    static bool hasLine(const QStringList &lines, const QString &text)
    {
        for (const QString &l : lines)
            if (l.contains(text))
                return true;
        return false;
    }

    Run runUpdate(const QStringList &args)
    {
        QDir().mkpath(path("home"));
        return run(path("inst/update/Update"), args, path("home"), {}, 60000, environment());
    }

    // The pid of the studio the updater started, once it has written its marker.
    qint64 restartedStudio(const QList<qint64> &before)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000) {
            for (qint64 pid : pidsOf(markerLines(), "started-"))
                if (!before.contains(pid))
                    return pid;
            QThread::msleep(10);
        }
        return 0;
    }

private slots:
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tmp->isValid());
        QVERIFY(QDir().mkdir(path("ipc")));
    }

    void cleanup()
    {
        QList<qint64> children;
        for (QProcess *p : qAsConst(m_children)) {
            children << p->processId();
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(2000);
            }
            delete p;
        }
        m_children.clear();
        // Studios the updater started detached: end exactly those this test caused.
        if (m_tmp) {
            for (qint64 pid : pidsOf(markerLines(), "started-"))
                if (!children.contains(pid) && !pidsOf(markerLines(), "term-").contains(pid))
                    ::kill(pid_t(pid), SIGKILL);
        }
        m_tmp.reset();
    }

    void update_data()
    {
        QTest::addColumn<Pkg>("pkg");
        QTest::addColumn<Md5>("md5");
        QTest::addColumn<int>("outcome"); // the code the log names; the process exits with 0
        QTest::addColumn<QString>("logLine");

        const QString success = "VXApp::startUpdate(), success!!!";
        const QString md5Failed = "VXApp::startUpdate(), verify install-file MD5 failed!";
        const QString fail = "VXApp::startUpdate(), fail!!!";
        const QString refused = "VXApp::startUpdate(), extract-files failed!";
        QTest::newRow("good package") << Pkg::Good << Md5::Right << 0 << success;
        QTest::newRow("upper-case digest and suffix") << Pkg::GoodUpper << Md5::Upper << 0 << success;
        QTest::newRow("one argument") << Pkg::Good << Md5::None << 3 << md5Failed;
        QTest::newRow("empty digest") << Pkg::Good << Md5::Empty << 3 << md5Failed;
        QTest::newRow("wrong digest") << Pkg::Good << Md5::Wrong << 3 << md5Failed;
        QTest::newRow("package is a folder") << Pkg::Folder << Md5::Wrong << 3 << md5Failed;
        QTest::newRow("not a zip suffix") << Pkg::Tar << Md5::Right << 5 << fail;
        QTest::newRow("parent entries") << Pkg::DotDot << Md5::Right << 5 << refused;
        QTest::newRow("absolute entry") << Pkg::Absolute << Md5::Right << 5 << refused;
        QTest::newRow("symlink entry") << Pkg::Symlink << Md5::Right << 5 << refused;
        QTest::newRow("link then child") << Pkg::LinkThenChild << Md5::Right << 5 << refused;
        QTest::newRow("no root folder") << Pkg::NoRoot << Md5::Right << 5
                                        << "VXApp::startUpdate(), extractPath is not exist!";
        QTest::newRow("file where a folder goes") << Pkg::PluginsFile << Md5::Right << 6
                                                  << "Cannot create directory \"" + QString();
        QTest::newRow("folder linking outside") << Pkg::LibLink << Md5::Right << 6
                                                << "lib\": the target lies outside the install folder";
    }

    void update()
    {
        QFETCH(Pkg, pkg);
        QFETCH(Md5, md5);
        QFETCH(int, outcome);
        QFETCH(QString, logLine);

        makeInstall(pkg);
        const QString package = makePackage(pkg);
        QVERIFY(!package.isEmpty());
        const QString digest = pkg == Pkg::Folder ? QString() : md5sum(package);
        QStringList args{package};
        switch (md5) {
        case Md5::Right: args << digest; break;
        case Md5::Upper: args << digest.toUpper(); break;
        case Md5::None: break;
        case Md5::Empty: args << QString(); break;
        case Md5::Wrong: args << "0123456789abcdef0123456789abcdef"; break;
        }
        const QByteArray packageBefore = pkg == Pkg::Folder ? QByteArray() : readFile(package);

        const bool installs = outcome == 0;
        QProcess *studio = nullptr;
        QProcess *bystander = nullptr;
        qint64 studioPid = 0;
        if (installs) {
            studio = startStandIn(path("inst/Quorbix"));
            bystander = startStandIn(path("other/Quorbix"));
            QVERIFY(studio && bystander);
            studioPid = studio->processId();
        }
        const QList<qint64> before = pidsOf(markerLines(), "started-");

        const Run r = runUpdate(args);
        const QStringList log = logLines(r.err);
        // Exit code 0 whatever the outcome; the outcome is the log's last word.
        QVERIFY2(r.exitCode == 0, qPrintable(QString("exit %1\n%2").arg(r.exitCode).arg(log.join('\n'))));
        QVERIFY2(hasLine(log, QStringLiteral("VXApp::startUpdate(), outcome: ")) && hasLine(log, QStringLiteral(" (%1)").arg(outcome)),
                 qPrintable(log.join('\n')));
        QVERIFY2(hasLine(log, "VXApp::startUpdate(), start!"), qPrintable(log.join('\n')));
        QVERIFY2(hasLine(log, logLine), qPrintable(log.join('\n')));
        // A refused digest is told on the standard error stream too, not only in the log.
        if (outcome == 3)
            QVERIFY(r.err.contains(logLine.toUtf8()));

        if (installs) {
            makeExpected();
            QCOMPARE(treeDiff(path("inst"), path("expected")), QString());
            QVERIFY(!QFileInfo::exists(package));
            QVERIFY(studio->waitForFinished(2000));
            QVERIFY(markerLines().contains(QStringLiteral("term-%1").arg(studioPid)));
            QCOMPARE(bystander->state(), QProcess::Running);
            QVERIFY(hasLine(log, "Process \"Quorbix\" killed successfully."));
            // Owner write only, executables keep their x bits.
            QDirIterator it(path("inst"), QDir::AllEntries | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString entry = it.next();
                struct stat st;
                QCOMPARE(::lstat(QFile::encodeName(entry).constData(), &st), 0);
                QVERIFY2((st.st_mode & 022) == 0, qPrintable(entry));
            }
            QVERIFY(QFileInfo(path("inst/bin/tool")).isExecutable());
            QVERIFY(QFileInfo(path("inst/data/ro.txt")).isWritable());
            QVERIFY(!QFileInfo::exists(path("inst/.hidden")));
            QVERIFY(!QFileInfo::exists(path("inst/notes.txt")));
            QVERIFY(!QFileInfo::exists(path("data/upgrade/notes.txt")));
            // One log file for the run, its lines stamped to the second.
            const QStringList logs = QDir(path("data/Quorbix/log")).entryList(QDir::Files);
            QCOMPARE(logs.size(), 1);
            QVERIFY2(QRegularExpression("^Update_\\d{8}_\\d\\d\\.\\d\\d\\.\\d\\d\\.log$")
                         .match(logs.first()).hasMatch(), qPrintable(logs.first()));
            const QString first = QString::fromUtf8(readFile(path("data/Quorbix/log/" + logs.first())))
                                      .section('\n', 0, 0);
            QVERIFY2(QRegularExpression("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] \\[Debug\\] "
                                        "VXApp::VXApp\\(\\)\\.\\.\\.$").match(first).hasMatch(),
                     qPrintable(first));
        } else {
            QCOMPARE(treeDiff(path("inst"), path("pristine")), QString());
            if (pkg != Pkg::Folder)
                QCOMPARE(readFile(package), packageBefore);
            QVERIFY(!hasLine(log, "success!!!") || hasLine(log, "startHostApp, "));
        }
        // The private folder goes in every case; a data folder beside the package stays.
        QCOMPARE(QDir(path("data/Quorbix")).entryList({"Update-*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        QCOMPARE(readFile(path("data/upgrade/Quorbix/mine.txt")), QByteArray("user data\n"));
        // Nothing escaped the folders it was meant for.
        const Run found = run("find", {m_tmp->path(), "-name", "evil*"});
        QCOMPARE(QString::fromLocal8Bit(found.out), QString());
        QCOMPARE(QDir(path("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // The studio is started again in every case, by its absolute path and without arguments.
        const qint64 restarted = restartedStudio(before);
        QVERIFY2(restarted > 0, qPrintable(log.join('\n')));
        QVERIFY(markerLines().contains(QStringLiteral("started-%1 1").arg(restarted)));
        QVERIFY(hasLine(log, "VXApp::startHostApp, "));
        QVERIFY(hasLine(log, "success!!!"));
    }

    void dosAttributePackage_data()
    {
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<QStringList>("programs"); // installed as 0755
        QTest::addColumn<QStringList>("plain");    // installed as 0644
        QTest::addColumn<bool>("restarts");

        const QByteArray studio = readFile(FAKESTUDIO);
        QTest::newRow("replaces the studio program")
            << QList<Item>{{"Quorbix/", {}}, {"Quorbix/Quorbix", studio}, {"Quorbix/readme.txt", "new readme\n"}}
            << QStringList{"Quorbix"} << QStringList{"readme.txt"} << true;
        QTest::newRow("adds a program and a data file")
            << QList<Item>{{"Quorbix/bin/newtool", "#!/bin/sh\necho tool\n"}, {"Quorbix/data/new.txt", "data\n"}}
            << QStringList{"Quorbix", "bin/newtool"} << QStringList{"data/new.txt"} << true;
        // A package whose studio is no program: installed, and the log's last line says the
        // studio did not start again.
        QTest::newRow("studio that cannot start")
            << QList<Item>{{"Quorbix/Quorbix", "not a program\n"}}
            << QStringList{"Quorbix"} << QStringList{} << false;
    }

    // A package written by a tool that stores DOS attributes (no Unix mode bits): a replaced
    // file keeps the mode of the installed one, a new program file is executable, a new data
    // file is not; the studio starts again, and when it cannot, the outcome line says so.
    void dosAttributePackage()
    {
        QFETCH(QList<Item>, items);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, plain);
        QFETCH(bool, restarts);
        makeInstall(Pkg::Good);
        const QString package = path("data/upgrade/pkg.zip");
        {
            QuaZip zip(package);
            zip.setOsCode(0); // "version made by": MS-DOS
            QVERIFY(zip.open(QuaZip::mdCreate));
            for (const Item &item : items) {
                QuaZipNewInfo info(item.name);
                info.externalAttr = item.name.endsWith('/') ? 0x10 : 0x20; // directory / archive
                QuaZipFile out(&zip);
                QVERIFY(out.open(QIODevice::WriteOnly, info));
                QCOMPARE(out.write(item.data), qint64(item.data.size()));
                out.close();
                QCOMPARE(out.getZipError(), 0);
            }
            zip.close();
            QCOMPARE(zip.getZipError(), 0);
        }
        const QList<qint64> before = pidsOf(markerLines(), "started-");
        const Run r = runUpdate({package, md5sum(package)});
        const QStringList log = logLines(r.err);
        QCOMPARE(r.exitCode, 0);
        for (const QString &rel : programs) {
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(path("inst/" + rel)).constData(), &st), 0);
            QVERIFY2((st.st_mode & 07777) == 0755, qPrintable(QString("%1 %2").arg(rel).arg(st.st_mode & 07777, 0, 8)));
        }
        for (const QString &rel : plain) {
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(path("inst/" + rel)).constData(), &st), 0);
            QVERIFY2((st.st_mode & 07777) == 0644, qPrintable(QString("%1 %2").arg(rel).arg(st.st_mode & 07777, 0, 8)));
        }
        for (const Item &item : items)
            if (!item.name.endsWith('/'))
                QCOMPARE(readFile(path("inst/" + item.name.mid(8))), item.data);
        if (restarts) {
            QVERIFY2(hasLine(log, "VXApp::startUpdate(), outcome: installed (0)"), qPrintable(log.join('\n')));
            QVERIFY2(restartedStudio(before) > 0, qPrintable(log.join('\n')));
        } else {
            QVERIFY2(hasLine(log, "VXApp::startUpdate(), outcome: installed, studio not restarted (10)"),
                     qPrintable(log.join('\n')));
            QVERIFY(!hasLine(log, "outcome: installed (0)"));
            QVERIFY(hasLine(log, "VXApp::startHostApp,  failed!!!"));
            QCOMPARE(restartedStudio(before), qint64(0));
        }
    }

    void noArgumentsOnlyRestarts()
    {
        makeInstall(Pkg::Good);
        const Run r = runUpdate({});
        QCOMPARE(r.exitCode, 0);
        const QStringList log = logLines(r.err);
        QVERIFY(hasLine(log, "VXApp::startUpdate(), outcome: no package given (2)"));
        QVERIFY(hasLine(log, "VXApp::startUpdate(), start!"));
        QVERIFY(!hasLine(log, "MD5"));
        QVERIFY(!hasLine(log, "extractPath"));
        QCOMPARE(treeDiff(path("inst"), path("pristine")), QString());
        QVERIFY(restartedStudio({}) > 0);
    }

    void crashLeavesANamedDump()
    {
        // The stand-in ignores SIGTERM, so the updater sits in its grace period: crash it there.
        makeInstall(Pkg::Good);
        const QString package = makePackage(Pkg::Good);
        QProcess *studio = startTermIgnoringStudio("mark");
        QVERIFY(studio);
        const qint64 studioPid = studio->processId();
        // Its SIGTERM handler is in place once it has marked its start.
        QTRY_VERIFY(markerLines().contains(QStringLiteral("started-%1 1").arg(studioPid)));

        QProcess update;
        update.setProcessEnvironment(environment());
        update.start(path("inst/update/Update"), {package, md5sum(package)});
        QVERIFY(update.waitForStarted(3000));
        // The updater has sent its SIGTERM, so its crash handler is in place: a fixed wait
        // could end before a slow (sanitizer, loaded machine) start-up got that far.
        QTRY_VERIFY_WITH_TIMEOUT(markerLines().contains(QStringLiteral("term-ignored-%1").arg(studioPid)),
                                 kUntilTermMs);
        ::kill(pid_t(update.processId()), SIGSEGV);
        QVERIFY(update.waitForFinished(10000));
        QCOMPARE(update.exitStatus(), QProcess::CrashExit);
        {
            // The crashed updater's guard segment would outlive the test: let it go.
            const QByteArray oldTmp = qgetenv("TMPDIR");
            qputenv("TMPDIR", QFile::encodeName(path("ipc")));
            SingleInstanceGuard cleaner{QLatin1String(VXUpdateNames::kGuardSeed)};
            qputenv("TMPDIR", oldTmp);
        }

        const QString err = QString::fromLocal8Bit(update.readAllStandardError());
        const QStringList dumps = QDir(path("data/Quorbix/dump")).entryList(QDir::Files);
        QCOMPARE(dumps.size(), 1);
        QVERIFY2(QRegularExpression("^Update_crash_\\d{8}_\\d\\d\\.\\d\\d\\.\\d\\d\\.dmp$")
                     .match(dumps.first()).hasMatch(), qPrintable(dumps.first()));
        QVERIFY2(err.contains("crash dump:" + path("data/Quorbix/dump/" + dumps.first())), qPrintable(err));
        // Nothing was installed, and no report window belongs to the updater.
        QCOMPARE(treeDiff(path("inst"), path("pristine")), QString());
        QVERIFY(QFileInfo::exists(package));
    }

    void missingStudioIsLogged()
    {
        makeInstall(Pkg::Good);
        QVERIFY(QFile::remove(path("inst/Quorbix")));
        const Run r = runUpdate({});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(hasLine(logLines(r.err), "VXApp::startHostApp failed! file:\"Quorbix\" no exist!"));
        QCOMPARE(markerLines(), QStringList());
    }

    void signalStopsBeforeTheInstall_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // A log-out's SIGTERM (or a Ctrl-C) while the updater waits for the studio to end: it
    // stops there, before anything is unpacked or installed, sends no SIGKILL, starts no
    // studio, leaves no private folder and exits through its normal path.
    void signalStopsBeforeTheInstall()
    {
        QFETCH(int, sig);
        makeInstall(Pkg::Good);
        const QString package = makePackage(Pkg::Good);
        const QByteArray packageBefore = readFile(package);
        QProcess *studio = startTermIgnoringStudio("mark");
        QVERIFY(studio);
        const qint64 studioPid = studio->processId();
        QTRY_VERIFY(markerLines().contains(QStringLiteral("started-%1 1").arg(studioPid)));

        QProcess update;
        update.setProcessEnvironment(environment());
        update.start(path("inst/update/Update"), {package, md5sum(package)});
        QVERIFY(update.waitForStarted(3000));
        // The updater has sent its SIGTERM and waits out the studio's grace period.
        QTRY_VERIFY_WITH_TIMEOUT(markerLines().contains(QStringLiteral("term-ignored-%1").arg(studioPid)),
                                 kUntilTermMs);
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(update.processId()), sig);
        QVERIFY(update.waitForFinished(10000));
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        const QStringList log = logLines(update.readAllStandardError());
        QCOMPARE(update.exitStatus(), QProcess::NormalExit);
        QVERIFY2(update.exitCode() == 0, qPrintable(log.join('\n')));
        QVERIFY(hasLine(log, "VXApp::startUpdate(), outcome: not installed (1)"));
        QVERIFY2(hasLine(log, QStringLiteral("VXApp::startUpdate(), stopped by signal %1 before unpacking").arg(sig)),
                 qPrintable(log.join('\n')));
        QVERIFY(hasLine(log, QStringLiteral("VXApp::startHostApp(), not started: stopped by signal %1").arg(sig)));
        QVERIFY(!hasLine(log, "extract files"));
        QCOMPARE(treeDiff(path("inst"), path("pristine")), QString());
        QCOMPARE(readFile(package), packageBefore);
        QCOMPARE(QDir(path("data/Quorbix")).entryList({"Update-*"}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
        // No SIGKILL followed, and no studio was started.
        QCOMPARE(studio->state(), QProcess::Running);
        QThread::msleep(200);
        QCOMPARE(pidsOf(markerLines(), "started-"), QList<qint64>{studioPid});
    }

    void secondUpdaterEndsAtOnce()
    {
        makeInstall(Pkg::Good);
        const QString package = makePackage(Pkg::Good);
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(path("ipc")));
        SingleInstanceGuard held{QLatin1String(VXUpdateNames::kGuardSeed)};
        qputenv("TMPDIR", oldTmp);
        QVERIFY(held.acquire());
        QElapsedTimer t;
        t.start();
        const Run r = runUpdate({package, md5sum(package)});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(r.err, QByteArray());
        QVERIFY(!QFileInfo::exists(path("data/Quorbix/log")));
        QVERIFY(QFileInfo::exists(package));
        QCOMPARE(treeDiff(path("inst"), path("pristine")), QString());
        QThread::msleep(100);
        QCOMPARE(markerLines(), QStringList());
    }
};

VX_TEST_GUILESS_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"
