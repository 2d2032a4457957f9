#include "ringbuffer.h"

#include <chrono>
#include <cstring>
#include <new>

#include "logging.h"

namespace vxds {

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
    const bool was_empty = m_count == 0;
    m_count += length;
    if (was_empty) {
        m_event = true;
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
    }
    m_cv.notify_all();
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
    }
    m_cv.notify_all();
}

bool RingBuffer::Wait(int ms, uint64_t generation)
{
    std::unique_lock<std::mutex> guard(m_lock);
    auto ready = [&] { return m_event || m_count > 0 || m_wake != generation; };
    if (ms < 0) {
        m_cv.wait(guard, ready);
        return true;
    }
    return m_cv.wait_for(guard, std::chrono::milliseconds(ms), ready);
}

} // namespace vxds
