#include "netif_linux.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include "usb_sysfs.h"

namespace vxos {

namespace {

std::string read_line(const std::string &path)
{
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    return line;
}

bool is_ethernet(const std::string &root, const char *name)
{
    if (root.empty())
        return false;
    const std::string dir = root + "/class/net/" + name;
    struct stat st
    {
    };
    if (read_line(dir + "/type") != "1" || lstat((dir + "/device").c_str(), &st) != 0)
        return false;
    return read_line(dir + "/addr_len") == "6";
}

LocalAddress make_address(uint32_t address, uint32_t broadcast)
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr a {};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return { text, address, broadcast };
}

// lenient: a byte that does not convert becomes U+FFFD (UTF-16LE output only).
bool convert(const char *to, const char *from, const char *in, size_t length, std::string &out,
    bool lenient = false)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    char *src = const_cast<char *>(in);
    size_t left = length;
    char buffer[1024];
    bool ok = true;
    while (left > 0) {
        char *dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, size_t(dst - buffer));
        if (r == size_t(-1) && errno != E2BIG) {
            if (!lenient) {
                ok = false;
                break;
            }
            out.append("\xfd\xff", 2);
            ++src;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    if (ok) {
        char *dst = buffer;
        size_t room = sizeof buffer;
        iconv(cd, nullptr, nullptr, &dst, &room);
        out.append(buffer, size_t(dst - buffer));
    }
    iconv_close(cd);
    return ok;
}

const char *const kCodePage = "GBK";

} // namespace

std::vector<LocalAddress> ethernet_addresses()
{
    std::vector<LocalAddress> found;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    const std::string root = sysfs_root();
    for (ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !is_ethernet(root, i->ifa_name))
            continue;
        const uint32_t address = reinterpret_cast<sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr;
        if (address == 0)
            continue;
        uint32_t broadcast = INADDR_BROADCAST;
        if ((i->ifa_flags & IFF_BROADCAST) && i->ifa_broadaddr)
            broadcast = reinterpret_cast<sockaddr_in *>(i->ifa_broadaddr)->sin_addr.s_addr;
        found.push_back(make_address(address, broadcast));
    }
    freeifaddrs(list);
    return found;
}

std::vector<LocalAddress> host_addresses()
{
    std::vector<LocalAddress> found;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return found;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *result = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &result) != 0)
        return found;
    for (addrinfo *a = result; a; a = a->ai_next) {
        const uint32_t address = reinterpret_cast<sockaddr_in *>(a->ai_addr)->sin_addr.s_addr;
        bool seen = address == 0;
        for (const LocalAddress &f : found)
            seen = seen || f.address == address;
        if (!seen)
            found.push_back(make_address(address, INADDR_BROADCAST));
    }
    freeaddrinfo(result);
    return found;
}

std::optional<uint32_t> broadcast_override()
{
    const char *env = std::getenv("VX_BROADCAST_ADDRESS");
    if (!env)
        return std::nullopt;
    in_addr a {};
    if (inet_pton(AF_INET, env, &a) != 1)
        return 0u;
    return a.s_addr;
}

bool local8_to_utf16(const char *bytes, size_t length, std::u16string &out)
{
    std::string wide;
    const bool ok = convert("UTF-16LE", kCodePage, bytes, length, wide, true);
    out.resize(wide.size() / 2);
    std::memcpy(&out[0], wide.data(), out.size() * 2);
    return ok;
}

bool utf16_to_local8(const char16_t *text, size_t length, std::string &out)
{
    return convert(kCodePage, "UTF-16LE", reinterpret_cast<const char *>(text), length * 2, out);
}

} // namespace vxos
