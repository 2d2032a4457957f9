#pragma once

#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>

class VXTcpSocket;

// Owns the TCP socket in a thread of its own and gathers every received byte. The read
// slots run in the caller's thread and sleep on a condition that arriving bytes (or a
// wake) signal.
class VXDEVICEKIT_INTERNAL VXNetworkWorker : public QObject
{
    Q_OBJECT
public:
    VXNetworkWorker();
    ~VXNetworkWorker() override;

    // Connected state as last seen in the worker's thread; readable from any thread.
    bool isConnected() const { return m_connected.load(); }
    void wake();
    void setReconnectInterval(int ms) { m_reconnectIntervalMs.store(ms); }
    int bufferedSize();

signals:
    void connectChanged(bool connected);

public slots:
    bool connect_to_tcp(const QString &host, quint16 port, bool isReconnectEnable);
    bool connect_to_tcp(const QString &host, quint16 port);
    bool disconnect_from_host();
    bool write(const QByteArray &data);
    QByteArray read_ex(unsigned reponse_time, unsigned interval, unsigned *error);
    QByteArray read_until(unsigned reponse_time, unsigned interval, const QByteArray &pattern,
                          unsigned *error);
    unsigned read_data(char *buffer, int nBuffer, unsigned reponse_time);
    qintptr socketDescriptor();

private slots:
    void OnBinaryMessageReceived(const QByteArray &data);

private:
    void publishState();

    QMutex m_bufferLock;
    QWaitCondition m_bufferChanged;
    QByteArray m_buffer;
    VXTcpSocket *m_socket = nullptr;
    quint64 m_wakeGeneration = 0;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_reconnectIntervalMs;
};
