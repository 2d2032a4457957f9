#pragma once
// Finding a reader again after it reset into or out of its boot loader: a monitor of device
// arrivals per transfer, and the reconnect that reopens the stream on the new node.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "../os/uevent_monitor.h"
#include "vxds.h"
#include "vxdssupport.h"

namespace vxds {
class DataStream;
}

namespace vxds::fw {

// node ("/dev/hidraw3") -> identity text ("hid#vid_1234&pid_13a0#1-2:1.0"); false when the
// node is no USB interface.
using IdentityResolver = std::function<bool(const std::string &node, std::string &identity)>;
void setIdentityResolver(IdentityResolver resolver); // empty restores the sysfs one

// The USB enumeration's pattern match (application and boot-loader product ids both
// match); an empty check pattern matches nothing.
bool identityMatches(const std::string &identity, const std::string &check_pattern);
// The identity cut before its second separator: "hid#vid_1234&pid_13a0".
std::string checkPatternOf(const std::string &identity);

class ThreadData
{
public:
    ThreadData();
    ~ThreadData();
    ThreadData(const ThreadData &) = delete;
    ThreadData &operator=(const ThreadData &) = delete;

    // Fills the fields from the stream and starts watching; `fd` lets a test feed uevents.
    bool start(DataStream *ds, int fd = -1);
    void stop();
    bool started() const { return m_monitor.running(); }
    // One arrival: node path and its identity (may be empty), its subsystem.
    int check(const std::string &node, const std::string &identity, const std::string &subsystem);

    Event arrived { false, true };
    Event ready { false, true };
    unsigned old_com = 0;
    int monitor_type = 2; // 10 COM, 1 data pipe, 11 TCP client, 2 other
    bool usb_device = false;
    bool uses_vcom = false;
    uint8_t old_type = 0;
    DeviceEntry new_device {};
    std::string check_pattern;

private:
    void arrival(const vxos::Uevent &event);
    vxos::UeventMonitor m_monitor;
    std::mutex m_lock;
};

// Live monitors in the process (the remembered HID path is cleared when it drops to 0).
int monitorCount();

bool wait_and_reconnect(DataStream *ds, ThreadData *monitor, unsigned old_com,
                        const DeviceEntry &entry, const char *caller);

} // namespace vxds::fw
