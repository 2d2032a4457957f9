#pragma once

// The callers waiting for the replies of one connection: blocking callers by their
// hand-over functions, asynchronous ones by their reply state. Any thread.

#include "vxdevicekittypes.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

#include <functional>
#include <mutex>

struct DSAsyncReply
{
    std::mutex lock;
    DSReplyCallback callback;
    QPointer<QObject> context;
    bool done = false;
    bool cancelled = false;
};

struct DSSyncWaiter
{
    std::function<void(int, const QByteArray &)> replyFn;
    std::function<void(int)> errorFn;
};

class VXReplyWaiters
{
public:
    // A blocking caller of msgId.
    void addSync(const QString &msgId, DSSyncWaiter waiter);
    // Takes the blocking caller of msgId off (an empty waiter when there is none).
    DSSyncWaiter takeSync(const QString &msgId);

    void addPending(const QString &msgId, const QSharedPointer<DSAsyncReply> &state);
    // Takes the asynchronous caller of msgId off, marked done; null when there is none or
    // it was already answered or cancelled.
    QSharedPointer<DSAsyncReply> takePending(const QString &msgId);
    // The same, marked cancelled as well.
    QSharedPointer<DSAsyncReply> cancelPending(const QString &msgId);
    QStringList pendingIds();

    // Hands a reply to an asynchronous caller, in its context's thread.
    static void invokeReply(const QSharedPointer<DSAsyncReply> &state, const QString &msgId,
                            int errcode, const QByteArray &data);

private:
    QSharedPointer<DSAsyncReply> take(const QString &msgId, bool cancel);

    std::mutex m_syncLock;
    QMap<QString, DSSyncWaiter> m_sync;
    std::mutex m_pendingLock;
    QHash<QString, QSharedPointer<DSAsyncReply>> m_pending;
};
