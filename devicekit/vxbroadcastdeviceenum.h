#pragma once
// The kit's UDP discovery: scan requests sent at start and then periodically, answers
// turned into device maps, devices that fall silent reported off line, and the network,
// group, blink and alias requests with their results.

#include "os/broadcast_targets.h"
#include "vxdevicekittypes.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class QTimer;
class QUdpSocket;

// One received datagram and where it came from.
struct STRU_UDPDATA
{
    int length = 0;
    char *data = nullptr;
    QHostAddress source;

    STRU_UDPDATA(const QByteArray &bytes, const QHostAddress &from);
    ~STRU_UDPDATA();
    STRU_UDPDATA(const STRU_UDPDATA &) = delete;
    STRU_UDPDATA &operator=(const STRU_UDPDATA &) = delete;
};

// Hands queued datagrams over to the kit's thread, and asks for an off-line check after
// five quiet seconds.
class BroadcastPparseRecvDataThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kIdleCheckMs = 5000;

    explicit BroadcastPparseRecvDataThread(QObject *parent = nullptr);
    ~BroadcastPparseRecvDataThread() override;

    void append(STRU_UDPDATA *record);
    void clear();
    void stop();
    void setReceivePaused(bool paused) { m_receivePaused = paused; }
    bool isReceivePaused() const { return m_receivePaused; }
    bool isStopping() const { return m_stop.load(); }

signals:
    // Shared, so a datagram still queued when the engine goes away is freed with the call.
    void signal_parseRecvData(const QSharedPointer<STRU_UDPDATA> &pInfo);
    void signal_deviceAlive();

protected:
    void run() override;

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    QList<STRU_UDPDATA *> m_queue;
    std::atomic<bool> m_stop { false };
    bool m_receivePaused = false;
};

// The sending side: one socket per target, the scan request in a packet buffer.
class VXBroadcastSender : public QObject
{
    Q_OBJECT
public:
    explicit VXBroadcastSender(QObject *parent = nullptr);
    ~VXBroadcastSender() override;

    void openSockets();
    void closeSockets();
    // True when every target took the whole datagram, also when there is none.
    bool broadcast(const QByteArray &datagram);
    bool sendScan(int answerPort);
    // False when the body does not fit a packet.
    bool sendCommand(quint16 command, const QByteArray &body);

private slots:
    void OnReadFromUDPSocket() { }

private:
    int m_packetLength = 0;
    QByteArray m_packet;
    bool m_sending = false;
    QVector<BroadcastTarget> m_targets;
};

class VXDEVICEKIT_INTERNAL VXBroadcastDeviceEnum : public QObject
{
    Q_OBJECT
public:
    // Monotonic milliseconds; tests step a clock of their own.
    using Clock = std::function<qint64()>;
    static constexpr int kPendingMs = 60000;

    explicit VXBroadcastDeviceEnum(QObject *parent = nullptr);
    ~VXBroadcastDeviceEnum() override;

    bool startScan(int echoMs);
    void stopScan();
    void refreshScan();
    bool pauseEnum(bool pause);
    void pauseCheckOffLine(bool pause);
    void setCheckAliveTime(int seconds);
    void setRefreshTime(int seconds);

    bool sendNetworkRequest(const QByteArray &text);
    bool sendGroupRequest(const QByteArray &text);
    bool sendBlinkRequest(const QByteArray &text);
    bool sendAliasRequest(const QByteArray &text);

    // The port answers come to (process-wide; the first of discoveryPorts()' answer range
    // unless that was taken).
    static int answerPort();
    bool isScanning() const { return m_socket != nullptr; }
    int aliveTime() const { return m_aliveTime; }
    int echoInterval() const;
    void setClock(Clock clock);
    VXDeviceInfoMap device(const QString &id);
    int deviceCount();

signals:
    void deviceUpdated(const QString &device_id, const VXDeviceInfoMap &deviceInfo);
    void deviceNetworkChanged(const QString &device_sn, const QString &device_mac, int result);
    void deviceAliasChanged(const QString &device_sn, const QString &device_mac, int result);
    void deviceNetworkGroup(const QString &device_sn, const QString &device_mac, int result);
    void deviceOffLine(const QString &device_id);

private slots:
    void OnEchoTimeout();
    void OnRecvData();
    void slot_parseRecvData(const QSharedPointer<STRU_UDPDATA> &pInfo);
    void slot_deviceAlive();

private:
    void dropExpiredPending(qint64 t);
    struct Pending
    {
        quint16 resultCommand;
        QString serial;
        QString mac;
        bool anyDevice;
        qint64 at;
    };

    void clearDevices();
    void dropAnswerSocket();
    void parseRecvData(const QByteArray &datagram, const QHostAddress &source);
    bool updateDevice(const QString &id, const VXDeviceInfoMap &map);
    void markDeviceAlive(const QString &id);
    void checkDeviceOffLine(qint64 now);
    bool sendRequest(quint16 command, quint16 resultCommand, const QByteArray &text);
    bool takePending(quint16 resultCommand, const QString &serial, const QString &mac);
    qint64 now() const { return m_clock(); }

    QMap<QPair<qint64, QString>, QString> m_timeIndex;
    QMap<QString, qint64> m_alive;
    int m_aliveTime = 180;
    QUdpSocket *m_socket = nullptr;
    VXBroadcastSender m_sender;
    QTimer *m_echoTimer = nullptr;
    std::mutex m_devicesLock;
    QMap<QString, VXDeviceInfoMap> m_devices;
    BroadcastPparseRecvDataThread m_parseThread;
    bool m_enumPaused = false;
    bool m_checkPaused = false;
    QList<Pending> m_pending;
    Clock m_clock;
};

Q_DECLARE_METATYPE(STRU_UDPDATA *)
Q_DECLARE_METATYPE(QSharedPointer<STRU_UDPDATA>)
