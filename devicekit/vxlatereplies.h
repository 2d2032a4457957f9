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
    void owe(const QString &command, int timeoutMs)
    {
        m_owed.append({ command, m_clock.elapsed() + timeoutMs });
    }
    bool isEmpty() const { return m_owed.isEmpty(); }
    // Cuts the complete reply frames owed to earlier requests out of buffer into taken
    // (command, frame), oldest first; returns where an owed reply (or a reply not yet
    // telling its command) is still coming in, -1 when nothing is.
    int take(QByteArray &buffer, QList<QPair<QString, QByteArray>> &taken);

private:
    std::mutex m_lock;
    QSet<QString> m_commands;
    struct Owed
    {
        QString command;
        qint64 untilMs; // on m_clock
    };
    QList<Owed> m_owed;
    QElapsedTimer m_clock;
};
