/*
 * Carries one FTP data transfer over a TCP socket, either as plain bytes or through an OpenSSL
 * server session that works on memory buffers instead of the socket. Incoming bytes go from
 * onSocketReadyRead() into the session, pump() advances the handshake and decrypts into m_in, and
 * read() hands that out; write() encrypts and flushOut() moves the result to the socket. start()
 * picks the mode and must come before any transfer, and ready() marks the point from which data
 * may flow. m_finished keeps disconnected() to a single emission, whichever path ends the channel
 * first.
 */
#include "datachannel.h"

#include "ftplogging.h"
#include "tlsidentity.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

#include <cstring>

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace {

// What one step of the protected channel moves: cipher text read, plain text decrypted.
constexpr int kTlsBlock = 64 * 1024;

} // namespace

DataChannel::DataChannel(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QIODevice::readyRead, this, &DataChannel::onSocketReadyRead);
    // Handshake traffic is not reported, since m_ready is still false. On a protected channel the
    // count is cipher text, so it is larger than what write() took.
    connect(socket, &QIODevice::bytesWritten, this, [this](qint64 n) {
        if (m_ready)
            emit bytesWritten(n);
    });
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        // Bytes that arrived just before the close are taken in first, so the receiver gets the
        // tail of an upload before it hears of the end.
        onSocketReadyRead();
        if (!m_finished) {
            m_finished = true;
            emit disconnected();
        }
    });
}

DataChannel::~DataChannel()
{
    // Frees the two memory BIOs as well, because SSL_set_bio() gave them to the session.
    if (m_ssl)
        SSL_free(m_ssl);
}

void DataChannel::start(const FtpTlsIdentity *identity)
{
    if (!identity) {
        // Deferred to the event loop, so the caller finishes its own setup before ready() arrives.
        QTimer::singleShot(0, this, [this] {
            m_ready = true;
            emit ready();
            // Data or a close may have come before m_ready was set, when readyRead was held back.
            // The socket will not signal these again, so they are announced here.
            if (m_socket->bytesAvailable() > 0)
                emit readyRead();
            if (m_socket->state() != QAbstractSocket::ConnectedState && !m_finished) {
                m_finished = true;
                emit disconnected();
            }
        });
        return;
    }
    SSL_CTX *ctx = identity->serverContext();
    if (!ctx || !(m_ssl = SSL_new(ctx))) {
        qCWarning(lcFtp) << "DataChannel: no TLS context for the data connection";
        QTimer::singleShot(0, this, &DataChannel::fail);
        return;
    }
    // The session reads from and writes to memory only; it makes no progress until
    // onSocketReadyRead() feeds it and flushOut() empties it.
    SSL_set_bio(m_ssl, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_accept_state(m_ssl);
    // The client may have sent its first handshake bytes already, and no new readyRead would come
    // for them.
    QTimer::singleShot(0, this, &DataChannel::onSocketReadyRead);
}

void DataChannel::fail()
{
    m_socket->abort();
    // abort() on an open socket has already run the disconnected handler; this covers a socket
    // that was closed before.
    if (!m_finished) {
        m_finished = true;
        emit disconnected();
    }
}

void DataChannel::onSocketReadyRead()
{
    if (!m_ssl) {
        if (m_ready && m_socket->bytesAvailable() > 0)
            emit readyRead();
        return;
    }
    // Through one buffer of our own: a new array per read would be fresh memory every time.
    if (m_cipher.isEmpty())
        m_cipher.resize(kTlsBlock);
    for (;;) {
        const qint64 n = m_socket->read(m_cipher.data(), m_cipher.size());
        if (n <= 0)
            break;
        BIO_write(SSL_get_rbio(m_ssl), m_cipher.constData(), int(n));
    }
    pump();
}

// Runs after each delivery of cipher text, however little arrived. Until the handshake completes
// each call takes it one step further; after that each call decrypts all that is available.
void DataChannel::pump()
{
    if (!m_ready) {
        const int r = SSL_do_handshake(m_ssl);
        // Sent before the result is examined, because the client needs our handshake message to go
        // on, and a failed handshake may have left an alert to deliver.
        flushOut();
        if (r != 1) {
            const int err = SSL_get_error(m_ssl, r);
            // WANT_READ is the normal outcome of a partial handshake: the next readyRead continues
            // it.
            if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
                qCWarning(lcFtp) << "DataChannel: TLS handshake failed"
                                 << ERR_error_string(ERR_get_error(), nullptr);
                ERR_clear_error();
                fail();
            }
            return;
        }
        m_ready = true;
        emit ready();
    }
    // No return after ready(): the client's first data can arrive together with its last handshake
    // message, and would otherwise sit in the session until more bytes came.
    bool got = false;
    char buf[kTlsBlock];
    for (;;) {
        const int n = SSL_read(m_ssl, buf, int(sizeof buf));
        if (n > 0) {
            m_in.append(buf, n);
            got = true;
            continue;
        }
        const int err = SSL_get_error(m_ssl, n);
        if (err == SSL_ERROR_ZERO_RETURN) {
            // The peer is done; answer its close_notify. The channel reports its end once
            // the TCP close has carried ours out.
            if (got)
                emit readyRead();
            // Already announced above, so the common exit below must not signal it twice.
            got = false;
            disconnectFromHost();
        } else if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
            // OpenSSL's error queue belongs to the thread, not the session; a leftover entry would
            // make SSL_get_error() misjudge the next call, even on another connection.
            ERR_clear_error();
            if (got)
                emit readyRead();
            fail();
            return;
        }
        break;
    }
    flushOut();
    if (got)
        emit readyRead();
}

void DataChannel::flushOut()
{
    BIO *out = SSL_get_wbio(m_ssl);
    // Takes at most 1 MiB per round, so a large backlog is not copied into one array.
    while (BIO_ctrl_pending(out) > 0) {
        QByteArray chunk(int(qMin<size_t>(BIO_ctrl_pending(out), 1 << 20)), Qt::Uninitialized);
        const int n = BIO_read(out, chunk.data(), chunk.size());
        if (n <= 0)
            break;
        chunk.truncate(n);
        m_socket->write(chunk);
    }
}

// Returns the plain bytes accepted. On a protected channel 0 means it is not open for data
// (handshake unfinished or close already sent) and -1 means that encryption failed.
qint64 DataChannel::write(const QByteArray &data)
{
    if (!m_ssl)
        return m_socket->write(data);
    if (!m_ready || m_shutdownSent || data.isEmpty())
        return 0;
    const int n = SSL_write(m_ssl, data.constData(), data.size());
    flushOut();
    return n > 0 ? n : -1;
}

qintptr DataChannel::plainDescriptor() const
{
    // Writing to the raw descriptor would bypass encryption, so a protected channel does not give
    // it out.
    return m_ssl ? -1 : m_socket->socketDescriptor();
}

qint64 DataChannel::read(char *data, qint64 maxSize)
{
    if (!m_ssl)
        return qMax<qint64>(0, m_socket->read(data, maxSize));
    const qint64 n = qMin<qint64>(maxSize, m_in.size() - m_inRead);
    memcpy(data, m_in.constData() + m_inRead, size_t(n));
    // The position moves instead of the buffer being shifted at each read. With 100 bytes in m_in,
    // a read of 60 leaves m_inRead at 60, and the next read of 60 returns 40 and resets both.
    m_inRead += int(n);
    if (m_inRead == m_in.size()) {
        m_in.resize(0); // keeps what limitReadBuffer() reserved
        m_inRead = 0;
    }
    return n;
}

void DataChannel::limitReadBuffer(qint64 bytes)
{
    // A protected channel's cipher text comes through the same socket; its plain text waits
    // in m_in, which then keeps one allocation for the whole transfer.
    m_socket->setReadBufferSize(bytes);
    // Takes effect only after start() has created the session. The extra block leaves room for one
    // more decrypted piece on top of the limit.
    if (m_ssl)
        m_in.reserve(int(bytes) + kTlsBlock);
}

qint64 DataChannel::bytesToWrite() const
{
    return m_socket->bytesToWrite();
}

// Closes in order: the TLS close_notify is queued on the socket first, and the socket then sends
// what is pending before it closes. m_shutdownSent prevents a second close_notify when both the
// peer's close and the transfer's own end lead here.
void DataChannel::disconnectFromHost()
{
    if (m_ssl && m_ready && !m_shutdownSent) {
        m_shutdownSent = true;
        SSL_shutdown(m_ssl);
        flushOut();
    }
    m_socket->disconnectFromHost();
}

void DataChannel::abort()
{
    m_socket->abort();
}
