#pragma once

// A thread's end, handed over through an atomic as well: QThread signals its end to wait()
// inside QtCore, so a race checker that cannot see into Qt takes what the thread wrote and
// what its owner frees after wait() as unordered. seen() after wait() orders them.

#include <QObject>
#include <QThread>

#include <atomic>

class VXThreadEnd
{
public:
    explicit VXThreadEnd(QThread *thread)
    {
        // Direct: runs on the ending thread itself, after everything it did.
        QObject::connect(
            thread, &QThread::finished, thread,
            [this] { m_ended.store(true, std::memory_order_release); }, Qt::DirectConnection);
    }
    void seen() const { (void)m_ended.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_ended{false};
};
