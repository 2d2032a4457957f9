#pragma once
// Kernel device events (NETLINK_KOBJECT_UEVENT, the kernel group; no udev daemon needed),
// read on a thread of its own until stopped.
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vxos {

struct Uevent
{
    std::string action;    // "add", "remove", ...
    std::string devpath;   // "/devices/pci0000:00/.../hidraw/hidraw3"
    std::string subsystem; // "hidraw", "tty", "usb"
    std::string devname;   // "hidraw3", "ttyACM0", "bus/usb/001/007"; may be empty
    std::string devtype;   // "usb_device", "usb_interface"; may be empty
};

// Parses one datagram ("action@devpath\0KEY=value\0..."); false when it is no uevent.
bool parse_uevent(const char *data, size_t length, Uevent &out);

class UeventMonitor
{
public:
    using Callback = std::function<void(const Uevent &)>;
    UeventMonitor();
    ~UeventMonitor();
    UeventMonitor(const UeventMonitor &) = delete;
    UeventMonitor &operator=(const UeventMonitor &) = delete;

    // Opens and binds the netlink socket, or reads `fd` (a test's socketpair end, owned by
    // the monitor from here on), and starts the thread. Only events of `subsystems` (all when
    // empty) reach the callback, on the monitor thread. True once ready.
    bool start(const std::vector<std::string> &subsystems, Callback callback, int fd = -1);
    void stop();
    bool running() const { return m_thread.joinable(); }

private:
    void run();
    int m_fd = -1;
    int m_stop_fd = -1;
    std::vector<std::string> m_subsystems;
    Callback m_callback;
    std::thread m_thread;
};

} // namespace vxos
