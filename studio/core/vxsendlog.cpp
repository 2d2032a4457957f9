#include "vxsendlog.h"

#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
VXSendLog *g_sender = nullptr;
QMutex g_createMutex;
} // namespace

VXSendLog *VXSendLog::instance()
{
    if (!g_sender) {
        QMutexLocker lock(&g_createMutex);
        if (!g_sender)
            g_sender = new VXSendLog;
    }
    return g_sender;
}

VXSendLog::VXSendLog() : QObject(nullptr), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &VXSendLog::newConnection);
}

VXSendLog::~VXSendLog() { stop(); }

bool VXSendLog::isListening() const { return m_server->isListening(); }
quint16 VXSendLog::serverPort() const { return m_server->serverPort(); }

void VXSendLog::setListenPort(int listenPort) { m_listenPort = listenPort; }

void VXSendLog::start()
{
    // Log lines can carry device data and paths: they stay on this machine.
    if (!m_server->isListening())
        m_server->listen(QHostAddress::LocalHost, quint16(m_listenPort));
}

void VXSendLog::stop()
{
    if (m_client) {
        m_client->disconnectFromHost();
        m_client = nullptr;
    }
    m_server->close();
}

void VXSendLog::send(const QString &content)
{
    if (m_client && m_client->isOpen())
        m_client->write(content.toUtf8());
}

void VXSendLog::newConnection()
{
    while (m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Clients only listen; whatever they send is read and dropped.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        m_client = socket;
    }
}
