#include "vxnetworkworker.h"

#include "private/vxspin_p.h"
#include "vxdevicekitlog.h"
#include "vxtcpsocket.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace {

// A reply on a local link often comes within this time.
constexpr std::chrono::microseconds kReplySpin{60};
// A lent read looks at the wake generation at least this often.
constexpr qint64 kLentSliceMs = 10;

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
    takeLentArrivals(lock);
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
    if (m_buffer.isEmpty())
        takeLentArrivals(lock);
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
    takeLentArrivals(lock);
    QByteArray result;
    result.swap(m_buffer);
    releaseReading();
    return result;
}

void VXNetworkWorker::waitUntil(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline)
{
    if (m_lentFd.load() >= 0)
        readLent(lock, deadline);
    else if (deadline.isForever())
        m_bufferChanged.wait(lock);
    else
        m_bufferChanged.wait_for(lock, std::chrono::nanoseconds(deadline.remainingTimeNSecs()));
}

// A reply is waited for: on a local link it often comes before a sleeping thread could be
// woken for it.
void VXNetworkWorker::waitForBytes(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline)
{
    if (m_lentFd.load() >= 0) {
        readLent(lock, deadline);
        return;
    }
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
    if (m_buffer.size() < nBuffer)
        takeLentArrivals(lock);
    --m_waitingForMore;
    const int n = qMin(nBuffer, m_buffer.size());
    if (n > 0) {
        memcpy(buffer, m_buffer.constData(), size_t(n));
        m_buffer.remove(0, n);
    }
    releaseReading();
    return unsigned(n);
}

bool VXNetworkWorker::lendReading()
{
    if (QThread::currentThread() == thread())
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::unique_lock<std::mutex> lend(m_lendLock);
    // a lending just returned ends as the worker's thread takes the socket back
    if (!m_lendChanged.wait_until(lend, until, [this] { return m_lending == Lending::None; }))
        return false;
    m_lending = Lending::Asked;
    lend.unlock();
    QMetaObject::invokeMethod(this, [this] { serveLending(); }, Qt::QueuedConnection);
    lend.lock();
    m_lendChanged.wait_until(lend, until, [this] { return m_lending != Lending::Asked; });
    if (m_lending == Lending::Lent)
        return true;
    // refused, or not taken up: a late call then finds nothing asked
    m_lending = Lending::None;
    return false;
}

void VXNetworkWorker::serveLending()
{
    std::unique_lock<std::mutex> lend(m_lendLock);
    if (m_lending != Lending::Asked)
        return;
    bool held = false;
    {
        std::unique_lock<std::mutex> lock(m_bufferLock);
        held = m_readingHeld;
    }
    if (!m_socket || !m_socket->isConnected() || held) {
        m_lending = Lending::Refused;
        m_lendChanged.notify_all();
        return;
    }
    // What the socket has taken in already goes first, so no byte read directly overtakes it.
    const QByteArray pending = m_socket->readAll();
    if (!pending.isEmpty())
        OnBinaryMessageReceived(pending);
    m_lentFd.store(int(m_socket->socketDescriptor()));
    m_lending = Lending::Lent;
    m_lendChanged.notify_all();
    m_lendChanged.wait(lend, [this] { return m_lending == Lending::Returned; });
    m_lending = Lending::None;
    m_lendChanged.notify_all();
    // what came after the last lent read is announced to the socket as usual
}

void VXNetworkWorker::endLending()
{
    {
        // a lent read under way ends before the worker's thread reads again
        std::lock_guard<std::mutex> reading(m_lentReadLock);
        m_lentFd.store(-1);
    }
    std::lock_guard<std::mutex> lend(m_lendLock);
    if (m_lending != Lending::Lent)
        return;
    m_lending = Lending::Returned;
    m_lendChanged.notify_all();
}

void VXNetworkWorker::takeLentArrivals(std::unique_lock<std::mutex> &lock)
{
    if (m_lentFd.load() >= 0)
        readLent(lock, QDeadlineTimer(0));
}

void VXNetworkWorker::readLent(std::unique_lock<std::mutex> &lock, const QDeadlineTimer &deadline)
{
    lock.unlock();
    char chunk[64 * 1024];
    // as in waitForBytes: an answer on a local link often comes before a sleeping thread
    // could be woken for it
    const auto spinUntil = std::chrono::steady_clock::now() + kReplySpin;
    for (;;) {
        ssize_t n = -1;
        int fd = -1;
        {
            std::lock_guard<std::mutex> reading(m_lentReadLock);
            fd = m_lentFd.load();
            if (fd < 0)
                break;
            bool full = false;
            {
                std::lock_guard<std::mutex> buffer(m_bufferLock);
                full = m_waitingForMore == 0 && m_buffer.size() > kHoldReadingAbove;
            }
            if (full) {
                // held back as the worker holds a flooding sender back, until bytes are taken
                const qint64 left = deadline.remainingTime();
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    left < 0 ? kLentSliceMs : qMin(left, kLentSliceMs)));
                break;
            }
            n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                {
                    std::lock_guard<std::mutex> buffer(m_bufferLock);
                    m_buffer.append(chunk, int(n));
                    ++m_changes;
                }
                m_bufferChanged.notify_all();
                break;
            }
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // closed or failed: the worker's socket reports it once it has the socket back,
            // and reads wait as they do without a lending
            m_lentFd.store(-1);
            const QDeadlineTimer until(qMin<qint64>(deadline.remainingTime() < 0 ? kLentSliceMs
                                                        : deadline.remainingTime(),
                                                    kLentSliceMs));
            lock.lock();
            waitUntil(lock, until);
            return;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            break;
        if (std::chrono::steady_clock::now() < spinUntil) {
            std::this_thread::yield();
            continue;
        }
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, int(left < 0 ? kLentSliceMs : qMin(left, kLentSliceMs)));
        if (!(ready.revents & (POLLIN | POLLHUP | POLLERR)))
            break; // a slice without bytes: the caller looks at its wake and deadline
    }
    lock.lock();
}
