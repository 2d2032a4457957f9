#pragma once

// The bytes of a device's log connection, read on the connection's thread, passed on in
// order from a worker of their own so that a slow receiver never holds up the reading.

#include "vxdevicekit_global.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class QThread;

class VXLogRelay
{
public:
    // deliver runs on the worker, once a chunk.
    explicit VXLogRelay(std::function<void(const QByteArray &)> deliver)
        : m_deliver(std::move(deliver))
    {
    }
    ~VXLogRelay() { stop(); }
    VXLogRelay(const VXLogRelay &) = delete;
    VXLogRelay &operator=(const VXLogRelay &) = delete;

    // Starts the worker when none runs; receiving until stop().
    void start();
    void stop();
    bool isReceiving() const { return m_receiving.load(); }
    void push(const QByteArray &bytes);

private:
    std::function<void(const QByteArray &)> m_deliver;
    std::atomic<bool> m_receiving{false};
    QList<QByteArray> m_queue;
    std::mutex m_lock;
    std::condition_variable m_condition;
    QThread *m_worker = nullptr;
    std::atomic<bool> m_workerRunning{false};
    std::mutex m_workerLock;
};
