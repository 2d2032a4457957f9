#include "vxnetworkworker.h"

#include "private/vxspin_p.h"
#include "vxdevicekitlog.h"
#include "vxtcpsocket.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// A reply on a local link often comes within this time.
constexpr std::chrono::microseconds kReplySpin{60};

} // namespace

VXNetworkWorker::VXNetworkWorker() : m_reconnectIntervalMs(VXTcpSocket::kDefaultReconnectIntervalMs)
{
}

VXNetworkWorker::~VXNetworkWorker()
{
    delete m_socket;
}

bool VXNetworkWorker::connect_to_tcp(const QString &host, quint16 port, bool isReconnectEnable)
{
    VXKIT_DEBUG() << "VXNetworkWorker::connect_to_tcp..." << QThread::currentThreadId();
    if (!m_socket) {
        m_socket = new VXTcpSocket(nullptr, isReconnectEnable, m_reconnectIntervalMs.load());
        m_socket->setWriteTimeout(m_writeTimeoutMs.load());
        connect(m_socket, &VXTcpSocket::connectChanged, this, &VXNetworkWorker::connectChanged);
        connect(m_socket, &VXTcpSocket::binaryMessageReceived, this,
                &VXNetworkWorker::OnBinaryMessageReceived);
        connect(m_socket, &QAbstractSocket::stateChanged, this, &VXNetworkWorker::publishState);
    } else {
        m_socket->setReconnectInterval(m_reconnectIntervalMs.load());
    }
    const bool ok = m_socket->connectTo(host, port, 1000);
    publishState();
    return ok;
}

bool VXNetworkWorker::connect_to_tcp(const QString &host, quint16 port)
{
    return connect_to_tcp(host, port, true);
}

bool VXNetworkWorker::disconnect_from_host()
{
    if (m_socket) {
        m_socket->disconnectFromServer();
        publishState();
    }
    return true;
}

bool VXNetworkWorker::write(const QByteArray &data)
{
    // The socket is made by the first connect, before any request can be sent, and lives
    // as long as this worker; its writes are safe from any thread.
    if (!m_socket)
        return false;
    return m_socket->writeMessage(data);
}

void VXNetworkWorker::setWriteTimeout(int ms)
{
    m_writeTimeoutMs.store(ms);
    if (m_socket)
        m_socket->setWriteTimeout(ms);
}

qintptr VXNetworkWorker::socketDescriptor()
{
    return m_socket ? m_socket->socketDescriptor() : -1;
}

void VXNetworkWorker::publishState()
{
    m_connected.store(m_socket && m_socket->isConnected());
}

void VXNetworkWorker::OnBinaryMessageReceived(const QByteArray &data)
{
    bool hold = false;
    {
        std::unique_lock<std::mutex> lock(m_bufferLock);
        m_buffer += data;
        ++m_changes;
        hold = !m_readingHeld && m_waitingForMore == 0 && m_buffer.size() > kHoldReadingAbove;
        if (hold)
            m_readingHeld = true;
    }
    // Woken outside the lock, so the reader does not wake only to block on it.
    m_bufferChanged.notify_all();
    // A release that comes meanwhile is queued to this thread, so it follows this hold.
    if (hold && m_socket)
        m_socket->holdReading(true);
}

void VXNetworkWorker::releaseReading()
{
    if (!m_readingHeld || (m_waitingForMore == 0 && m_buffer.size() >= kHoldReadingAbove / 2))
        return;
    m_readingHeld = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_socket)
                m_socket->holdReading(false);
        },
        Qt::QueuedConnection);
}

void VXNetworkWorker::wake()
{
    {
        std::unique_lock<std::mutex> lock(m_bufferLock);
        ++m_wakeGeneration;
        ++m_changes;
        m_wakeKept = m_wakeHeld;
    }
    m_bufferChanged.notify_all();
}

void VXNetworkWorker::holdWake(bool hold)
{
    std::unique_lock<std::mutex> lock(m_bufferLock);
    m_wakeHeld = hold;
    m_wakeKept = false;
}

int VXNetworkWorker::bufferedSize()
{
    std::unique_lock<std::mutex> lock(m_bufferLock);
    return m_buffer.size();
}

QByteArray VXNetworkWorker::read_ex(unsigned reponse_time, unsigned, unsigned *)
{
    // Lasts the whole response time, gathering what arrives, unless woken.
    const QDeadlineTimer deadline{qint64(reponse_time)};
    std::unique_lock<std::mutex> lock(m_bufferLock);
    const quint64 generation = m_wakeGeneration;
    // A wake that came before this read began is taken as meant for it.
    while (!m_wakeKept && !deadline.hasExpired() && generation == m_wakeGeneration)
        waitUntil(lock, deadline);
    m_wakeKept = false;
    QByteArray result;
    result.swap(m_buffer);
    releaseReading();
    return result;
}

QByteArray VXNetworkWorker::read_some(unsigned reponse_time)
{
    const QDeadlineTimer deadline{qint64(reponse_time)};
    std::unique_lock<std::mutex> lock(m_bufferLock);
    const quint64 generation = m_wakeGeneration;
    while (m_buffer.isEmpty() && !deadline.hasExpired() && generation == m_wakeGeneration)
        waitForBytes(lock, deadline);
    QByteArray result;
    result.swap(m_buffer);
    releaseReading();
    return result;
}

QByteArray VXNetworkWorker::read_until(unsigned reponse_time, unsigned interval,
                                       const QByteArray &pattern, unsigned *error)
{
    if (pattern.isEmpty())
        return read_ex(reponse_time, interval, error);
    const QDeadlineTimer deadline{qint64(reponse_time)};
    std::unique_lock<std::mutex> lock(m_bufferLock);
    const quint64 generation = m_wakeGeneration;
    ++m_waitingForMore;
    releaseReading();
    int searched = 0;
    for (;;) {
        // Only the bytes added since the last look can complete the pattern.
        const int from = qMax(0, searched - pattern.size() + 1);
        if (!m_buffer.isEmpty() && m_buffer.indexOf(pattern, from) >= 0)
            break;
        searched = m_buffer.size();
        if (deadline.hasExpired() || generation != m_wakeGeneration)
            break;
        waitForBytes(lock, deadline);
    }
    --m_waitingForMore;
    QByteArray result;
    result.swap(m_buffer);
    releaseReading();
    return result;
}

void VXNetworkWorker::waitUntil(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline)
{
    if (deadline.isForever())
        m_bufferChanged.wait(lock);
    else
        m_bufferChanged.wait_for(lock, std::chrono::nanoseconds(deadline.remainingTimeNSecs()));
}

// A reply is waited for: on a local link it often comes before a sleeping thread could be
// woken for it.
void VXNetworkWorker::waitForBytes(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline)
{
    const quint64 seen = m_changes.load();
    lock.unlock();
    vxSpinUntil([&] { return m_changes.load() != seen; }, kReplySpin);
    lock.lock();
    // Checked under the lock that every change is made under, so none is missed.
    if (m_changes.load() == seen)
        waitUntil(lock, deadline);
}

unsigned VXNetworkWorker::read_data(char *buffer, int nBuffer, unsigned reponse_time)
{
    if (nBuffer < 1 || !buffer)
        return 0;
    const QDeadlineTimer deadline{qint64(reponse_time)};
    std::unique_lock<std::mutex> lock(m_bufferLock);
    const quint64 generation = m_wakeGeneration;
    ++m_waitingForMore;
    releaseReading();
    while (m_buffer.size() < nBuffer && !deadline.hasExpired() && generation == m_wakeGeneration)
        waitForBytes(lock, deadline);
    --m_waitingForMore;
    const int n = qMin(nBuffer, m_buffer.size());
    if (n > 0) {
        memcpy(buffer, m_buffer.constData(), size_t(n));
        m_buffer.remove(0, n);
    }
    releaseReading();
    return unsigned(n);
}
