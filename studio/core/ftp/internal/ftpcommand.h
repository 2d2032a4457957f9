#pragma once
#include "studio_core_ftp_global.h"

#include <QObject>

class DataChannel;
class QTcpSocket;
class FtpTlsIdentity;

// One transfer over a data connection. It owns the data socket once started, sends its
// closing reply from its destructor and deletes itself when the socket disconnects.
class FtpCommand : public QObject
{
    Q_OBJECT
public:
    explicit FtpCommand(QObject *parent = nullptr);

    // Takes the connected data socket. With an identity the data channel is protected:
    // the 150 reply goes out first and the server-side handshake follows, because
    // RFC 4217 clients start their handshake only once they have read the 150.
    void start(QTcpSocket *socket, const FtpTlsIdentity *identity);
    bool isStarted() const { return m_started; }

signals:
    void reply(const QString &replyCode);

protected:
    // Checks and opens what the transfer needs and sends 150; false when refused (the
    // command then closes the socket or deletes itself, as its closing reply requires).
    virtual bool startTransfer() = 0;
    // The data channel is ready (and encrypted when protected): the bytes may flow.
    virtual void beginTransfer() = 0;
    // Called once when the data socket has disconnected, before deletion.
    virtual void socketFinished() {}

    DataChannel *m_socket = nullptr;
    bool m_started = false;
    bool m_protected = false;
};
