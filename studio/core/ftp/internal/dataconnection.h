#pragma once
#include "studio_core_ftp_global.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

class FtpCommand;
class FtpTlsIdentity;
class QSslSocket;
class SslServer;

// The data channel of one control connection: prepared by PASV or PORT, then taken by
// exactly one transfer command.
class DataConnection : public QObject
{
    Q_OBJECT
public:
    // The identity protects data sockets while PROT P is in force; the peer is the
    // control connection's, the only address allowed on the passive port.
    DataConnection(QObject *parent, const FtpTlsIdentity *identity, const QHostAddress &peer);
    ~DataConnection() override;

    int startPassiveListen(bool encrypt);
    void setActiveTarget(const QString &host, quint16 port, bool encrypt);
    bool setCommand(FtpCommand *command);
    // The attached command while it lives (started or waiting for its socket).
    FtpCommand *currentCommand() const { return m_command.data(); }

private slots:
    void newConnection();
    void connected();

private:
    void startCommandIfReady();
    void dropSocket();

    const FtpTlsIdentity *m_identity;
    QHostAddress m_peer;
    SslServer *m_server;
    QPointer<QSslSocket> m_socket;
    QPointer<FtpCommand> m_command;
    bool m_isSocketReady = false;
    bool m_isWaitingForFtpCommand = false;
    bool m_encrypt = false;
    bool m_isActiveConnection = false;
    QString m_hostName;
    quint16 m_port = 0;
};
