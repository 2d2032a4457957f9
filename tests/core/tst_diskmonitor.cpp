/*
 * Tests how old images, FTP files and logs are deleted, by age, by count and when the volume runs
 * short. makeFiles puts files on disk and dated records in the index; the tests then call the
 * monitor's steps directly and compare the files and rows that are left. Only passesAndStop runs
 * the monitor as a thread and watches the flag it sets on the application. Settings, the index and
 * the free space provider are shared by all slots, so init() resets folders, tables and provider
 * before each one.
 */
#include "../common/coretest.h"

#include "diskspacemonitorthread.h"
#include "sqlitedbmanager.h"
#include "vxsettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>

#include <atomic>
#include <unistd.h>

namespace {
constexpr qint64 GiB = 1073741824;
}

// Retention and freeing over real folders and a real index; the volume's free space is
// the one thing replaced, so each case can stand at the edge it tests.
class TestDiskMonitor : public QObject
{
    Q_OBJECT
    DiskSpaceMonitorThread *m_monitor = nullptr;
    QString m_images;
    QString m_ftp;
    // On Linux /dev/shm is usually a memory file system of its own, which gives separateVolumes a
    // second volume without any setup.
    QTemporaryDir m_otherVolume{QStringLiteral("/dev/shm/vxmon-XXXXXX")};

    // Fixed-width digits from year to second, so that text order is also time order.
    static QString stamp(const QDateTime &t) { return t.toString("yyyyMMddHHmmss"); }
    SqliteDbManager *db() { return SqliteDbManager::instance(); }

    // Goes through the worker because a Qt SQL connection may be used only in the thread that
    // opened it. A failed query gives -1, which differs from the 0 of an empty table.
    int rows(const QString &table)
    {
        return db()->runOnWorker(
            [&](SqliteDbWorker *) {
                QSqlQuery q(QSqlDatabase::database("sqlite_app_connection"));
                q.exec("select count(*) from " + table);
                return q.next() ? q.value(0).toInt() : -1;
            },
            -1);
    }
    void clearTables()
    {
        db()->runOnWorker(
            [](SqliteDbWorker *) {
                QSqlQuery q(QSqlDatabase::database("sqlite_app_connection"));
                return q.exec("DELETE FROM ImageFilesTable") && q.exec("DELETE FROM FtpFilesTable");
            },
            false);
    }
    // n indexed files in folder, oldest first, one day apart, the newest a day and an hour old.
    QStringList makeFiles(const QString &folder, int n, int kind)
    {
        QDir().mkpath(folder);
        QStringList names;
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < n; ++i) {
            // Three digits keep the names in order of age: img000 is the oldest.
            const QString name = QString("%1/img%2.jpg").arg(folder).arg(i, 3, 10, QChar('0'));
            coretest::writeFile(name, "x");
            // With n = 3 the ages are 3, 2 and 1 days, each plus an hour. The hour puts a record
            // clearly past a limit of whole days. Only the record carries this age, as the file
            // has just been written.
            const QString t = stamp(now.addDays(i - n).addSecs(-3600));
            if (kind == 1)
                db()->insertIntoImageFilesTable(name, t);
            else
                db()->insertIntoFtpFilesTable(name, t);
            names << name;
        }
        return names;
    }
    static int fileCount(const QString &folder) { return QDir(folder).entryList(QDir::Files).size(); }
    void setFolders(const QString &images, const QString &ftp)
    {
        VXSettings::publishLocalSetting("imagePath", images);
        VXSettings::instance()->setValue("dir", ftp, "ftp");
    }

private slots:
    void initTestCase()
    {
        coretest::initConfigKeepingTestHandler();
        m_images = coretest::root().path() + "/images";
        m_ftp = coretest::root().path() + "/ftp";
        m_monitor = new DiskSpaceMonitorThread; // opens the index
        // Constructing the monitor alone must not raise the flag; passesAndStop later waits for it
        // to change.
        QCOMPARE(qApp->property("noSpaceAnddontSaveImage").toBool(), false);
        VXSettings::publishLocalSetting("miniFreeReservedSpace", "0"); // 1 GiB
        VXSettings::publishLocalSetting("imageStrategy", "1");
    }

    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        clearTables();
        QDir(m_images).removeRecursively();
        QDir(m_ftp).removeRecursively();
        QDir().mkpath(m_images);
        QDir().mkpath(m_ftp);
        setFolders(m_images, m_ftp);
        VXSettings::publishLocalSetting("imageStrategy", "1");
        // The provider is static and would stay in force for the next test; an empty one brings
        // back the volume's real figures.
        DiskSpaceMonitorThread::setFreeSpaceProvider({});
    }

    void availableFigures()
    {
        // No path means no information, reported as -1 and not as a full volume.
        QCOMPARE(DiskSpaceMonitorThread::availableBytes(QString()), qint64(-1));
        QVERIFY(DiskSpaceMonitorThread::availableBytes(m_images) > 0);
        DiskSpaceMonitorThread::setFreeSpaceProvider([](const QString &) { return GiB / 2; });
        // Whole GiB are reported, rounded down, so half a GiB reads as 0. The -1 below must pass
        // through and not be rounded into that 0.
        QCOMPARE(DiskSpaceMonitorThread::availableSpace(m_images), qint64(0)); // under 1 GiB
        DiskSpaceMonitorThread::setFreeSpaceProvider([](const QString &) { return qint64(-1); });
        QCOMPARE(DiskSpaceMonitorThread::availableSpace(m_images), qint64(-1)); // no information
    }

    void choiceMappings()
    {
        // Pairs of setting and expected days. 8 and 9 lie beyond the choices and fall back to 3
        // days, as 5 and 7 do for the logs below.
        const int ftpDays[][2] = {{0, 1}, {2, 7}, {7, 90}, {8, 3}, {9, 3}};
        for (auto d : ftpDays)
            QCOMPARE(DiskSpaceMonitorThread::ftpSaveDays(d[0]), d[1]);
        const int logDays[][2] = {{0, 1}, {4, 15}, {5, 3}, {7, 3}};
        for (auto d : logDays)
            QCOMPARE(DiskSpaceMonitorThread::logKeepDays(d[0]), d[1]);
    }

    void ageAndCountRetention()
    {
        // The files are 1 to 10 days old, plus an hour each.
        makeFiles(m_ftp, 10, 2);
        VXSettings::instance()->setValue("ftpSaveDate", -1, "ftp");
        m_monitor->removeByDate(2, m_ftp);
        QCOMPARE(fileCount(m_ftp), 10);               // -1 turns age retention off
        VXSettings::instance()->setValue("ftpSaveDate", 9, "ftp"); // any other value: 3 days
        m_monitor->removeByDate(2, m_ftp);
        // With a limit of 3 days only those aged 1 day and 2 days, plus the hour, remain; the one
        // of 3 days and an hour is already too old.
        QCOMPARE(fileCount(m_ftp), 2);
        QCOMPARE(rows("FtpFilesTable"), 2);
        VXSettings::instance()->setValue("ftpSaveMaxCount", 0, "ftp");
        m_monitor->removeByCount(2, m_ftp);
        QCOMPARE(fileCount(m_ftp), 2);                // 0 turns count retention off
        VXSettings::instance()->setValue("ftpSaveMaxCount", 1, "ftp");
        m_monitor->removeByCount(2, m_ftp);
        QCOMPARE(fileCount(m_ftp), 1);
        // Count retention keeps the newest, which is the last one made.
        QCOMPARE(QDir(m_ftp).entryList(QDir::Files), QStringList{"img009.jpg"});
    }

    void emptyFolderSettingPrunesOnlyRecords()
    {
        makeFiles(m_images, 5, 1);
        VXSettings::publishLocalSetting("imageSaveDate", "0"); // 1 day
        // All five records are over a day old and go, but without a folder no file may be touched.
        m_monitor->removeByDate(1, QString());
        QCOMPARE(rows("ImageFilesTable"), 0);
        QCOMPARE(fileCount(m_images), 5);
    }

    void fileDeletionRules()
    {
        const QStringList names = makeFiles(m_ftp, 3, 2);
        const QString outside = coretest::root().path() + "/elsewhere/keep.jpg";
        coretest::writeFile(outside, "o");
        const QString gone = m_ftp + "/gone.jpg";
        // Two of the five names count: img000, and img001, whose path leaves the folder and comes
        // back into it. The file outside, the missing one and the empty name are passed over.
        const int deleted = m_monitor->deleteFilesByFileNameList(
            m_ftp, {names[0], outside, gone, QString(), m_ftp + "/../ftp/img001.jpg"}, 2);
        QCOMPARE(deleted, 2);
        QVERIFY(QFile::exists(outside));
        QCOMPARE(QDir(m_ftp).entryList(QDir::Files), QStringList{"img002.jpg"});
        // When the folder itself is missing nothing is deleted, even though the listed file exists
        // elsewhere.
        QCOMPARE(m_monitor->deleteFilesByFileNameList(m_ftp + "/missing", {names[2]}), 0);
        QVERIFY(QFile::exists(names[2]));
    }

    void undeletableFileGetsItsRecordBack()
    {
        const QStringList names = makeFiles(m_ftp, 2, 2);
        const bool root = ::geteuid() == 0;
        if (root) {
            // Root may delete in spite of permissions, so the file is made immutable instead.
            if (QProcess::execute("chattr", {"+i", names[0]}) != 0)
                QSKIP("chattr +i not available");
        } else {
            // Deleting a file needs write access to its folder, so here both files are kept, not
            // just the first.
            QFile::setPermissions(m_ftp, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        VXSettings::instance()->setValue("ftpSaveMaxCount", 0, "ftp");
        // Takes both records out of the index and returns their names, so a file that can't be
        // deleted would be forgotten unless its record is put back.
        const QList<QString> batch = db()->keepLatestRecordsInFtpFilesTable(0);
        QCOMPARE(batch.size(), 2);
        m_monitor->deleteFilesByFileNameList(m_ftp, batch, 2);
        // Undone before the checks, because a failing check returns and would leave files that the
        // clean-up can't remove.
        if (root)
            QProcess::execute("chattr", {"-i", names[0]});
        else
            QFile::setPermissions(m_ftp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QFile::exists(names[0]));
        // As root only the immutable file comes back; otherwise both do.
        QCOMPARE(rows("FtpFilesTable"), root ? 1 : 2);
        // The record comes back stamped now, so it is not the next one picked.
        const QList<QString> again = db()->deleteExpiredRecordsFromFtpFilesTable(1);
        QVERIFY(!again.contains(names[0]));
    }

    void freesUnderOneGiB()
    {
        // 0.5 GiB free with a 1 GiB reserve: every deleted file "frees" 0.1 GiB.
        makeFiles(m_images, 20, 1);
        makeFiles(m_ftp, 20, 2);
        // The figure follows the files on disk, so each deletion is seen at the next question. GiB
        // / 10 is rounded down: five deletions end 2 bytes below the reserve, and a sixth passes
        // it.
        DiskSpaceMonitorThread::setFreeSpaceProvider([this](const QString &) {
            return GiB / 2 + (40 - fileCount(m_images) - fileCount(m_ftp)) * (GiB / 10);
        });
        QCOMPARE(m_monitor->checkFreeSpace(m_images, m_ftp), 0);
        const int left = fileCount(m_images) + fileCount(m_ftp);
        QVERIFY2(left >= 34 && left <= 36, qPrintable(QString::number(left)));
        // The first step takes 2 of 20 images, the second 1 of 18, as the tenth is rounded down.
        QCOMPARE(fileCount(m_images), 20 - 2 - 1); // oldest first, 10% per step
    }

    void sharedVolumeEdges_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<int>("strategy");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("left");
        // On a shared volume, having exactly the reserve is enough. "left" counts both folders
        // together, hence 8 for 4 files in each.
        QTest::newRow("exactly the reserve") << GiB << 1 << 4 << 0 << 8;
        // One byte is missing, but strategy 0 deletes nothing and reports no shortage.
        QTest::newRow("short, strategy 0") << GiB - 1 << 0 << 4 << 0 << 8;
        // An unknown figure must not cost any files.
        QTest::newRow("short, no information") << qint64(-1) << 1 << 4 << 0 << 8;
        // With nothing to delete the shortage stays, and the result is 1.
        QTest::newRow("short, tables empty") << GiB - 1 << 1 << 0 << 1 << 0;
        // The provider's figure is fixed and never rises, so every file goes and the volume is
        // still short.
        QTest::newRow("short, all freed") << GiB - 1 << 1 << 4 << 1 << 0;
    }
    void sharedVolumeEdges()
    {
        QFETCH(qint64, free);
        QFETCH(int, strategy);
        QFETCH(int, files);
        QFETCH(int, result);
        QFETCH(int, left);
        makeFiles(m_images, files, 1);
        makeFiles(m_ftp, files, 2);
        VXSettings::publishLocalSetting("imageStrategy", QString::number(strategy));
        DiskSpaceMonitorThread::setFreeSpaceProvider([free](const QString &) { return free; });
        QVERIFY(m_monitor->sameVolume(m_images, m_ftp));
        QCOMPARE(m_monitor->checkFreeSpace(m_images, m_ftp), result);
        QCOMPARE(fileCount(m_images) + fileCount(m_ftp), left);
    }

    void separateVolumes()
    {
        const QString ftp = m_otherVolume.path() + "/ftp";
        if (QStorageInfo(m_otherVolume.path()).rootPath() == QStorageInfo(m_images).rootPath())
            QSKIP("no second volume");
        setFolders(m_images, ftp);
        makeFiles(m_images, 3, 1);
        makeFiles(ftp, 3, 2);
        QVERIFY(!m_monitor->sameVolume(m_images, ftp));
        // Exactly the reserve counts as short on separate volumes.
        DiskSpaceMonitorThread::setFreeSpaceProvider([](const QString &) { return GiB; });
        // The figure stays at the reserve whatever is deleted, so all six files go and the result
        // is still 1.
        QCOMPARE(m_monitor->checkFreeSpace(m_images, ftp), 1);
        QCOMPARE(fileCount(m_images) + fileCount(ftp), 0);
        // A folder that is gone ends its phase at once and counts as still short.
        QDir(ftp).removeRecursively();
        makeFiles(m_images, 2, 1);
        // The image volume recovers once a single image is gone, while the FTP volume stays at
        // half a GiB.
        DiskSpaceMonitorThread::setFreeSpaceProvider([this](const QString &p) {
            return p.startsWith(m_images) && fileCount(m_images) < 2 ? 2 * GiB : GiB / 2;
        });
        QCOMPARE(m_monitor->freeSpaceByStrategy(ftp), -1);
        // The images are satisfied after one deletion, but the missing FTP folder alone keeps the
        // result at 1.
        QCOMPARE(m_monitor->checkFreeSpace(m_images, ftp), 1);
        QCOMPARE(fileCount(m_images), 1);
    }

    void logSweep()
    {
        const QString log = VXConfig::instance()->dataSubDir("log");
        const QString old = log + "/old.log";
        coretest::writeFile(old, "old");
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A log's age is its modification time, so the file is set back 4 days, one past the limit
        // of 3. Qt needs the file open for this.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-4), QFileDevice::FileModificationTime));
        f.close();
        coretest::writeFile(log + "/new.log", "new");
        VXSettings::publishLocalSetting("appLogAutoDelDate", "7"); // out of range: 3 days
        m_monitor->deleteLogFiles();
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(log + "/new.log"));
    }

    void passesAndStop()
    {
        DiskSpaceMonitorThread::setFreeSpaceProvider([](const QString &) { return qint64(0); });
        makeFiles(m_images, 1, 1);
        makeFiles(m_ftp, 1, 2);
        VXSettings::publishLocalSetting("imageRemoveStrategy", "2");
        VXSettings::instance()->setValue("ftpRemoveStrategy", 2, "ftp");
        m_monitor->start();
        // The flag is set from the monitor's thread, so it is polled.
        QTRY_COMPARE_WITH_TIMEOUT(qApp->property("noSpaceAnddontSaveImage").toBool(), true, 5000);
        // Not polled: by the time the flag is up, both files must already be gone.
        QCOMPARE(fileCount(m_images) + fileCount(m_ftp), 0);
        // An empty folder setting skips the check and clears the flag.
        setFolders(QString(), m_ftp);
        // The five seconds are shorter than the monitor's pause, so the new setting has to be
        // noticed before a full pause has passed.
        QTRY_COMPARE_WITH_TIMEOUT(qApp->property("noSpaceAnddontSaveImage").toBool(), false, 5000);
        QElapsedTimer t;
        t.start();
        m_monitor->stop();
        // The thread must have ended before cleanupTestCase deletes the monitor, since destroying
        // a running QThread aborts the program.
        QVERIFY(m_monitor->wait(3000));
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed()))); // its pause is 10 s
    }

    void cleanupTestCase()
    {
        DiskSpaceMonitorThread::setFreeSpaceProvider({});
        delete m_monitor; // closes the index
    }
};

VX_CORE_TEST_MAIN(TestDiskMonitor)
#include "tst_diskmonitor.moc"
