#pragma once
#include "studio_core_ftp_global.h"

#include <QTcpServer>

class QSslSocket;
class FtpTlsIdentity;

// A listener whose sockets start plain and can be switched to TLS later (AUTH TLS, PROT P).
class SslServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit SslServer(QObject *parent = nullptr);

    // Installs key and certificate on a socket before a server-side handshake.
    static void configureSocket(QSslSocket *socket, const FtpTlsIdentity &identity);

protected:
    void incomingConnection(qintptr socketDescriptor) override;
};
