/*
 * Accepts connections as plain QSslSockets that callers take from the usual pending queue, and
 * readies a socket for the server side of a later TLS handshake.
 */
#include "sslserver.h"

#include "ftplogging.h"
#include "tlsidentity.h"

#include <QDebug>
#include <QSslConfiguration>
#include <QSslSocket>

SslServer::SslServer(QObject *parent)
    : QTcpServer(parent)
{
}

void SslServer::configureSocket(QSslSocket *socket, const FtpTlsIdentity &identity)
{
    qCDebug(lcFtp) << "SslServer::configureSocket..." << QSslSocket::sslLibraryBuildVersionString();
    // This is a copy, so nothing reaches the socket before setSslConfiguration.
    QSslConfiguration conf = socket->sslConfiguration();
    conf.setPrivateKey(identity.key);
    conf.setLocalCertificate(identity.certificate);
    // Clients do not authenticate themselves with certificates here.
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(conf);
}

void SslServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QSslSocket(this);
    if (socket->setSocketDescriptor(socketDescriptor)) {
        // QTcpServer hands out only sockets queued here, so a refused descriptor never surfaces.
        addPendingConnection(socket);
    } else {
        delete socket;
    }
}
