/*
 * Brings together the two things a transfer needs, a command and a data socket, which can arrive
 * in either order. PASV or PORT prepares the socket side through startPassiveListen() or
 * setActiveTarget(), and setCommand() then supplies the command. startCommandIfReady() runs after
 * each arrival and starts the command once both are there. Each preparation serves one command,
 * which m_isWaitingForFtpCommand enforces.
 */
#include "dataconnection.h"

#include "ftpcommand.h"
#include "ftplogging.h"
#include "sslserver.h"

#include <QDebug>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

bool sameHost(const QHostAddress &a, const QHostAddress &b)
{
    // A dual-stack listener reports IPv4 peers in their mapped IPv6 form.
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

} // namespace

DataConnection::DataConnection(QObject *parent, const FtpTlsIdentity *identity,
                               const QHostAddress &peer)
    : QObject(parent)
    , m_identity(identity)
    , m_peer(peer)
    , m_server(new SslServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &DataConnection::newConnection);
}

DataConnection::~DataConnection()
{
    // The command's closing reply must go out while the control connection still exists.
    delete m_command.data();
}

void DataConnection::dropSocket()
{
    if (m_socket) {
        // Disconnected first, so that abort() cannot call back into this object. deleteLater() is
        // used because the call may come from one of the socket's own signals.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

int DataConnection::startPassiveListen(bool encrypt)
{
    m_encrypt = encrypt;
    dropSocket();
    delete m_command.data(); // a running transfer is cut off and sends its closing reply
    m_isSocketReady = false;
    m_isWaitingForFtpCommand = true;
    m_isActiveConnection = false;
    m_server->close();
    // Port 0 lets the system choose a free port; the caller tells the client which one it was.
    m_server->listen(QHostAddress::Any, 0);
    return int(m_server->serverPort());
}

// Only records the target. The connection is opened in setCommand(), when there is a command to
// use it.
void DataConnection::setActiveTarget(const QString &host, quint16 port, bool encrypt)
{
    m_encrypt = encrypt;
    m_hostName = host;
    m_port = port;
    dropSocket();
    m_server->close();
    m_isSocketReady = false;
    m_isWaitingForFtpCommand = true;
    m_isActiveConnection = true;
}

// Takes ownership of the command only when it returns true. On false, meaning no PASV or PORT came
// since the last command, the caller still has to delete it.
bool DataConnection::setCommand(FtpCommand *command)
{
    if (!m_isWaitingForFtpCommand)
        return false;
    m_isWaitingForFtpCommand = false;
    m_command = command;
    command->setParent(this);
    if (m_isActiveConnection) {
        m_socket = new QSslSocket(this);
        connect(m_socket.data(), &QAbstractSocket::connected, this, &DataConnection::connected);
        m_socket->connectToHost(m_hostName, m_port);
    } else {
        startCommandIfReady();
    }
    return true;
}

void DataConnection::newConnection()
{
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        // Only the host of the control connection may supply the data socket, and only the first
        // connection counts. Without the address check another host could catch the port and
        // receive or inject the transfer.
        if (!sameHost(socket->peerAddress(), m_peer) || m_socket) {
            qCWarning(lcFtp) << "DataConnection: refused data connection from"
                             << socket->peerAddress().toString();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_socket = socket;
        m_socket->setParent(this);
        m_server->close();
        connected();
    }
}

void DataConnection::connected()
{
    m_isSocketReady = true;
    startCommandIfReady();
}

void DataConnection::startCommandIfReady()
{
    if (!m_command || !m_isSocketReady || !m_socket)
        return;
    QSslSocket *socket = m_socket;
    // Let go before the start, so that a later dropSocket() cannot abort the socket of a running
    // transfer.
    m_socket = nullptr;
    m_isSocketReady = false;
    socket->disconnect(this);
    m_command->start(socket, m_encrypt ? m_identity : nullptr);
}
