#include "diskspacemonitorthread.h"

#include "corelogging.h"
#include "sqlitedbmanager.h"
#include "vxconfig.h"
#include "vxsettings.h"

#include <QDebug>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

QMutex g_providerMutex;
DiskSpaceMonitorThread::FreeSpaceProvider g_provider;

const char *const kNoSpaceProperty = "noSpaceAnddontSaveImage";

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

DiskSpaceMonitorThread::DiskSpaceMonitorThread(QObject *parent)
    : QThread(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(kNoSpaceProperty, false);
    SqliteDbManager::instance()->initDatabase();
}

DiskSpaceMonitorThread::~DiskSpaceMonitorThread()
{
    SqliteDbManager::destroyInstance();
}

void DiskSpaceMonitorThread::stop()
{
    QMutexLocker lock(&m_mutex);
    m_running = false;
}

bool DiskSpaceMonitorThread::isRunningFlag()
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

void DiskSpaceMonitorThread::setFreeSpaceProvider(const FreeSpaceProvider &provider)
{
    QMutexLocker lock(&g_providerMutex);
    g_provider = provider;
}

qint64 DiskSpaceMonitorThread::availableBytes(const QString &path)
{
    if (path.isEmpty())
        return -1;
    {
        QMutexLocker lock(&g_providerMutex);
        if (g_provider)
            return g_provider(path);
    }
    QStorageInfo storage(QFileInfo(path).absolutePath());
    if (!storage.isValid() || !storage.isReady())
        return -1;
    storage.refresh();
    return storage.bytesAvailable();
}

qint64 DiskSpaceMonitorThread::availableSpace(const QString &path)
{
    const qint64 bytes = availableBytes(path);
    return bytes < 0 ? -1 : bytes / 1073741824;
}

void DiskSpaceMonitorThread::setNoSpaceFlag()
{
    QCoreApplication *app = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        app, [app] { app->setProperty(kNoSpaceProperty, true); }, Qt::QueuedConnection);
}

void DiskSpaceMonitorThread::clearNoSpaceFlag()
{
    QCoreApplication *app = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        app, [app] { app->setProperty(kNoSpaceProperty, false); }, Qt::QueuedConnection);
}

int DiskSpaceMonitorThread::ftpSaveDays(int choice)
{
    static const int days[] = {1, 3, 7, 10, 15, 30, 60, 90};
    return choice >= 0 && choice < 8 ? days[choice] : 3;
}

int DiskSpaceMonitorThread::logKeepDays(int choice)
{
    static const int days[] = {1, 3, 7, 10, 15};
    return choice >= 0 && choice < 5 ? days[choice] : 3;
}

void DiskSpaceMonitorThread::run()
{
    for (;;) {
        if (!isRunningFlag()) {
            qCDebug(lcCore) << "DiskSpaceMonitorThread running break";
            return;
        }
        deleteLogFiles();
        const QString imageFolder = VXSettings::localSetting(QStringLiteral("imagePath"));
        const QString ftpFolder =
            VXSettings::instance()->value(QStringLiteral("dir"), QStringLiteral("ftp"), QString()).toString();

        const int imageRule = VXSettings::localSettingInt(QStringLiteral("imageRemoveStrategy"));
        if (imageRule == 0)
            removeByDate(1, imageFolder);
        else if (imageRule == 1)
            removeByCount(1, imageFolder);

        const int ftpRule =
            VXSettings::instance()->value(QStringLiteral("ftpRemoveStrategy"), QStringLiteral("ftp"), QStringLiteral("0")).toInt();
        if (ftpRule == 0)
            removeByDate(2, ftpFolder);
        else if (ftpRule == 1)
            removeByCount(2, ftpFolder);

        int pause = 10000;
        if (!imageFolder.isEmpty() && !ftpFolder.isEmpty() && checkFreeSpace(imageFolder, ftpFolder) == 1) {
            setNoSpaceFlag();
            pause = 2000;
        } else {
            clearNoSpaceFlag();
        }
        if (!sleepWhileRunning(pause))
            return;
    }
}

bool DiskSpaceMonitorThread::sleepWhileRunning(int milliseconds)
{
    const int steps = milliseconds / 100;
    for (int i = 0; i < steps; ++i) {
        QThread::msleep(100);
        if (!isRunningFlag())
            return false;
    }
    return true;
}

void DiskSpaceMonitorThread::deleteLogFiles()
{
    const QString folder = VXConfig::instance()->dataSubDir(QStringLiteral("log"));
    const int days = logKeepDays(VXSettings::localSettingInt(QStringLiteral("appLogAutoDelDate")));
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    const QDateTime cutOff = QDateTime::currentDateTime().addDays(-days);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        if (!isRunningFlag())
            return;
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.lastModified() < cutOff) {
            QFile file(info.absoluteFilePath());
            if (!file.remove())
                qCWarning(lcCore) << "deleteLogFiles: failed to delete" << info.absoluteFilePath()
                                  << file.errorString();
        }
    }
}

void DiskSpaceMonitorThread::removeByDate(int kind, const QString &folder)
{
    QList<QString> names;
    if (kind == 1) {
        const int days = VXSettings::localSettingInt(QStringLiteral("imageSaveDate"));
        if (days <= 0)
            return;
        names = SqliteDbManager::instance()->deleteExpiredRecordsFromImageFilesTable(days);
    } else if (kind == 2) {
        const int choice =
            VXSettings::instance()->value(QStringLiteral("ftpSaveDate"), QStringLiteral("ftp"), QStringLiteral("7")).toInt();
        if (choice < 0)
            return;
        names = SqliteDbManager::instance()->deleteExpiredRecordsFromFtpFilesTable(ftpSaveDays(choice));
    }
    if (!folder.isEmpty() && !names.isEmpty())
        deleteFilesByFileNameList(folder, names, kind);
}

void DiskSpaceMonitorThread::removeByCount(int kind, const QString &folder)
{
    int maximum = 0;
    if (kind == 1)
        maximum = VXSettings::localSettingInt(QStringLiteral("imageSaveMaxCount"));
    else if (kind == 2)
        maximum = VXSettings::instance()
                      ->value(QStringLiteral("ftpSaveMaxCount"), QStringLiteral("ftp"), QStringLiteral("50000"))
                      .toInt();
    if (maximum <= 0)
        return;
    const QList<QString> names = kind == 1
        ? SqliteDbManager::instance()->keepLatestRecordsInImageFilesTable(maximum)
        : SqliteDbManager::instance()->keepLatestRecordsInFtpFilesTable(maximum);
    if (!folder.isEmpty() && !names.isEmpty())
        deleteFilesByFileNameList(folder, names, kind);
}

int DiskSpaceMonitorThread::deleteFilesByFileNameList(const QString &folder, const QList<QString> &names,
                                                      int kind)
{
    if (!QDir(folder).exists()) {
        qCWarning(lcCore) << "File deletion: target folder does not exist, this deletion skipped:"
                          << folder;
        return 0;
    }
    const QString base = cleanAbsolute(folder) + QLatin1Char('/');
    int count = 0;
    for (const QString &name : names) {
        if (!isRunningFlag()) {
            qCDebug(lcCore) << "deleteFilesByFileNameList running break";
            break;
        }
        if (name.isEmpty())
            continue;
        const QFileInfo info(name);
        if (!info.isFile()) {
            qCWarning(lcCore) << "File deletion: not a regular file, not deleted:" << name;
            continue;
        }
        const QString fileFolder = QDir::cleanPath(info.absolutePath()) + QLatin1Char('/');
        if (!fileFolder.startsWith(base)) {
            qCWarning(lcCore).noquote()
                << "File deletion: not inside the target folder, not deleted:" << name
                << "(target folder: " + base + ")";
            continue;
        }
        QFile file(name);
        if (!file.exists()) {
            qCWarning(lcCore) << "File deletion: file does not exist, skipped:" << name;
            continue;
        }
        if (file.remove()) {
            ++count;
            continue;
        }
        qCWarning(lcCore).noquote() << "File deletion: delete failed, error: " + file.errorString()
                + ", file path: " + name;
        // The record went first; without it the file would never be freed again. The
        // current time keeps the next freeing step from picking it at once.
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        bool restored = false;
        if (kind == 1)
            restored = SqliteDbManager::instance()->insertIntoImageFilesTable(name, now);
        else if (kind == 2)
            restored = SqliteDbManager::instance()->insertIntoFtpFilesTable(name, now);
        if (restored)
            qCWarning(lcCore) << "DiskSpaceMonitorThread... record restored for undeletable file"
                              << name;
    }
    qCInfo(lcCore).noquote() << "File deletion: target folder " + folder + " done, "
            + QString::number(count) + " files deleted";
    return count;
}

int DiskSpaceMonitorThread::folderKind(const QString &path) const
{
    const QString imageFolder = VXSettings::localSetting(QStringLiteral("imagePath"));
    const QString ftpFolder =
        VXSettings::instance()->value(QStringLiteral("dir"), QStringLiteral("ftp"), QString()).toString();
    if (imageFolder.isEmpty() || ftpFolder.isEmpty())
        return 0;
    const QString p = cleanAbsolute(path);
    if (p == cleanAbsolute(imageFolder))
        return 1;
    if (p == cleanAbsolute(ftpFolder))
        return 2;
    return 0;
}

int DiskSpaceMonitorThread::freeSpaceByStrategy(const QString &folder)
{
    if (!QDir(folder).exists())
        return -1;
    QList<QString> names;
    const int kind = folderKind(folder);
    if (kind == 1)
        names = SqliteDbManager::instance()->deleteOldestNPercentRecordsFromImageFilesTable();
    else if (kind == 2)
        names = SqliteDbManager::instance()->deleteOldestNPercentRecordsFromFtpFilesTable();
    if (names.isEmpty())
        return 1;
    if (VXSettings::localSettingInt(QStringLiteral("imageStrategy")) != 0)
        deleteFilesByFileNameList(folder, names, kind);
    return 0;
}

bool DiskSpaceMonitorThread::sameVolume(const QString &a, const QString &b) const
{
    const QString pa = a.isEmpty() ? QString() : QFileInfo(a).absoluteFilePath();
    const QString pb = b.isEmpty() ? QString() : QFileInfo(b).absoluteFilePath();
    if (pa.isEmpty() || pb.isEmpty()) {
        qCWarning(lcCore).noquote() << "Invalid folder path: " + a + " / " + b;
        return false;
    }
    const QStorageInfo sa(pa);
    const QStorageInfo sb(pb);
    if (!sa.isValid() || !sb.isValid()) {
        qCWarning(lcCore).noquote()
            << "Cannot read the storage device information: " + a + " / " + b;
        return false;
    }
    return sa.rootPath() == sb.rootPath();
}

int DiskSpaceMonitorThread::freeFolderPhase(const QString &folder, qint64 reserve, int strategy)
{
    int last = 0;
    for (;;) {
        if (!isRunningFlag())
            return 0;
        const qint64 available = availableBytes(folder);
        if (available < 0 || available > reserve || strategy == 0)
            return last;
        last = freeSpaceByStrategy(folder);
        if (last != 0)
            return 1; // nothing left to free, or no folder to free it in: still short
    }
}

int DiskSpaceMonitorThread::checkFreeSpace(const QString &imageFolder, const QString &ftpFolder)
{
    const qint64 reserve =
        qint64(VXSettings::localSettingInt(QStringLiteral("miniFreeReservedSpace"))) * 1073741824;
    const int strategy = VXSettings::localSettingInt(QStringLiteral("imageStrategy"));

    if (sameVolume(imageFolder, ftpFolder)) {
        for (;;) {
            if (!isRunningFlag())
                return 0;
            const qint64 available = availableBytes(imageFolder);
            if (available < 0 || available >= reserve || strategy == 0)
                return 0;
            const int image = freeSpaceByStrategy(imageFolder);
            const int ftp = freeSpaceByStrategy(ftpFolder);
            if (image != 0 && ftp != 0)
                return 1;
        }
    }
    const int image = freeFolderPhase(imageFolder, reserve, strategy);
    const int ftp = freeFolderPhase(ftpFolder, reserve, strategy);
    return (image == 1 || ftp == 1) ? 1 : 0;
}
