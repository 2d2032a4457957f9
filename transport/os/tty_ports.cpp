#include "tty_ports.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "../src/logging.h"
#include "../src/usbtables.h"
#include "usb_sysfs.h"

namespace vxos {

namespace {

bool has_file(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The USB interface a tty belongs to: the nearest folder above its device that carries
// bInterfaceNumber.
bool usb_parent(const std::string &device_dir, const std::vector<UsbInterface> &usb,
                const UsbInterface *&out)
{
    std::string dir = real_path(device_dir);
    for (int up = 0; up < 4 && dir.size() > 1; ++up) {
        if (has_file(dir + "/bInterfaceNumber")) {
            for (const UsbInterface &i : usb) {
                if (real_path(sysfs_root() + "/bus/usb/devices/" + i.name) == dir) {
                    out = &i;
                    return true;
                }
            }
            return false;
        }
        dir = dir.substr(0, dir.rfind('/'));
    }
    return false;
}

std::vector<TtyPort> sysfs_ports()
{
    std::vector<TtyPort> ports;
    const std::string root = sysfs_root();
    if (root.empty())
        return ports;
    const std::string base = root + "/class/tty";
    DIR *d = ::opendir(base.c_str());
    if (!d)
        return ports;
    std::vector<std::string> names;
    while (dirent *e = ::readdir(d)) {
        if (e->d_name[0] != '.')
            names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    const std::vector<UsbInterface> usb = usb_interfaces();
    for (const std::string &name : names) {
        const std::string dir = base + "/" + name;
        const std::string driver = link_base(dir + "/device/driver");
        if (driver.empty())
            continue; // consoles, ptys: no device behind them
        TtyPort p;
        p.node = "/dev/" + name;
        p.driver = driver;
        p.kind = tty_kind_of_driver(driver);
        if (p.kind == 8) {
            std::ifstream type(dir + "/type");
            std::string t;
            if (type && std::getline(type, t) && t == "0")
                continue; // a UART slot with no hardware behind it
        }
        p.key = p.node;
        const UsbInterface *i = nullptr;
        if (usb_parent(dir + "/device", usb, i)) {
            char id[64];
            std::snprintf(id, sizeof id, "usb#vid_%04x&pid_%04x&mi_%02x#", i->vendor, i->product,
                          i->interface_number);
            // the serial number keeps the number when the device moves to another socket
            const std::string where = i->serial.empty() ? i->name.substr(0, i->name.find(':'))
                                                        : i->serial;
            p.key = id + where;
            p.usb_node = i->node;
            p.is_virtual = driver == "cdc_acm" && i->vendor == vxds::k_maker_vendor_id;
        }
        ports.push_back(std::move(p));
    }
    return ports;
}

} // namespace

uint8_t tty_kind_of_driver(const std::string &driver)
{
    if (driver == "serial8250" || driver == "serial")
        return 8;
    static const char *const usb[] = { "cdc_acm", "ftdi_sio", "cp210x", "ch341", "ch341-uart",
                                       "pl2303" };
    for (const char *u : usb)
        if (driver == u)
            return 7;
    return 0;
}

std::vector<TtyPort> parse_extra_ports(const std::string &text)
{
    std::vector<TtyPort> ports;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty())
            continue;
        TtyPort p;
        p.kind = 6;
        const size_t eq = item.find('=');
        if (eq != std::string::npos) {
            const std::string kind = item.substr(eq + 1);
            char *stop = nullptr;
            const long k = std::strtol(kind.c_str(), &stop, 10);
            if (kind.empty() || *stop || k < 0 || k > 255) {
                VXLOG(4, "extra serial port item %zu: bad kind, skipped", ports.size());
                continue;
            }
            p.kind = uint8_t(k);
            item.resize(eq);
        }
        if (item.empty() || item[0] != '/' || item.size() > 253) {
            VXLOG(4, "extra serial port item %zu: not an absolute path, skipped", ports.size());
            continue;
        }
        p.node = item;
        p.key = item;
        ports.push_back(std::move(p));
    }
    return ports;
}

std::vector<TtyPort> tty_ports()
{
    std::vector<TtyPort> ports = sysfs_ports();
    const char *env = std::getenv("VX_EXTRA_SERIAL_PORTS");
    const std::string extra = env ? std::string(env) : vxds::setting_text("ExtraSerialPorts", "");
    std::set<std::string> seen;
    for (const TtyPort &p : ports)
        seen.insert(p.node);
    for (TtyPort &p : parse_extra_ports(extra)) {
        if (seen.insert(p.node).second)
            ports.push_back(std::move(p));
    }
    return ports;
}

bool tty_port_by_node(const std::string &node, TtyPort &out)
{
    for (TtyPort &p : tty_ports()) {
        if (p.node == node) {
            out = std::move(p);
            return true;
        }
    }
    return false;
}

bool tty_port_by_key(const std::string &key, TtyPort &out)
{
    for (TtyPort &p : tty_ports()) {
        if (p.key == key) {
            out = std::move(p);
            return true;
        }
    }
    return false;
}

} // namespace vxos
