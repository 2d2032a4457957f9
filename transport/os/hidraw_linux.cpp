#include "os.h"

#include <cerrno>
#include <linux/hidraw.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vxos {

namespace {

// /dev/hidrawN: a read returns one input report, a write sends one output report.
class HidrawNode : public HidNode
{
public:
    explicit HidrawNode(int fd) : m_fd(fd) { }
    ~HidrawNode() override { close_device(m_fd); }
    int fd() const override { return m_fd; }
    ssize_t read_report(uint8_t *buffer, size_t size) override
    {
        ssize_t n;
        do {
            n = ::read(m_fd, buffer, size);
        } while (n < 0 && errno == EINTR);
        return n;
    }
    ssize_t write_report(const uint8_t *report, size_t size, int timeout_ms) override
    {
        for (;;) {
            const ssize_t n = ::write(m_fd, report, size);
            if (n >= 0 || (errno != EAGAIN && errno != EINTR))
                return n;
            if (errno == EAGAIN) {
                pollfd p { m_fd, POLLOUT, 0 };
                if (::poll(&p, 1, timeout_ms) <= 0)
                    return -1;
            }
        }
    }
    bool set_feature(const uint8_t *report, size_t size) override
    {
        return ::ioctl(m_fd, HIDIOCSFEATURE(size), report) >= 0;
    }

private:
    int m_fd;
};

std::mutex g_opener_lock;
HidNodeOpener g_opener;

} // namespace

std::unique_ptr<HidNode> open_hid_node(const std::string &path, bool hidpos, int &err)
{
    HidNodeOpener opener;
    {
        std::lock_guard<std::mutex> guard(g_opener_lock);
        opener = g_opener;
    }
    if (opener)
        return opener(path, hidpos, err);
    // HID-POS readers may share a node with the system's own HID users; others may not.
    const int fd = open_device(path, hidpos ? DeviceLock::Prefer : DeviceLock::Exclusive, err);
    if (fd < 0)
        return nullptr;
    return std::make_unique<HidrawNode>(fd);
}

void set_hid_node_opener(HidNodeOpener opener)
{
    std::lock_guard<std::mutex> guard(g_opener_lock);
    g_opener = std::move(opener);
}

} // namespace vxos
