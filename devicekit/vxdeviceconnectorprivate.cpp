#include "vxdeviceconnectorprivate.h"

#include "private/vxspin_p.h"

#include "vxdsfirmware.h"

#include "idatastreamreadwrite.h"
#include "private/vxframe_p.h"
#include "vxdatastreamframe.h"
#include "vxdatastreamparser.h"
#include "vxdevicekitlog.h"
#include "vxnetworkadaptor.h"
#include "vxofflineadaptor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>

namespace {

// The probe's message id: sixteen decimal digits, never a generated id.
const QString kProbeMessageId = QStringLiteral("1000000000000001");

} // namespace

VXDeviceConnectorPrivate::VXDeviceConnectorPrivate(QObject *parent) : QThread(parent)
{
    m_pushTimer.start();
    m_keepAliveTimer.start();
}

VXDeviceConnectorPrivate::~VXDeviceConnectorPrivate()
{
    VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::~VXDeviceConnectorPrivate()...begin!";
    cancelAllRequests();
    m_running.store(false);
    discardAllMessages();
    stopThread(3000);
    stopLogRecv();
    if (m_adaptor)
        m_adaptor->close();
    freeRecords();
    VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::~VXDeviceConnectorPrivate()...end!";
}

QString VXDeviceConnectorPrivate::newMessageId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool VXDeviceConnectorPrivate::isImageCommand(const QString &command)
{
    return command == QLatin1String("IMGGET") || command == QLatin1String("IMGTGT")
           || command == QLatin1String("IMGBGT") || command == QLatin1String("IMGJGT")
           || command == QLatin1String("IMGGLI");
}

QString VXDeviceConnectorPrivate::frameSummary(const QByteArray &frame)
{
    // Names only: six-letter commands for every frame kind, never their values.
    QStringList names;
    const EDataProtocol kind = VXDetectFrameKind(frame);
    if (kind == DataProtocolShort || kind == DataProtocolLength || kind == DataProtocolLength9) {
        QByteArray body = frame.mid(6, frame.size() - 8);
        if (body.startsWith('@') || body.startsWith('#'))
            body.remove(0, 1);
        if (kind == DataProtocolShort) {
            for (const QByteArray &group : body.split(';')) {
                QByteArray tag;
                for (const QByteArray &piece : group.split(',')) {
                    if (piece.isEmpty())
                        continue;
                    if (tag.isEmpty()) {
                        tag = piece.left(3);
                        names << QString::fromLatin1(piece.left(6));
                    } else {
                        names << QString::fromLatin1(tag + piece.left(3));
                    }
                }
            }
        } else {
            names << QString::fromLatin1(body.left(6));
        }
    }
    for (QString &name : names) {
        for (QChar &c : name) {
            if (!c.isLetterOrNumber())
                c = QLatin1Char('?');
        }
    }
    return QStringLiteral("(%1) Length:%2").arg(names.join(QStringLiteral(", "))).arg(frame.size());
}

// ---- opening and closing ---------------------------------------------------------------

bool VXDeviceConnectorPrivate::beginOpen(int kind)
{
    m_running.store(false);
    discardAllMessages();
    stopThread(3000);
    if (m_adaptor)
        m_adaptor->close();
    return !m_adaptor || m_adaptor->kind() == kind;
}

void VXDeviceConnectorPrivate::startThread()
{
    // Nothing of an earlier run's idle read reaches this one's requests.
    m_carried.clear();
    {
        std::unique_lock<std::mutex> lock(m_idleLock);
        m_callerWrote = false;
        m_idleWaiting = false;
    }
    m_running.store(true);
    m_runEnded.store(false);
    start(QThread::InheritPriority);
}

void VXDeviceConnectorPrivate::stopThread(int waitMs)
{
    m_running.store(false);
    wakeIdleRead();
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_queueChanged.notify_all();
    }
    if (QThread::isRunning()) {
        quit();
        // The thread uses the adaptor and the buffers until it ends: whoever goes on (a
        // destructor, a takeover) must not touch them before that. Every loop of the thread
        // looks at m_running between reads of at most a few hundred milliseconds.
        if (!wait(waitMs)) {
            VXKIT_WARN() << "connection thread still busy after" << waitMs << "ms; waiting for it";
            wait();
        }
    }
    (void)m_runEnded.load(std::memory_order_acquire);
}

void VXDeviceConnectorPrivate::takeOver()
{
    discardAllMessages();
    stopThread(200);
}

bool VXDeviceConnectorPrivate::connectToDevice(const QString &host, quint16 port, bool reconnect)
{
    bool ok = false;
    if (beginOpen(IDataStreamReadWrite::KindNetwork)) {
        auto *adaptor = static_cast<VXNetworkAdaptor *>(m_adaptor);
        if (!adaptor) {
            adaptor = new VXNetworkAdaptor(this);
            m_adaptor = adaptor;
        }
        ok = adaptor->connect_to_tcp(host, port, reconnect);
    }
    if (ok) {
        if (port == kLogPort)
            m_logConnection.store(true);
        m_idleReadSize.store(0);
        startThread();
    }
    VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::connectToDevice"
                  << (ok ? "success!" : "fail!") << host << port;
    return ok;
}

bool VXDeviceConnectorPrivate::openOffLineDevice(const QString &configFile,
                                                 const QString &offLineFile,
                                                 const QHash<QString, QString> &kept,
                                                 std::function<void(const QHash<QString, QString> &)> keeper)
{
    if (!beginOpen(IDataStreamReadWrite::KindOffLine))
        return false;
    auto *adaptor = static_cast<VXOffLineAdaptor *>(m_adaptor);
    if (!adaptor) {
        adaptor = new VXOffLineAdaptor(this);
        m_adaptor = adaptor;
    }
    if (!adaptor->loadConfig(configFile, offLineFile))
        return false;
    adaptor->applyValues(kept);
    adaptor->setKeeper(std::move(keeper));
    startThread();
    return true;
}

bool VXDeviceConnectorPrivate::openAdaptor(IDataStreamReadWrite *adaptor)
{
    if (!adaptor || m_adaptor)
        return false;
    adaptor->setParent(this);
    m_adaptor = adaptor;
    startThread();
    return true;
}

bool VXDeviceConnectorPrivate::closeDevice()
{
    m_running.store(false);
    discardAllMessages();
    stopThread(3000);
    if (m_adaptor)
        m_adaptor->close();
    return true;
}

// ---- settings --------------------------------------------------------------------------

int VXDeviceConnectorPrivate::setTimeOut_7E01(int ms)
{
    const int previous = m_timeOut7E01.load();
    if (ms > 0)
        m_timeOut7E01.store(ms);
    return previous;
}

void VXDeviceConnectorPrivate::watchLateReplies(const QString &command)
{
    m_late.watch(command);
}

void VXDeviceConnectorPrivate::startKeepAlive(int intervalMs)
{
    m_keepAliveInterval.store(intervalMs);
    if (intervalMs > 1000) {
        m_keepAliveTimerReset.store(true);
        m_keepAliveOn.store(true);
    } else {
        m_keepAliveOn.store(false);
    }
}

void VXDeviceConnectorPrivate::stopKeepAlive()
{
    m_keepAliveOn.store(false);
}

void VXDeviceConnectorPrivate::setDeviceArrival(bool arrived, bool isPort)
{
    if (arrived) {
        m_reconnectWanted.store(true);
        m_deviceRemoved.store(false);
    } else if (isPort) {
        m_deviceRemoved.store(true);
    }
}

int VXDeviceConnectorPrivate::frameSize() const
{
    return m_adaptor ? m_adaptor->frameSize() : 512;
}

void VXDeviceConnectorPrivate::setFrameSize(int size)
{
    if (!m_adaptor)
        return;
    if (size < 1)
        size = 512;
    if (size > 4194304)
        size = 4194304;
    m_adaptor->setFrameSize(size);
}

// ---- the queue -------------------------------------------------------------------------

int VXDeviceConnectorPrivate::queueLength()
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    return m_queue.size();
}

void VXDeviceConnectorPrivate::pushMessage(DSMessageRequest request, bool logQueue)
{
    // Every push takes the idle lock first: while it is held no other request is queued and
    // the connection thread cannot leave its idle read, so a request written here goes out
    // alone, after everything queued before it, and its reply cannot be read as device data.
    std::unique_lock<std::mutex> idleLock(m_idleLock);
    writeIfIdleLocked(request);
    enqueueLocked(std::move(request), idleLock, logQueue);
}

void VXDeviceConnectorPrivate::writeIfIdleLocked(DSMessageRequest &request)
{
    if (!(m_inIdleRead || m_idleWaiting) || !m_running.load() || m_logConnection.load()
        || !writableByCaller(request.frame))
        return;
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        if (!m_queue.isEmpty())
            return;
    }
    // After an idle spell the connection thread sleeps: waking it before the write would
    // hold the request back by a scheduler wake-up. It is woken after the write instead,
    // while the device is busy answering.
    request.written = true;
    request.writeOk = m_adaptor->write(request.frame);
    m_callerWrote = true;
}

void VXDeviceConnectorPrivate::enqueueLocked(DSMessageRequest request,
                                             std::unique_lock<std::mutex> &idleLock, bool logQueue)
{
    // The summary is only for the log line; it is built when that line is on.
    const bool logged = lcDeviceKitFrames().isDebugEnabled();
    const QByteArray frame = logged ? request.frame : QByteArray();
    const QString msgId = logged ? request.msgId : QString();
    const int timeout = request.timeoutMs;
    int length = 0;
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_queue.append(std::move(request));
        ++m_pushes;
        length = m_queue.size();
        m_queueChanged.notify_all();
    }
    wakeIdleReadLocked(idleLock);
    idleLock.unlock();
    if (!logged)
        return;
    const QString summary = frameSummary(frame);
    if (logQueue)
        VXKIT_FRAME_DEBUG() << "***DataStream*** [PUSH]" << msgId << summary << "TimeOut:" << timeout
                      << "Queue:" << length;
    else
        VXKIT_FRAME_DEBUG() << "***DataStream*** [PUSH]" << msgId << summary << "TimeOut:" << timeout;
}

bool VXDeviceConnectorPrivate::takeMessage(DSMessageRequest &request)
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    if (m_queue.isEmpty())
        return false;
    request = m_queue.takeFirst();
    return true;
}

void VXDeviceConnectorPrivate::removeQueued(const QString &msgId)
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    for (int i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).msgId == msgId) {
            m_queue.removeAt(i);
            return;
        }
    }
}

void VXDeviceConnectorPrivate::discardAllMessages()
{
    QList<DSMessageRequest> dropped;
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        dropped.swap(m_queue);
    }
    for (const DSMessageRequest &request : qAsConst(dropped)) {
        if (!request.sync)
            continue;
        VXKIT_DEBUG() << "VXDeviceConnectorPrivate::discardAllMessages..." << request.msgId
                      << frameSummary(request.frame);
        const DSSyncWaiter waiter = m_waiters.takeSync(request.msgId);
        if (waiter.errorFn)
            waiter.errorFn(ErrReleased);
    }
}

// ---- synchronous requests --------------------------------------------------------------

void VXDeviceConnectorPrivate::completeSync(const QString &msgId, int errcode,
                                            const QByteArray &data)
{
    const DSSyncWaiter waiter = m_waiters.takeSync(msgId);
    if (waiter.replyFn)
        waiter.replyFn(errcode, data);
}

namespace {

// One synchronous call: the connection thread hands its result over here and wakes the
// caller, which waits a short while directly and only then runs its event loop.
struct SyncCall
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    int result = 0;
    int loopCode = 0;
    QByteArray reply;
    QEventLoop *loop = nullptr; // set while the caller may run the loop

    void finish(int code, const QByteArray *data, int exitCode)
    {
        std::unique_lock<std::mutex> locker(lock);
        if (done)
            return;
        done = true;
        result = code;
        loopCode = exitCode;
        if (data)
            reply = *data;
        finished.notify_all();
        // Queued: an exit before the loop runs must not be lost.
        if (loop)
            QMetaObject::invokeMethod(
                loop, [l = loop, exitCode] { l->exit(exitCode); }, Qt::QueuedConnection);
    }
};

// Replies on a local connection come within this time; a caller waits that long without
// its event loop, then keeps its thread's events going for the rest of a long wait.
constexpr unsigned long kDirectWaitMs = 5;

constexpr std::chrono::microseconds kNextRequestSpin{30};

} // namespace

int VXDeviceConnectorPrivate::sendBinaryMessage(const QByteArray &frame, QByteArray &reply,
                                                int timeoutMs)
{
    int result = ErrNotConnected;
    reply.clear();
    const QString summary = lcDeviceKitFrames().isDebugEnabled() ? frameSummary(frame) : QString();
    if (m_running.load()) {
        // The request goes out first, when the connection is idle: the call's own setting up
        // below waits until the device is busy answering. The idle lock is held until the
        // request is queued, as in pushMessage.
        const int effective = qMax(timeoutMs, int(frame.size() / 100));
        DSMessageRequest request{QString(), frame, effective, true};
        std::unique_lock<std::mutex> idleLock(m_idleLock);
        writeIfIdleLocked(request);
        QEventLoop loop;
        if (QCoreApplication::instance())
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                    &QEventLoop::quit);
        const QString msgId = newMessageId();
        request.msgId = msgId;
        // Shared: the connection thread may still finish it after the caller has gone.
        const auto call = QSharedPointer<SyncCall>::create();
        call->result = ErrNotConnected;
        VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::sendBinaryMessage() waits [Thread]:"
                      << QThread::currentThreadId();
        m_waiters.addSync(
            msgId,
            {[call](int errcode, const QByteArray &data) { call->finish(errcode, &data, 0); },
             [call](int errcode) { call->finish(errcode, nullptr, ErrReleased); }});
        enqueueLocked(std::move(request), idleLock, true);
        int code = 0;
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(call->lock);
            if (!call->done)
                call->finished.wait_for(lock, std::chrono::milliseconds(kDirectWaitMs));
            done = call->done;
            if (done)
                code = call->loopCode;
            else
                call->loop = &loop;
        }
        if (!done) {
            const int loopCode = loop.exec();
            std::unique_lock<std::mutex> lock(call->lock);
            call->loop = nullptr;
            code = call->done ? call->loopCode : loopCode;
        }
        // A wait ended by the application quitting leaves a waiter behind.
        m_waiters.takeSync(msgId);
        {
            std::unique_lock<std::mutex> lock(call->lock);
            // Nothing the connection thread does later reaches this call.
            const bool finished = call->done;
            call->done = true;
            if (finished) {
                result = call->result;
                reply = call->reply;
            }
        }
        if (code == ErrReleased) {
            VXKIT_FRAME_DEBUG() << "***DataStream*** [EVENT] EventLoop exit!" << msgId << summary;
            result = ErrReleased;
        }
        VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::sendBinaryMessage "
                         "finished()!!! MsgId:"
                      << msgId << "[Thread]:" << QThread::currentThreadId();
    }
    VXKIT_FRAME_DEBUG() << "***DataStream*** [DELE]" << summary << "Result:" << result
                  << "ReplyLength:" << reply.size();
    return result;
}

// ---- asynchronous requests -------------------------------------------------------------

QString VXDeviceConnectorPrivate::sendBinaryMessage(const QByteArray &frame,
                                                    const DSReplyCallback &callback,
                                                    QObject *context, int timeoutMs)
{
    if (!m_running.load()) {
        if (callback)
            callback(QString(), ErrNotConnected, QByteArray(), context);
        return QString();
    }
    const QString msgId = newMessageId();
    auto state = QSharedPointer<DSAsyncReply>::create();
    state->callback = callback;
    state->context = context;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QPointer<VXDeviceConnectorPrivate> self(this);
        // Started from the application's thread, where the timer must live.
        QMetaObject::invokeMethod(app, [app, self, msgId, timeoutMs] {
            QTimer::singleShot(timeoutMs, app, [self, msgId] {
                if (self)
                    self->onTimeout(msgId);
            });
        });
    }
    m_waiters.addPending(msgId, state);
    pushMessage(DSMessageRequest{msgId, frame, timeoutMs, false}, false);
    return msgId;
}

void VXDeviceConnectorPrivate::onReplyReceived(const QString &msgid, int errcode,
                                               const QByteArray &data)
{
    if (const auto state = m_waiters.takePending(msgid))
        VXReplyWaiters::invokeReply(state, msgid, errcode, data);
}

void VXDeviceConnectorPrivate::onTimeout(const QString &msgid)
{
    if (const auto state = m_waiters.takePending(msgid)) {
        removeQueued(msgid);
        VXReplyWaiters::invokeReply(state, msgid, ErrTimeout, QByteArray());
    }
}

bool VXDeviceConnectorPrivate::cancelMessage(const QString &msgId, bool notify)
{
    const QSharedPointer<DSAsyncReply> state = m_waiters.cancelPending(msgId);
    if (!state)
        return false;
    removeQueued(msgId);
    if (notify)
        VXReplyWaiters::invokeReply(state, msgId, ErrCancelled, QByteArray());
    return true;
}

bool VXDeviceConnectorPrivate::cancelRequest(const QString &msgId)
{
    return cancelMessage(msgId, true);
}

void VXDeviceConnectorPrivate::cancelAllRequests()
{
    const QStringList ids = m_waiters.pendingIds();
    for (const QString &id : ids)
        cancelMessage(id, false);
}

// ---- the connection thread -------------------------------------------------------------

void VXDeviceConnectorPrivate::keepAliveStep()
{
    if (m_keepAliveTimerReset.exchange(false))
        m_keepAliveTimer.restart();
    if (!m_keepAliveOn.load() || m_keepAliveTimer.elapsed() < m_keepAliveInterval.load())
        return;
    static const QByteArray frame = VXMakeDataStreamCmd("KEPALV", DataProtocolLength, true);
    if (m_adaptor->write(frame))
        m_keepAliveTimer.restart();
}

void VXDeviceConnectorPrivate::idleWait(int ms)
{
    // Stands in for a plain sleep: a queued request ends it at once. The thread takes the
    // next request straight after it, writing nothing before, so a caller may write its
    // request itself meanwhile, as during the idle read.
    {
        std::unique_lock<std::mutex> idleLock(m_idleLock);
        m_idleWaiting = true;
    }
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        if (m_queue.isEmpty() && m_running.load())
            m_queueChanged.wait_for(lock, std::chrono::milliseconds(ms));
    }
    std::unique_lock<std::mutex> idleLock(m_idleLock);
    m_idleWaiting = false;
    m_callerWrote = false; // nothing was read meanwhile
}

void VXDeviceConnectorPrivate::wakeIdleRead()
{
    std::unique_lock<std::mutex> lock(m_idleLock);
    wakeIdleReadLocked(lock);
}

void VXDeviceConnectorPrivate::wakeIdleReadLocked(std::unique_lock<std::mutex> &lock)
{
    // A wake reaches only a read that is already waiting: one sent while the read is still
    // on its way in would be lost and the request would wait out the whole read. So the
    // wake is repeated until the thread has left the read. The thread leaves it under this
    // lock, so no wake can reach a send path's read. Where the adaptor keeps a wake for a
    // read still on its way in, one is enough, and the waker is not woken in turn just
    // when the thread starts to send (the two then compete for one processor).
    if (m_inIdleRead && m_idleWakeHeld) {
        m_adaptor->wakeRead();
        return;
    }
    while (m_inIdleRead && m_adaptor && m_adaptor->wakeRead())
        m_idleLeft.wait_for(lock, std::chrono::milliseconds(1));
}

bool VXDeviceConnectorPrivate::writableByCaller(const QByteArray &frame) const
{
    if (!m_adaptor || frame.size() > kCallerWriteLimit
        || (m_adaptor->kind() != IDataStreamReadWrite::KindNetwork
            && m_adaptor->kind() != IDataStreamReadWrite::KindSerial))
        return false;
    if (frame != m_lastCheckedFrame) {
        m_lastCheckedWritable = frameWritableByCaller(frame);
        m_lastCheckedFrame = frame;
    }
    return m_lastCheckedWritable;
}

bool VXDeviceConnectorPrivate::frameWritableByCaller(const QByteArray &frame)
{
    // The checks of the send paths, which refuse such a frame before writing it.
    QString command;
    QByteArray payload;
    switch (VXDetectFrameKind(frame)) {
    case DataProtocolShort:
        return VXCheckDataStreamCmd(frame, command, payload);
    case DataProtocolLength:
        return VXCheckDataStreamCmd(frame, command, payload) && VXIsCompleteFrame(frame);
    default:
        return false;
    }
}

bool VXDeviceConnectorPrivate::enterIdleRead()
{
    // A request queued after this check finds the flag set and wakes the read.
    std::unique_lock<std::mutex> lock(m_idleLock);
    std::unique_lock<std::mutex> queueLock(m_queueLock);
    m_inIdleRead = m_queue.isEmpty() && m_running.load();
    m_idleWakeHeld = m_inIdleRead && m_adaptor && m_adaptor->holdWake();
    return m_inIdleRead;
}

bool VXDeviceConnectorPrivate::leaveIdleRead()
{
    std::unique_lock<std::mutex> lock(m_idleLock);
    m_inIdleRead = false;
    const bool callerWrote = m_callerWrote;
    m_callerWrote = false;
    if (m_idleWakeHeld) {
        // Nobody waits to see the read end; a wake kept after it must not reach the next.
        m_idleWakeHeld = false;
        m_adaptor->releaseWake();
        return callerWrote;
    }
    m_idleLeft.notify_all();
    return callerWrote;
}

void VXDeviceConnectorPrivate::dispatchCarried()
{
    if (m_carried.isEmpty())
        return;
    QByteArray carried;
    carried.swap(m_carried);
    dispatchUpStreamData(carried, true);
}

void VXDeviceConnectorPrivate::run()
{
    struct Ended
    {
        std::atomic<bool> &flag;
        ~Ended() { flag.store(true, std::memory_order_release); }
    } ended{m_runEnded};
    VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::run() start!!! [Thread]:"
                  << QThread::currentThreadId();
    QElapsedTimer reconnectTimer;
    QElapsedTimer idleTimer;
    reconnectTimer.start();
    idleTimer.start();
    int attempts = 0;
    while (m_running.load()) {
        bool traffic = false;
        DSMessageRequest request;
        if (takeMessage(request)) {
            const bool logTurn = m_logConnection.load();
            if (logTurn)
                m_logTurn.beginRequest();
            // The request written during the idle read was cancelled before it was taken:
            // what came meanwhile is device data, as a reply that comes too late is.
            if (!request.written)
                dispatchCarried();
            QByteArray reply;
            int result = ErrOk;
            switch (VXDetectFrameKind(request.frame)) {
            case DataProtocolShort:
                result = sendMessage7E01(request, kReadTimeoutMs, reply);
                break;
            case DataProtocolLength:
                result = sendMessage7E07(request, kReadTimeoutMs, reply);
                break;
            default:
                result = sendMessage7Exx(request, kReadTimeoutMs, reply);
                break;
            }
            // A path that did not read on from the idle read's bytes passes them on.
            dispatchCarried();
            // Both kinds of caller are served from here: a synchronous one is woken at once,
            // an asynchronous one gets its callback posted straight to its own thread.
            const quint64 pushes = m_pushes.load();
            completeSync(request.msgId, result, reply);
            onReplyReceived(request.msgId, result, reply);
            emit replyMessageReceived(request.msgId, result, reply);
            dispatchAfterReply();
            if (logTurn)
                m_logTurn.endRequest();
            traffic = true;
            // A caller woken by this reply often sends its next request at once: polling for
            // it a moment saves waking this thread again.
            vxSpinUntil([&] { return m_pushes.load() != pushes || !m_running.load(); },
                        kNextRequestSpin);
            if (result != ErrOk)
                keepAliveStep();
        } else {
            dispatchCarried();
            if (!m_logConnection.load()) {
                if (!enterIdleRead())
                    continue;
                QByteArray bytes;
                const int n = m_adaptor->read_ex(bytes, m_idleReadSize.load(), m_idleReadMs.load(),
                                                 kNextTimeoutDefault, nullptr);
                if (leaveIdleRead()) {
                    // The request just written is next in the queue; its send path reads on
                    // from these bytes, and nothing else is written before its reply.
                    m_carried = bytes;
                    continue;
                }
                if (n > 0) {
                    dispatchUpStreamData(bytes, true);
                    traffic = true;
                } else {
                    dispatchUpStreamData(QByteArray(), true);
                    if (!m_adaptor->isOpen() && m_reconnectWanted.load()
                        && reconnectTimer.elapsed() > m_reconnectIntervalMs.load()) {
                        m_adaptor->open();
                        reconnectTimer.restart();
                        if (++attempts >= 5) {
                            m_reconnectWanted.store(false);
                            attempts = 0;
                        }
                    }
                }
            }
            keepAliveStep();
        }

        if (traffic) {
            idleTimer.restart();
            continue;
        }
        if (!m_firmware.isUpdating() && !m_logConnection.load()
            && m_adaptor->kind() == IDataStreamReadWrite::KindNetwork && !m_rfidDevice.load()
            && idleTimer.elapsed() > m_probeIdleMs.load() && !m_deviceRemoved.load()) {
            static const QByteArray probe =
                VXMakeDataStreamCmd("#INTERF*", DataProtocolShort, true);
            DSMessageRequest request{kProbeMessageId, probe, m_timeOut7E01.load(), false};
            QByteArray ignored;
            sendMessage7E01(request, kReadTimeoutMs, ignored);
            dispatchAfterReply();
            idleTimer.restart();
        } else {
            idleWait(2);
        }
    }
    VXKIT_DEBUG() << "***DataStream*** VXDeviceConnectorPrivate::run() exit!!! [Thread]:"
                  << QThread::currentThreadId();
}
