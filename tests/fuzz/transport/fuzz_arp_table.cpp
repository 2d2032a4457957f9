// Contents of the kernel's ARP table as the TCP client reads it.
#include <cstdint>
#include <string>

#include "os.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    uint8_t mac[6];
    (void)vxos::arp_lookup(text, 0x7F000001u, mac);
    (void)vxos::arp_lookup(text, 0xC0A80001u, mac);
    return 0;
}
