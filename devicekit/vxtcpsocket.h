#pragma once

#include "vxdevicekit_global.h"

#include <QTcpSocket>

class QTimer;

// A TCP client without proxy that switches keep-alive on at every connect and, once an
// established connection is lost, reconnects by itself until told to disconnect.
class VXDEVICEKIT_INTERNAL VXTcpSocket : public QTcpSocket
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
    bool writeMessage(const QByteArray &data);
    bool isConnected() const { return state() == QAbstractSocket::ConnectedState; }
    void setReconnectInterval(int ms);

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

private:
    QString m_host;
    quint16 m_port = 0;
    QMetaObject::Connection m_disconnectedConnection;
    bool m_reconnectEnabled = false;
    QTimer *m_heartTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    bool m_idle = true;
};
