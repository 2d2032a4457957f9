#pragma once
#include "studio_core_global.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QThread>

#include <memory>

// Owns the image index connection. Every slot runs on the manager's worker thread only.
class STUDIO_CORE_TEST_EXPORT SqliteDbWorker : public QObject
{
    Q_OBJECT
public:
    SqliteDbWorker() = default;
    ~SqliteDbWorker() override;

    static bool isKnownTable(const QString &tableName);
    bool hasTable(const QString &tableName);
    bool hasColumn(const QString &tableName, const QString &columnName);

public slots:
    bool initDatabase();
    void closeDatabase();
    bool createAllTables();
    bool addColumnToTable(const QString &tableName, const QString &columnName,
                          const QString &columnType);
    bool insertIntoImageFilesTable(const QString &imageName, const QString &createDateTime);
    bool insertIntoFtpFilesTable(const QString &imageName, const QString &createDateTime);
    // Rows of the FTP index in one transaction; one result per row, all false when the
    // commit fails.
    QList<bool> insertIntoFtpFilesTable(const QList<QPair<QString, QString>> &rows);
    QList<QString> deleteExpiredRecordsFromImageFilesTable(int days);
    QList<QString> deleteExpiredRecordsFromFtpFilesTable(int days);
    QList<QString> keepLatestRecordsInImageFilesTable(int maxCount);
    QList<QString> keepLatestRecordsInFtpFilesTable(int maxCount);
    QList<QString> deleteOldestNPercentRecordsFromImageFilesTable();
    QList<QString> deleteOldestNPercentRecordsFromFtpFilesTable();

private:
    enum class Selection { Expired, KeepLatest, OldestShare };
    bool insertRecord(const QString &tableName, const QString &imageName,
                      const QString &createDateTime);
    QList<QString> deleteExpiredRecords(const QString &tableName, int days);
    QList<QString> keepLatestRecords(const QString &tableName, int maxCount);
    QList<QString> deleteOldestNPercentRecords(const QString &tableName);
    QList<QString> removeSelected(const QString &tableName, QSqlQuery &select, Selection kind,
                                  int limit);
    // The n oldest records of the table, oldest first, in select; false (logged) on failure.
    bool selectOldest(const QString &tableName, qint64 n, QSqlQuery &select);
    bool isOpen() const;
    qint64 countRecords(const QString &tableName, bool *ok);

    QSqlDatabase m_db;
    QString m_dbFilePath;
    // Prepared once per open connection: each insert then costs one bind and one step.
    std::unique_ptr<QSqlQuery> m_insertImage;
    std::unique_ptr<QSqlQuery> m_insertFtp;
};

// The process-wide image index. Calls from any thread block until the worker has run them.
class STUDIO_CORE_EXPORT SqliteDbManager : public QObject
{
    Q_OBJECT
public:
    static SqliteDbManager *instance();
    static void destroyInstance();

    bool initDatabase();
    bool insertIntoImageFilesTable(const QString &imageName, const QString &createDateTime);
    bool insertIntoFtpFilesTable(const QString &imageName, const QString &createDateTime);
    QList<QString> deleteExpiredRecordsFromImageFilesTable(int days);
    QList<QString> deleteExpiredRecordsFromFtpFilesTable(int days);
    QList<QString> keepLatestRecordsInImageFilesTable(int maxCount);
    QList<QString> keepLatestRecordsInFtpFilesTable(int maxCount);
    QList<QString> deleteOldestNPercentRecordsFromImageFilesTable();
    QList<QString> deleteOldestNPercentRecordsFromFtpFilesTable();

    // Share of the records one freeing step takes, in percent.
    static constexpr int oldestSharePercent = 10;
    static constexpr int maxBatch = 3000;

    // Queues a row of the FTP index and returns at once with its ticket. Rows queued while a
    // commit runs go into the next one, so a burst of uploads costs one transaction per
    // burst; ftpFilesCommitted names each row's ticket once its transaction is on disk.
    quint64 queueFtpFile(const QString &imageName, const QString &createDateTime);

    // Runs f on the worker thread and returns its result (for tests and the schema tools).
    template <typename R, typename F>
    R runOnWorker(F f, R initial);

signals:
    // From the worker thread, once per commit of queued rows: their tickets and whether each
    // was written (a refused row, or all of them when the commit fails, is not).
    void ftpFilesCommitted(const QList<quint64> &tickets, const QList<bool> &written);

private:
    SqliteDbManager();
    ~SqliteDbManager() override;

    struct QueuedRow {
        quint64 ticket = 0;
        QString imageName, createDateTime;
    };
    void commitQueued();

    QThread *m_thread = nullptr;
    SqliteDbWorker *m_worker = nullptr;
    QMutex m_queueMutex;
    QList<QueuedRow> m_queued;
    quint64 m_lastTicket = 0;
    bool m_commitPosted = false;
};

template <typename R, typename F>
R SqliteDbManager::runOnWorker(F f, R initial)
{
    if (!m_worker || !m_thread)
        return initial;
    if (QThread::currentThread() == m_thread)
        return f(m_worker);
    R result = initial;
    if (!QMetaObject::invokeMethod(
            m_worker, [&] { result = f(m_worker); }, Qt::BlockingQueuedConnection))
        return initial;
    return result;
}
