/*
 * Drives SqliteDbManager through its inserts, queued inserts, clean-up deletes and schema changes,
 * and compares the returned names with what is left in the tables. The sqlite3 program runs as a
 * separate process, so it sees a row only after the manager has committed it. The tests share one
 * database file and depend on their order: the first needs a manager that is not open yet, the
 * second opens it for those that follow, and damagedFileKeepsIndexOff replaces the file near the
 * end. Tests that count rows therefore empty their table first.
 */
#include "../common/coretest.h"

#include "sqlitedbmanager.h"

#include <QDateTime>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <QSet>

#include <thread>

// The image index against a real SQLite file, with the sqlite3 CLI as the independent
// reader and writer of fixtures.
class TestSqliteDb : public QObject
{
    Q_OBJECT

    QString dbPath() const { return VXConfig::instance()->databaseDir() + "/imageFileList.db"; }

    // A failed run only logs a warning and returns whatever was printed, which may be nothing.
    // count() turns an empty text into 0, so a broken fixture shows up as a wrong number in the
    // test that used it.
    QString sqlite(const QString &sql)
    {
        QProcess p;
        p.start("sqlite3", {dbPath(), sql});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qWarning() << "sqlite3 failed" << sql.left(80) << p.readAllStandardError();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    int count(const QString &table) { return sqlite("select count(*) from " + table).toInt(); }
    // Fixed width with the year first makes text order the same as time order, which comparing
    // stored times as text relies on.
    static QString stamp(const QDateTime &t) { return t.toString("yyyyMMddHHmmss"); }
    SqliteDbManager *db() { return SqliteDbManager::instance(); }

    // Rows "r<i>" stamped one second apart, oldest first, written by the CLI in one go.
    void prefill(const QString &table, int n, const QDateTime &first)
    {
        // The recursion starts at 0 and goes on while i < n - 1, so n = 20 gives r0 to r19. The
        // first SELECT yields a row in any case, so n must be at least 1. The 'localtime' modifier
        // makes the stamps match those of stamp().
        sqlite(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i<%1) "
                              "INSERT INTO %2 SELECT 'r' || i, strftime('%Y%m%d%H%M%S', %3 + i, 'unixepoch', 'localtime') FROM c;")
                   .arg(n - 1)
                   .arg(table)
                   .arg(first.toSecsSinceEpoch()));
    }
    void reopen()
    {
        SqliteDbManager::destroyInstance();
        QVERIFY(db()->initDatabase());
    }

private slots:
    void initTestCase() { coretest::initConfigKeepingTestHandler(); }

    void operationsBeforeOpenAreRefused()
    {
        // The manager exists here but initDatabase() has not run. An insert answers false and the
        // deletes name no rows.
        QVERIFY(!db()->insertIntoFtpFilesTable("/x", "20240101000000"));
        QVERIFY(db()->deleteExpiredRecordsFromFtpFilesTable(0).isEmpty());
        QVERIFY(db()->keepLatestRecordsInImageFilesTable(0).isEmpty());
        QVERIFY(db()->deleteOldestNPercentRecordsFromFtpFilesTable().isEmpty());
    }

    void openCreatesSchemaInWalMode()
    {
        QVERIFY(db()->initDatabase());
        QVERIFY(db()->initDatabase()); // reuses the named connection
        const QString schema = sqlite(".schema");
        QVERIFY(schema.contains("CREATE TABLE ImageFilesTable (imageName TEXT NOT NULL,createDateTime TEXT NOT NULL);"));
        QVERIFY(schema.contains("CREATE TABLE FtpFilesTable (imageName TEXT NOT NULL,createDateTime TEXT NOT NULL);"));
        QCOMPARE(sqlite("PRAGMA journal_mode"), QStringLiteral("wal"));
        QCOMPARE(sqlite("PRAGMA integrity_check"), QStringLiteral("ok"));
        // The second initDatabase() above must not leave another connection behind. The names are
        // counted on the worker, where the database work is done.
        const bool one = db()->runOnWorker(
            [](SqliteDbWorker *) { return QSqlDatabase::connectionNames().size() == 1; }, false);
        QVERIFY(one);
    }

    void insertValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("stored");
        QTest::newRow("valid") << "/a/b.jpg" << "20240506070809" << true;
        QTest::newRow("empty name") << "" << "20240506070809" << false;
        QTest::newRow("empty time") << "/a" << "" << false;
        // This has 13 digits, one short of yyyyMMddHHmmss.
        QTest::newRow("short") << "/a" << "2024050607080" << false;
        QTest::newRow("separators") << "/a" << "2024-05-06 07:08" << false;
        QTest::newRow("letters") << "/a" << "2024050607080x" << false;
        // This row and the next have the right length and only digits, yet name no real time, so a
        // check of the form alone would let them in.
        QTest::newRow("month 13") << "/a" << "20241306070809" << false;
        QTest::newRow("hour 24") << "/a" << "20240506240809" << false;
        // The name has to be stored character for character. Reading it back unchanged, from a
        // table that still exists, shows that it was taken as data and not run as SQL.
        QTest::newRow("quote in name") << "/a'; DROP TABLE FtpFilesTable; --" << "20240506070809" << true;
    }
    void insertValidation()
    {
        QFETCH(QString, name);
        QFETCH(QString, time);
        QFETCH(bool, stored);
        sqlite("DELETE FROM FtpFilesTable;");
        QCOMPARE(db()->insertIntoFtpFilesTable(name, time), stored);
        QCOMPARE(count("FtpFilesTable"), stored ? 1 : 0);
        if (stored)
            QCOMPARE(sqlite("select imageName from FtpFilesTable"), name);
    }

    void insertFromOtherThreads()
    {
        sqlite("DELETE FROM ImageFilesTable;");
        const QString now = stamp(QDateTime::currentDateTime());
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([=] {
                // Four threads with 50 rows each make 200. The count follows the joins without
                // further waiting, so each insert must have written its row by the time it
                // returns. The lambda holds copies of t and now, as the loop variable changes
                // while the threads run.
                for (int i = 0; i < 50; ++i)
                    SqliteDbManager::instance()->insertIntoImageFilesTable(QString("/t%1/%2").arg(t).arg(i), now);
            });
        for (auto &t : threads)
            t.join();
        QCOMPARE(count("ImageFilesTable"), 200);
    }

    void queuedRowsAreCommittedBeforeTheyAreNamed()
    {
        sqlite("DELETE FROM FtpFilesTable;");
        const QString now = stamp(QDateTime::currentDateTime());
        QList<quint64> named;
        QList<bool> written;
        QSet<QThread *> threads;
        QString firstSeen;
        QObject receiver;
        // The receiver belongs to the test's thread, so a signal emitted on another thread is
        // delivered through this thread's event loop. The lists filled here need no lock for that
        // reason.
        connect(db(), &SqliteDbManager::ftpFilesCommitted, &receiver,
                [&](const QList<quint64> &tickets, const QList<bool> &ok) {
                    // Asked at the first delivery only. Another process can see the row just when
                    // its transaction has been committed, so a signal sent before the commit would
                    // give 0 here.
                    if (named.isEmpty())
                        firstSeen = sqlite("select count(*) from FtpFilesTable where imageName='/q/0'");
                    named << tickets;
                    written << ok;
                    threads << QThread::currentThread();
                });
        // Queued from another thread, as the FTP connections do; heard on the receiver's.
        QList<quint64> tickets;
        // This thread blocks in join() and handles events only in the QTRY_COMPARE after it, so
        // the ticket list is complete before the first rows are named. Row 50 carries a bad time
        // to see what one refusal does to its neighbours.
        std::thread producer([&] {
            for (int i = 0; i < 100; ++i)
                tickets << db()->queueFtpFile(QString("/q/%1").arg(i), i == 50 ? QString("2024-bad") : now);
        });
        producer.join();
        QTRY_COMPARE(named.size(), 100);
        QCOMPARE(named, tickets); // in queue order, each ticket once
        QCOMPARE(firstSeen, QStringLiteral("1")); // on disk before it was named
        for (int i = 0; i < 100; ++i)
            QCOMPARE(written[i], i != 50); // the refused row alone fails; its batch commits
        QCOMPARE(threads, QSet<QThread *>{QThread::currentThread()});
        QCOMPARE(count("FtpFilesTable"), 99);
        // A receiver gone before its rows are named is no problem for the others.
        auto *gone = new QObject;
        // The object is deleted before the event loop runs again, and Qt drops calls still queued
        // for a deleted receiver. The first receiver is still connected and hears of the last row,
        // which ends the wait below.
        connect(db(), &SqliteDbManager::ftpFilesCommitted, gone, [] { QFAIL("a deleted receiver was called"); });
        const quint64 last = db()->queueFtpFile("/q/last", now);
        delete gone;
        QTRY_COMPARE(named.last(), last);
        QCOMPARE(count("FtpFilesTable"), 100);
    }

    void expiredRemoval()
    {
        sqlite("DELETE FROM FtpFilesTable;");
        const QDateTime now = QDateTime::currentDateTime();
        db()->insertIntoFtpFilesTable("/old", stamp(now.addDays(-3)));
        // With a limit of two days this row is 60 seconds too old and the next one 60 seconds
        // inside it. The minute on either side leaves room for the time the test itself takes.
        db()->insertIntoFtpFilesTable("/edge-out", stamp(now.addDays(-2).addSecs(-60)));
        db()->insertIntoFtpFilesTable("/edge-in", stamp(now.addDays(-2).addSecs(60)));
        // A second old: the cut-off below is the clock's second when it runs, which may
        // already be past the one `now` fell in.
        db()->insertIntoFtpFilesTable("/new", stamp(now.addSecs(-1)));
        // A negative number of days removes nothing, and is not treated like 0.
        QCOMPARE(db()->deleteExpiredRecordsFromFtpFilesTable(-1), QList<QString>());
        QList<QString> gone = db()->deleteExpiredRecordsFromFtpFilesTable(2);
        // The order of the returned names is not what is tested here, so they are sorted before
        // the comparison.
        std::sort(gone.begin(), gone.end());
        QCOMPARE(gone, (QList<QString>{"/edge-out", "/old"}));
        QCOMPARE(count("FtpFilesTable"), 2);
        db()->insertIntoFtpFilesTable("/future", stamp(now.addSecs(3600)));
        gone = db()->deleteExpiredRecordsFromFtpFilesTable(0); // everything before this second
        std::sort(gone.begin(), gone.end());
        QCOMPARE(gone, (QList<QString>{"/edge-in", "/new"}));
        QCOMPARE(sqlite("select imageName from FtpFilesTable"), QStringLiteral("/future"));
    }

    void keepLatest()
    {
        sqlite("DELETE FROM ImageFilesTable;");
        prefill("ImageFilesTable", 3500, QDateTime::currentDateTime().addDays(-10));
        // Keeping exactly as many rows as there are removes none. Keeping 3490 of 3500 then takes
        // the ten oldest, named from oldest to newest.
        QVERIFY(db()->keepLatestRecordsInImageFilesTable(3500).isEmpty());
        QCOMPARE(db()->keepLatestRecordsInImageFilesTable(3490), (QList<QString>{"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));
        // Keeping 0 asks for all 3490 remaining rows, but one call takes 3001 and leaves 489. A
        // caller has to call again to reach its limit.
        const QList<QString> batch = db()->keepLatestRecordsInImageFilesTable(0);
        QCOMPARE(batch.size(), 3001); // one batch, the rest in later passes
        QCOMPARE(batch.first(), QStringLiteral("r10"));
        QCOMPARE(count("ImageFilesTable"), 3500 - 10 - 3001);
        // The 489 rows are still there, so the empty list shows that a negative limit is ignored
        // and not read as "keep none".
        QVERIFY(db()->keepLatestRecordsInImageFilesTable(-1).isEmpty());
    }

    void oldestShare_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("taken");
        QTest::newRow("empty") << 0 << 0;
        // Ten percent of 5 is less than one row, yet one is taken, so repeated calls can empty a
        // small table.
        QTest::newRow("rounds to 0") << 5 << 1;
        QTest::newRow("ten percent") << 100 << 10;
        // Ten percent would be 10000 rows; a single call stops at 3000.
        QTest::newRow("capped") << 100000 << 3000;
    }
    void oldestShare()
    {
        QFETCH(int, rows);
        QFETCH(int, taken);
        sqlite("DELETE FROM FtpFilesTable;");
        // prefill() writes one row even when asked for 0, so the empty case must skip it.
        if (rows)
            prefill("FtpFilesTable", rows, QDateTime::currentDateTime().addDays(-30));
        const QList<QString> gone = db()->deleteOldestNPercentRecordsFromFtpFilesTable();
        QCOMPARE(gone.size(), taken);
        if (taken)
            QCOMPARE(gone.first(), QStringLiteral("r0"));
        QCOMPARE(count("FtpFilesTable"), rows - taken);
    }

    void duplicateNamesGoTogether()
    {
        sqlite("DELETE FROM FtpFilesTable;");
        const QDateTime old = QDateTime::currentDateTime().addDays(-5);
        db()->insertIntoFtpFilesTable("/dup", stamp(old));
        db()->insertIntoFtpFilesTable("/dup", stamp(old.addSecs(1)));
        db()->insertIntoFtpFilesTable("/keep", stamp(QDateTime::currentDateTime()));
        // The result holds one entry for each deleted row and not for each distinct name, so a
        // caller may meet the same name twice.
        QCOMPARE(db()->deleteExpiredRecordsFromFtpFilesTable(1), (QList<QString>{"/dup", "/dup"}));
        QCOMPARE(count("FtpFilesTable"), 1);
    }

    void unparsableStoredTimesLeaveWithTheirBatch()
    {
        sqlite("DELETE FROM FtpFilesTable;");
        sqlite("INSERT INTO FtpFilesTable VALUES ('/bad1', '2024'), ('/bad2', '0000000000000x'), "
               "('/ok', '20000101000000');");
        // All three rows are deleted, but only the one with a readable time is named. The length
        // of the list can thus be smaller than the number of rows removed.
        QCOMPARE(db()->keepLatestRecordsInFtpFilesTable(0), (QList<QString>{"/ok"}));
        QCOMPARE(count("FtpFilesTable"), 0);
        // Expired selection: the short text sorts before the cut-off and goes too.
        sqlite("INSERT INTO FtpFilesTable VALUES ('/bad3', '1999'), ('/old', '20000101000000');");
        // Times are compared as text: '1999' sorts before a cut-off that begins with the present
        // year, so /bad3 is deleted without being named.
        QCOMPARE(db()->deleteExpiredRecordsFromFtpFilesTable(1), (QList<QString>{"/old"}));
        QCOMPARE(count("FtpFilesTable"), 0);
    }

    void failedDeleteRollsBack()
    {
        sqlite("DELETE FROM FtpFilesTable;");
        prefill("FtpFilesTable", 20, QDateTime::currentDateTime().addDays(-5));
        // The trigger lets r0 be deleted and aborts at r1, which makes a batch fail after part of
        // its work is done.
        sqlite("CREATE TRIGGER nodelete BEFORE DELETE ON FtpFilesTable WHEN old.imageName = 'r1' "
               "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
        // The three ways to delete must all undo the whole batch and return an empty list.
        // Returning r0 would name a row that is still in the table.
        QVERIFY(db()->deleteExpiredRecordsFromFtpFilesTable(1).isEmpty());
        QVERIFY(db()->keepLatestRecordsInFtpFilesTable(0).isEmpty());
        QVERIFY(db()->deleteOldestNPercentRecordsFromFtpFilesTable().isEmpty());
        QCOMPARE(count("FtpFilesTable"), 20); // r0 went in the batch and came back
        sqlite("DROP TRIGGER nodelete;");
        // With the trigger gone, ten percent of 20 rows is two, the very rows that were held back
        // before.
        QCOMPARE(db()->deleteOldestNPercentRecordsFromFtpFilesTable(), (QList<QString>{"r0", "r1"}));
    }

    void addColumn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("ok");
        // The new column stays in the shared file. prefill() inserts two values without naming
        // columns, which no longer fits this table, so tests that fill ImageFilesTable with it
        // have to run earlier.
        QTest::newRow("new column") << "ImageFilesTable" << "width" << "INTEGER" << true;
        // A column that is already there counts as success, so the call can be repeated at each
        // start.
        QTest::newRow("present") << "ImageFilesTable" << "imageName" << "TEXT" << true;
        QTest::newRow("unknown table") << "sqlite_master" << "x" << "TEXT" << false;
        // SQL cannot bind table names, column names or types as parameters, so they become part of
        // the statement's text. This row and those below must be refused before any of that text
        // is run.
        QTest::newRow("injected table") << "ImageFilesTable; DROP TABLE FtpFilesTable" << "x" << "TEXT" << false;
        QTest::newRow("bad column") << "FtpFilesTable" << "a b" << "TEXT" << false;
        QTest::newRow("injected type") << "FtpFilesTable" << "c" << "TEXT; DROP TABLE FtpFilesTable" << false;
        QTest::newRow("unknown type") << "FtpFilesTable" << "c" << "VARCHAR" << false;
    }
    void addColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(bool, ok);
        // The second argument is the opposite of the expected result, so getting that value back
        // would fail the comparison.
        const bool result = db()->runOnWorker(
            [&](SqliteDbWorker *w) { return w->addColumnToTable(table, column, type); }, !ok);
        QCOMPARE(result, ok);
        QVERIFY(sqlite(".tables").contains("FtpFilesTable"));
    }

    void damagedFileKeepsIndexOff()
    {
        // The manager lets go of the file first, so that it has no connection open while the file
        // is cut.
        SqliteDbManager::destroyInstance();
        sqlite("DELETE FROM FtpFilesTable;");
        prefill("FtpFilesTable", 20000, QDateTime::currentDateTime().addDays(-50));
        // Rows may still be in the write-ahead log. This moves them into the main file and empties
        // the log, so that halving the file really loses pages which the log cannot supply.
        sqlite("PRAGMA wal_checkpoint(TRUNCATE);");
        QFile f(dbPath());
        QVERIFY(f.resize(f.size() / 2));
        // After the failed open the manager has to behave as it did before the first one: inserts
        // answer false and deletes name nothing.
        QVERIFY(!db()->initDatabase());
        QVERIFY(!db()->insertIntoFtpFilesTable("/x", stamp(QDateTime::currentDateTime())));
        QVERIFY(db()->deleteExpiredRecordsFromFtpFilesTable(0).isEmpty());
        QVERIFY(db()->deleteOldestNPercentRecordsFromFtpFilesTable().isEmpty());
        SqliteDbManager::destroyInstance();
        QVERIFY(QFile::remove(dbPath()));
        // The log and shared-memory files belong to the removed database and must not be left
        // beside the new one.
        QFile::remove(dbPath() + "-wal");
        QFile::remove(dbPath() + "-shm");
        reopen();
    }

    void cleanupTestCase() { SqliteDbManager::destroyInstance(); }
};

VX_CORE_TEST_MAIN(TestSqliteDb)
#include "tst_sqlitedb.moc"
