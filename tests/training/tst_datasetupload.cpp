// The dataset upload against the fake training server: the archive's parts, their order
// over the ten lanes, the progress seen, failures with parts in flight, a refused merge,
// the server's MD5 of the joined parts, and the archive read back by Python's zipfile.

#include "trainingtest.h"

#include "fileupload.h"
#include "trainimagelist.h"

#include <QSignalSpy>

using namespace trainingtest;

// Sends small generated pictures through a real FileUpload to a fake server and checks what both
// sides saw. The tests share the picture list and the archive size, which sets the part size and
// so the number of parts. Qt Test runs the slots in the order they are declared, and the order
// matters: the first run measures the archive, and later tests build on that size and on the zip
// file left on disk. Each upload goes through one helper, which waits for the end signal and
// returns the outcome.
class TestDatasetUpload : public QObject
{
    Q_OBJECT

    QStringList m_images;
    qint64 m_archiveSize = 0;

    struct Run
    {
        QList<qlonglong> progress;
        bool ok = false;
        QString msg;
    };

    // Blocks until uploadFinished arrives or 20 seconds pass. After a timeout ok is still false
    // and msg empty, so a hang shows up as a failed run.
    Run upload(const QStringList &files, qint64 partBytes)
    {
        setTraining(QStringLiteral("uploadPartBytes"), partBytes);
        FileUpload up(files);
        Run run;
        bool done = false;
        connect(&up, &FileUpload::uploadProgress, [&](qlonglong p) { run.progress << p; });
        connect(&up, &FileUpload::uploadFinished, [&](bool ok, const QString &msg) {
            run.ok = ok;
            run.msg = msg;
            done = true;
        });
        up.doUpload();
        waitUntil([&]() { return done; }, 20000);
        // Measured anew after each run, failed ones included. QFileInfo gives 0 for a file that
        // does not exist, so the size then has to come from a later run. Callers that compute
        // partBytes from it use the value of the run before.
        m_archiveSize = QFileInfo(up.zipPath()).size();
        return run;
    }

private slots:
    void initTestCase()
    {
        const QString dir = makeProject(QStringLiteral("up"), QStringLiteral("IMAGE_CLASSIFICATION"));
        // Pictures 0 and 2 land in src0 and picture 1 in src1, so the archive has to cover two
        // source folders.
        for (int i = 0; i < 3; ++i)
            m_images << noisyImage(dir + QStringLiteral("src%1/img%2.png").arg(i % 2).arg(i), 64, 64, i + 1);
        // This label file is not in m_images; the archive test expects it to be packed along with
        // its picture.
        coretest::writeFile(dir + "src0/img0.json", "{\"imageLabel\":\"a\"}");
        FakeServer server;
        upload(m_images, 1 << 30); // measures the archive
        // Splitting into 25 parts needs more than 576 bytes: 576 gives parts of 24 bytes and only
        // 24 of them, 577 gives 25.
        QVERIFY(m_archiveSize > 1000);
    }

    void partsProgressAndMerge_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qlonglong>>("progress");
        QTest::addColumn<int>("parts");
        QTest::newRow("exactly one part") << 0 << QList<qlonglong>{33, 66, 100} << 1;
        QTest::newRow("one byte more") << 1 << QList<qlonglong>{10, 50, 90, 100} << 2;
    }
    void partsProgressAndMerge()
    {
        QFETCH(int, kind);
        FakeServer server;
        // With kind 1 the part is one byte shorter than the archive, so a second part carries the
        // single last byte.
        const Run run = upload(m_images, kind == 0 ? m_archiveSize : m_archiveSize - 1);
        QVERIFY2(run.ok, qPrintable(run.msg));
        QTEST(run.progress, "progress");
        QTEST(int(server.arrivals("/file/upload/dataset").size()), "parts");
        const QString md5 = TrainProjectInfo::instance()->datasetMd5();
        QVERIFY(server.lines().contains(QStringLiteral("MERGED %1 %2").arg(md5).arg(m_archiveSize)));
        const QJsonObject first = server.arrivals("/file/upload/dataset").first();
        QCOMPARE(first.value("filename").toString(), md5);
        QCOMPARE(first.value("parts").toVariant().toStringList(), (QStringList{"file", "md5", "chunk"}));
    }

    void twentyFivePartsRunInTenLanes()
    {
        FakeServer server;
        // Rounded up, so the last part may be shorter: 1001 bytes give parts of 41, that is 24
        // full ones and one of 17.
        const qint64 part = (m_archiveSize + 24) / 25;
        QCOMPARE((m_archiveSize + part - 1) / part, qint64(25));
        const Run run = upload(m_images, part);
        QVERIFY2(run.ok, qPrintable(run.msg));
        // Two parts report 10, 50, 90; on the same scale one part of 25 gives 10 + 80 / 25 = 13.2,
        // cut to 13.
        QCOMPARE(run.progress.value(1), qlonglong(13));
        QCOMPARE(run.progress.last(), qlonglong(100));
        const QList<QJsonObject> seen = server.arrivals("/file/upload/dataset");
        QCOMPARE(seen.size(), 25);
        // Part k+10 goes out only after part k was answered; the arrival order shows it.
        QHash<int, int> at;
        // Maps each chunk number, counted from 0, to its place in the arrival order.
        for (int i = 0; i < seen.size(); ++i)
            at.insert(seen.at(i).value("chunk").toString().toInt(), i);
        for (int k = 0; k + 10 < 25; ++k)
            QVERIFY2(at.value(k) < at.value(k + 10), qPrintable(QString::number(k)));
    }

    void failedPartAndRefusedMerge()
    {
        {
            FakeServer server;
            server.command("fail-part 1");
            const Run run = upload(m_images, (m_archiveSize + 24) / 25);
            QVERIFY(!run.ok);
            QCOMPARE(run.msg, QStringLiteral("part 1 refused"));
            QVERIFY(server.arrivals("/file/merge/dataset").isEmpty());
            // No part beyond the first lanes was started after the failure.
            QVERIFY(server.arrivals("/file/upload/dataset").size() < 25);
        }
        // The block above has ended its own server before this one starts.
        FakeServer server;
        server.command("refuse-merge");
        const Run run = upload(m_images, m_archiveSize);
        QVERIFY(!run.ok);
        QCOMPARE(run.msg, QStringLiteral("merge refused"));
        // A one-part run that succeeds reports 33, 66, 100, so stopping at 66 means the part went
        // through and the merge did not.
        QCOMPARE(run.progress.last(), qlonglong(66));
    }

    void missingImageStopsBeforeSending()
    {
        FakeServer server;
        const QString zip = TrainProjectInfo::instance()->typeDir() + "image.zip";
        // Without a zip here, the check below that it is gone would prove nothing.
        QVERIFY(QFile::exists(zip)); // from the runs before
        const Run run = upload(m_images + QStringList{"/no/such.png"}, m_archiveSize);
        QVERIFY(!run.ok);
        QCOMPARE(run.msg, QStringLiteral("File Open fault"));
        QVERIFY(!QFile::exists(zip));
        QVERIFY(server.arrivals().isEmpty());
    }

    void archiveReadsBackInPython()
    {
        FakeServer server;
        QVERIFY(upload(m_images, m_archiveSize).ok);
        QProcess py;
        py.start("python3", {"-c",
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "print(' '.join(sorted(z.namelist())))\n"
            "print(z.getinfo('0/img0.png').compress_type)\n",
            TrainProjectInfo::instance()->typeDir() + "image.zip"});
        QVERIFY(py.waitForFinished(10000));
        QCOMPARE(py.exitCode(), 0);
        const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
        // Entries are grouped under a number for each source folder, src0 as 0 and src1 as 1.
        QCOMPARE(out.value(0), QStringLiteral("0/img0.json 0/img0.png 0/img2.png 1/img1.png"));
        QCOMPARE(out.value(1), QStringLiteral("0")); // pictures stored
    }

    void defaultPartSizeSendsTwoParts()
    {
        // One run at the shipped part size: 50 MiB and a little more make two parts.
        const QString dir = TrainProjectInfo::instance()->projectDir();
        QStringList big;
        for (int i = 0; i < 2; ++i) {
            const QString path = dir + QStringLiteral("big/b%1.jpg").arg(i);
            QDir().mkpath(dir + "big");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray chunk(1 << 20, Qt::Uninitialized);
            // The xorshift state must not start at 0, or it would stay 0; seeds 7 and 8 also make
            // the two files differ.
            quint32 x = 7 + i;
            // 26 chunks of 1 MiB in each of two files make 52 MiB, just over one part of 50 MiB.
            for (int m = 0; m < 26; ++m) {
                for (char &c : chunk) {
                    x ^= x << 13; x ^= x >> 17; x ^= x << 5;
                    c = char(x);
                }
                f.write(chunk);
            }
            big << path;
        }
        FakeServer server;
        const Run run = upload(big, 0);
        QVERIFY2(run.ok, qPrintable(run.msg));
        QCOMPARE(server.arrivals("/file/upload/dataset").size(), 2);
        QDir(dir + "big").removeRecursively();
    }
};

VX_CORE_TEST_MAIN(TestDatasetUpload)
#include "tst_datasetupload.moc"
