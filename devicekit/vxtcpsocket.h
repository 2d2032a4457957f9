#pragma once

#include "vxdevicekit_global.h"

#include <QTcpSocket>

#include <atomic>
#include <memory>
#include <mutex>

class QTimer;

// A second descriptor of a connected socket, so that requests are written from the
// caller's own thread instead of waiting for the socket thread's event loop. Closed when
// the last holder lets go; writers are served one at a time so that frames never interleave.
class VXSocketWriter
{
public:
    explicit VXSocketWriter(int fd) : m_fd(fd) {}
    ~VXSocketWriter();
    VXSocketWriter(const VXSocketWriter &) = delete;
    VXSocketWriter &operator=(const VXSocketWriter &) = delete;
    // False when the socket fails or takes nothing for timeoutMs.
    bool writeAll(const char *data, qint64 length, int timeoutMs);

private:
    std::mutex m_lock;
    int m_fd;
};

// A TCP client without proxy that switches keep-alive on at every connect and, once an
// established connection is lost, reconnects by itself until told to disconnect.
class VXTcpSocket : public QTcpSocket
{
    Q_OBJECT
public:
    static constexpr int kDefaultReconnectIntervalMs = 5000;
    static constexpr int kKeepAliveIdleMs = 5000;
    static constexpr int kKeepAliveIntervalMs = 3000;

    VXTcpSocket(QObject *parent, bool reconnectEnabled,
                int reconnectIntervalMs = kDefaultReconnectIntervalMs);
    ~VXTcpSocket() override;

    bool connectTo(const QString &host, quint16 port, int waitMs);
    void disconnectFromServer();
    // Safe from any thread: written straight to the connected socket, a full send buffer
    // waited out for at most the write time-out (5000 ms). False when not connected.
    bool writeMessage(const QByteArray &data);
    void setWriteTimeout(int ms) { m_writeTimeoutMs.store(ms); }
    bool isConnected() const { return state() == QAbstractSocket::ConnectedState; }
    void setReconnectInterval(int ms);
    // While held, no more than a small chunk is taken from the connection and the rest
    // waits in the kernel, whose full window slows the sender; released, what waits is read.
    void holdReading(bool hold);

signals:
    void connectChanged(bool connected);
    void binaryMessageReceived(const QByteArray &data);

private slots:
    void onConnected();
    void onDisconnected();
    void onHeartTimeOut();
    void onErrorOccurred(QAbstractSocket::SocketError error);
    void onReconnect();
    void onReadyRead();
    void onStateChanged(QAbstractSocket::SocketState state);

private:
    QString m_host;
    quint16 m_port = 0;
    QMetaObject::Connection m_disconnectedConnection;
    bool m_reconnectEnabled = false;
    QTimer *m_heartTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    bool m_idle = true;
    bool m_readHeld = false;
    std::mutex m_writerLock;
    std::shared_ptr<VXSocketWriter> m_writer; // while connected
    std::atomic<int> m_writeTimeoutMs{5000};
};
