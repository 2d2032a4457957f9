#include "os.h"

#include <cstdlib>
#include <cstring>

#include "comtable.h"
#include "tty_ports.h"

namespace vxos {

namespace {

const char k_standard[] = "/dev/ttyS"; // ttyS<k> is COM k+1; every other port: the COM table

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
    if (!found.empty() || number == 0 || number > 65535)
        return found;
    const std::string key = com_table_key(number);
    if (!key.empty()) {
        if (key[0] == '/')
            return key;
        TtyPort port;
        return tty_port_by_key(key, port) ? port.node : std::string();
    }
    if (number < k_first_table_number)
        return k_standard + std::to_string(number - 1);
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
    if (found || path.empty())
        return found;
    const size_t len = sizeof k_standard - 1;
    if (path.compare(0, len, k_standard) == 0 && path.size() > len && path.size() - len <= 5
        && path.find_first_not_of("0123456789", len) == std::string::npos) {
        const unsigned long k = std::strtoul(path.c_str() + len, nullptr, 10);
        if (k + 1 < k_first_table_number)
            return unsigned(k + 1);
    }
    // only ports the system lists (or the settings name) get a number from the table
    TtyPort port;
    return tty_port_by_node(path, port) ? com_table_number(port.key) : 0;
}

} // namespace vxos
