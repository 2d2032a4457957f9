#pragma once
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
    explicit RingBuffer(uint32_t capacity = k_default_capacity);

    bool valid() const { return m_capacity != 0; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t count();

    bool PutBuffer(const uint8_t *bytes, uint32_t length);
    uint32_t GetBuffer(uint8_t *destination, uint32_t length);
    uint32_t Clear(); // empties the ring, returns how many bytes it dropped

    void SetEvent(); // wakes every waiting reader
    uint64_t WakeGeneration();
    void Wake(); // readers waiting now return; later ones are unaffected
    // Waits until bytes are held, the event is set or a wake-up newer than `generation`
    // came; false when ms passed first. ms < 0 waits forever.
    bool Wait(int ms, uint64_t generation);

private:
    std::unique_ptr<uint8_t[]> m_memory;
    uint32_t m_capacity = 0;
    uint32_t m_write = 0;
    uint32_t m_read = 0;
    uint32_t m_count = 0;
    bool m_event = false;
    uint64_t m_wake = 0;
    std::mutex m_lock;
    std::condition_variable m_cv;
};

} // namespace vxds
