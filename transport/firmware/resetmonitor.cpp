#include "resetmonitor.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

#include "datastream.h"
#include "logging.h"
#include "usbenum.h"
#include "vxdsfirmware.h"

namespace vxds::fw {

namespace {

std::mutex g_lock; // the remembered HID path, the count, the resolver
int g_count = 0;
std::string g_hid_path;
bool g_hid_signalled = false;
IdentityResolver g_resolver;

std::string lower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool resolve(const std::string &node, std::string &identity)
{
    IdentityResolver r;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        r = g_resolver;
    }
    return r && r(node, identity);
}

std::string node_of(const vxos::Uevent &e)
{
    if (e.devname.empty())
        return std::string();
    return e.devname[0] == '/' ? e.devname : "/dev/" + e.devname;
}

// The reboot callback and its context, with the monitor that feeds it.
struct RebootHook
{
    std::mutex lock;
    vxds_reboot_callback callback = nullptr;
    void *context = nullptr;
    vxos::UeventMonitor monitor;
};

RebootHook &reboot_hook()
{
    static RebootHook *hook = new RebootHook; // lives to the end of the process
    return *hook;
}

void forward_reboot(const std::string &node)
{
    RebootHook &h = reboot_hook();
    vxds_reboot_callback cb;
    void *context;
    {
        std::lock_guard<std::mutex> guard(h.lock);
        cb = h.callback;
        context = h.context;
    }
    if (!cb)
        return;
    VXLOG(5, "%s", "PostMessage: WM_DEVICECHANGE");
    const std::u16string wide = to_utf16(node);
    cb(wide.c_str(), context);
}

} // namespace

void setIdentityResolver(IdentityResolver resolver)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_resolver = std::move(resolver);
}

bool identityMatches(const std::string &identity, const std::string &check_pattern)
{
    // no check pattern: no old device to compare with, nothing is the old device
    return !check_pattern.empty() && vxds::pathMatchesPattern(identity, check_pattern);
}

std::string checkPatternOf(const std::string &identity)
{
    size_t first = identity.find_first_of("\\#");
    if (first == std::string::npos)
        return identity;
    std::string out = identity;
    out[first] = '#';
    const size_t second = out.find_first_of("\\#", first + 1);
    return second == std::string::npos ? out : out.substr(0, second);
}

int monitorCount()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_count;
}

ThreadData::ThreadData()
{
    std::lock_guard<std::mutex> guard(g_lock);
    ++g_count;
}

ThreadData::~ThreadData()
{
    stop();
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_count <= 0) {
        VXLOG(2, "%s %s", "ThreadData::~ThreadData", "saveCount Error");
        return;
    }
    if (--g_count == 0) {
        g_hid_path.clear();
        g_hid_signalled = false;
    }
}

bool ThreadData::start(DataStream *ds, int fd)
{
    if (started())
        return true;
    std::vector<std::string> subsystems;
    old_type = ds->m_entry.type;
    if (ds->mode() == VXDS_TYPE_TCP_CLIENT) {
        monitor_type = 11;
        subsystems = { "usb" };
    } else if (ds->mode() == VXDS_TYPE_SERIAL_PATH && ds->m_com_number) {
        monitor_type = 10;
        old_com = ds->m_com_number;
        old_type = VXDS_TYPE_SERIAL_PATH;
        std::string identity;
        const std::string node = vxos::com_port_path(old_com);
        if (!resolve(node, identity) && fd < 0) {
            VXLOG(4, "GetReg: succ:%u type:%u pat:%s", 0u, 10u, "");
            return false; // a port with no USB device behind it never comes back as another
        }
        uses_vcom = false;
        usb_device = lower(identity).compare(0, 4, "usb#") == 0;
        check_pattern = checkPatternOf(identity);
        subsystems = { "tty" };
        if (usb_device)
            subsystems.push_back("usb");
    } else {
        const std::string node = to_utf8(ds->m_entry.path, 254);
        std::string identity;
        resolve(node, identity);
        check_pattern = checkPatternOf(identity);
        monitor_type = ds->m_entry.type == 1 ? 1 : 2;
        subsystems = { monitor_type == 1 ? "usb" : "hidraw" };
        if (monitor_type == 1)
            subsystems.push_back("tty");
    }
    VXLOG(5, "GetReg: succ:%u type:%u pat:%s", 1u, unsigned(monitor_type), check_pattern.c_str());
    VXLOG(5, "m_use_usb:%u %s", unsigned(usb_device), check_pattern.c_str());
    ready.reset();
    const bool ok
        = m_monitor.start(subsystems, [this](const vxos::Uevent &e) { arrival(e); }, fd);
    ready.set();
    return ok;
}

void ThreadData::stop()
{
    if (!m_monitor.running())
        return;
    VXLOG(6, "%s(%d)-%s WaitForSingleObject Begin", __FILE_NAME__, __LINE__, "ThreadData::stop");
    m_monitor.stop();
    VXLOG(6, "%s(%d)-%s WaitForSingleObject End", __FILE_NAME__, __LINE__, "ThreadData::stop");
}

void ThreadData::arrival(const vxos::Uevent &event)
{
    if (event.action != "add")
        return;
    const std::string node = node_of(event);
    if (node.empty())
        return;
    if (arrived.is_set())
        return;
    std::string identity;
    resolve(node, identity);
    VXLOG(5, "ThreadData=%p dbcc_name=%s", static_cast<void *>(this), identity.c_str());
    const std::string name = lower(node);
    if (event.subsystem == "hidraw") {
        std::lock_guard<std::mutex> guard(g_lock);
        if (name != g_hid_path) {
            VXLOG(5, "HID Change old=%s new=%s", g_hid_path.c_str(), name.c_str());
            g_hid_path = name;
            g_hid_signalled = false;
        }
    }
    const int result = check(node, identity, event.subsystem);
    VXLOG(5, "check_result=%d", result);
}

int ThreadData::check(const std::string &node, const std::string &identity,
                      const std::string &subsystem)
{
    std::lock_guard<std::mutex> guard(m_lock);
    VXLOG(5, "New device: %s", identity.c_str());
    const bool serial = subsystem == "tty";
    VXLOG(5, "m_use_veded_driver:%u is_serial_interface:%u", unsigned(uses_vcom), unsigned(serial));
    if (uses_vcom && !serial)
        return 0;
    if (identity.size() >= 254 || node.size() >= 254) {
        VXLOG(2, "%s %s", "ThreadData::check", "error");
        return 0;
    }
    VXLOG(5, "Check pattern: %s", check_pattern.c_str());
    const bool matches = identityMatches(identity, check_pattern);
    if (matches == uses_vcom) {
        VXLOG(5, "%s", "New device: not matched");
        return 0;
    }
    VXLOG(5, "Check device type: %u (is_com_type:%u)", unsigned(old_type),
          unsigned(old_type == VXDS_TYPE_SERIAL_PATH));
    if (old_type == VXDS_TYPE_SERIAL_PATH) {
        if (!serial)
            return 0;
        const unsigned number = vxos::com_port_number(node);
        VXLOG(5, "New device: COM%u", number);
        if (number != old_com)
            return 0;
        new_device = DeviceEntry {};
        new_device.type = VXDS_TYPE_SERIAL_PATH;
        VXLOG(5, "%s", "same device m_hevent.set");
        arrived.set();
        return 1;
    }
    VXLOG(5, "%s", "New device: USB");
    new_device = DeviceEntry {};
    const std::u16string wide = to_utf16(node);
    std::memcpy(new_device.path, wide.data(), std::min<size_t>(wide.size(), 253) * 2);
    new_device.type = old_type;
    const std::string name = lower(node);
    std::lock_guard<std::mutex> global(g_lock);
    if (name != g_hid_path) {
        VXLOG(5, "%s", "other device m_hevent.set");
        arrived.set();
        return 1;
    }
    if (!g_hid_signalled) {
        g_hid_signalled = true;
        VXLOG(5, "%s", "same device m_hevent.set");
        arrived.set();
        return 1;
    }
    return 0;
}

bool wait_and_reconnect(DataStream *ds, ThreadData *monitor, unsigned old_com,
                        const DeviceEntry &entry, const char *caller)
{
    VXLOG(4, "%s %s", caller, "wait_and_reconnect");
    const int timeout = std::max(0, setting("WaitResetTimeout", 3000));
    const int repeat = std::max(1, setting("WaitResetRepeat", 7));
    for (int attempt = 0; attempt < repeat; ++attempt) {
        const auto t0 = std::chrono::steady_clock::now();
        if (monitor) {
            VXLOG(5, "%s=%i", "Wait device is_set", int(monitor->arrived.is_set()));
            monitor->arrived.wait(timeout);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
        }
        VXLOG(5, "%s=%i", "WaitTick",
              int(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - t0)
                      .count()));
        int err = 0;
        if (entry.type == VXDS_TYPE_TCP_CLIENT) {
            if (ds->is_open())
                ds->close();
            if (ds->open_usb(&entry, &err))
                return true;
            continue;
        }
        if (old_com) {
            SerialSettings s {};
            s.port = uint16_t(old_com);
            s.baud = 9600;
            s.data_bits = 8;
            const bool ok = ds->open_com(&s, &err) != 0;
            VXLOG(4, "Open COM%u succ:%u", old_com, unsigned(ok));
            if (ok)
                return true;
            continue;
        }
        if (!monitor || !monitor->arrived.is_set())
            continue;
        const bool ok = ds->open_usb(&monitor->new_device, &err) != 0;
        VXLOG(4, "Open USB:%ls succ:%u", monitor->new_device.path, unsigned(ok));
        if (ok)
            return true;
    }
    return false;
}

} // namespace vxds::fw

extern "C" {

vxds_reboot_callback vxds_RegisterUpdateFirmwareReboot(vxds_reboot_callback callback, void *context)
{
    using namespace vxds::fw;
    RebootHook &h = reboot_hook();
    {
        std::lock_guard<std::mutex> guard(h.lock);
        h.callback = callback;
        h.context = context;
    }
    if (callback && !h.monitor.running())
        h.monitor.start({ "hidraw", "tty", "usb" }, [](const vxos::Uevent &e) {
            if (e.action == "add" && !e.devname.empty())
                forward_reboot(node_of(e));
        });
    return callback;
}

void vxds_UnRegisterUpdateFirmwareReboot(void)
{
    using namespace vxds::fw;
    RebootHook &h = reboot_hook();
    {
        std::lock_guard<std::mutex> guard(h.lock);
        h.callback = nullptr;
        h.context = nullptr;
    }
    h.monitor.stop();
}

} // extern "C"
