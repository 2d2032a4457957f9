// Zip extraction against real archives written by Python's zipfile (tests/peers/mkpackage.py).
#include <QDirIterator>
#include <QtTest>

#include "vxzip.h"

namespace {

class TestVXZip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QStringList m_variants;

    // Every archive of the test in one run of the generator: Python starts slowly.
    void makeArchives(const QStringList &variants)
    {
        m_variants = variants;
        QProcess p;
        p.start("python3", QStringList { VX_SOURCE_DIR "/tests/peers/mkpackage.py", "--ifp-all", m_dir.path() } + variants);
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("mkpackage failed: %s", p.readAllStandardError().constData());
        for (int i = 0; i < variants.size(); ++i)
            QFile::rename(m_dir.filePath(QString("%1.zip").arg(i)), m_dir.filePath(QString("%1.zip").arg(i)));
    }

    QString archive(const QString &variant)
    {
        const int i = m_variants.indexOf(variant);
        if (i < 0)
            qFatal("archive %s not made", qPrintable(variant));
        return m_dir.filePath(QString("%1.zip").arg(i));
    }

    static QStringList filesUnder(const QString &dir)
    {
        QStringList out;
        QDirIterator it(dir, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        makeArchives({ "good", "duplicate", "dotdot", "absolute", "backslash", "symlink",
                       "too_many", "two_mib" });
    }

    void extract_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("files"); // -1: refused
        QTest::newRow("good, entries at depth") << "good" << 3;
        QTest::newRow("duplicates under other folders") << "duplicate" << 4;
        QTest::newRow("dot-dot") << "dotdot" << -1;
        QTest::newRow("absolute") << "absolute" << -1;
        QTest::newRow("backslash") << "backslash" << -1;
        QTest::newRow("symlink") << "symlink" << -1;
        QTest::newRow("too many entries") << "too_many" << -1;
        QTest::newRow("larger than the limit") << "two_mib" << -1;
    }

    void extract()
    {
        QFETCH(QString, variant);
        QFETCH(int, files);
        QTemporaryDir out;
        VXZip::Limits limits;
        limits.maxTotal = 1 << 20;
        QString error;
        const QStringList written = VXZip::extractDir(
            archive(variant), out.path(), [](const QString &n, qint64 *) { return n; }, &error, limits);
        if (files < 0) {
            QVERIFY(written.isEmpty());
            QVERIFY2(!error.isEmpty(), "a refusal names its reason");
            QVERIFY2(filesUnder(out.path()).isEmpty(), qPrintable(filesUnder(out.path()).join(',')));
            QVERIFY(!QFile::exists(m_dir.filePath("evil")));
        } else {
            QCOMPARE(written.size(), files);
            QStringList sorted = written;
            sorted.sort();
            QCOMPARE(filesUnder(out.path()), sorted);
            for (const QString &w : written)
                QVERIFY(w.startsWith(out.path() + '/'));
        }
    }

    // A filter flattens the names it wants, skips the rest and caps sizes.
    void filter()
    {
        QTemporaryDir out;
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
        QVERIFY(VXZip::extractDir(archive("duplicate"), out3.path(), [](const QString &name, qint64 *) {
                    return name.section('/', -1);
                }).isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "a/b.txt" << true;
        QTest::newRow("dots in a name") << "a/..b/c..d" << true;
        QTest::newRow("dot-dot") << "a/../b" << false;
        QTest::newRow("leading dot-dot") << "../b" << false;
        QTest::newRow("absolute") << "/etc/x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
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
        f.write("PK\x03\x04 not really");
        f.close();
        QVERIFY(VXZip::extractDir(path, out.path()).isEmpty());
        QVERIFY(VXZip::extractDir(m_dir.filePath("missing.zip"), out.path()).isEmpty());
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestVXZip)
#include "tst_vxzip.moc"
