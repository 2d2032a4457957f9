#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vxds {

// Received bytes in arrival order. Never overwrites unread bytes: a chunk that does not fit
// is refused whole. Readers wait on its data-available state (set while bytes are held,
// and by the read thread when a cycle ends) or on a wake-up.
class RingBuffer
{
public:
    static constexpr uint32_t k_default_capacity = 16u * 1024 * 1024;
    // WaitFor for at most this many bytes polls for them this long before it sleeps.
    static constexpr uint32_t k_poll_need = 1;
    static constexpr std::chrono::microseconds k_poll_time { 100 };
    explicit RingBuffer(uint32_t capacity = k_default_capacity);

    bool valid() const { return m_capacity != 0; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t count();

    bool PutBuffer(const uint8_t *bytes, uint32_t length);
    uint32_t GetBuffer(uint8_t *destination, uint32_t length);
    uint32_t Clear(); // empties the ring, returns how many bytes it dropped

    void SetEvent(); // wakes every waiting reader
    uint64_t WakeGeneration();
    void Wake(); // readers waiting now return; later ones are unaffected unless held
    // While held, a wake also ends the next wait that has not begun yet.
    void HoldWake(bool hold);
    // Waits until bytes are held, the event is set or a wake-up newer than `generation`
    // came; false when ms passed first. ms < 0 waits forever.
    bool Wait(int ms, uint64_t generation);
    uint64_t EventGeneration(); // how many times SetEvent ran
    // Waits until `need` bytes are held, SetEvent ran after `events` was read, or a wake-up
    // newer than `generation` came. The reader is not woken for the chunks before that: the
    // time-out runs first_ms from the call and, once a chunk came, next_ms from the latest
    // chunk's arrival. false when it ran out first; ms < 0 waits forever.
    bool WaitFor(uint32_t need, int first_ms, int next_ms, uint64_t generation, uint64_t events);

private:
    std::unique_ptr<uint8_t[]> m_memory;
    uint32_t m_capacity = 0;
    uint32_t m_write = 0;
    uint32_t m_read = 0;
    uint32_t m_count = 0;
    bool m_event = false;
    uint64_t m_wake = 0;
    bool m_wake_held = false;
    bool m_wake_kept = false;
    uint64_t m_events = 0;
    uint64_t m_puts = 0;
    std::chrono::steady_clock::time_point m_last_put;
    // Readers waiting and, for a lone one, what it wants, its gap after a chunk and when it
    // wakes by itself: Put wakes it once the ring holds enough, or when a chunk brings the
    // gap's end before that time.
    uint32_t m_waiters = 0;
    uint32_t m_need = 0;
    int m_next_ms = -1;
    std::chrono::steady_clock::time_point m_wake_by = std::chrono::steady_clock::time_point::max();
    void enter_wait();
    void leave_wait();
    // Sleeps until the deadline (max: no time-out), telling Put what would end it sooner.
    void sleep_until(std::unique_lock<std::mutex> &guard, uint32_t need, int next_ms,
                     std::chrono::steady_clock::time_point deadline);
    std::mutex m_lock;
    std::condition_variable m_cv;
    // Counts every put, wake and event, for a reader that polls before it sleeps.
    std::atomic<uint64_t> m_changes { 0 };
};

} // namespace vxds
