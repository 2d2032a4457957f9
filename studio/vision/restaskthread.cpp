#include "restaskthread.h"

#include "restaskbase.h"
#include "visionlogging.h"

#include <chrono>

ResTaskThread::ResTaskThread(QObject *parent, int idleMs)
    : QThread(parent)
    , m_idleMs(idleMs)
{
    qCDebug(lcVision) << "ResTaskThread::ResTaskThread()...";
}

ResTaskThread::~ResTaskThread()
{
    qCDebug(lcVision) << "ResTaskThread::~ResTaskThread()...";
    m_running = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        qDeleteAll(m_queue);
        m_queue.clear();
        // An idle loop ends now rather than at the end of its wait; a running task finishes.
        m_wake.notify_all();
    }
    wait();
    // The loop's last touch of the queue was under the lock: taking it once more orders that
    // before the members go (QThread::wait's own hand-over is invisible to the thread checker).
    std::lock_guard<std::mutex> lock(m_lock);
}

int ResTaskThread::queuedCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue.size();
}

void ResTaskThread::addTask(ResTaskBase *task)
{
    if (!task)
        return;
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.append(task);
        emit task->taskAdded(task->taskId());
        if (!m_active) {
            m_active = true;
            start = true;
        }
    }
    if (start) {
        // A loop that has just decided to end may still be returning.
        QThread::wait();
        m_running = true;
        QThread::start(QThread::InheritPriority);
    } else {
        m_wake.notify_one();
    }
}

ResTaskBase *ResTaskThread::takeTask()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_wake.wait_for(lock, std::chrono::milliseconds(m_idleMs), [this] { return !m_queue.isEmpty() || !m_running; });
    if (m_queue.isEmpty()) {
        m_active = false;
        return nullptr;
    }
    return m_queue.takeFirst();
}

void ResTaskThread::run()
{
    qCDebug(lcVision) << "ResTaskThread ID:" << QThread::currentThreadId();
    ResTaskBase *task = takeTask();
    while (task && m_running) {
        task->run();
        delete task;
        task = takeTask();
    }
    if (task) {
        // Stopped with a task in hand: it is dropped unrun.
        delete task;
        std::lock_guard<std::mutex> lock(m_lock);
        m_active = false;
    }
    qCDebug(lcVision) << "ResTaskThread Run End!";
}
