#include "os.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vxos {

int open_device(const std::string &path, DeviceLock lock, int &err)
{
    err = 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = map_errno(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (lock == DeviceLock::Exclusive || errno != EWOULDBLOCK) {
            err = map_errno(errno == EWOULDBLOCK ? EWOULDBLOCK : errno);
            ::close(fd);
            return -1;
        }
    }
    if (tty_is_tty(fd)) {
        tty_make_raw(fd);
        if (lock == DeviceLock::Exclusive)
            ::ioctl(fd, TIOCEXCL);
    }
    return fd;
}

void close_device(int fd)
{
    if (fd < 0)
        return;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd); // the flock goes with the last descriptor
}

bool write_all(int fd, const uint8_t *bytes, size_t length, int timeout_ms, int stop_fd,
               bool is_socket)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = is_socket ? ::send(fd, bytes + done, length - done, MSG_NOSIGNAL)
                                    : ::write(fd, bytes + done, length - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        int wait = -1;
        if (timeout_ms >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - clock::now());
            if (left.count() <= 0)
                return false;
            wait = int(left.count());
        }
        pollfd fds[2] = { { fd, POLLOUT, 0 }, { stop_fd, POLLIN, 0 } };
        const int r = ::poll(fds, stop_fd >= 0 ? 2 : 1, wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            || (stop_fd >= 0 && (fds[1].revents & POLLIN)))
            return false;
    }
    return true;
}

} // namespace vxos
