#include "serial.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "../os/os.h"
#include "logging.h"

namespace vxds {

namespace {
using clock = std::chrono::steady_clock;
int elapsed_ms(clock::time_point since)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - since).count());
}
} // namespace

Serial::~Serial() { close(); }

bool Serial::open(unsigned number, bool reopen, bool polling, int *err)
{
    m_polling = polling;
    if (m_fd >= 0) {
        if (!reopen) {
            if (err)
                *err = 4;
            return false;
        }
        close();
    }
    const std::string path = vxos::com_port_path(number);
    int e = 0;
    const int fd = path.empty() ? -1 : vxos::open_device(path, vxos::DeviceLock::Exclusive, e);
    if (fd < 0) {
        if (path.empty())
            e = 2;
        VXLOG(2, "CreateFile %s Error. ErrorCode:%u", path.c_str(), unsigned(errno));
        if (err)
            *err = e;
        return false;
    }
    // Configuring what is not a serial line fails the open, and nothing stays open.
    if (!vxos::tty_is_tty(fd)) {
        vxos::close_device(fd);
        if (err)
            *err = 1;
        return false;
    }
    m_fd = fd;
    uint8_t scratch[512];
    while (read_queued(scratch, sizeof scratch) > 0) {
    }
    if (err)
        *err = 0;
    return true;
}

void Serial::close()
{
    if (m_fd >= 0)
        vxos::close_device(m_fd);
    m_fd = -1;
}

bool Serial::setup(int baud, int data_bits, int stop_code, int parity)
{
    vxos::TtyConfig c;
    if (m_fd < 0 || !vxos::tty_get(m_fd, c)) {
        VXLOG_ERR(3, "GetCommState");
        return false;
    }
    c.baud = uint32_t(baud);
    c.data_bits = uint8_t(data_bits);
    c.stop_code = uint8_t(stop_code);
    c.parity = uint8_t(parity);
    c.flow = 0;
    if (baud <= 0 || !vxos::tty_apply(m_fd, c)) {
        VXLOG_ERR(3, "SetCommState");
        VXLOG(5, "%s: baurate=%d databits=%d stopbits=%d parity=%d", "Serial::setup", baud,
              data_bits, stop_code, parity);
        return false;
    }
    vxos::tty_raise_modem_lines(m_fd);
    return true;
}

int Serial::read_queued(uint8_t *buffer, int length)
{
    if (m_fd < 0 || length <= 0)
        return 0;
    const int queued = vxos::tty_queued(m_fd);
    if (queued <= 0)
        return 0;
    const ssize_t n = ::read(m_fd, buffer, size_t(std::min(queued, length)));
    return n > 0 ? int(n) : 0;
}

int Serial::read_timeout(uint8_t *buffer, int length, int ms)
{
    if (m_fd < 0 || length <= 0)
        return 0;
    const auto start = clock::now();
    int total = 0;
    while (total < length) {
        const int left = ms - elapsed_ms(start);
        if (left <= 0 && total > 0)
            break;
        pollfd p { m_fd, POLLIN, 0 };
        const int r = ::poll(&p, 1, std::max(left, 0));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || !(p.revents & POLLIN))
            break;
        const ssize_t n = ::read(m_fd, buffer + total, size_t(length - total));
        if (n <= 0)
            break;
        total += int(n);
    }
    return total;
}

int Serial::timed_read(uint8_t *buffer, int length, int ms)
{
    if (!m_polling)
        return read_timeout(buffer, length, ms);
    if (m_fd < 0 || length <= 0)
        return 0;
    const auto start = clock::now();
    int total = 0;
    // Polling reads always take the whole time, whatever has arrived meanwhile.
    while (elapsed_ms(start) <= ms) {
        if (total < length)
            total += read_queued(buffer + total, length - total);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return total;
}

int Serial::drain(int ms)
{
    uint8_t scratch[512];
    int total = 0;
    if (ms == 0) {
        for (int n; (n = read_queued(scratch, sizeof scratch)) > 0;)
            total += n;
        return total;
    }
    const auto start = clock::now();
    int left = ms;
    for (;;) {
        const int n = timed_read(scratch, sizeof scratch, left);
        total += n;
        if (n < int(sizeof scratch))
            break;
        left = ms - elapsed_ms(start);
        if (left <= 0)
            break;
    }
    return total;
}

int Serial::drain_gaps(int first_ms, int next_ms, int total_ms)
{
    uint8_t scratch[512];
    const int limit = std::max(first_ms, total_ms);
    const auto start = clock::now();
    int total = 0;
    int gap = first_ms;
    for (;;) {
        int n;
        if (m_polling) {
            n = 0;
            const auto pass = clock::now();
            while (elapsed_ms(pass) < gap && n < int(sizeof scratch)) {
                n += read_queued(scratch + n, int(sizeof scratch) - n);
                if (n)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            n = read_timeout(scratch, sizeof scratch, gap);
        }
        if (n == 0)
            break;
        total += n;
        if (elapsed_ms(start) >= limit)
            break;
        gap = next_ms;
    }
    return total;
}

bool Serial::write(const uint8_t *bytes, int length)
{
    if (m_fd < 0 || length <= 0)
        return false;
    if (!vxos::write_all(m_fd, bytes, size_t(length), 2000 + 20 * length, -1)) {
        VXLOG(2, "Write Failed. Close hfile.");
        close();
        return false;
    }
    return true;
}

uint32_t Serial::pending_errors()
{
    return m_fd >= 0 ? vxos::tty_error_count(m_fd) : 0;
}

} // namespace vxds
