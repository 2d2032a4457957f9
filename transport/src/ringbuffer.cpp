#include "ringbuffer.h"

#include <chrono>
#include <cstring>
#include <new>
#include <sched.h>
#include <thread>

#include "logging.h"

namespace vxds {

namespace {

// Polling pays only where the thread that fills the ring can run beside the poller.
bool poll_pays()
{
    static const bool pays = [] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        return sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1;
    }();
    return pays;
}

} // namespace

RingBuffer::RingBuffer(uint32_t capacity)
{
    // Pages are committed only as bytes arrive.
    m_memory.reset(new (std::nothrow) uint8_t[capacity]);
    m_capacity = m_memory ? capacity : 0;
}

uint32_t RingBuffer::count()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count;
}

bool RingBuffer::PutBuffer(const uint8_t *bytes, uint32_t length)
{
    if (length == 0)
        return true;
    std::unique_lock<std::mutex> guard(m_lock);
    if (uint64_t(m_count) + length > m_capacity) {
        const uint32_t count = m_count;
        guard.unlock();
        VXLOG(2, "PutBufferError: buffer: %u/%u  putlen:%u  -----------", count, m_capacity,
              length);
        return false;
    }
    const uint32_t first = std::min(length, m_capacity - m_write);
    std::memcpy(m_memory.get() + m_write, bytes, first);
    std::memcpy(m_memory.get(), bytes + first, length - first);
    m_write = (m_write + length) % m_capacity;
    m_count += length;
    ++m_puts;
    m_changes.fetch_add(1, std::memory_order_release);
    m_last_put = std::chrono::steady_clock::now();
    if (m_count == length)
        m_event = true;
    // Several waiters are all woken by every chunk: each keeps its own times.
    if (m_waiters
        && (m_waiters > 1 || m_count >= m_need
            || (m_next_ms >= 0 && m_last_put + std::chrono::milliseconds(m_next_ms) < m_wake_by))) {
        m_wake_by = std::chrono::steady_clock::time_point::max(); // they tell their next one
        // Woken outside the lock, so the reader does not wake only to block on it.
        guard.unlock();
        m_cv.notify_all();
    }
    return true;
}

uint32_t RingBuffer::GetBuffer(uint8_t *destination, uint32_t length)
{
    if (length == 0)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    const uint32_t n = std::min(m_count, length);
    const uint32_t first = std::min(n, m_capacity - m_read);
    std::memcpy(destination, m_memory.get() + m_read, first);
    std::memcpy(destination + first, m_memory.get(), n - first);
    m_read = (m_read + n) % (m_capacity ? m_capacity : 1);
    m_count -= n;
    if (m_count == 0) {
        m_read = m_write = 0;
        m_event = false;
    }
    return n;
}

uint32_t RingBuffer::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const uint32_t n = m_count;
    m_count = m_read = m_write = 0;
    m_event = false;
    return n;
}

void RingBuffer::SetEvent()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_event = true;
        ++m_events;
        m_changes.fetch_add(1, std::memory_order_release);
    }
    m_cv.notify_all();
}

uint64_t RingBuffer::EventGeneration()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events;
}

uint64_t RingBuffer::WakeGeneration()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_wake;
}

void RingBuffer::Wake()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_wake;
        m_wake_kept = m_wake_held;
        m_changes.fetch_add(1, std::memory_order_release);
    }
    m_cv.notify_all();
}

void RingBuffer::HoldWake(bool hold)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_wake_held = hold;
    m_wake_kept = false;
}

// Until a waiter says how much it wants, every chunk wakes it.
void RingBuffer::enter_wait()
{
    ++m_waiters;
    m_need = 0;
    m_wake_by = std::chrono::steady_clock::time_point::max();
}

void RingBuffer::leave_wait()
{
    --m_waiters;
    m_need = 0;
    m_wake_by = std::chrono::steady_clock::time_point::max();
}

void RingBuffer::sleep_until(std::unique_lock<std::mutex> &guard, uint32_t need, int next_ms,
                             std::chrono::steady_clock::time_point deadline)
{
    m_need = need;
    m_next_ms = next_ms;
    m_wake_by = deadline;
    if (deadline == std::chrono::steady_clock::time_point::max())
        m_cv.wait(guard);
    else
        m_cv.wait_until(guard, deadline);
}

bool RingBuffer::Wait(int ms, uint64_t generation)
{
    std::unique_lock<std::mutex> guard(m_lock);
    auto ready = [&] { return m_event || m_count > 0 || m_wake != generation || m_wake_kept; };
    enter_wait();
    bool ok = true;
    if (ms < 0)
        m_cv.wait(guard, ready);
    else
        ok = m_cv.wait_for(guard, std::chrono::milliseconds(ms), ready);
    m_wake_kept = false;
    leave_wait();
    return ok;
}

bool RingBuffer::WaitFor(uint32_t need, int first_ms, int next_ms, uint64_t generation,
                         uint64_t events)
{
    using clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> guard(m_lock);
    auto ready = [&] {
        return m_count >= need || m_wake != generation || m_events != events || m_wake_kept;
    };
    const uint64_t puts = m_puts;
    const clock::time_point start = clock::now();
    enter_wait();
    bool ok = true;
    // A reader that wants its next byte is in the middle of an exchange (an acknowledgement,
    // the rest of a reply): that byte often comes sooner than a sleeping thread is woken, so
    // it is polled for a moment first. A reader gathering a large chunk sleeps at once.
    bool polled = need > k_poll_need || first_ms == 0 || !poll_pays();
    while (!ready()) {
        if (!polled) {
            polled = true;
            const uint64_t seen = m_changes.load(std::memory_order_acquire);
            guard.unlock();
            const clock::time_point until = clock::now() + k_poll_time;
            while (m_changes.load(std::memory_order_acquire) == seen && clock::now() < until)
                std::this_thread::yield();
            guard.lock();
            continue;
        }
        const bool chunk_came = m_puts != puts;
        const int ms = chunk_came ? next_ms : first_ms;
        clock::time_point deadline = clock::time_point::max();
        if (ms >= 0) {
            deadline = (chunk_came ? m_last_put : start) + std::chrono::milliseconds(ms);
            if (clock::now() >= deadline) {
                ok = false;
                break;
            }
        }
        sleep_until(guard, need, next_ms, deadline);
    }
    m_wake_kept = false;
    leave_wait();
    return ok;
}

} // namespace vxds
