#pragma once
// The discovery unit's datagram handling, apart from its threads and sockets so tests and
// the fuzz target can drive it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vxdsupnp.h"

namespace vxds::upnp {

constexpr int kDevicePort = 36510;
constexpr int kFirstAnswerPort = 36511;

// The port requests go to: kDevicePort, or VX_DISCOVERY_PORT as the device kit's discovery
// reads it, with the answers bound from the port above it; so a test's fake readers listen
// on a port the test chose and two test runs on one machine never meet.
int device_port();
constexpr size_t kReceiveSize = 2048;
constexpr size_t kRequestLimit = 1024; // converted text with its terminating zero

enum : uint8_t {
    kScan = 0x30,
    kScanAnswer = 0x31,
    kBaseAnswer = 0x32,
    kNetworkRequest = 0x10,
    kNetworkResult = 0x11,
    kGroupResult = 0x41,
    kAliasResult = 0x61,
};

// Pairs in arrival order; a key seen twice keeps its first value.
using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Tokens at ";" then "=" (empty tokens skipped): "k" gives k with an empty value, "a=b=c"
// gives a = b.
Pairs split_pairs(const std::u16string &body);
const std::u16string *find(const Pairs &pairs, const char16_t *key);

// Header checks of an answer; the body decoded from the devices' code page.
bool accept(const uint8_t *data, size_t size, uint8_t &command, std::u16string &body);

// 12-byte header and body.
std::vector<uint8_t> frame(uint8_t command, const std::string &body);

strucUPnPDevice device_from_scan(const Pairs &pairs);
strucUPnPDevice device_from_base(const Pairs &pairs);

enum class Update { Ignored, Added, Changed, Same };
// Adds the device or refreshes the entry with the same MAC address and serial number; an
// entry with an empty IP address is ignored.
Update update_list(UPnPDeviceList &list, const strucUPnPDevice &device);
void copy_list(UPnPDeviceList &to, const UPnPDeviceList &from);

// The outstanding network-settings request an answer must name to count as its result.
struct Expected
{
    bool active = false;
    std::u16string serial;
    std::u16string mac;
};

struct Outcome
{
    enum Kind { Dropped, Listed, Spoofed, Result, Stray } kind = Dropped;
    int result = 1;
};

// One received datagram from `source` (IPv4, network order): list updates go to `list`
// (the caller holds its lock), results are matched against `expected`.
Outcome handle_answer(const uint8_t *data, size_t size, uint32_t source, UPnPDeviceList &list,
    const Expected &expected);

std::string text(const char16_t *field);
int64_t monotonic_ms();

} // namespace vxds::upnp
