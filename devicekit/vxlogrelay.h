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

// A log connection is read by two threads: the log reader between requests, and the
// connection's thread for a request's answer. A request takes its turn before it writes, so
// neither its answer nor the log the device sends right behind it (often in the same segment)
// is read by the log reader, and what both read reaches the relay in the order it came.
class VXLogReadTurn
{
public:
    // The connection's thread, around a request: waits for a read under way to end.
    void beginRequest();
    void endRequest();
    // The log reader, around one read and what it passes on: false when no turn came within
    // waitMs (a request holds it), so the reader can look whether it is to stop.
    bool beginRead(int waitMs);
    void endRead();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_requests = 0;
    bool m_reading = false;
};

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
    // Passes bytes on, starting the worker when none runs (receiving or not).
    void push(const QByteArray &bytes);

private:
    void ensureWorker();

    std::function<void(const QByteArray &)> m_deliver;
    std::atomic<bool> m_receiving{false};
    QList<QByteArray> m_queue;
    std::mutex m_lock;
    std::condition_variable m_condition;
    QThread *m_worker = nullptr;
    std::atomic<bool> m_workerRunning{false};
    std::mutex m_workerLock;
};
