#include "usb_sysfs.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "../src/logging.h"

namespace vxos {

namespace {

bool read_attr(const std::string &dir, const char *name, std::string &out)
{
    std::ifstream f(dir + "/" + name);
    if (!f)
        return false;
    std::getline(f, out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return true;
}

bool read_number(const std::string &dir, const char *name, int base, unsigned max,
                 unsigned &out)
{
    std::string text;
    if (!read_attr(dir, name, text) || text.empty() || text.size() > 8)
        return false;
    char *end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, base);
    if (*end || v > max)
        return false;
    out = unsigned(v);
    return true;
}

std::vector<std::string> list_dir(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return names;
    while (dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
            names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

bool is_real_dir(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool numbered(const std::string &name, const char *prefix)
{
    const size_t n = std::strlen(prefix);
    if (name.compare(0, n, prefix) != 0 || name.size() == n)
        return false;
    return std::all_of(name.begin() + long(n), name.end(),
                       [](char c) { return std::isdigit((unsigned char)c); });
}

// The first hidraw or tty node below an interface folder (sysfs nests them: hidraw under
// the HID device, ttyUSB under the usb-serial port). Links are not followed: sysfs is full
// of them and they loop.
bool find_node(const std::string &dir, int depth, std::string &name, bool &hid)
{
    for (const std::string &child : list_dir(dir)) {
        const std::string path = dir + "/" + child;
        if (!is_real_dir(path))
            continue;
        if (numbered(child, "hidraw")) {
            name = child;
            hid = true;
            return true;
        }
        if (numbered(child, "ttyACM") || numbered(child, "ttyUSB")) {
            // ttyUSB<n> appears twice (port device and its tty child): either names it
            name = child;
            hid = false;
            return true;
        }
        if (depth > 0 && find_node(path, depth - 1, name, hid))
            return true;
    }
    return false;
}

std::string hex4(unsigned v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%04x", v & 0xFFFF);
    return b;
}

// One interface folder (its parent folder is the device); false with a log line when an
// attribute is missing or bad.
bool read_interface(const std::string &name, const std::string &dir, UsbInterface &out)
{
    std::string node;
    bool hid = false;
    if (!find_node(dir, 3, node, hid))
        return false; // no node of ours: not an error
    const std::string device = dir.substr(0, dir.rfind('/'));
    unsigned vendor = 0, product = 0, number = 0, count = 1;
    if (!read_number(device, "idVendor", 16, 0xFFFF, vendor)
        || !read_number(device, "idProduct", 16, 0xFFFF, product)
        || !read_number(dir, "bInterfaceNumber", 16, 0xFF, number)) {
        VXLOG(4, "usb interface %s: missing or bad attribute, skipped", name.c_str());
        return false;
    }
    if (!read_number(device, "bNumInterfaces", 10, 255, count))
        count = 1;
    out = UsbInterface {};
    out.node = "/dev/" + node;
    if (out.node.size() > 253) {
        VXLOG(4, "usb interface %s: path too long, skipped", name.c_str());
        return false;
    }
    out.name = name;
    out.hid = hid;
    out.vendor = uint16_t(vendor);
    out.product = uint16_t(product);
    out.interface_number = uint8_t(number);
    out.composite = count > 1;
    read_attr(device, "serial", out.serial);
    out.driver = link_base(dir + "/driver");
    char mi[16];
    std::snprintf(mi, sizeof mi, "&mi_%02x", number);
    out.identity = std::string(hid ? "hid#" : "usb#") + "vid_" + hex4(vendor) + "&pid_"
        + hex4(product) + (out.composite ? mi : "") + "#" + name;
    return true;
}

} // namespace

std::string real_path(const std::string &path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

std::string link_base(const std::string &path)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return {};
    target[n] = 0;
    const char *slash = std::strrchr(target, '/');
    return slash ? slash + 1 : target;
}

std::string sysfs_root()
{
    const char *env = std::getenv("VX_SYSFS_ROOT");
    if (env)
        return env; // empty: nothing is listed
    return "/sys";
}

std::vector<UsbInterface> usb_interfaces()
{
    std::vector<UsbInterface> found;
    const std::string root = sysfs_root();
    if (root.empty())
        return found;
    const std::string base = root + "/bus/usb/devices";
    for (const std::string &name : list_dir(base)) {
        if (name.find(':') == std::string::npos)
            continue; // a device, not an interface
        const std::string dir = real_path(base + "/" + name);
        if (dir.empty())
            continue;
        UsbInterface i;
        if (read_interface(name, dir, i))
            found.push_back(std::move(i));
    }
    return found;
}

bool usb_interface_of_node(const std::string &node, UsbInterface &out)
{
    for (UsbInterface &i : usb_interfaces()) {
        if (i.node == node) {
            out = std::move(i);
            return true;
        }
    }
    return false;
}

bool node_present(const std::string &node)
{
    const std::string root = sysfs_root();
    if (root.empty() || node.empty() || node.find('/') != std::string::npos)
        return false;
    struct stat st {};
    const char *cls = node.compare(0, 6, "hidraw") == 0 ? "/class/hidraw/" : "/class/tty/";
    if (::stat((root + cls + node).c_str(), &st) == 0)
        return true;
    for (const UsbInterface &i : usb_interfaces())
        if (i.node == "/dev/" + node)
            return true;
    return false;
}

} // namespace vxos
