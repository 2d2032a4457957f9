// The discovery unit's threads and exports: a discovery thread owns the sockets and
// sends; a message thread parses what arrives and updates the list.
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "../os/netif_linux.h"
#include "logging.h"
#include "upnp.h"

namespace vxds::upnp {

namespace {

constexpr char kUnit[] = "UPnP";

#define UPNPLOG(...) logout_line(3, kUnit, __LINE__, __VA_ARGS__)

struct Received
{
    std::vector<uint8_t> bytes;
    uint32_t source = 0;
};

// CUPnPMessageMnt: the queue between the discovery thread and the parser.
class CUPnPMessageMnt
{
public:
    void push(const uint8_t *data, size_t size, uint32_t source)
    {
        if (size <= 10)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({ std::vector<uint8_t>(data, data + size), source });
        m_wake.notify_one();
    }
    template<typename Parse> void start(Parse parse)
    {
        m_stop = false;
        m_thread = std::thread([this, parse] { run(parse); });
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_one();
        }
        if (m_thread.joinable())
            m_thread.join();
        m_queue.clear();
    }

private:
    template<typename Parse> void run(Parse parse)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_queue.empty()) {
                m_wake.wait(lock);
                continue;
            }
            Received r = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            parse(r);
            lock.lock();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Received> m_queue;
    std::thread m_thread;
    bool m_stop = false;
};

// strucUPnPSocket
struct strucUPnPSocket
{
    int fd = -1;
    sockaddr_in destination {};
    std::string local;
    bool keep = false;
};

struct Unit
{
    Unit() { vxds_upnp_list_init(&own); }
    // A process that never unregistered ends its threads here, not in std::terminate.
    ~Unit()
    {
        stop = true;
        if (wake_fd >= 0) {
            const uint64_t one = 1;
            (void)!::write(wake_fd, &one, sizeof one);
        }
        if (discovery.joinable())
            discovery.join();
        messages.stop();
        if (wake_fd >= 0)
            ::close(wake_fd);
        vxds_upnp_list_free(&own);
    }

    std::mutex control; // register / unregister
    std::mutex list_mutex;
    UPnPDeviceList own {};
    UPnPDeviceList *registered = nullptr;
    UPnPDeviceList *updated = nullptr;
    bool running = false;
    std::thread discovery;
    std::atomic<bool> thread_alive { false };
    std::atomic<bool> stop { false };
    std::atomic<bool> refresh { false };
    std::atomic<bool> reenumerate { false };
    std::atomic<int> period { 0 };
    int answer_port = 0; // the first bound, kept from then on
    int wake_fd = -1;

    std::mutex request_mutex;
    std::vector<uint8_t> pending;
    bool pending_flag = false;

    std::mutex send_mutex; // one network-settings request at a time
    std::mutex result_mutex;
    std::condition_variable result_cv;
    Expected expected;
    bool result_ready = false;
    int last_result = 1;

    CUPnPMessageMnt messages;
};

Unit &unit()
{
    static Unit u;
    return u;
}

void wake(Unit &u)
{
    if (u.wake_fd >= 0) {
        const uint64_t one = 1;
        (void)!::write(u.wake_fd, &one, sizeof one);
    }
}

void parse(Unit &u, const Received &r)
{
    Expected expected;
    {
        std::lock_guard<std::mutex> lock(u.result_mutex);
        expected = u.expected;
    }
    Outcome o;
    {
        std::lock_guard<std::mutex> lock(u.list_mutex);
        o = handle_answer(r.bytes.data(), r.bytes.size(), r.source, *u.updated, expected);
    }
    if (o.kind == Outcome::Result) {
        std::lock_guard<std::mutex> lock(u.result_mutex);
        if (u.expected.active) {
            u.last_result = o.result;
            u.result_ready = true;
            u.result_cv.notify_all();
        }
    }
}

int open_socket(uint32_t local, bool &failed)
{
    failed = false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        UPNPLOG("+++++++++++++++++++++++ NotifyThreadProc socket error！ ");
        failed = true;
        return -1;
    }
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = local;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        UPNPLOG("+++++++++++++++++++++++ NotifyThreadProc bind error %d", errno);
        ::close(fd);
        failed = true;
        return -1;
    }
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        UPNPLOG("+++++++++++++++++++++++ NotifyThreadProc setsockopt error！ ");
        ::close(fd);
        failed = true;
        return -1;
    }
    return fd;
}

// UPnPOpenLocalSockets / UPnPOpenHostSockets. VX_BROADCAST_ADDRESS replaces the
// interfaces' directed broadcasts by one socket sending there.
void open_sockets(std::vector<strucUPnPSocket> &sockets)
{
    for (strucUPnPSocket &s : sockets)
        s.keep = false;
    auto add = [&](const std::vector<vxos::LocalAddress> &addresses, bool any) {
        for (const vxos::LocalAddress &a : addresses) {
            strucUPnPSocket *found = nullptr;
            for (strucUPnPSocket &s : sockets)
                if (s.local == a.text)
                    found = &s;
            if (!found) {
                bool failed = false;
                const int fd = open_socket(any ? 0 : a.address, failed);
                if (failed)
                    continue;
                strucUPnPSocket s;
                s.fd = fd;
                s.local = a.text;
                s.destination.sin_family = AF_INET;
                s.destination.sin_port = htons(uint16_t(device_port()));
                s.destination.sin_addr.s_addr = a.broadcast;
                sockets.push_back(s);
                found = &sockets.back();
            }
            found->keep = true;
        }
    };
    auto drop_unkept = [&] {
        for (auto i = sockets.begin(); i != sockets.end();) {
            if (i->keep) {
                ++i;
                continue;
            }
            if (i->fd >= 0)
                ::close(i->fd);
            i = sockets.erase(i);
        }
    };
    if (const std::optional<uint32_t> target = vxos::broadcast_override()) {
        if (*target == 0) {
            UPNPLOG("VX_BROADCAST_ADDRESS is no IPv4 address; nothing is sent");
        } else {
            char text[INET_ADDRSTRLEN] = {};
            in_addr t { *target };
            inet_ntop(AF_INET, &t, text, sizeof text);
            add({ { std::string("any>") + text, 0, *target } }, true);
        }
        drop_unkept();
        return;
    }
    add(vxos::ethernet_addresses(), false);
    drop_unkept();
    if (sockets.empty()) {
        add(vxos::host_addresses(), false);
        drop_unkept();
    }
}

void close_sockets(std::vector<strucUPnPSocket> &sockets)
{
    for (strucUPnPSocket &s : sockets)
        if (s.fd >= 0)
            ::close(s.fd);
    sockets.clear();
}

void send_all(const std::vector<strucUPnPSocket> &sockets, const std::vector<uint8_t> &bytes)
{
    for (const strucUPnPSocket &s : sockets) {
        if (s.fd < 0) {
            UPNPLOG("++++++++++++ sock <= 0+++++++");
            continue;
        }
        if (::sendto(s.fd, bytes.data(), bytes.size(), 0,
                reinterpret_cast<const sockaddr *>(&s.destination), sizeof s.destination)
            != ssize_t(bytes.size()))
            UPNPLOG("send from %s failed: %d", s.local.c_str(), errno);
    }
}

void drain(Unit &u, int fd)
{
    uint8_t buffer[kReceiveSize];
    for (;;) {
        sockaddr_in from {};
        socklen_t len = sizeof from;
        const ssize_t n
            = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n < 0)
            return;
        u.messages.push(buffer, size_t(n), from.sin_addr.s_addr);
    }
}

// A network-settings request queued just before the thread ended is never sent: its
// caller stops waiting for an answer now, not at its timeout.
void end_thread(Unit &u)
{
    std::lock_guard<std::mutex> lock(u.result_mutex);
    u.thread_alive = false;
    u.result_cv.notify_all();
}

// UPnPNotifyThread
// thread_alive is set by the starter, so a request right after registering is sent.
void notify_thread(Unit &u)
{
    const int answer = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(answer, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    bool bound = false;
    int error = 0;
    if (u.answer_port == 0)
        u.answer_port = device_port() + 1;
    for (int port = u.answer_port; answer >= 0 && port <= u.answer_port + 58; port += 2) {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = INADDR_ANY;
        if (::bind(answer, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
            u.answer_port = port;
            bound = true;
            break;
        }
        error = errno;
    }
    if (!bound) {
        UPNPLOG("++++++++++++ bind <= 0++++++ error %ld ++++++", long(error));
        if (answer >= 0)
            ::close(answer);
        end_thread(u);
        return;
    }
    std::vector<strucUPnPSocket> sockets;
    open_sockets(sockets);
    if (sockets.empty()) {
        UPNPLOG("Found not Ip");
        ::close(answer);
        end_thread(u);
        return;
    }
    for (const strucUPnPSocket &s : sockets)
        UPNPLOG("Ip=%s", s.local.c_str());
    const std::vector<uint8_t> scan
        = frame(kScan, "Answer Port=" + std::to_string(u.answer_port) + ";");
    int64_t clock = monotonic_ms();
    while (!u.stop) {
        bool sent_request = false;
        {
            std::lock_guard<std::mutex> lock(u.request_mutex);
            if (u.pending_flag) {
                send_all(sockets, u.pending);
                UPNPLOG("============ Send =========  ");
                u.pending_flag = false;
                sent_request = true;
            }
        }
        const int period = u.period;
        const int64_t now = monotonic_ms();
        if (sent_request) {
            clock = now;
        } else if ((period != 0 && now - clock >= period) || u.refresh || u.reenumerate) {
            // Taken before sending: a scan asked for while this one goes out is another scan.
            u.refresh = false;
            if (u.reenumerate.exchange(false))
                open_sockets(sockets);
            send_all(sockets, scan);
            UPNPLOG("UPnP Send Time=%i", int(now));
            clock = now;
        }
        std::vector<pollfd> fds;
        for (const strucUPnPSocket &s : sockets)
            fds.push_back({ s.fd, POLLIN, 0 });
        fds.push_back({ answer, POLLIN, 0 });
        fds.push_back({ u.wake_fd, POLLIN, 0 });
        int timeout = 1000;
        if (u.period != 0)
            timeout = int(std::max<int64_t>(
                0, std::min<int64_t>(timeout, clock + u.period - monotonic_ms())));
        ::poll(fds.data(), fds.size(), timeout);
        for (const pollfd &p : fds) {
            if (!(p.revents & POLLIN) || p.fd < 0)
                continue;
            if (p.fd == u.wake_fd) {
                uint64_t v = 0;
                (void)!::read(u.wake_fd, &v, sizeof v);
            } else {
                drain(u, p.fd);
            }
        }
    }
    close_sockets(sockets);
    ::close(answer);
    end_thread(u);
}

} // namespace

int device_port()
{
    // The answers take every second port of the 59 above it.
    const char *configured = std::getenv("VX_DISCOVERY_PORT");
    if (configured && *configured) {
        char *end = nullptr;
        const long port = std::strtol(configured, &end, 10);
        if (end && *end == '\0' && port > 0 && port + 59 <= 65535)
            return int(port);
        UPNPLOG("VX_DISCOVERY_PORT is no usable port; discovery uses %d", kDevicePort);
    }
    return kDevicePort;
}

} // namespace vxds::upnp

using namespace vxds::upnp;

extern "C" {

VXDS_EXPORT int vxds_RegisterUPnPNotify(UPnPDeviceList *list)
{
    Unit &u = unit();
    std::lock_guard<std::mutex> control(u.control);
    u.registered = list;
    if (u.running || !list || !list->head)
        return 0;
    {
        std::lock_guard<std::mutex> lock(u.list_mutex);
        u.updated = list;
    }
    u.stop = false;
    u.wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    try {
        u.messages.start([&u](const Received &r) { parse(u, r); });
        u.thread_alive = true;
        u.discovery = std::thread(notify_thread, std::ref(u));
    } catch (const std::system_error &) {
        UPNPLOG("CreateThread Fail!");
        u.thread_alive = false;
        u.messages.stop();
        ::close(u.wake_fd);
        u.wake_fd = -1;
        std::lock_guard<std::mutex> lock(u.list_mutex);
        u.updated = nullptr;
        return 0;
    }
    u.running = true;
    return 1;
}

VXDS_EXPORT UPnPDeviceList *vxds_UnRegisterUPnPNotify(void)
{
    Unit &u = unit();
    std::lock_guard<std::mutex> control(u.control);
    u.stop = true;
    if (u.running) {
        wake(u);
        if (u.discovery.joinable())
            u.discovery.join();
        u.messages.stop();
        ::close(u.wake_fd);
        u.wake_fd = -1;
        u.running = false;
    }
    {
        std::lock_guard<std::mutex> lock(u.request_mutex);
        u.pending.clear();
        u.pending.shrink_to_fit();
        u.pending_flag = false;
    }
    UPnPDeviceList *registered = u.registered;
    u.registered = nullptr;
    std::lock_guard<std::mutex> lock(u.list_mutex);
    u.updated = nullptr;
    if (registered == &u.own)
        return &u.own;
    if (registered && registered->head)
        copy_list(u.own, *registered);
    return nullptr;
}

VXDS_EXPORT int vxds_UPnPControl(int period_ms, int refresh_now, int reenumerate)
{
    Unit &u = unit();
    u.period = std::max(0, period_ms);
    if (refresh_now)
        u.refresh = true;
    if (reenumerate)
        u.reenumerate = true;
    std::lock_guard<std::mutex> control(u.control);
    wake(u);
    return u.period;
}

VXDS_EXPORT int vxds_SendNetSettings(const VXDS_CHAR16 *text, int count)
{
    Unit &u = unit();
    if (!text || count <= 0)
        return 1;
    size_t length = 0;
    while (length < size_t(count) && text[length] != 0)
        ++length;
    std::string converted;
    if (!vxos::utf16_to_local8(text, length, converted) || converted.empty()
        || converted.size() + 1 > kRequestLimit) {
        UPNPLOG("network-settings request of %d characters not sent", int(length));
        return 1;
    }
    const Pairs pairs = split_pairs(std::u16string(text, length));
    const std::u16string *serial = find(pairs, u"Serial Number");
    const std::u16string *mac = find(pairs, u"MAC Address");
    if (!u.thread_alive) {
        UPNPLOG("network-settings request without a running discovery; not sent");
        return 1;
    }
    std::lock_guard<std::mutex> one(u.send_mutex);
    {
        std::lock_guard<std::mutex> lock(u.result_mutex);
        u.expected = { true, serial ? *serial : std::u16string(), mac ? *mac : std::u16string() };
        u.result_ready = false;
        u.last_result = 1;
    }
    {
        std::lock_guard<std::mutex> lock(u.request_mutex);
        u.pending = frame(kNetworkRequest, converted);
        u.pending_flag = true;
    }
    {
        std::lock_guard<std::mutex> control(u.control);
        wake(u);
    }
    const int timeout = std::max(0, vxds::setting("NetSettingsTimeout", 20000));
    std::unique_lock<std::mutex> lock(u.result_mutex);
    u.result_cv.wait_for(lock, std::chrono::milliseconds(timeout),
        [&u] { return u.result_ready || !u.thread_alive; });
    const int result = u.result_ready ? u.last_result : 1;
    u.expected = {};
    u.result_ready = false;
    return result;
}

VXDS_EXPORT UPnPDeviceList *vxds_GetDeviceNetLst(void)
{
    return &unit().own;
}

VXDS_EXPORT int vxds_getLocalIP(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    std::memset(buffer, 0, size_t(size));
    // The sending sockets' own filters and fall-back, opened and closed again.
    std::vector<strucUPnPSocket> sockets;
    {
        std::vector<vxos::LocalAddress> addresses = vxos::ethernet_addresses();
        if (addresses.empty())
            addresses = vxos::host_addresses();
        for (const vxos::LocalAddress &a : addresses) {
            bool failed = false;
            const int fd = open_socket(a.address, failed);
            if (failed)
                continue;
            strucUPnPSocket s;
            s.fd = fd;
            s.local = a.text;
            sockets.push_back(s);
        }
    }
    std::string out;
    int written = 0;
    for (const strucUPnPSocket &s : sockets) {
        const size_t add = s.local.size() + (out.empty() ? 0 : 1);
        if (out.size() + add >= size_t(size) - 1)
            break;
        if (!out.empty())
            out += ';';
        out += s.local;
        ++written;
    }
    close_sockets(sockets);
    std::memcpy(buffer, out.data(), out.size());
    return written;
}

VXDS_EXPORT int vxds_UPnPGetDevices(strucUPnPDevice *out, int capacity)
{
    Unit &u = unit();
    std::lock_guard<std::mutex> lock(u.list_mutex);
    const UPnPDeviceList &list = u.updated ? *u.updated : u.own;
    int i = 0;
    for (const UPnPDeviceNode *n = list.head->next; n != list.head; n = n->next, ++i)
        if (out && i < capacity)
            std::memcpy(&out[i], &n->device, sizeof n->device);
    return i;
}

} // extern "C"
