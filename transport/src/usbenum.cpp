// USB interface enumeration over sysfs nodes, and what a COM port is behind the scenes.
#include "usbenum.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sys/stat.h>

#include "../os/comtable.h"
#include "../os/os.h"
#include "../os/tty_ports.h"
#include "../os/usb_sysfs.h"
#include "logging.h"
#include "registry.h"
#include "usbtables.h"
#include "vxdsregistry.h"

namespace vxds {

namespace {

struct InterfaceClass
{
    bool hid;
    const char *prefix;
    uint32_t codes;
};
// tty-backed interfaces are the data pipes (the raw stream opens their node); hidraw ones
// are HID. Type 7 is in neither.
const InterfaceClass k_classes[] = { { false, "usb#", (1u << 1) | (1u << 6) },
                                     { true, "hid#", (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) } };

std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool matches(const UsbIdentity &d, uint32_t admitted, int vendor, int product, int number,
             bool has_number)
{
    if (d.vendor != vendor || d.type >= 32 || !(admitted & (1u << d.type)))
        return false;
    if (bool(d.has_interface) != has_number || (has_number && d.interface_number != number))
        return false;
    const int masked = product & d.product_mask;
    if (d.product_high > d.product)
        return masked >= d.product && masked <= d.product_high;
    return masked == d.product;
}

bool is_usb_node_key(const std::u16string &key, std::string &name)
{
    const std::string k = to_utf8(key);
    static const char *const prefixes[] = { "/dev/hidraw", "/dev/ttyACM", "/dev/ttyUSB" };
    for (const char *p : prefixes) {
        const size_t n = std::strlen(p);
        if (k.compare(0, n, p) == 0 && k.size() > n
            && std::all_of(k.begin() + long(n), k.end(),
                           [](char c) { return std::isdigit((unsigned char)c); })) {
            name = k.substr(5);
            return true;
        }
    }
    return false;
}

void store_path(DeviceEntry &e, const std::string &path)
{
    const std::u16string w = to_utf16(path);
    const size_t n = std::min(w.size(), size_t(253));
    std::memcpy(e.path, w.data(), n * 2);
    e.path[n] = 0;
}

} // namespace

bool pathMatchesPattern(const std::string &path, const std::string &pattern)
{
    auto begins = [&](const std::string &p) {
        return path.size() >= p.size() && lower(path.substr(0, p.size())) == lower(p);
    };
    if (begins(pattern))
        return true;
    if (pattern.size() < 8 || pattern.size() > 255)
        return false;
    std::string changed = pattern;
    const size_t tail = changed.size() - 8;
    if (lower(changed.substr(tail, 5)) != "pid_1")
        return false;
    char &c = changed[tail + 5];
    if (c == '3')
        c = 'A';
    else if (c == 'A' || c == 'a')
        c = '3';
    else
        return false;
    return begins(changed);
}

int comPortOfDevicePath(const std::string &path, const char *pattern)
{
    char maker[32];
    std::snprintf(maker, sizeof maker, "usb#vid_%04x&pid_", k_maker_vendor_id);
    const std::string p = lower(path);
    bool qualifies;
    if (pattern)
        qualifies = pathMatchesPattern(path, pattern);
    else
        qualifies = p.compare(0, std::strlen(maker), maker) == 0 && p.size() >= std::strlen(maker) + 4
            && p.compare(std::strlen(maker) + 2, 2, "06") == 0;
    if (!qualifies)
        return 0;
    int port = 0;
    for (const vxos::TtyPort &t : vxos::tty_ports()) {
        vxos::UsbInterface i;
        if (t.usb_node.empty() || !vxos::usb_interface_of_node(t.usb_node, i))
            continue;
        const std::string id = lower(i.identity);
        if (p.compare(0, id.size(), id) == 0 || id.compare(0, p.size(), p) == 0) {
            port = int(vxos::com_port_number(t.node));
            break;
        }
    }
    VXLOG(4, "%s=%i", "port", port);
    return port < 65536 ? port : 0;
}

} // namespace vxds

using namespace vxds;

extern "C" {

int vxds_enum_usb_device(DeviceEntry *entries, int capacity)
{
    return vxds_enum_usb_device_ex(entries, capacity, 14, 14, 2, nullptr, 0, 14);
}

int vxds_enum_usb_device_ex(DeviceEntry *entries, int capacity, int own_kinds, int group1_kinds,
                            int group5_kinds, const UsbIdentity *extra, int extra_count,
                            int other_kinds)
{
    if (!entries || capacity <= 0)
        return 0;
    struct Group
    {
        const UsbIdentity *begin;
        size_t count;
        uint32_t filter;
    };
    std::vector<Group> groups;
    auto add = [&](int g, int filter) {
        const auto &v = usb_identity_group(g);
        groups.push_back({ v.data(), v.size(), uint32_t(filter) });
    };
    add(0, own_kinds);
    add(1, group1_kinds);
    add(2, other_kinds);
    add(3, other_kinds);
    add(4, other_kinds);
    add(5, group5_kinds);
    if (extra && extra_count > 0)
        groups.push_back({ extra, size_t(extra_count), uint32_t(other_kinds) });

    const std::vector<vxos::UsbInterface> present = vxos::usb_interfaces();
    int count = 0;
    {
        CShareMemoryCtrl table;
        for (const InterfaceClass &cls : k_classes) {
            for (const vxos::UsbInterface &i : present) {
                if (count >= capacity)
                    break;
                if (i.hid != cls.hid)
                    continue;
                const std::string path = lower(i.identity);
                if (path.compare(0, std::strlen(cls.prefix), cls.prefix) != 0)
                    continue;
                VXLOG(5, "Find=%s", i.node.c_str());
                int vendor = 0, product = 0, number = 0;
                uint8_t has_number = 0;
                const std::u16string rest = to_utf16(path.substr(std::strlen(cls.prefix)));
                if (!vxds_get_info(rest.c_str(), &vendor, &product, &number, &has_number)) {
                    VXLOG(5, "get_info fail.");
                    continue;
                }
                for (const Group &g : groups) {
                    const uint32_t admitted = cls.codes & g.filter;
                    const UsbIdentity *hit = nullptr;
                    for (size_t k = 0; k < g.count && !hit; ++k) {
                        if (matches(g.begin[k], admitted, vendor, product, number, has_number))
                            hit = &g.begin[k];
                    }
                    if (!hit)
                        continue;
                    const std::u16string key = to_utf16(i.node);
                    if (table.cmpShareMemory(key.c_str())) {
                        VXLOG(5, "cmpShareMemory find repeat.");
                        continue;
                    }
                    DeviceEntry &e = entries[count++];
                    store_path(e, i.node);
                    e.type = hit->type;
                    break;
                }
            }
        }
    }
    // Only keys of USB nodes that are gone are stale; COM, TCP and live keys stay.
    std::set<std::string> live;
    for (const vxos::UsbInterface &i : present)
        live.insert(i.node);
    prune_path_keys([&](const std::u16string &key) {
        std::string name;
        return is_usb_node_key(key, name) && !live.count("/dev/" + name)
            && !vxos::node_present(name);
    });
    return count;
}

int vxds_get_usbser_path(int com_number, char16_t *path)
{
    if (com_number <= 0 || com_number > 65535 || !path)
        return 0;
    const std::string node = vxos::com_port_path(unsigned(com_number));
    vxos::TtyPort port;
    if (node.empty() || !vxos::tty_port_by_node(node, port) || port.usb_node.empty())
        return 0;
    const std::u16string w = to_utf16(port.node);
    const size_t n = std::min(w.size(), size_t(255));
    std::memcpy(path, w.data(), n * 2);
    path[n] = 0;
    return 1;
}

int vxds_get_port_info_from_reg(DeviceEntry *entry, int com_number, uint8_t *is_virtual)
{
    if (is_virtual)
        *is_virtual = 0;
    if (entry)
        std::memset(entry, 0, sizeof *entry);
    if (!entry || com_number <= 0 || com_number > 65535)
        return 0;
    const std::string node = vxos::com_port_path(unsigned(com_number));
    if (node.empty() || node.size() > 253)
        return 0;
    // a port the system lists, or a node that exists (a port named by the environment)
    vxos::TtyPort port;
    struct stat st {};
    const bool listed = vxos::tty_port_by_node(node, port);
    if (!listed && ::stat(node.c_str(), &st) != 0)
        return 0;
    if (listed && port.is_virtual && is_virtual)
        *is_virtual = 1;
    store_path(*entry, node);
    entry->type = VXDS_TYPE_SERIAL_PATH;
    return 1;
}

} // extern "C"
