#include "uevent_monitor.h"

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vxos {

bool parse_uevent(const char *data, size_t length, Uevent &out)
{
    out = Uevent();
    if (length == 0 || length > 65536)
        return false;
    std::string text(data, length);
    // libudev's own messages start with "libudev": only the kernel's are read here
    if (text.compare(0, 7, "libudev") == 0)
        return false;
    const size_t at = text.find('@');
    const size_t first_end = text.find('\0');
    if (at == std::string::npos || first_end == std::string::npos || at > first_end)
        return false;
    size_t pos = first_end + 1;
    while (pos < text.size()) {
        size_t end = text.find('\0', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
            if (key == "ACTION")
                out.action = value;
            else if (key == "DEVPATH")
                out.devpath = value;
            else if (key == "SUBSYSTEM")
                out.subsystem = value;
            else if (key == "DEVNAME")
                out.devname = value;
            else if (key == "DEVTYPE")
                out.devtype = value;
        }
        pos = end + 1;
    }
    if (out.action.empty())
        out.action = text.substr(0, at);
    if (out.devpath.empty())
        out.devpath = text.substr(at + 1, first_end - at - 1);
    return !out.action.empty() && !out.subsystem.empty();
}

UeventMonitor::UeventMonitor() = default;

UeventMonitor::~UeventMonitor()
{
    stop();
}

bool UeventMonitor::start(const std::vector<std::string> &subsystems, Callback callback, int fd)
{
    if (running())
        return true;
    if (fd < 0) {
        fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK,
                      NETLINK_KOBJECT_UEVENT);
        if (fd < 0)
            return false;
        sockaddr_nl address {};
        address.nl_family = AF_NETLINK;
        address.nl_groups = 1; // the kernel's own broadcast
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            return false;
        }
    }
    m_stop_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stop_fd < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_subsystems = subsystems;
    m_callback = std::move(callback);
    m_thread = std::thread(&UeventMonitor::run, this);
    return true;
}

void UeventMonitor::stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_stop_fd, &one, sizeof one);
        m_thread.join();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_stop_fd >= 0)
        ::close(m_stop_fd);
    m_fd = m_stop_fd = -1;
}

void UeventMonitor::run()
{
    std::vector<char> buffer(16384);
    for (;;) {
        pollfd fds[2] = { { m_fd, POLLIN, 0 }, { m_stop_fd, POLLIN, 0 } };
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (fds[1].revents & POLLIN))
            return;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t got = ::recv(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EINTR || errno == ENOBUFS))
                continue;
            return;
        }
        Uevent event;
        if (!parse_uevent(buffer.data(), size_t(got), event))
            continue;
        bool wanted = m_subsystems.empty();
        for (const std::string &s : m_subsystems)
            wanted = wanted || s == event.subsystem;
        if (wanted && m_callback)
            m_callback(event);
    }
}

} // namespace vxos
