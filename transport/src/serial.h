#pragma once
// A small blocking serial port used by serial settings detection, one object per thread.
#include <cstddef>
#include <cstdint>

namespace vxds {

class Serial
{
public:
    Serial() = default;
    ~Serial();
    Serial(const Serial &) = delete;
    Serial &operator=(const Serial &) = delete;

    bool open(unsigned number, bool reopen, bool polling, int *err);
    void close();
    bool is_open() const { return m_fd >= 0; }
    bool setup(int baud, int data_bits, int stop_code, int parity);
    int read_queued(uint8_t *buffer, int length);
    int read_timeout(uint8_t *buffer, int length, int ms);
    int timed_read(uint8_t *buffer, int length, int ms);
    int drain(int ms);
    int drain_gaps(int first_ms, int next_ms, int total_ms);
    bool write(const uint8_t *bytes, int length);
    uint32_t pending_errors();

private:
    int m_fd = -1;
    bool m_polling = false;
};

} // namespace vxds
