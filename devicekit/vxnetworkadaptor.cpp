/*
 * Bridges the calling threads to a worker that owns the TCP socket in a thread of its own.
 * Connecting, closing and asking for the descriptor run in that thread while the caller waits;
 * writes and reads call the worker directly, and its buffer lock lets them share arriving bytes
 * with the socket's thread. A firmware update borrows the socket's read side for its duration. The
 * worker exists from construction until its thread finishes, but has no socket before the first
 * connect.
 */
#include "vxnetworkadaptor.h"

#include "vxnettransfer.h"

#include <QFileInfo>

#include "vxblockingcall.h"
#include "vxdevicekitlog.h"
#include "vxnetworkworker.h"

#include <QThread>

VXNetworkAdaptor::VXNetworkAdaptor(QObject *parent) : IDataStreamReadWrite(parent)
{
    m_kind = KindNetwork;
    m_frameSize = 512;
    m_thread = new QThread(this);
    m_threadEnd = std::make_unique<VXThreadEnd>(m_thread);
    m_worker = new VXNetworkWorker;
    connect(m_worker, &VXNetworkWorker::connectChanged, this,
            &IDataStreamReadWrite::connectChanged);
    // The worker has no parent, as moveToThread requires, so this connection is what frees it, and
    // its destructor deletes the socket.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

VXNetworkAdaptor::~VXNetworkAdaptor()
{
    VXKIT_DEBUG() << "VXNetworkAdaptor::~VXNetworkAdaptor() start...";
    m_thread->quit();
    // The worker is deleted as its thread finishes, so m_worker must not be used from here on.
    m_thread->wait();
    m_threadEnd->seen();
    VXKIT_DEBUG() << "VXNetworkAdaptor::~VXNetworkAdaptor() end...";
}

bool VXNetworkAdaptor::connect_to_tcp(const QString &host, quint16 port, bool reconnect)
{
    bool ok = false;
    vxBlockingCall(m_worker, [&] { ok = m_worker->connect_to_tcp(host, port, reconnect); });
    return ok;
}

bool VXNetworkAdaptor::write(const QByteArray &data)
{
    // Written from this thread: a hand-over to the worker would cost two thread wake-ups
    // per request.
    return m_worker->write(data);
}

bool VXNetworkAdaptor::close()
{
    bool ok = false;
    vxBlockingCall(m_worker, [&] { ok = m_worker->disconnect_from_host(); });
    return ok;
}

void VXNetworkAdaptor::setWriteTimeout(int ms)
{
    m_worker->setWriteTimeout(ms);
}

qintptr VXNetworkAdaptor::socketDescriptor()
{
    qintptr fd = -1;
    vxBlockingCall(m_worker, [&] { fd = m_worker->socketDescriptor(); });
    return fd;
}

void VXNetworkAdaptor::setReconnectInterval(int ms)
{
    m_worker->setReconnectInterval(ms);
}

unsigned VXNetworkAdaptor::read_data(char *destination, int length, unsigned timeoutMs)
{
    return m_worker->read_data(destination, length, timeoutMs);
}

int VXNetworkAdaptor::read_ex(QByteArray &output, int, unsigned firstTimeoutMs,
                              unsigned nextTimeoutMs, unsigned *error)
{
    // The length argument is ignored. Bytes are appended and only the new ones counted: with 3
    // bytes in output and 5 arriving, output holds 8 and 5 is returned.
    const QByteArray data = m_worker->read_ex(firstTimeoutMs, nextTimeoutMs, error);
    output += data;
    return data.size();
}

int VXNetworkAdaptor::read_until(QByteArray &output, unsigned firstTimeoutMs,
                                 unsigned nextTimeoutMs, const char *terminator,
                                 int terminatorLength, unsigned *error)
{
    // Without a terminator the pattern is empty, and the worker then gathers bytes for the whole
    // first timeout unless woken.
    const QByteArray pattern = terminator && terminatorLength > 0
                                   ? QByteArray(terminator, terminatorLength)
                                   : QByteArray();
    const QByteArray data = m_worker->read_until(firstTimeoutMs, nextTimeoutMs, pattern, error);
    output += data;
    return data.size();
}

int VXNetworkAdaptor::read_some(QByteArray &output, unsigned timeoutMs)
{
    const QByteArray data = m_worker->read_some(timeoutMs);
    output += data;
    return data.size();
}

bool VXNetworkAdaptor::isOpen()
{
    return m_worker->isConnected();
}

bool VXNetworkAdaptor::updateFirmware(const QString &path, UpdateStatus *state, int, int *error)
{
    // The reader is updated by the kit itself: ".nfp" and ".pak"/".pk2" packages in their
    // own forms, every other file as a ".bin"-form package.
    // Every frame waits for its answer: the socket is read from this thread meanwhile, which
    // spares a hand-over to the worker's thread per frame.
    const bool lent = m_worker->lendReading();
    const bool ok
        = runNetworkUpdate(path, QFileInfo(path).suffix(), this, state, m_frameSize, nullptr, error);
    // Until the lending ends, the worker's thread stays blocked in serveLending, so a connect or
    // close from another thread waits too. When lending was refused, the update has read through
    // the buffer instead.
    if (lent)
        m_worker->endLending();
    return ok;
}

int VXNetworkAdaptor::clean(int)
{
    return 0;
}

bool VXNetworkAdaptor::wakeRead()
{
    m_worker->wake();
    return true;
}

bool VXNetworkAdaptor::holdWake()
{
    // While held, a wake that precedes a read_ex makes that read return at once; releasing drops a
    // wake not yet used.
    m_worker->holdWake(true);
    return true;
}

void VXNetworkAdaptor::releaseWake()
{
    m_worker->holdWake(false);
}
