/*
 * Keeps an index of image names and their times in a SQLite file and thins it out by age, by count
 * or by share. The manager's calls go through runOnWorker, or through a queued commitQueued, to a
 * worker living on its own thread, so the connection is opened, used and closed there.
 * initDatabase has to succeed first: until then isOpen is false and inserts and deletions are
 * refused with a log line. The three deletion methods differ only in how they pick rows;
 * removeSelected then deletes the picked rows in one transaction and returns their names. Failures
 * come back as false or an empty list, with the reason in the log.
 */
#include "sqlitedbmanager.h"

#include "corelogging.h"
#include "vxconfig.h"

#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// Qt keeps connections in a process-wide registry under this name, so initDatabase can find one
// that is already there and closeDatabase can take it out again.
const QString kConnectionName = QStringLiteral("sqlite_app_connection");
const QString kImageTable = QStringLiteral("ImageFilesTable");
const QString kFtpTable = QStringLiteral("FtpFilesTable");
// Fixed width with the largest unit first, so comparing two such texts as strings gives the same
// answer as comparing the times. The cut-off query and the ORDER BY in selectOldest both rest on
// this.
const QString kTimeFormat = QStringLiteral("yyyyMMddhhmmss");

QMutex g_instanceMutex;
SqliteDbManager *g_instance = nullptr;

// True only for exactly 14 digits that also name a real date and time. "20240230120000" passes the
// digit check but fails the parse, as February has no 30th day. Both inserting and removing use
// this test, so a row is judged the same way on its way in and on its way out.
bool isValidTime(const QString &text)
{
    // The rows of a burst carry the same second: its answer is kept (per thread, and only
    // the worker's thread inserts), since parsing a date costs more than inserting the row.
    thread_local QString lastText;
    thread_local bool lastValid = false;
    // lastText is null until the first text has been judged, so the kept answer cannot be used
    // before there is one.
    if (!lastText.isNull() && text == lastText)
        return lastValid;
    static const QRegularExpression digits(QStringLiteral("^\\d{14}$"));
    lastValid = digits.match(text).hasMatch() && QDateTime::fromString(text, kTimeFormat).isValid();
    lastText = text;
    return lastValid;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Worker

SqliteDbWorker::~SqliteDbWorker()
{
    // The statements belong to the connection and go before the handle is dropped. This leaves the
    // named connection in Qt's registry; closeDatabase is what removes it, and the manager calls
    // that on the worker thread beforehand.
    m_insertImage.reset();
    m_insertFtp.reset();
    m_db = QSqlDatabase();
    m_dbFilePath.clear();
}

// SQLite cannot bind a table name as a parameter, so the statements here take it in as text. This
// exact, case-sensitive match keeps that text to the two names above; a new table must be added
// here or the other methods refuse it.
bool SqliteDbWorker::isKnownTable(const QString &tableName)
{
    return tableName == kImageTable || tableName == kFtpTable;
}

// The handle is invalid before initDatabase and again after closeDatabase, so both states count as
// not open.
bool SqliteDbWorker::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

// Opens the file, checks it, sets the journal mode, creates the tables and compacts, in that
// order. A failed check or missing tables close the connection again, so later calls find isOpen
// false instead of working on a half-prepared index. Trouble with WAL or VACUUM is only logged,
// because the index works without them.
bool SqliteDbWorker::initDatabase()
{
    const QString dir = VXConfig::instance()->databaseDir();
    if (dir.isEmpty() || (!QDir(dir).exists() && !QDir().mkpath(dir)))
        return false;
    m_dbFilePath = dir + QStringLiteral("/imageFileList.db");

    if (QSqlDatabase::contains(kConnectionName)) {
        // The false keeps Qt from opening the connection by itself here; the open below does it
        // and logs the reason when it fails.
        m_db = QSqlDatabase::database(kConnectionName, false);
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        m_db.setDatabaseName(m_dbFilePath);
    }
    if (!m_db.isOpen() && !m_db.open()) {
        qCCritical(lcCore) << "Database open failed:" << m_db.lastError().text();
        return false;
    }
    {
        // A damaged file must keep the index off: nothing may be inserted into it or
        // deleted on disk because of what it claims.
        QSqlQuery check(m_db);
        // SQLite answers with the single text "ok" for a sound file and with descriptions of the
        // damage otherwise, so a query that runs is not enough: its first row has to be compared
        // too.
        if (!check.exec(QStringLiteral("PRAGMA quick_check;")) || !check.next()
            || check.value(0).toString() != QLatin1String("ok")) {
            qCCritical(lcCore) << "Database open failed:" << m_dbFilePath
                               << "integrity check failed" << check.lastError().text()
                               << (check.isValid() ? check.value(0).toString() : QString());
            // The statement has to let go of the connection before closeDatabase closes and
            // unregisters it.
            check.finish();
            closeDatabase();
            return false;
        }
        check.finish(); // an open read statement would keep the journal mode from changing
        // Committed rows survive a crash of the studio; NORMAL skips the fsync per row.
        QSqlQuery pragma(m_db);
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL;")))
            qCWarning(lcCore) << "SqliteDbWorker::initDatabase... WAL not available"
                              << pragma.lastError().text();
        pragma.finish();
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL;"));
        pragma.finish();
    }
    if (!createAllTables()) {
        qCCritical(lcCore) << "createAllTables failed:" << m_db.lastError().text();
        closeDatabase();
        return false;
    }
    if (!m_db.isOpen()) {
        qCWarning(lcCore) << "Database not open, cannot run VACUUM to shrink it";
    } else {
        // Deleted rows leave free pages in the file, and VACUUM rebuilds it without them. SQLite
        // refuses this inside a transaction, so it runs here, before any batch has begun.
        QSqlQuery vacuum(m_db);
        if (!vacuum.exec(QStringLiteral("VACUUM;")))
            qCCritical(lcCore) << "VACUUM failed:" << vacuum.lastError().text();
    }
    // Statements left from an earlier call are dropped, so the next insert prepares its own
    // against the connection as it stands now.
    m_insertImage.reset();
    m_insertFtp.reset();
    return true;
}

// The order matters: statements first, then the connection, then this object's handle, and the
// registry entry last. Qt warns that a connection is still in use if removeDatabase is called
// while a QSqlDatabase copy of it exists. Calling this on a closed database does no harm, since
// each step checks or tolerates that state.
void SqliteDbWorker::closeDatabase()
{
    m_insertImage.reset();
    m_insertFtp.reset();
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(kConnectionName))
        QSqlDatabase::removeDatabase(kConnectionName);
}

// Can be repeated on an existing file, since IF NOT EXISTS leaves tables and rows as they are. No
// column is declared unique, so one imageName may stand in several rows. A missing table is a
// failure, while a missing index only costs speed and is merely logged.
bool SqliteDbWorker::createAllTables()
{
    if (!isOpen()) {
        qCWarning(lcCore) << "Database not open, cannot create the tables";
        return false;
    }
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ImageFilesTable (imageName TEXT NOT "
                                   "NULL,createDateTime TEXT NOT NULL);"))) {
        qCCritical(lcCore) << "Creating ImageFilesTable failed:" << query.lastError().text();
        return false;
    }
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS FtpFilesTable (imageName TEXT NOT "
                                   "NULL,createDateTime TEXT NOT NULL);"))) {
        qCCritical(lcCore) << "Creating FtpFilesTable failed:" << query.lastError().text();
        return false;
    }
    // Without an index every DELETE of a batch scans the whole table: 3000 names against
    // 100k rows would hold the monitor for minutes.
    for (const QString &table : {kImageTable, kFtpTable}) {
        // Both places marked %1 take the table name, giving for example "ImageFilesTable_imageName
        // ON ImageFilesTable". Index names share one namespace in a SQLite database, so the table
        // name in front keeps the two apart.
        if (!query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_imageName ON %1 (imageName);").arg(table)))
            qCWarning(lcCore) << "SqliteDbWorker::createAllTables... index not created"
                              << query.lastError().text();
    }
    return true;
}

// False also stands for a closed database or a failed query, so it does not prove that the table
// is missing; the log tells the cases apart.
bool SqliteDbWorker::hasTable(const QString &tableName)
{
    if (!isOpen()) {
        qCWarning(lcCore) << "Database not open, cannot tell whether the table exists";
        return false;
    }
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?;"));
    query.addBindValue(tableName);
    if (!query.exec()) {
        qCCritical(lcCore) << "Asking whether the table exists failed:" << query.lastError().text();
        return false;
    }
    return query.next();
}

bool SqliteDbWorker::hasColumn(const QString &tableName, const QString &columnName)
{
    if (!isOpen() || !isKnownTable(tableName) || !hasTable(tableName)) {
        qCWarning(lcCore)
            << "Database not open or table missing, cannot tell whether the column exists";
        return false;
    }
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1);").arg(tableName))) {
        qCCritical(lcCore) << "Reading the table structure failed:" << query.lastError().text();
        return false;
    }
    while (query.next())
        if (query.value(QStringLiteral("name")).toString() == columnName)
            return true;
    return false;
}

bool SqliteDbWorker::addColumnToTable(const QString &tableName, const QString &columnName,
                                      const QString &columnType)
{
    // One to 64 characters, not starting with a digit: "note_2" passes, "2note" and "a b" do not.
    // The type below must match in upper case, so "text" is refused.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    static const QStringList types = {QStringLiteral("TEXT"), QStringLiteral("INTEGER"),
                                      QStringLiteral("REAL"), QStringLiteral("BLOB")};
    // Names reach the statement as text: only known tables, plain identifiers and the
    // four storage classes may.
    if (!isKnownTable(tableName) || !identifier.match(columnName).hasMatch()
        || !types.contains(columnType)) {
        qCWarning(lcCore) << "SqliteDbWorker::addColumnToTable... refused name or type" << tableName
                          << columnName << columnType;
        return false;
    }
    if (!isOpen() || !hasTable(tableName)) {
        qCWarning(lcCore) << "Database not open or table missing, cannot add the column";
        return false;
    }
    // An existing column counts as success, so a schema step can be run again. Its type is not
    // compared with columnType.
    if (hasColumn(tableName, columnName)) {
        qCInfo(lcCore).noquote() << QStringLiteral(
            "Column [%1] already exists in table [%2], not added again")
                                        .arg(columnName, tableName);
        return true;
    }
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3;").arg(tableName, columnName, columnType))) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Adding column [%2] to table [%1] failed:").arg(tableName, columnName)
            << query.lastError().text();
        return false;
    }
    return true;
}

bool SqliteDbWorker::insertIntoImageFilesTable(const QString &imageName, const QString &createDateTime)
{
    return insertRecord(kImageTable, imageName, createDateTime);
}

bool SqliteDbWorker::insertIntoFtpFilesTable(const QString &imageName, const QString &createDateTime)
{
    return insertRecord(kFtpTable, imageName, createDateTime);
}

// Results stand in the order of the rows, which lets commitQueued pair them with its tickets by
// position. A refused row does not stop the others: of three rows with a bad time in the second,
// the answer is true, false, true. If no transaction can be started, the rows are still inserted,
// each as its own commit.
QList<bool> SqliteDbWorker::insertIntoFtpFilesTable(const QList<QPair<QString, QString>> &rows)
{
    QList<bool> results;
    results.reserve(rows.size());
    // One transaction for the burst: without it every row is a commit of its own.
    const bool batch = isOpen() && rows.size() > 1 && m_db.transaction();
    for (const auto &row : rows)
        results << insertRecord(kFtpTable, row.first, row.second);
    // Until the commit succeeds the single results are provisional, as the rows can still be lost
    // together. That is why a failure here turns even the successful ones to false.
    if (batch && !m_db.commit()) {
        qCCritical(lcCore) << "Committing" << rows.size() << "index rows failed:" << m_db.lastError().text();
        m_db.rollback();
        for (bool &ok : results)
            ok = false;
    }
    return results;
}

QList<QString> SqliteDbWorker::deleteExpiredRecordsFromImageFilesTable(int days)
{
    return deleteExpiredRecords(kImageTable, days);
}

QList<QString> SqliteDbWorker::deleteExpiredRecordsFromFtpFilesTable(int days)
{
    return deleteExpiredRecords(kFtpTable, days);
}

QList<QString> SqliteDbWorker::keepLatestRecordsInImageFilesTable(int maxCount)
{
    return keepLatestRecords(kImageTable, maxCount);
}

QList<QString> SqliteDbWorker::keepLatestRecordsInFtpFilesTable(int maxCount)
{
    return keepLatestRecords(kFtpTable, maxCount);
}

QList<QString> SqliteDbWorker::deleteOldestNPercentRecordsFromImageFilesTable()
{
    return deleteOldestNPercentRecords(kImageTable);
}

QList<QString> SqliteDbWorker::deleteOldestNPercentRecordsFromFtpFilesTable()
{
    return deleteOldestNPercentRecords(kFtpTable);
}

// The cheap checks on the arguments come before anything touches the database. The statement is
// prepared on the first insert into a table and then reused, so hasTable is asked only when there
// is no prepared statement.
bool SqliteDbWorker::insertRecord(const QString &tableName, const QString &imageName,
                                  const QString &createDateTime)
{
    Q_ASSERT(isKnownTable(tableName));
    if (!isOpen()) {
        qCWarning(lcCore) << "Database not open, cannot insert data";
        return false;
    }
    if (!isKnownTable(tableName)) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Table [%1] does not exist, cannot insert data").arg(tableName);
        return false;
    }
    if (imageName.isEmpty() || createDateTime.isEmpty()) {
        qCWarning(lcCore) << "Insert failed: imageName and createDateTime must not be empty (the "
                             "columns are NOT NULL)";
        return false;
    }
    if (!isValidTime(createDateTime)) {
        // Such a row could never be aged out and would hold a place in every batch.
        qCWarning(lcCore) << "SqliteDbWorker::insertRecord... refused time" << createDateTime
                          << "for" << imageName;
        return false;
    }
    // A reference to the member itself, so that preparing or resetting it below changes what the
    // next call finds.
    std::unique_ptr<QSqlQuery> &query = tableName == kImageTable ? m_insertImage : m_insertFtp;
    if (!query) {
        if (!hasTable(tableName)) {
            qCCritical(lcCore).noquote()
                << QStringLiteral("Table [%1] does not exist, cannot insert data").arg(tableName);
            return false;
        }
        qCDebug(lcCore) << "prepare insert table";
        query = std::make_unique<QSqlQuery>(m_db);
        if (!query->prepare(QStringLiteral("INSERT INTO %1 (imageName, createDateTime) VALUES (?, ?);")
                                .arg(tableName))) {
            qCCritical(lcCore).noquote()
                << QStringLiteral("Preparing the insert SQL failed (table [%1]):").arg(tableName)
                << query->lastError().text();
            // Without this reset the next call would take the unprepared statement for a ready one
            // and skip the preparation.
            query.reset();
            return false;
        }
    }
    query->bindValue(0, imageName);
    query->bindValue(1, createDateTime);
    qCDebug(lcCore) << "prepare insert table exec";
    if (!query->exec()) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Inserting data into table [%1] failed:").arg(tableName)
            << query->lastError().text();
        query.reset(); // the table may have gone; prepare afresh next time
        return false;
    }
    qCDebug(lcCore) << "prepare insert table exec finish";
    return true;
}

// An empty table and a failed query both return 0; only ok tells them apart, so callers look at it
// before using the number.
qint64 SqliteDbWorker::countRecords(const QString &tableName, bool *ok)
{
    QSqlQuery count(m_db);
    *ok = count.exec(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(tableName));
    if (!*ok) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Counting the records of table [%1] failed:").arg(tableName)
            << count.lastError().text();
        return 0;
    }
    return count.next() ? count.value(0).toLongLong() : 0;
}

// Removes rows strictly older than the cut-off and returns their names. One call takes a limited
// batch, so a large backlog needs several calls. The query has no ORDER BY, so a batch is not
// necessarily the oldest part of what has expired.
QList<QString> SqliteDbWorker::deleteExpiredRecords(const QString &tableName, int days)
{
    Q_ASSERT(isKnownTable(tableName));
    if (!isOpen()) {
        qCWarning(lcCore) << "Database not open, cannot delete expired records";
        return {};
    }
    if (!isKnownTable(tableName) || !hasTable(tableName)) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Table [%1] does not exist, cannot delete expired records")
                   .arg(tableName);
        return {};
    }
    if (days < 0) {
        qCWarning(lcCore) << "The number of days must not be negative, deletion stopped";
        return {};
    }
    // With days = 7 at 12:00:00 on 10 May 2024 the cut-off is "20240503120000": a row at 11:59:59
    // on 3 May goes, one at exactly 12:00:00 stays. With days = 0 the rows from before the current
    // second are selected.
    const QString cutOff = QDateTime::currentDateTime().addDays(-days).toString(kTimeFormat);
    QSqlQuery select(m_db);
    if (!select.prepare(QStringLiteral("SELECT imageName, createDateTime FROM %1 WHERE createDateTime < ?;")
                            .arg(tableName))) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Preparing the expired-record query failed (table [%1]):")
                   .arg(tableName)
            << select.lastError().text();
        return {};
    }
    select.addBindValue(cutOff);
    if (!select.exec()) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Querying expired records failed (table [%1]):").arg(tableName)
            << select.lastError().text();
        return {};
    }
    return removeSelected(tableName, select, Selection::Expired, 0);
}

// Counts first and then selects only the surplus from the old end. Like the removal by age, one
// call is limited to a batch, so the count may still be above maxCount afterwards.
QList<QString> SqliteDbWorker::keepLatestRecords(const QString &tableName, int maxCount)
{
    Q_ASSERT(isKnownTable(tableName));
    if (!isOpen()) {
        qCWarning(lcCore) << "Database not open, cannot keep only the newest records";
        return {};
    }
    if (!isKnownTable(tableName) || !hasTable(tableName)) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Table [%1] does not exist, cannot keep only the newest records")
                   .arg(tableName);
        return {};
    }
    if (maxCount < 0) {
        qCWarning(lcCore)
            << "The maximum number of records kept must not be negative, operation stopped";
        return {};
    }
    if (maxCount == 0)
        qCInfo(lcCore).noquote() << QStringLiteral(
            "maxCount=0, all records of table [%1] will be deleted")
                                        .arg(tableName);
    bool ok = false;
    const qint64 count = countRecords(tableName, &ok);
    if (!ok || count <= maxCount)
        return {};
    // With 5200 rows and maxCount 5000 the 200 oldest are selected; with 5000 rows or fewer the
    // method has already returned. The subtraction is therefore positive here.
    const qint64 excess = count - maxCount;
    QSqlQuery select(m_db);
    if (!selectOldest(tableName, excess, select))
        return {};
    return removeSelected(tableName, select, Selection::KeepLatest, 0);
}

QList<QString> SqliteDbWorker::deleteOldestNPercentRecords(const QString &tableName)
{
    Q_ASSERT(isKnownTable(tableName));
    if (!isOpen()) {
        qCWarning(lcCore) << "Database not open, cannot delete the oldest 10% of records";
        return {};
    }
    if (!isKnownTable(tableName) || !hasTable(tableName)) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Table [%1] does not exist, cannot delete the oldest 10% of records")
                   .arg(tableName);
        return {};
    }
    bool ok = false;
    const qint64 count = countRecords(tableName, &ok);
    if (!ok)
        return {};
    qCInfo(lcCore).noquote()
        << QStringLiteral("Table [%1] record count: %2").arg(tableName).arg(count);
    // Integer division rounds down, and the next three lines put the result in range. 45 rows give
    // 4; 5 rows give 0, raised to 1 so that a small table still shrinks; 100000 rows give 10000,
    // cut to 3000. An empty table is raised to 1 and brought back to 0 by the count, which ends
    // the call.
    qint64 n = count * SqliteDbManager::oldestSharePercent / 100;
    n = qMax<qint64>(n, 1);
    n = qMin<qint64>(n, count);
    n = qMin<qint64>(n, SqliteDbManager::maxBatch);
    if (n <= 0)
        return {};
    QSqlQuery select(m_db);
    if (!selectOldest(tableName, n, select))
        return {};
    return removeSelected(tableName, select, Selection::OldestShare, int(n));
}

// Leaves select executed and standing before its first row, ready for removeSelected to read. The
// order is by text, which for valid times is the order in time; rows with the same second come in
// no fixed order. The query must outlive this call, so the caller owns it.
bool SqliteDbWorker::selectOldest(const QString &tableName, qint64 n, QSqlQuery &select)
{
    if (!select.prepare(QStringLiteral("SELECT imageName, createDateTime FROM %1 ORDER BY createDateTime ASC LIMIT ?;")
                            .arg(tableName))) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Preparing the query for records to delete failed (table [%1]):")
                   .arg(tableName)
            << select.lastError().text();
        return false;
    }
    select.addBindValue(n);
    if (!select.exec()) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Querying the oldest records to delete from table [%1] failed:")
                   .arg(tableName)
            << select.lastError().text();
        return false;
    }
    return true;
}

// Works in two phases: it reads the picked rows into memory, then deletes them in one transaction.
// Names are returned only after the commit, and a failure on the way rolls back and returns an
// empty list, so a caller never gets names whose rows are still in the index. An empty list can
// also mean that only rows with unreadable times were removed.
QList<QString> SqliteDbWorker::removeSelected(const QString &tableName, QSqlQuery &select,
                                              Selection kind, int limit)
{
    QList<QString> names;
    QList<QPair<QString, QString>> unparsable;
    while (select.next()) {
        const QString name = select.value(0).toString();
        const QString time = select.value(1).toString();
        if (!isValidTime(time)) {
            qCWarning(lcCore).noquote() << (kind == Selection::Expired
                    ? QStringLiteral("Record [%1] has an invalid date [%2], skipped")
                    : QStringLiteral("Record [%1] has an invalid date [%2], not deleted"))
                                               .arg(name, time);
            // These rows are deleted further down but do not appear in the returned names.
            unparsable.append({name, time});
            continue;
        }
        names.append(name);
        // OldestShare needs no stop, since its query is already limited to at most maxBatch rows.
        // The other two may select far more, and this bounds how long one transaction keeps the
        // worker busy; the remaining rows wait for a later call.
        if (kind != Selection::OldestShare && names.size() > SqliteDbManager::maxBatch)
            break;
    }
    // Ends the read before the deletes start, so no open cursor stands on the table while it is
    // being changed and committed.
    select.finish();
    if (names.isEmpty() && unparsable.isEmpty())
        return {};
    if (kind == Selection::OldestShare)
        qCInfo(lcCore).noquote()
            << QStringLiteral("Table [%1] files to delete: %2").arg(tableName).arg(limit);

    if (!m_db.transaction()) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Starting the transaction failed (table [%1]):").arg(tableName)
            << m_db.lastError().text();
        return {};
    }
    QSqlQuery del(m_db);
    // The match is by name alone, so every row of that name goes. If a name was picked twice, its
    // second delete matches nothing, which SQLite does not treat as an error.
    if (!del.prepare(QStringLiteral("DELETE FROM %1 WHERE imageName = ?;").arg(tableName))) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Preparing the delete SQL failed (table [%1]):").arg(tableName)
            << del.lastError().text();
        m_db.rollback();
        return {};
    }
    for (const QString &name : qAsConst(names)) {
        del.bindValue(0, name);
        if (!del.exec()) {
            qCCritical(lcCore).noquote()
                << QStringLiteral("Deleting record [%1] failed (table [%2]):").arg(name, tableName)
                << del.lastError().text();
            qCCritical(lcCore).noquote() << QStringLiteral(
                "Some records were not deleted, transaction rolled back (table [%1])")
                                                .arg(tableName);
            del.finish();
            m_db.rollback();
            return {};
        }
    }
    if (!unparsable.isEmpty()) {
        // Unparsable rows go with the batch, so they hold no place in the next one; their
        // files are left alone since nothing says how old they are.
        QSqlQuery delBad(m_db);
        // Here the time is matched as well, so another row of the same name with a valid time is
        // not removed on account of the bad one.
        delBad.prepare(QStringLiteral("DELETE FROM %1 WHERE imageName = ? AND createDateTime = ?;")
                           .arg(tableName));
        for (const auto &row : qAsConst(unparsable)) {
            delBad.bindValue(0, row.first);
            delBad.bindValue(1, row.second);
            if (!delBad.exec()) {
                qCCritical(lcCore).noquote()
                    << QStringLiteral("Deleting record [%1] failed (table [%2]):")
                           .arg(row.first, tableName)
                    << delBad.lastError().text();
                qCCritical(lcCore).noquote() << QStringLiteral(
                    "Some records were not deleted, transaction rolled back (table [%1])")
                                                    .arg(tableName);
                delBad.finish();
                del.finish();
                m_db.rollback();
                return {};
            }
            qCWarning(lcCore) << "SqliteDbWorker... removed record with invalid time" << row.first
                              << row.second;
        }
    }
    // Both statements have finished their work by now; releasing this one first keeps it from
    // being active during the commit.
    del.finish();
    if (!m_db.commit()) {
        qCCritical(lcCore).noquote()
            << QStringLiteral("Committing the transaction failed (table [%1]):").arg(tableName)
            << m_db.lastError().text();
        m_db.rollback();
        return {};
    }
    return names;
}

// ---------------------------------------------------------------------------------------------
// Manager

SqliteDbManager::SqliteDbManager()
{
    // Qt has to copy signal arguments to deliver them on another thread and needs their types
    // registered for that. ftpFilesCommitted carries the lists of quint64 and bool.
    qRegisterMetaType<QList<QString>>("QList<QString>");
    qRegisterMetaType<QList<quint64>>("QList<quint64>");
    qRegisterMetaType<QList<bool>>("QList<bool>");
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("SqliteDbWorker"));
    // Created without a parent, because moveToThread refuses an object that has one. The
    // destructor therefore deletes it by hand.
    m_worker = new SqliteDbWorker;
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

// The connection is closed on the worker's thread, where it was opened, and this waits for it.
// Commits already posted by queueFtpFile run first, since events for the same object are handled
// in the order they were posted. quit comes only afterwards: with the event loop gone, the
// blocking call would never be answered.
SqliteDbManager::~SqliteDbManager()
{
    if (m_thread && m_thread->isRunning()) {
        if (QThread::currentThread() == m_thread)
            m_worker->closeDatabase();
        else
            QMetaObject::invokeMethod(m_worker, "closeDatabase", Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
    // The thread has ended by now, so no slot of the worker can still be running when it is
    // deleted here.
    delete m_worker;
    m_worker = nullptr;
    delete m_thread;
    m_thread = nullptr;
}

// The first call creates the manager and starts its thread, but opens no database; initDatabase is
// a separate step.
SqliteDbManager *SqliteDbManager::instance()
{
    if (!g_instance) {
        QMutexLocker lock(&g_instanceMutex);
        if (!g_instance)
            g_instance = new SqliteDbManager;
    }
    return g_instance;
}

// Waits until the worker thread has ended. Pointers obtained from instance() before are invalid
// afterwards, and a later instance() builds a new manager whose database has to be opened again.
void SqliteDbManager::destroyInstance()
{
    QMutexLocker lock(&g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

bool SqliteDbManager::initDatabase()
{
    return runOnWorker([](SqliteDbWorker *w) { return w->initDatabase(); }, false);
}

bool SqliteDbManager::insertIntoImageFilesTable(const QString &imageName, const QString &createDateTime)
{
    // Capturing by reference is enough, because runOnWorker does not return before the lambda has
    // run, so the caller's strings are still alive.
    return runOnWorker([&](SqliteDbWorker *w) { return w->insertIntoImageFilesTable(imageName, createDateTime); },
                       false);
}

bool SqliteDbManager::insertIntoFtpFilesTable(const QString &imageName, const QString &createDateTime)
{
    return runOnWorker([&](SqliteDbWorker *w) { return w->insertIntoFtpFilesTable(imageName, createDateTime); },
                       false);
}

// Tickets start at 1 and rise by one per row; number and row are stored under the same lock, so
// the queue is in ticket order. Only the first row after a swap posts a commit: three rows queued
// before the worker wakes cost one posted call. The commit may be announced before a caller on
// another thread has stored the returned ticket.
quint64 SqliteDbManager::queueFtpFile(const QString &imageName, const QString &createDateTime)
{
    QMutexLocker lock(&m_queueMutex);
    const quint64 ticket = ++m_lastTicket;
    m_queued.append({ticket, imageName, createDateTime});
    if (!m_commitPosted && m_worker) {
        m_commitPosted = true;
        // Whatever arrives until the worker gets to it rides on the same commit.
        QMetaObject::invokeMethod(m_worker, [this] { commitQueued(); }, Qt::QueuedConnection);
    }
    return ticket;
}

void SqliteDbManager::commitQueued()
{
    QList<QueuedRow> rows;
    {
        // Taking the rows and clearing the flag have to happen under one lock. If the flag were
        // cleared later, a row added in between would see a commit as already posted and stay in
        // the queue until another row came. The lock ends before the database work, so
        // queueFtpFile does not wait for the disk.
        QMutexLocker lock(&m_queueMutex);
        rows.swap(m_queued);
        m_commitPosted = false;
    }
    // The two lists are filled in step, so position i in tickets, in values and in the returned
    // results is the same row. With the database closed the signal is still sent, with false for
    // each ticket.
    QList<QPair<QString, QString>> values;
    QList<quint64> tickets;
    values.reserve(rows.size());
    tickets.reserve(rows.size());
    for (const QueuedRow &row : qAsConst(rows)) {
        values.append({row.imageName, row.createDateTime});
        tickets.append(row.ticket);
    }
    // Receivers connect on their own threads: Qt's queued delivery stays safe when one of
    // them goes away meanwhile.
    emit ftpFilesCommitted(tickets, m_worker->insertIntoFtpFilesTable(values));
}

QList<QString> SqliteDbManager::deleteExpiredRecordsFromImageFilesTable(int days)
{
    // The empty list is what the caller gets if the worker cannot be reached, the same answer as
    // when nothing was deleted.
    return runOnWorker([=](SqliteDbWorker *w) { return w->deleteExpiredRecordsFromImageFilesTable(days); },
                       QList<QString>());
}

QList<QString> SqliteDbManager::deleteExpiredRecordsFromFtpFilesTable(int days)
{
    return runOnWorker([=](SqliteDbWorker *w) { return w->deleteExpiredRecordsFromFtpFilesTable(days); },
                       QList<QString>());
}

QList<QString> SqliteDbManager::keepLatestRecordsInImageFilesTable(int maxCount)
{
    return runOnWorker([=](SqliteDbWorker *w) { return w->keepLatestRecordsInImageFilesTable(maxCount); },
                       QList<QString>());
}

QList<QString> SqliteDbManager::keepLatestRecordsInFtpFilesTable(int maxCount)
{
    return runOnWorker([=](SqliteDbWorker *w) { return w->keepLatestRecordsInFtpFilesTable(maxCount); },
                       QList<QString>());
}

QList<QString> SqliteDbManager::deleteOldestNPercentRecordsFromImageFilesTable()
{
    return runOnWorker([](SqliteDbWorker *w) { return w->deleteOldestNPercentRecordsFromImageFilesTable(); },
                       QList<QString>());
}

QList<QString> SqliteDbManager::deleteOldestNPercentRecordsFromFtpFilesTable()
{
    return runOnWorker([](SqliteDbWorker *w) { return w->deleteOldestNPercentRecordsFromFtpFilesTable(); },
                       QList<QString>());
}
