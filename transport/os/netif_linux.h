#pragma once
// Local IPv4 addresses for the library's discovery unit, and the 8-bit code page of the
// devices' discovery texts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vxos {

struct LocalAddress
{
    std::string text; // dotted
    uint32_t address = 0; // network byte order
    uint32_t broadcast = 0; // network byte order; the interface's directed broadcast
};

// IPv4 addresses (other than 0.0.0.0) of Ethernet interfaces: sysfs class/net/<if>/type 1
// with a "device" link (no link: virtual) and a 6-byte hardware address.
std::vector<LocalAddress> ethernet_addresses();
// The IPv4 addresses the host's own name resolves to (the fall-back when no interface
// qualifies); their broadcast is the limited broadcast.
std::vector<LocalAddress> host_addresses();

// VX_BROADCAST_ADDRESS: unset gives nullopt; an IPv4 text gives that address (network
// order); anything else gives 0, which sends nothing.
std::optional<uint32_t> broadcast_override();

// The devices' 8-bit code page (GBK) <-> UTF-16. Decoding puts U+FFFD for a byte that
// does not convert (and returns false); encoding fails on a character GBK lacks.
bool local8_to_utf16(const char *bytes, size_t length, std::u16string &out);
bool utf16_to_local8(const char16_t *text, size_t length, std::string &out);

} // namespace vxos
