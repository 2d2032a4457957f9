#pragma once
#include "studio_core_ftp_global.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class FtpTlsIdentity;
class QTcpSocket;
struct ssl_st;

// A data connection's byte stream, plain or protected. Protected channels run OpenSSL
// over memory buffers on the socket, because a TLS data channel must answer the
// client's close_notify with its own: clients such as Python's ftplib wait for it.
class DataChannel : public QObject
{
    Q_OBJECT
public:
    // Takes ownership of a connected socket.
    DataChannel(QTcpSocket *socket, QObject *parent = nullptr);
    ~DataChannel() override;

    // Plain channels are ready at once (emitted from the event loop); protected ones
    // after the server-side handshake.
    void start(const FtpTlsIdentity *identity);
    bool isProtected() const { return m_ssl != nullptr; }
    bool isReady() const { return m_ready; }

    qint64 write(const QByteArray &data);
    // Up to maxSize bytes into data; 0 when nothing is waiting.
    qint64 read(char *data, qint64 maxSize);
    // The channel holds at most about this many unread bytes; the rest waits in the kernel.
    void limitReadBuffer(qint64 bytes);
    qint64 bytesToWrite() const;
    // The connection's descriptor while it carries plain data, else -1.
    qintptr plainDescriptor() const;
    // Graceful close: protected channels send close_notify, then the buffered bytes go out.
    void disconnectFromHost();
    void abort();

signals:
    void ready();
    void readyRead();
    void bytesWritten(qint64 bytes);
    // The peer has finished sending (TCP close or TLS close_notify).
    void disconnected();

private:
    void onSocketReadyRead();
    void pump();
    void flushOut();
    void fail();

    QTcpSocket *m_socket;
    ssl_st *m_ssl = nullptr;
    QByteArray m_in;
    int m_inRead = 0; // what read() has taken of m_in
    QByteArray m_cipher;
    bool m_ready = false;
    bool m_shutdownSent = false;
    bool m_finished = false;
};
