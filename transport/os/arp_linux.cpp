#include "os.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vxos {

// /proc/net/arp: "IP address  HW type  Flags  HW address  Mask  Device", one header line.
bool arp_lookup(const std::string &table_text, uint32_t ipv4, uint8_t mac[6])
{
    std::istringstream in(table_text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string ip, hwtype, flags, hw;
        if (!(fields >> ip >> hwtype >> flags >> hw))
            continue;
        in_addr addr {};
        if (inet_pton(AF_INET, ip.c_str(), &addr) != 1 || ntohl(addr.s_addr) != ipv4)
            continue;
        const unsigned long flag_bits = std::strtoul(flags.c_str(), nullptr, 16);
        if (!(flag_bits & 0x2)) // ATF_COM: the entry is complete
            continue;
        unsigned b[6];
        char tail;
        if (hw.size() != 17
            || std::sscanf(hw.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3],
                           &b[4], &b[5], &tail)
                != 6)
            continue;
        bool zero = true;
        for (int i = 0; i < 6; ++i) {
            mac[i] = uint8_t(b[i]);
            zero = zero && b[i] == 0;
        }
        if (!zero)
            return true;
    }
    return false;
}

bool arp_lookup(uint32_t ipv4, uint8_t mac[6])
{
    const char *path = std::getenv("VX_ARP_TABLE");
    std::ifstream file(path && *path ? path : "/proc/net/arp");
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    return arp_lookup(text.str(), ipv4, mac);
}

} // namespace vxos
