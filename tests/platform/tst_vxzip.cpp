// Zip extraction against real archives written by Python's zipfile (tests/peers/mkpackage.py)
// and by the zip tool.
#include <QDirIterator>
#include <QtTest>

#include <sys/stat.h>

#include "vxzip.h"

namespace {

class TestVXZip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The position of a name in this list is the number of its archive file. makeArchives fills
    // the list and archive() looks names up in it.
    QStringList m_variants;

    // Every archive of the test in one run of the generator: Python starts slowly.
    void makeArchives(const QStringList &variants)
    {
        m_variants = variants;
        QProcess p;
        p.start("python3", QStringList { VX_SOURCE_DIR "/tests/peers/mkpackage.py", "--ifp-all", m_dir.path() } + variants);
        // The limit is two minutes because one run builds all the archives. Failure aborts the
        // whole program, as the other tests would have nothing to read.
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("mkpackage failed: %s", p.readAllStandardError().constData());
        for (int i = 0; i < variants.size(); ++i)
            QFile::rename(m_dir.filePath(QString("%1.zip").arg(i)), m_dir.filePath(QString("%1.zip").arg(i)));
    }

    // Stays false unless all the zip runs succeed; extract then skips its "cli:" rows instead of
    // failing.
    bool m_haveZip = false;

    // Runs a tool in the given directory and reports true only for a normal exit with code 0. A
    // tool that is not installed gives false as well, so callers can treat it as optional.
    static bool runTool(const QString &program, const QStringList &args, const QString &dir,
                        QByteArray *output = nullptr)
    {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(program, args);
        if (!p.waitForStarted(5000))
            return false;
        if (!p.waitForFinished(60000)) {
            // The process is killed and waited for, so that the QProcess is not destroyed while
            // its child still runs.
            p.kill();
            p.waitForFinished(2000);
            return false;
        }
        if (output)
            *output = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    static void writeFile(const QString &path, const QByteArray &data)
    {
        // The parent folders are made first, since opening a file for writing does not create
        // them.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    // Archives as the zip tool makes them, from a tree of real files and links.
    void makeCliArchives()
    {
        const QString src = m_dir.filePath("src");
        writeFile(src + "/pkg/cfg.json", R"({"model":"X1"})");
        writeFile(src + "/pkg/bin/firmware.bin", QByteArray(5000, 'f'));
        // On Unix a backslash is an ordinary character in a file name, so this is one file in src
        // and not a path through "..".
        writeFile(src + "/a\\..\\x", "x");
        // Numbers 0 to 1000 make 1001 files; the last one is the many/1000.txt that extract looks
        // for in the listing.
        for (int i = 0; i < 1001; ++i)
            writeFile(src + QString("/many/%1.txt").arg(i), "j");
        QFile::link("/etc/passwd", src + "/link");
        // The tools run inside src, so "../cli_good.zip" lands in m_dir, where archive() expects
        // it. The --symlinks option stores the link itself; without it zip would pack the contents
        // of the link's target.
        m_haveZip = runTool("zip", { "-q", "-r", "../cli_good.zip", "pkg" }, src)
            && runTool("zip", { "-q", "--symlinks", "../cli_symlink.zip", "pkg/cfg.json", "link" }, src)
            && runTool("zip", { "-q", "../cli_backslash.zip", "pkg/cfg.json", "a\\..\\x" }, src)
            && runTool("zip", { "-q", "-r", "../cli_too_many.zip", "pkg", "many" }, src);
    }

    QString archive(const QString &variant)
    {
        // Names with the "cli:" prefix map to files of the zip tool, "cli:good" to cli_good.zip.
        // Others map to their number in m_variants, so "dotdot", third in the list, is 2.zip.
        if (variant.startsWith("cli:"))
            return m_dir.filePath("cli_" + variant.mid(4) + ".zip");
        const int i = m_variants.indexOf(variant);
        // A data row naming a variant that initTestCase does not list stops the run here rather
        // than testing a missing file.
        if (i < 0)
            qFatal("archive %s not made", qPrintable(variant));
        return m_dir.filePath(QString("%1.zip").arg(i));
    }

    static QStringList filesUnder(const QString &dir)
    {
        QStringList out;
        // System and Hidden bring in broken links, special files and dot files, which a plain file
        // listing would leave out.
        QDirIterator it(dir, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        // Directory iteration has no fixed order, so the list is sorted before it is compared.
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        // Each variant used without the "cli:" prefix must be listed here; the order only decides
        // the file numbers.
        makeArchives({ "good", "duplicate", "dotdot", "absolute", "backslash", "symlink",
                       "too_many", "two_mib", "lying_size", "backslash_inside" });
        makeCliArchives();
    }

    void extract_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("files"); // -1: refused
        QTest::addColumn<QString>("listed"); // what unzip -l must show of the archive
        QTest::newRow("good, entries at depth") << "good" << 3 << "pkg/bin/firmware.bin";
        QTest::newRow("duplicates under other folders") << "duplicate" << 4 << "other/firmware.bin";
        QTest::newRow("dot-dot") << "dotdot" << -1 << "../evil";
        QTest::newRow("absolute") << "absolute" << -1 << "/abs/evil";
        QTest::newRow("backslash") << "backslash" << -1 << "..\\evil";
        QTest::newRow("backslash inside") << "backslash_inside" << -1 << "a\\..\\x";
        QTest::newRow("symlink") << "symlink" << -1 << "link";
        QTest::newRow("too many entries") << "too_many" << -1 << "junk/1000.txt";
        QTest::newRow("larger than the limit") << "two_mib" << -1 << "firmware.bin";
        // The directory says 1000 bytes; only counting while writing sees the 2 MiB.
        QTest::newRow("zero bomb") << "lying_size" << -1 << "1000  1980-01-01 00:00   pkg/bin/firmware.bin";
        // zip -r also stores entries for the folders pkg/ and pkg/bin/, but only the two files
        // count in the result.
        QTest::newRow("zip -r") << "cli:good" << 2 << "pkg/bin/firmware.bin";
        QTest::newRow("zip --symlinks") << "cli:symlink" << -1 << "link";
        QTest::newRow("zip, backslash inside") << "cli:backslash" << -1 << "a\\..\\x";
        QTest::newRow("zip -r, too many entries") << "cli:too_many" << -1 << "many/1000.txt";
    }

    void extract()
    {
        QFETCH(QString, variant);
        QFETCH(int, files);
        QFETCH(QString, listed);
        if (variant.startsWith("cli:") && !m_haveZip)
            QSKIP("the zip tool is not installed");
        QByteArray listing;
        // Confirms that the archive really holds the entry the row is about, so that a refusal is
        // not due to a badly made archive. Where unzip is absent or reports an error, this check
        // is left out.
        if (runTool("unzip", { "-l", archive(variant) }, m_dir.path(), &listing))
            QVERIFY2(listing.contains(listed.toUtf8()), listing.constData());
        // The target is a folder inside a temporary one, so an entry that climbs out with "../"
        // lands where the scan below finds it.
        QTemporaryDir parent;
        const QString outPath = parent.filePath("out");
        QVERIFY(QDir().mkdir(outPath));
        // The scan below checks the target folder too, so its mode is set explicitly instead of
        // depending on the mask the test was started with.
        QVERIFY(QFile::setPermissions(outPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther));
        VXZip::Limits limits;
        // 1 << 20 is 1048576 bytes, half of what the 2 MiB archives unpack to.
        limits.maxTotal = 1 << 20;
        QString error;
        // Whatever the caller's mask, nothing comes out writable for others.
        const mode_t mask = umask(0);
        const QStringList written = VXZip::extractDir(
            archive(variant), outPath, [](const QString &n, qint64 *) { return n; }, &error, limits);
        // Restored before the first check that follows, because a failing QVERIFY returns at once
        // and would leave the mask at 0 for later tests.
        umask(mask);
        QDirIterator all(parent.path(), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        QStringList everything;
        while (all.hasNext()) {
            const QString path = all.next();
            everything << path;
            QVERIFY2(!(QFileInfo(path).permissions() & QFileDevice::WriteOther), qPrintable(path));
        }
        if (files < 0) {
            QVERIFY(written.isEmpty());
            QVERIFY2(!error.isEmpty(), "a refusal names its reason");
            // Not a file or folder left behind, inside or beside the target.
            QCOMPARE(everything, QStringList { outPath });
            QVERIFY(!QFile::exists(m_dir.filePath("evil")));
        } else {
            // The count, the returned paths and the files found on disk must all agree, so a file
            // written but not reported fails the test too.
            QCOMPARE(written.size(), files);
            QStringList sorted = written;
            sorted.sort();
            QCOMPARE(filesUnder(outPath), sorted);
            for (const QString &w : written)
                QVERIFY(w.startsWith(outPath + '/'));
        }
    }

    // A filter flattens the names it wants, skips the rest and caps sizes.
    void filter()
    {
        QTemporaryDir out;
        // The filter's return value is the name to write under, and QString() leaves the entry
        // out. Here pkg/cfg.json becomes cfg.json and the firmware is skipped.
        const QStringList written = VXZip::extractDir(archive("good"), out.path(), [](const QString &name, qint64 *cap) {
            const QString base = name.section('/', -1);
            if (base.compare("cfg.json", Qt::CaseInsensitive) == 0) {
                *cap = 100;
                return base;
            }
            return QString();
        });
        QCOMPARE(written, QStringList { out.filePath("cfg.json") });
        QFile f(written.value(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(R"({"model":"X1"})"));
        // the same entry over its cap
        QTemporaryDir out2;
        QString error;
        QVERIFY(VXZip::extractDir(archive("good"), out2.path(), [](const QString &name, qint64 *cap) {
                    *cap = 3;
                    return name.section('/', -1);
                }, &error).isEmpty());
        QVERIFY(filesUnder(out2.path()).isEmpty());
        // two entries for one flat name refuse the archive
        QTemporaryDir out3;
        // Flattened names such as other/firmware.bin and pkg/bin/firmware.bin would become one
        // file, with one overwriting the other.
        QVERIFY(VXZip::extractDir(archive("duplicate"), out3.path(), [](const QString &name, qint64 *) {
                    return name.section('/', -1);
                }).isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "a/b.txt" << true;
        // Two dots are refused only as a whole path component; inside a longer name they are
        // ordinary characters.
        QTest::newRow("dots in a name") << "a/..b/c..d" << true;
        QTest::newRow("dot-dot") << "a/../b" << false;
        QTest::newRow("leading dot-dot") << "../b" << false;
        QTest::newRow("absolute") << "/etc/x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        // Refused although it has no slash: on Windows a drive prefix leads away from the target
        // folder.
        QTest::newRow("drive") << "C:x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(VXZip::isSafeEntryName(name), safe);
    }

    void notAnArchive()
    {
        QTemporaryDir out;
        const QString path = m_dir.filePath("junk.zip");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The file begins with the signature of a zip entry, so looking at the first bytes alone
        // would not reject it.
        f.write("PK\x03\x04 not really");
        f.close();
        QVERIFY(VXZip::extractDir(path, out.path()).isEmpty());
        // A file that does not exist gives the same empty list as a damaged one.
        QVERIFY(VXZip::extractDir(m_dir.filePath("missing.zip"), out.path()).isEmpty());
    }
};

} // namespace

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestVXZip)
#include "tst_vxzip.moc"
