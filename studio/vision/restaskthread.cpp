#include "restaskthread.h"

#include "restaskbase.h"
#include "visionlogging.h"

#include <QMutexLocker>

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
        QMutexLocker lock(&m_lock);
        qDeleteAll(m_queue);
        m_queue.clear();
        // An idle loop ends now rather than at the end of its wait; a running task finishes.
        m_wake.wakeAll();
    }
    wait();
}

int ResTaskThread::queuedCount()
{
    QMutexLocker lock(&m_lock);
    return m_queue.size();
}

void ResTaskThread::addTask(ResTaskBase *task)
{
    if (!task)
        return;
    bool start = false;
    {
        QMutexLocker lock(&m_lock);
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
        m_wake.wakeOne();
    }
}

ResTaskBase *ResTaskThread::takeTask()
{
    QMutexLocker lock(&m_lock);
    if (m_queue.isEmpty() && m_running)
        m_wake.wait(&m_lock, ulong(m_idleMs));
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
        QMutexLocker lock(&m_lock);
        m_active = false;
    }
    qCDebug(lcVision) << "ResTaskThread Run End!";
}
