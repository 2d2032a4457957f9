#include "vxlogrelay.h"

#include <QThread>

void VXLogRelay::start()
{
    m_receiving.store(true);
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
    std::unique_lock<std::mutex> lock(m_lock);
    m_queue.append(bytes);
    m_condition.notify_one();
}
