/*
 * Base of the transfers: it wraps the data socket in a DataChannel, lets the subclass prepare in
 * startTransfer(), and calls beginTransfer() once the channel is ready. The command deletes itself
 * when the channel disconnects.
 */
#include "ftpcommand.h"

#include "datachannel.h"

#include "sslserver.h"
#include "tlsidentity.h"

#include <QDebug>
#include <QSslSocket>

FtpCommand::FtpCommand(QObject *parent)
    : QObject(parent)
{
}

void FtpCommand::start(QTcpSocket *socket, const FtpTlsIdentity *identity)
{
    m_started = true;
    m_protected = identity != nullptr;
    m_socket = new DataChannel(socket, this);
    connect(m_socket, &DataChannel::disconnected, this, [this] {
        socketFinished();
        deleteLater();
    });
    // A refused transfer leaves the channel unstarted, so beginTransfer() is never reached for it.
    if (!startTransfer())
        return;
    connect(m_socket, &DataChannel::ready, this, &FtpCommand::beginTransfer);
    m_socket->start(identity);
}
