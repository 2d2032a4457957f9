#include "vxtcpsocket.h"

#include "os/keepalive.h"
#include "vxdevicekitlog.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 kHeldReadBufferSize = 64 * 1024;

} // namespace

VXSocketWriter::~VXSocketWriter()
{
    ::close(m_fd);
}

bool VXSocketWriter::writeAll(const char *data, qint64 length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const QDeadlineTimer deadline{qint64(timeoutMs)};
    qint64 done = 0;
    while (done < length) {
        // The descriptor shares the socket's non-blocking mode: a full send buffer is
        // waited out here, not queued.
        const ssize_t n = ::send(m_fd, data + done, size_t(length - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const qint64 left = deadline.remainingTime();
            if (left == 0)
                return false;
            pollfd waitFor{m_fd, POLLOUT, 0};
            if (::poll(&waitFor, 1, int(left)) < 0 && errno != EINTR)
                return false;
            if (waitFor.revents & (POLLERR | POLLHUP | POLLNVAL))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

VXTcpSocket::VXTcpSocket(QObject *parent, bool reconnectEnabled, int reconnectIntervalMs)
    : QTcpSocket(parent), m_reconnectEnabled(reconnectEnabled)
{
    setProxy(QNetworkProxy::NoProxy);
    connect(this, &QTcpSocket::connected, this, &VXTcpSocket::onConnected);
    m_disconnectedConnection =
        connect(this, &QTcpSocket::disconnected, this, &VXTcpSocket::onDisconnected);
    connect(this, &QAbstractSocket::errorOccurred, this, &VXTcpSocket::onErrorOccurred);
    connect(this, &QIODevice::readyRead, this, &VXTcpSocket::onReadyRead);
    connect(this, &QAbstractSocket::stateChanged, this, &VXTcpSocket::onStateChanged);
    if (m_reconnectEnabled) {
        m_reconnectTimer = new QTimer;
        m_reconnectTimer->setInterval(reconnectIntervalMs);
        m_reconnectTimer->setSingleShot(false);
        connect(m_reconnectTimer, &QTimer::timeout, this, &VXTcpSocket::onReconnect);
    }
}

VXTcpSocket::~VXTcpSocket()
{
    // The base destructor disconnects and would otherwise restart a deleted timer.
    m_reconnectEnabled = false;
    QObject::disconnect(m_disconnectedConnection);
    abort();
    delete m_reconnectTimer;
    delete m_heartTimer;
}

void VXTcpSocket::setReconnectInterval(int ms)
{
    if (m_reconnectTimer)
        m_reconnectTimer->setInterval(ms);
}

bool VXTcpSocket::connectTo(const QString &host, quint16 port, int waitMs)
{
    m_idle = false;
    if (host.isEmpty() || port == 0 || isConnected()) {
        m_idle = true;
        return false;
    }
    m_host = host;
    m_port = port;
    if (state() != QAbstractSocket::UnconnectedState)
        abort();
    connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (waitMs == -1 || waitMs > 0)
        waitForConnected(waitMs);
    // Keep-alive is switched on in onConnected, which also covers later reconnects.
    const bool ok = isConnected();
    m_idle = true;
    return ok;
}

void VXTcpSocket::disconnectFromServer()
{
    m_reconnectEnabled = false;
    delete m_heartTimer;
    m_heartTimer = nullptr;
    if (m_reconnectTimer) {
        m_reconnectTimer->stop();
        m_reconnectTimer->deleteLater();
        m_reconnectTimer = nullptr;
    }
    disconnectFromHost();
}

bool VXTcpSocket::writeMessage(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    std::shared_ptr<VXSocketWriter> writer;
    {
        std::unique_lock<std::mutex> lock(m_writerLock);
        writer = m_writer;
    }
    return writer && writer->writeAll(data.constData(), data.size(), m_writeTimeoutMs.load());
}

void VXTcpSocket::onStateChanged(QAbstractSocket::SocketState state)
{
    std::shared_ptr<VXSocketWriter> released; // let go of after the lock
    std::unique_lock<std::mutex> lock(m_writerLock);
    if (state == QAbstractSocket::ConnectedState && !m_writer) {
        const int fd = ::fcntl(int(socketDescriptor()), F_DUPFD_CLOEXEC, 0);
        if (fd >= 0)
            m_writer = std::make_shared<VXSocketWriter>(fd);
    } else if (state != QAbstractSocket::ConnectedState) {
        // A write still under way keeps the descriptor until it ends; the socket's own
        // close then reaches the peer.
        released.swap(m_writer);
    }
}

void VXTcpSocket::onConnected()
{
    VXKIT_DEBUG() << "VXTcpSocket::onConnected..." << m_host << m_port;
    // Requests are short and answered one at a time: none waits for an acknowledgement.
    setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!vxSetTcpKeepAlive(socketDescriptor(), kKeepAliveIdleMs, kKeepAliveIntervalMs))
        VXKIT_WARN() << "VXTcpSocket::onConnected... keep-alive not set" << m_host << m_port;
    if (m_reconnectEnabled && m_reconnectTimer)
        m_reconnectTimer->stop();
    emit connectChanged(true);
}

void VXTcpSocket::onDisconnected()
{
    emit connectChanged(false);
    if (m_reconnectEnabled && m_reconnectTimer)
        m_reconnectTimer->start();
}

void VXTcpSocket::onHeartTimeOut()
{
    VXKIT_DEBUG() << "VXTcpSocket::onHeartTimeOut..." << state();
}

void VXTcpSocket::onErrorOccurred(QAbstractSocket::SocketError error)
{
    VXKIT_DEBUG() << "VXTcpSocket::onErrorOccurred:" << error << m_host << m_port;
}

void VXTcpSocket::onReconnect()
{
    if (!m_idle || !m_reconnectTimer || !m_reconnectTimer->isActive())
        return;
    VXKIT_DEBUG() << "this->state()=" << state();
    if (state() != QAbstractSocket::UnconnectedState) {
        abort();
        QPointer<VXTcpSocket> self(this);
        QTimer::singleShot(1000, this, [self] {
            if (self && self->m_reconnectTimer && self->m_reconnectTimer->isActive())
                self->connectTo(self->m_host, self->m_port, -2);
        });
        return;
    }
    VXKIT_DEBUG() << "VXTcpSocket::onReconnect()..." << m_host << m_port;
    connectTo(m_host, m_port, -2);
}

void VXTcpSocket::holdReading(bool hold)
{
    if (m_readHeld == hold)
        return;
    m_readHeld = hold;
    // Unlimited, the socket's own buffer would take in everything the sender gives.
    setReadBufferSize(hold ? kHeldReadBufferSize : 0);
    if (!hold)
        onReadyRead();
}

void VXTcpSocket::onReadyRead()
{
    if (m_readHeld)
        return;
    const QByteArray data = readAll();
    if (!data.isEmpty())
        emit binaryMessageReceived(data);
}
