#include "vxreplywaiters.h"

#include <QCoreApplication>
#include <QThread>

void VXReplyWaiters::addSync(const QString &msgId, DSSyncWaiter waiter)
{
    std::unique_lock<std::mutex> lock(m_syncLock);
    m_sync.insert(msgId, std::move(waiter));
}

DSSyncWaiter VXReplyWaiters::takeSync(const QString &msgId)
{
    std::unique_lock<std::mutex> lock(m_syncLock);
    return m_sync.take(msgId);
}

void VXReplyWaiters::addPending(const QString &msgId, const QSharedPointer<DSAsyncReply> &state)
{
    std::unique_lock<std::mutex> lock(m_pendingLock);
    m_pending.insert(msgId, state);
}

QSharedPointer<DSAsyncReply> VXReplyWaiters::take(const QString &msgId, bool cancel)
{
    QSharedPointer<DSAsyncReply> state;
    {
        std::unique_lock<std::mutex> lock(m_pendingLock);
        state = m_pending.take(msgId);
    }
    if (!state)
        return {};
    std::unique_lock<std::mutex> lock(state->lock);
    if (state->done || state->cancelled)
        return {};
    state->done = true;
    state->cancelled = cancel;
    return state;
}

QSharedPointer<DSAsyncReply> VXReplyWaiters::takePending(const QString &msgId)
{
    return take(msgId, false);
}

QSharedPointer<DSAsyncReply> VXReplyWaiters::cancelPending(const QString &msgId)
{
    return take(msgId, true);
}

QStringList VXReplyWaiters::pendingIds()
{
    std::unique_lock<std::mutex> lock(m_pendingLock);
    return m_pending.keys();
}

void VXReplyWaiters::invokeReply(const QSharedPointer<DSAsyncReply> &state, const QString &msgId,
                                 int errcode, const QByteArray &data)
{
    if (!state->callback)
        return;
    QObject *context = state->context.data();
    QObject *receiver = context ? context : QCoreApplication::instance();
    if (!receiver || receiver->thread() == QThread::currentThread()) {
        state->callback(msgId, errcode, data, context);
        return;
    }
    // Run in the receiver's thread; a context destroyed meanwhile is passed as null.
    QMetaObject::invokeMethod(receiver, [state, msgId, errcode, data] {
        state->callback(msgId, errcode, data, state->context.data());
    });
}
