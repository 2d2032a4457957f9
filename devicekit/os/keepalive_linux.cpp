#include "keepalive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {
// The probe count the original platform fixes and cannot be changed there.
constexpr int kProbeCount = 10;
} // namespace

bool vxSetTcpKeepAlive(qintptr descriptor, int idleMs, int intervalMs)
{
    if (descriptor < 0)
        return false;
    const int fd = int(descriptor);
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0)
        return false;
    int idle = qMax(1, idleMs / 1000);
    int interval = qMax(1, intervalMs / 1000);
    int count = kProbeCount;
    bool ok = setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0;
    ok = setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 && ok;
    ok = setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count) == 0 && ok;
    return ok;
}
