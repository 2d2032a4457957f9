#include "ftpserver.h"

#include "ftpcontrolconnection.h"
#include "ftplogging.h"
#include "ftpstorage.h"
#include "sslserver.h"

#include <QDebug>
#include <QSslSocket>
#include <QThread>
#include <QtConcurrent>

FtpServer::FtpServer(QObject *parent, const QString &rootPath, int port, const QString &userName,
                     const QString &password, bool readOnly, bool onlyFirstPeer,
                     const QHostAddress &listenAddress)
    : QObject(parent)
    , m_userName(userName)
    , m_password(password)
    , m_rootPath(rootPath)
    , m_server(new SslServer(this))
    , m_readOnly(readOnly)
    , m_onlyFirstPeer(onlyFirstPeer)
{
    if (!m_server->listen(listenAddress, quint16(port)))
        qCWarning(lcFtp) << "FtpServer: cannot listen on port" << port << m_server->errorString();
    connect(m_server, &QTcpServer::newConnection, this, &FtpServer::startNewControlConnection);
    const FtpStorage::TlsSettings s = FtpStorage::tlsSettings();
    m_identityFuture = QtConcurrent::run([s] {
        QString error;
        FtpTlsIdentity id = FtpTlsIdentity::loadOrGenerate(s.keyFile, s.certFile, s.generatedDir,
                                                           s.passphrase, &error);
        if (!id.isUsable())
            qCWarning(lcFtp) << "FtpServer: no usable TLS identity, AUTH TLS is refused:" << error;
        FtpTlsIdentity::releaseThreadState();
        return id;
    });
}

FtpServer::~FtpServer()
{
    // A key still being made would outlive the server and, at exit, the library it uses.
    m_identityFuture.waitForFinished();
    // Control connections go first, while the server they point at is still whole.
    qDeleteAll(findChildren<FtpControlConnection *>(QString(), Qt::FindDirectChildrenOnly));
}

bool FtpServer::isListening() const
{
    return m_server->isListening();
}

quint16 FtpServer::serverPort() const
{
    return m_server->serverPort();
}

QString FtpServer::errorString() const
{
    return m_server->errorString();
}

const FtpTlsIdentity &FtpServer::tlsIdentity()
{
    if (!m_identityLoaded) {
        m_identity = m_identityFuture.result(); // waits only while the first key is made
        m_identityLoaded = true;
    }
    return m_identity;
}

void FtpServer::startNewControlConnection()
{
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        const QString peerIp = socket->peerAddress().toString();
        qCDebug(lcFtp) << "FtpServer::startNewControlConnection... connection from" << peerIp;
        if (!m_encounteredIps.contains(peerIp)) {
            if (m_onlyFirstPeer && !m_encounteredIps.isEmpty()) {
                socket->abort();
                delete socket;
                continue;
            }
            emit newPeerIp(peerIp);
            m_encounteredIps.insert(peerIp);
        }
        new FtpControlConnection(this, socket, m_rootPath, m_userName, m_password, m_readOnly);
    }
}

extern "C" Q_DECL_EXPORT FtpServer *vxStartFtpServer(const QString &rootPath, int port, const QString &userName,
                                                     const QString &password, QThread *thread, QString *error)
{
    auto *server = new FtpServer(nullptr, rootPath, port, userName, password, false, false);
    if (!server->isListening()) {
        *error = server->errorString();
        delete server;
        return nullptr;
    }
    server->moveToThread(thread);
    // Deleted in its own thread as that thread ends; a deleteLater queued before quit()
    // could be left unprocessed, and the server with it.
    QObject::connect(thread, &QThread::finished, server, &QObject::deleteLater);
    return server;
}
