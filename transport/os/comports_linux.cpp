#include "os.h"

#include <cstdlib>
#include <cstring>

namespace vxos {

namespace {

struct Family
{
    const char *prefix;
    unsigned first;
};
// COM numbers by device family; serial enumeration uses the same table.
const Family k_families[] = { { "/dev/ttyS", 1 }, { "/dev/ttyUSB", 257 }, { "/dev/ttyACM", 513 } };

// VX_SERIAL_PORTS="7=/dev/pts/5;8=/dev/ttyUSB0"
template <typename F> void for_each_override(F &&f)
{
    const char *env = std::getenv("VX_SERIAL_PORTS");
    if (!env)
        return;
    std::string all(env);
    size_t pos = 0;
    while (pos <= all.size()) {
        size_t end = all.find(';', pos);
        if (end == std::string::npos)
            end = all.size();
        const std::string item = all.substr(pos, end - pos);
        const size_t eq = item.find('=');
        if (eq != std::string::npos && eq > 0) {
            char *stop = nullptr;
            const unsigned long n = std::strtoul(item.c_str(), &stop, 10);
            if (stop == item.c_str() + eq && n > 0 && n <= 65535 && f(unsigned(n), item.substr(eq + 1)))
                return;
        }
        pos = end + 1;
    }
}

} // namespace

std::string com_port_path(unsigned number)
{
    std::string found;
    for_each_override([&](unsigned n, const std::string &path) {
        if (n != number)
            return false;
        found = path;
        return true;
    });
    if (!found.empty())
        return found;
    for (int i = int(sizeof k_families / sizeof *k_families) - 1; i >= 0; --i) {
        if (number >= k_families[i].first)
            return k_families[i].prefix + std::to_string(number - k_families[i].first);
    }
    return {};
}

unsigned com_port_number(const std::string &path)
{
    unsigned found = 0;
    for_each_override([&](unsigned n, const std::string &p) {
        if (p != path)
            return false;
        found = n;
        return true;
    });
    if (found)
        return found;
    const size_t families = sizeof k_families / sizeof *k_families;
    for (size_t i = 0; i < families; ++i) {
        const Family &f = k_families[i];
        const size_t len = std::strlen(f.prefix);
        if (path.compare(0, len, f.prefix) != 0 || path.size() == len
            || path.find_first_not_of("0123456789", len) != std::string::npos)
            continue;
        // past its family's range a number would name a device of the next family
        const unsigned long end = i + 1 < families ? k_families[i + 1].first : 65536;
        const unsigned long k = std::strtoul(path.c_str() + len, nullptr, 10);
        if (path.size() - len <= 5 && f.first + k < end)
            return unsigned(f.first + k);
    }
    return 0;
}

} // namespace vxos
