// 100k index rows queued from one non-worker thread into a fresh database, timed until the
// last is committed, against the sqlite3 CLI inserting as many rows in one transaction into a
// fresh file in the same folder. Goal: at least half its rate.
#include "sqlitedbmanager.h"
#include "vxconfig.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 100000;

QString databaseFolder()
{
    return VXConfig::instance()->databaseDir();
}

void removeDatabase(const QString &file)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

void BM_SqliteCliBaseline(benchmark::State &state)
{
    const QString file = databaseFolder() + "/cli.db";
    QByteArray sql = "CREATE TABLE FtpFilesTable (imageName TEXT NOT NULL,createDateTime TEXT NOT NULL);\nBEGIN;\n";
    for (int i = 0; i < kRows; ++i)
        sql += "INSERT INTO FtpFilesTable (imageName, createDateTime) VALUES ('/data/ftp/2024-05-06_07-08-09-123_pic"
            + QByteArray::number(i) + ".jpg', '20240506070809');\n";
    sql += "COMMIT;\n";
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(file);
        state.ResumeTiming();
        QProcess p;
        p.start("sqlite3", {file});
        p.write(sql);
        p.closeWriteChannel();
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            state.SkipWithError("sqlite3 failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_IndexInsert(benchmark::State &state)
{
    const QString file = databaseFolder() + "/imageFileList.db";
    QStringList names;
    for (int i = 0; i < kRows; ++i)
        names << QString("/data/ftp/2024-05-06_07-08-09-123_pic%1.jpg").arg(i);
    const QString stamp = QStringLiteral("20240506070809");
    for (auto _ : state) {
        state.PauseTiming();
        SqliteDbManager::destroyInstance();
        removeDatabase(file);
        SqliteDbManager::instance()->initDatabase();
        state.ResumeTiming();
        // A burst as the FTP server hands it over: every row queued, the clock stopped once
        // the last one is committed (when its 226 would go out).
        SqliteDbManager *db = SqliteDbManager::instance();
        QEventLoop loop;
        int named = 0, failed = 0;
        const QMetaObject::Connection heard = QObject::connect(
            db, &SqliteDbManager::ftpFilesCommitted, &loop, [&](const QList<quint64> &, const QList<bool> &ok) {
                named += ok.size();
                failed += int(ok.count(false));
                if (named == kRows)
                    loop.quit();
            });
        for (const QString &name : qAsConst(names))
            db->queueFtpFile(name, stamp);
        if (named < kRows)
            loop.exec();
        QObject::disconnect(heard);
        if (failed)
            state.SkipWithError("insert failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    SqliteDbManager::destroyInstance();
}

} // namespace

BENCHMARK(BM_SqliteCliBaseline)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexInsert)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QTemporaryDir data;
    qputenv("VX_DATA_PATH", data.path().toUtf8());
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    VXConfig::instance()->init();
    QDir().mkpath(databaseFolder());
    // Rows per second, at least half the CLI's.
    return vxbench::run(argc, argv, {{"BM_IndexInsert", "BM_SqliteCliBaseline", "items_per_second", 0.5, true}});
}
