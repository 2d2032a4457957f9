#pragma once

#include "vxdevicekittypes.h"
#include "vxconnectorfirmware.h"
#include "vxlatereplies.h"
#include "vxlogrelay.h"
#include "vxreplywaiters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class IDataStreamReadWrite;
class QEventLoop;
struct DeviceEntry;
struct SerialSettings;
struct UpdateStatus;


struct DSMessageRequest
{
    QString msgId;
    QByteArray frame;
    int timeoutMs = 60000;
    // A caller waits for the reply. A flag, not a guard of the caller's event loop: the
    // connection thread holds requests, and a QPointer is no thing to share across threads.
    bool sync = false;
    // Written by the caller while the connection sat idle (writeOk: the adaptor took it):
    // the connection thread only reads its reply.
    bool written = false;
    bool writeOk = false;
};

// One open connection of one device: a request queue served by its own thread, which
// writes each frame through the adaptor and reads its reply, and between requests reads
// what the device sends on its own.
class VXDEVICEKIT_INTERNAL VXDeviceConnectorPrivate : public QThread, private VXFirmwareConnection
{
    Q_OBJECT
public:
    enum ErrorCode {
        ErrOk = 0,
        ErrNoReply = -1,
        ErrTimeout = -2,
        ErrNotConnected = -3,
        ErrCancelled = -5,
        ErrWriteFailed = -20,
        ErrNotCommandFrame = -22,
        ErrInvalidReply = -23,
        ErrReleased = -999,
    };

    static constexpr int kDefaultTimeOut7E01 = 5500;
    static constexpr int kImageWaitMs = 60000;
    static constexpr int kReadTimeoutMs = 30;
    static constexpr int kChunkSize = 10240;
    static constexpr int kLogPort = 36525;
    // The largest request a caller writes itself (see pushMessage): one that the link takes
    // at once, without a wait the caller's thread would feel.
    static constexpr int kCallerWriteLimit = 1024;

    explicit VXDeviceConnectorPrivate(QObject *parent = nullptr);
    ~VXDeviceConnectorPrivate() override;

    bool openDevice(const SerialSettings &settings, int *error);
    bool openDevice(const DeviceEntry &entry, int option, int *error);
    bool connectToDevice(const QString &host, quint16 port, bool reconnect);
    // kept: values a former opening of the same device left; keeper: is handed the store's
    // values after each set.
    bool openOffLineDevice(const QString &configFile, const QString &offLineFile,
                           const QHash<QString, QString> &kept = {},
                           std::function<void(const QHash<QString, QString> &)> keeper = {});
    // Runs over an adaptor made elsewhere, taking it over; only while none is open yet.
    bool openAdaptor(IDataStreamReadWrite *adaptor);
    bool closeDevice();

    int sendBinaryMessage(const QByteArray &frame, QByteArray &reply, int timeoutMs) override;
    QString sendBinaryMessage(const QByteArray &frame, const DSReplyCallback &callback,
                              QObject *context, int timeoutMs);
    bool cancelRequest(const QString &msgId);
    void cancelAllRequests();

    int setTimeOut_7E01(int ms);
    // A request of this command that gives up without an answer still takes the answer that
    // comes later (within the request's time-out from its sending): it is handed over as
    // lateReplyReceived, never taken as another request's reply or passed on as device data.
    // While a newer request of that command waits, its reply is its own: a given-up one
    // takes a reply only when none waits, or when the reply's fields name it.
    void watchLateReplies(const QString &command);
    void startKeepAlive(int intervalMs);
    void stopKeepAlive();
    void setDeviceArrival(bool arrived, bool isPort);
    bool isDeviceRemove() const { return m_deviceRemoved.load(); }
    int frameSize() const;
    void setFrameSize(int size);

    // Firmware and image decoding; each takes the connection over while it runs.
    VXConnectorFirmware &firmware() { return m_firmware; }

    void logRecv();
    void stopLogRecv();
    bool logQuery();

    bool dispatchUpStreamData(const QByteArray &bytes, bool stream);

    IDataStreamReadWrite *adaptor() const override { return m_adaptor; }
    bool isActive() const { return m_running.load(); }
    void setLogConnection(bool on) { m_logConnection.store(on); }
    bool isLogConnection() const { return m_logConnection.load(); }
    void setRfidDevice(bool on) { m_rfidDevice.store(on); }
    bool isKeepAliveOn() const { return m_keepAliveOn.load(); }
    int keepAliveInterval() const { return m_keepAliveInterval.load(); }
    int queueLength();

    // Intervals of the thread body; tests shorten them.
    void setProbeIdleMs(int ms) { m_probeIdleMs.store(ms); }
    void setReconnectIntervalMs(int ms) { m_reconnectIntervalMs.store(ms); }
    void setImageIdleMs(int ms) { m_imageIdleMs.store(ms); }
    void setIdleReadMs(int ms) { m_idleReadMs.store(ms); }
    // The longest wait for the reader's acknowledgement of a whole image.
    void setImageAckMs(int ms) { m_imageAckMs.store(ms); }

    static bool isImageCommand(const QString &command);
    // How long the 7E07 path waits for a first reply byte: the time-out, within a floor and
    // 10 s per MiB of frame.
    static int readEmptyLimit(int frameLength, int timeoutMs);
    static QString newMessageId();
    // Command names of a frame, for log lines that must not carry values.
    static QString frameSummary(const QByteArray &frame);

signals:
    void replyMessageReceived(const QString &msgid, int errcode, const QByteArray &data);
    void messageReceived(const QByteArray &data);
    void barcodeReceived(const QByteArray &data);
    // The reply frame of a request that had given up on it (see watchLateReplies).
    void lateReplyReceived(const QString &command, const QByteArray &frame);
    void logDataReceived(const QByteArray &data);
    void logDisconnect();
    void OnExit(int errcode);

private slots:
    void onReplyReceived(const QString &msgid, int errcode, const QByteArray &data);
    void onTimeout(const QString &msgid);

protected:
    void run() override;

private:
    // Stops the thread and closes the adaptor; false when the adaptor is of another kind.
    bool beginOpen(int kind);
    void freeRecords();
    void startThread() override;
    void stopThread(int waitMs);
    void takeOver() override;
    int imageAckMs() const override { return m_imageAckMs.load(); }
    void pushMessage(DSMessageRequest request, bool logQueue);
    // The two steps of pushMessage, both under the idle lock: the caller writes its request
    // itself while the connection is idle, then queues it (and the lock is let go).
    void writeIfIdleLocked(DSMessageRequest &request);
    void enqueueLocked(DSMessageRequest request, std::unique_lock<std::mutex> &idleLock,
                       bool logQueue);
    bool takeMessage(DSMessageRequest &request);
    void removeQueued(const QString &msgId);
    void discardAllMessages();
    void completeSync(const QString &msgId, int errcode, const QByteArray &data);
    bool cancelMessage(const QString &msgId, bool notify);
    void keepAliveStep();
    void idleWait(int ms);
    void wakeIdleRead();
    void wakeIdleReadLocked(std::unique_lock<std::mutex> &idleLock);
    // A request the caller may write itself when the connection is idle: a complete short
    // or length frame of one small chunk, to an adaptor whose writes are safe beside a read.
    // Called under the idle lock.
    bool writableByCaller(const QByteArray &frame) const;
    static bool frameWritableByCaller(const QByteArray &frame);
    bool enterIdleRead();
    // True when a caller wrote its request during the read: what the read took may hold
    // the start of its reply.
    bool leaveIdleRead();

    int sendMessage7E01(const DSMessageRequest &request, int readTimeoutMs, QByteArray &reply);
    int sendMessage7E07(const DSMessageRequest &request, int readTimeoutMs, QByteArray &reply);
    int sendMessage7Exx(const DSMessageRequest &request, int readTimeoutMs, QByteArray &reply);
    qint64 waitResponse7E01(QByteArray &buffer, int limitMs, int readTimeoutMs,
                            const QString &command, const QByteArray &payload);
    // Hands over the complete reply frames owed to earlier requests (VXLateReplies::take).
    int takeLateReplies(QByteArray &buffer);
    // What the device sent after a reply goes on once the reply is handed over.
    void dispatchAfterReply();
    // The idle read's bytes kept for a request's send path, passed on as device data.
    void dispatchCarried();

    std::atomic<bool> m_running{false};
    // Stored last by run(), read once the thread is seen to have ended: QThread's own end
    // and wait() hand over inside QtCore, where a race checker cannot follow.
    std::atomic<bool> m_runEnded{false};
    // The connection's locks are the standard library's: a contended QMutex waits inside
    // QtCore, where a race checker cannot see the hand-over it makes.
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    QList<DSMessageRequest> m_queue;
    // Counts every push, so that the connection thread can poll for the next request.
    std::atomic<quint64> m_pushes{0};
    DeviceEntry *m_entry = nullptr;
    SerialSettings *m_serial = nullptr;
    QElapsedTimer m_pushTimer;
    QByteArray m_pushBuffer;
    QByteArray m_lastChunk;
    // The bytes read behind the reply a send path cut out (connection thread only).
    QByteArray m_afterReply;
    // What an idle read took after a caller had written its request: the send path of that
    // request reads on from it (connection thread only).
    QByteArray m_carried;
    IDataStreamReadWrite *m_adaptor = nullptr;
    QElapsedTimer m_keepAliveTimer;
    std::atomic<bool> m_keepAliveOn{false};
    std::atomic<bool> m_keepAliveTimerReset{false};
    std::atomic<int> m_keepAliveInterval{10000};
    std::atomic<bool> m_logQueryBusy{false};
    std::atomic<bool> m_logConnection{false};
    std::atomic<bool> m_reconnectWanted{false};
    std::atomic<bool> m_deviceRemoved{false};
    std::atomic<bool> m_rfidDevice{false};
    std::atomic<int> m_idleReadSize{8096};
    std::atomic<int> m_timeOut7E01{kDefaultTimeOut7E01};
    std::atomic<int> m_probeIdleMs{10000};
    std::atomic<int> m_reconnectIntervalMs{2000};
    std::atomic<int> m_imageIdleMs{5000};
    std::atomic<int> m_idleReadMs{kReadTimeoutMs};
    // The reader acknowledges an image once its last byte has reached it. Writes return when
    // the socket or line has taken the bytes, so a reader that fell behind still has chunks
    // to take in then, and its acknowledgement can come long after the last write.
    std::atomic<int> m_imageAckMs{3000};

    // pushMessage wakes the adaptor only while the thread sits in its idle read, and goes on
    // waking it until the thread has left that read.
    std::mutex m_idleLock;
    std::condition_variable m_idleLeft;
    bool m_inIdleRead = false;
    bool m_idleWakeHeld = false; // the adaptor keeps a wake for the idle read
    bool m_idleWaiting = false; // in idleWait: nothing is written before the next request
    bool m_callerWrote = false; // a caller wrote its request during the idle read
    // The last frame writableByCaller parsed and its answer: callers repeat the same few
    // requests, and the parse would stand in front of the write.
    mutable QByteArray m_lastCheckedFrame;
    mutable bool m_lastCheckedWritable = false;

    VXLateReplies m_late;
    // The request whose reply is being read (command and value), on the connection thread:
    // a reply of its command is its own, not an earlier request's late one.
    QString m_waitingCommand;
    QByteArray m_waitingPayload;
    VXConnectorFirmware m_firmware{*this};

    VXReplyWaiters m_waiters;

    VXLogRelay m_logRelay{[this](const QByteArray &chunk) { emit logDataReceived(chunk); }};
    VXLogReadTurn m_logTurn;
};
