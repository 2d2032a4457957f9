#pragma once
#include "studio_core_global.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>

// Background housekeeping of the log, image and FTP folders: age and count retention,
// and freeing the oldest indexed files while the volume is below its reserve.
class STUDIO_CORE_EXPORT DiskSpaceMonitorThread : public QThread
{
    Q_OBJECT
public:
    explicit DiskSpaceMonitorThread(QObject *parent = nullptr);
    ~DiskSpaceMonitorThread() override;

    void stop();

    // Free bytes of the volume under path's folder; -1 when the volume gives no information.
    static qint64 availableBytes(const QString &path);
    // The same in whole GiB (fraction dropped), -1 without information.
    static qint64 availableSpace(const QString &path);
    // Tests replace the volume query; an empty function restores it.
    using FreeSpaceProvider = std::function<qint64(const QString &path)>;
    static void setFreeSpaceProvider(const FreeSpaceProvider &provider);

    void deleteLogFiles();
    void removeByDate(int kind, const QString &folder);
    void removeByCount(int kind, const QString &folder);
    // kind names the index table whose record a file that cannot be deleted gets back.
    int deleteFilesByFileNameList(const QString &folder, const QList<QString> &names, int kind = 0);
    int folderKind(const QString &path) const;
    int freeSpaceByStrategy(const QString &folder);
    int checkFreeSpace(const QString &imageFolder, const QString &ftpFolder);
    bool sameVolume(const QString &a, const QString &b) const;
    bool sleepWhileRunning(int milliseconds);
    bool isRunningFlag();

    static void setNoSpaceFlag();
    static void clearNoSpaceFlag();

    static int ftpSaveDays(int choice);
    static int logKeepDays(int choice);

protected:
    void run() override;

private:
    int freeFolderPhase(const QString &folder, qint64 reserve, int strategy);

    bool m_running = true;
    QMutex m_mutex;
};
