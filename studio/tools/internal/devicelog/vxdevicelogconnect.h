#pragma once

// One networked reader's log connection: it opens and closes the log port through the kit,
// passes live log bytes on (mode 1) or writes a downloaded log into numbered ".VXlog" files of
// at most 50 MiB each (mode 0). It lives in the GUI thread; the blocking download runs on a
// worker thread that calls downloadLog, and its signals reach GUI receivers queued.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QMutex>
#include <QObject>

#include <atomic>

class STUDIO_TOOLS_TEST_EXPORT VXDeviceLogConnect : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 FileLimit = 52428800;
    enum Mode { NoMode = -1, DownloadMode = 0, LiveMode = 1 };

    explicit VXDeviceLogConnect(const QString &deviceId, QObject *parent = nullptr);

    QString deviceId() const { return m_deviceId; }
    void setDeviceInfo(const VXDeviceInfoMap &info);
    VXDeviceInfoMap deviceInfo() const;
    void setTimeStamp(const QString &stamp);
    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    bool connectedMark() const { return m_connected; }
    void setConnectedMark(bool on) { m_connected = on; }
    // Held by a dialog that uses it (the live log or a download): a second user is refused.
    bool tryAcquire();
    void release();
    bool isBusy() const { return m_busy; }

    // Fetches the stored log into files; blocks for the whole download.
    void downloadLog();
    bool isConnected() const;
    // Runs the kit's reader of the log port: blocks until stopLogRecv or the port's end.
    void startLogRecv();
    void stopLogRecv();

    // The folder and name stem of the next download's files (for tests and the row).
    QString fileStem() const { return m_stem; }
    int writeFailures() const { return m_writeFailures; }
    // The first write that failed in the last download, naming its file; empty when none.
    QString writeError() const { return m_writeError; }
    // Starts a download's files under folder (no download: the stem for tests).
    void beginFiles(const QString &folder);

signals:
    void connectFail();
    void connectSucc();
    void logUploadFail();
    void finishLogUpload();
    void dLogUpdateFinish();
    void logDataReceived(QByteArray data);
    void logDisconnect();

public slots:
    void logDataReceivedSlot(QByteArray data);

private:
    // Empty when the piece is on disk, else the failure naming the file.
    QString appendToFile(int number, const char *data, qint64 size);

    const QString m_deviceId;
    mutable QMutex m_infoLock;
    VXDeviceInfoMap m_info;
    QString m_stem;
    int m_fileNumber = 0;
    qint64 m_bytesInFile = 0;
    QString m_timeStamp;
    std::atomic<bool> m_connected { false };
    std::atomic<int> m_mode { NoMode };
    std::atomic<bool> m_busy { false };
    int m_writeFailures = 0;
    QString m_writeError;
};
