#include "vxlogrelay.h"

#include <QThread>

#include <chrono>

void VXLogRelay::start()
{
    m_receiving.store(true);
    ensureWorker();
}

void VXLogRelay::ensureWorker()
{
    std::unique_lock<std::mutex> workerLock(m_workerLock);
    if (m_worker)
        return;
    m_workerRunning.store(true);
    m_worker = QThread::create([this] {
        for (;;) {
            QByteArray chunk;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                while (m_queue.isEmpty() && m_workerRunning.load())
                    m_condition.wait(lock);
                if (!m_workerRunning.load())
                    break;
                chunk = m_queue.takeFirst();
            }
            m_deliver(chunk);
        }
        std::unique_lock<std::mutex> lock(m_lock);
        m_queue.clear();
    });
    m_worker->start(QThread::InheritPriority);
}

void VXLogRelay::stop()
{
    m_receiving.store(false);
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_workerRunning.store(false);
        m_condition.notify_all();
    }
    std::unique_lock<std::mutex> lock(m_workerLock);
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
}

void VXLogRelay::push(const QByteArray &bytes)
{
    // A request's read can take log bytes before the log reader has started, or after it
    // stopped: they are passed on all the same, in the order they came.
    ensureWorker();
    std::unique_lock<std::mutex> lock(m_lock);
    m_queue.append(bytes);
    m_condition.notify_one();
}

void VXLogReadTurn::beginRequest()
{
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_requests;
    m_changed.wait(lock, [this] { return !m_reading; });
}

void VXLogReadTurn::endRequest()
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        --m_requests;
    }
    m_changed.notify_all();
}

bool VXLogReadTurn::beginRead(int waitMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return m_requests == 0; }))
        return false;
    m_reading = true;
    return true;
}

void VXLogReadTurn::endRead()
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_reading = false;
    }
    m_changed.notify_all();
}
