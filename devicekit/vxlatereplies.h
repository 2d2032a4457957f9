#pragma once

// The answers a connection still owes to requests that gave up waiting, and the commands
// whose late answers are wanted at all.

#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <mutex>

class VXLateReplies
{
public:
    VXLateReplies() { m_clock.start(); }

    // Any thread.
    void watch(const QString &command);
    bool watches(const QString &command);

    // Connection thread only, from here on.
    // A request of a watched command gave up: its answer is owed for timeoutMs from now.
    // payload is the request's value, which a reply that carries fields is matched against.
    void owe(const QString &command, const QByteArray &payload, int timeoutMs)
    {
        m_owed.append({ command, payload, m_clock.elapsed() + timeoutMs });
    }
    bool isEmpty() const { return m_owed.isEmpty(); }
    // Cuts the complete reply frames owed to earlier requests out of buffer into taken
    // (command, frame), oldest first; returns where an owed reply (or a reply not yet
    // telling its command) is still coming in, -1 when nothing is.
    // While a request of waitingCommand waits, a reply of that command is its own: an
    // earlier request that gave up takes it only when the reply's fields show that it
    // answers that one and not the waiting one (a dropped request never takes its retry's
    // answer).
    int take(QByteArray &buffer, QList<QPair<QString, QByteArray>> &taken,
             const QString &waitingCommand = QString(), const QByteArray &waitingPayload = QByteArray());

    // True when reply (a reply's value, fields of value then tag letter G-Z) answers the
    // request owed rather than the request waiting: every field the reply carries besides
    // its result R agrees with owed, and one of them differs from waiting.
    static bool answersOwed(const QByteArray &reply, const QByteArray &owed, const QByteArray &waiting);

private:
    std::mutex m_lock;
    QSet<QString> m_commands;
    struct Owed
    {
        QString command;
        QByteArray payload;
        qint64 untilMs; // on m_clock
    };
    QList<Owed> m_owed;
    QElapsedTimer m_clock;
};
