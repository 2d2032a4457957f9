#pragma once
#include "studio_core_ftp_global.h"

#include "tlsidentity.h"

#include <QFuture>
#include <QHostAddress>
#include <QObject>
#include <QSet>

class SslServer;

// The studio's FTP server: one account, one root folder, explicit TLS on request.
// The studio starts it through vxStartFtpServer (ftpserverstart.h); the class is the tests'.
// Every object of it lives in the thread the server is moved to.
class STUDIO_CORE_FTP_TEST_EXPORT FtpServer : public QObject
{
    Q_OBJECT
public:
    FtpServer(QObject *parent, const QString &rootPath, int port = 21,
              const QString &userName = QString(), const QString &password = QString(),
              bool readOnly = false, bool onlyFirstPeer = false,
              const QHostAddress &listenAddress = QHostAddress::AnyIPv4);
    ~FtpServer() override;

    bool isListening() const;
    quint16 serverPort() const;
    QString errorString() const;

    // Loaded once per server, generated on the first start of an installation.
    const FtpTlsIdentity &tlsIdentity();

signals:
    void newPeerIp(const QString &ip);

private slots:
    void startNewControlConnection();

private:
    QString m_userName;
    QString m_password;
    QString m_rootPath;
    SslServer *m_server;
    QSet<QString> m_encounteredIps;
    bool m_readOnly;
    bool m_onlyFirstPeer;
    bool m_identityLoaded = false;
    FtpTlsIdentity m_identity;
    // Generating an RSA key takes a while; it must not hold up a stop of the FTP thread.
    QFuture<FtpTlsIdentity> m_identityFuture;
};
