#pragma once

// The thread that runs one camera's resource tasks one after another. It ends after an idle
// wait and starts again with the next task.

#include "studio_vision_global.h"

#include <QList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class ResTaskBase;

class STUDIO_VISION_TEST_EXPORT ResTaskThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int DefaultIdleMs = 5000;

    explicit ResTaskThread(QObject *parent = nullptr, int idleMs = DefaultIdleMs);
    // Drops the waiting tasks unrun and waits for a running one to return.
    ~ResTaskThread() override;

    // Takes ownership; a null task is ignored.
    void addTask(ResTaskBase *task);
    int idleMs() const { return m_idleMs; }
    int queuedCount();

protected:
    void run() override;

private:
    ResTaskBase *takeTask();

    const int m_idleMs;
    // Standard locks, not Qt's: the thread checker sees their hand-overs.
    QList<ResTaskBase *> m_queue;
    std::condition_variable m_wake;
    std::mutex m_lock;
    std::atomic<bool> m_running{false};
    // Whether the loop will look at the queue again; decided under the lock, so a task
    // queued at the idle edge either is taken or restarts the thread.
    bool m_active = false;
};
