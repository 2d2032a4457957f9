#include "upnp.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "../os/netif_linux.h"
#include "logging.h"

namespace vxds::upnp {

namespace {

constexpr char kUnit[] = "UPnP";

template<size_t N> void put(VXDS_CHAR16 (&field)[N], const std::u16string &value)
{
    const size_t n = std::min(value.size(), N - 1);
    std::memcpy(field, value.data(), n * sizeof(char16_t));
    field[n] = 0;
}

template<size_t N>
void put(VXDS_CHAR16 (&field)[N], const Pairs &pairs, const char16_t *key,
    const char16_t *fallback = u"")
{
    const std::u16string *value = find(pairs, key);
    put(field, value ? *value : std::u16string(fallback));
}

// Leading decimal number as atoi reads it; 0 for no number.
long number(const std::u16string *value)
{
    if (!value)
        return 0;
    std::string ascii;
    for (char16_t c : *value)
        ascii.push_back(c < 0x80 ? char(c) : '?');
    return std::strtol(ascii.c_str(), nullptr, 10);
}

bool same(const char16_t *a, const char16_t *b)
{
    return std::u16string(a) == std::u16string(b);
}

bool equal(const strucUPnPDevice &a, const strucUPnPDevice &b)
{
    return same(a.product_name, b.product_name) && same(a.firmware_version, b.firmware_version)
        && same(a.decoder_version, b.decoder_version)
        && same(a.hardware_version, b.hardware_version) && same(a.serial_number, b.serial_number)
        && same(a.oem_serial_number, b.oem_serial_number)
        && same(a.manufacturing_date, b.manufacturing_date) && same(a.ip_address, b.ip_address)
        && same(a.subnet_mask, b.subnet_mask) && same(a.gateway_address, b.gateway_address)
        && same(a.mac_address, b.mac_address) && a.tcp_port == b.tcp_port && a.dhcp == b.dhcp;
}

strucUPnPDevice blank()
{
    strucUPnPDevice d;
    std::memset(&d, 0, sizeof d);
    return d;
}

std::string dotted(uint32_t address)
{
    char out[INET_ADDRSTRLEN] = {};
    in_addr a {};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, out, sizeof out);
    return out;
}

} // namespace

int64_t monotonic_ms()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::string text(const char16_t *field)
{
    return to_utf8(field);
}

Pairs split_pairs(const std::u16string &body)
{
    Pairs pairs;
    size_t at = 0;
    while (at <= body.size()) {
        size_t end = body.find(u';', at);
        if (end == std::u16string::npos)
            end = body.size();
        const std::u16string part = body.substr(at, end - at);
        at = end + 1;
        std::vector<std::u16string> tokens;
        size_t t = 0;
        while (t < part.size() && tokens.size() < 2) {
            size_t e = part.find(u'=', t);
            if (e == std::u16string::npos)
                e = part.size();
            if (e > t)
                tokens.push_back(part.substr(t, e - t));
            t = e + 1;
        }
        if (tokens.empty() || find(pairs, tokens[0].c_str()))
            continue;
        pairs.emplace_back(tokens[0], tokens.size() > 1 ? tokens[1] : std::u16string());
    }
    return pairs;
}

const std::u16string *find(const Pairs &pairs, const char16_t *key)
{
    for (const auto &p : pairs)
        if (p.first == key)
            return &p.second;
    return nullptr;
}

bool accept(const uint8_t *data, size_t size, uint8_t &command, std::u16string &body)
{
    if (size < 12 || strncasecmp(reinterpret_cast<const char *>(data), "VXSCAN", 6) != 0)
        return false;
    const uint64_t length
        = uint64_t(data[8]) << 24 | uint64_t(data[9]) << 16 | uint64_t(data[10]) << 8 | data[11];
    if (length < 12 || 12 + length > size)
        return false;
    command = data[7];
    vxos::local8_to_utf16(reinterpret_cast<const char *>(data + 12), size_t(length), body);
    return true;
}

std::vector<uint8_t> frame(uint8_t command, const std::string &body)
{
    std::vector<uint8_t> out(12 + body.size());
    std::memcpy(out.data(), "VXSCAN", 6);
    out[6] = 0x10;
    out[7] = command;
    const uint32_t n = uint32_t(body.size());
    out[8] = uint8_t(n >> 24);
    out[9] = uint8_t(n >> 16);
    out[10] = uint8_t(n >> 8);
    out[11] = uint8_t(n);
    std::memcpy(out.data() + 12, body.data(), body.size());
    return out;
}

namespace {

// Scan and base-station answers name the same texts, the base station's under a prefix.
void put_identity(strucUPnPDevice &d, const Pairs &pairs, const std::u16string &prefix,
    bool decoder = true)
{
    const auto key = [&prefix](const char16_t *name) { return prefix + name; };
    put(d.product_name, pairs, key(u"Product Name").c_str());
    put(d.firmware_version, pairs, key(u"Firmware Version").c_str());
    if (decoder)
        put(d.decoder_version, pairs, key(u"Decoder Version").c_str());
    put(d.hardware_version, pairs, key(u"Hardware Version").c_str());
    put(d.serial_number, pairs, key(u"Serial Number").c_str());
    put(d.oem_serial_number, pairs, key(u"OEM Serial Number").c_str());
    put(d.manufacturing_date, pairs, key(u"Manufacturing Date").c_str());
}

void put_network(strucUPnPDevice &d, const Pairs &pairs, const std::u16string &prefix)
{
    const auto key = [&prefix](const char16_t *name) { return prefix + name; };
    put(d.ip_address, pairs, key(u"Ip Address").c_str(), u"0.0.0.0");
    put(d.subnet_mask, pairs, key(u"SubNetmask").c_str(), u"255.255.255.0");
    put(d.gateway_address, pairs, key(u"Gateway Address").c_str(), u"0.0.0.0");
    put(d.mac_address, pairs, key(u"MAC Address").c_str());
    d.dhcp = uint8_t(number(find(pairs, key(u"Use DHCP").c_str())));
}

} // namespace

strucUPnPDevice device_from_scan(const Pairs &pairs)
{
    strucUPnPDevice d = blank();
    put_identity(d, pairs, u"");
    put_network(d, pairs, u"");
    d.tcp_port = int32_t(number(find(pairs, u"Tcp Port Number")));
    return d;
}

strucUPnPDevice device_from_base(const Pairs &pairs)
{
    strucUPnPDevice d = blank();
    put_identity(d, pairs, u"Gun ");
    put_network(d, pairs, u"Base ");
    if (number(find(pairs, u"Base Som")) != 0) {
        d.tcp_port = int32_t(number(find(pairs, u"Gun Tcp Port Number")));
    } else {
        d.tcp_port = int32_t(number(find(pairs, u"Base Tcp Port Number")));
        // Without the reader's product name the entry takes the base station's own texts
        // (all but the decoder version).
        if (d.product_name[0] == 0)
            put_identity(d, pairs, u"Base ", false);
    }
    return d;
}

Update update_list(UPnPDeviceList &list, const strucUPnPDevice &device)
{
    if (device.ip_address[0] == 0)
        return Update::Ignored;
    for (UPnPDeviceNode *n = list.head->next; n != list.head; n = n->next) {
        if (!same(n->device.mac_address, device.mac_address)
            || !same(n->device.serial_number, device.serial_number))
            continue;
        if (equal(n->device, device))
            return Update::Same;
        std::memcpy(&n->device, &device, sizeof device);
        return Update::Changed;
    }
    auto *node = static_cast<UPnPDeviceNode *>(std::calloc(1, sizeof(UPnPDeviceNode)));
    if (!node)
        return Update::Ignored;
    std::memcpy(&node->device, &device, sizeof device);
    node->next = list.head;
    node->prev = list.head->prev;
    list.head->prev->next = node;
    list.head->prev = node;
    ++list.count;
    return Update::Added;
}

void copy_list(UPnPDeviceList &to, const UPnPDeviceList &from)
{
    vxds_upnp_list_clear(&to);
    for (const UPnPDeviceNode *n = from.head->next; n != from.head; n = n->next)
        update_list(to, n->device);
}

Outcome handle_answer(const uint8_t *data, size_t size, uint32_t source, UPnPDeviceList &list,
    const Expected &expected)
{
    uint8_t command = 0;
    std::u16string body;
    if (!accept(data, size, command, body))
        return {};
    const Pairs pairs = split_pairs(body);
    if (pairs.empty())
        return {};
    if (command == kScanAnswer || command == kBaseAnswer) {
        const strucUPnPDevice d
            = command == kScanAnswer ? device_from_scan(pairs) : device_from_base(pairs);
        in_addr claimed {};
        const std::string ip = text(d.ip_address);
        if (d.ip_address[0] != 0
            && (inet_pton(AF_INET, ip.c_str(), &claimed) != 1 || claimed.s_addr != source)) {
            logout_line(3, kUnit, __LINE__, "answer for %s came from %s; dropped", ip.c_str(),
                dotted(source).c_str());
            return { Outcome::Spoofed, 1 };
        }
        const Update u = update_list(list, d);
        if (u == Update::Added || u == Update::Changed) {
            logout_line(3, kUnit, __LINE__, "UPnP Ack Time=%i", int(monotonic_ms()));
            logout_line(3, kUnit, __LINE__, "%s: Name=%s SN=%s Ip=%s Port=%i Mac=%s",
                u == Update::Added ? "New" : "Update", text(d.product_name).c_str(),
                text(d.serial_number).c_str(), ip.c_str(), int(d.tcp_port),
                text(d.mac_address).c_str());
        }
        return { u == Update::Ignored ? Outcome::Dropped : Outcome::Listed, 1 };
    }
    if (command != kNetworkResult && command != kAliasResult && command != kGroupResult)
        return {};
    const std::u16string *serial = find(pairs, u"Serial Number");
    const std::u16string *mac = find(pairs, u"MAC Address");
    if (!expected.active || !serial || !mac || *serial != expected.serial || *mac != expected.mac) {
        logout_line(
            3, kUnit, __LINE__, "result 0x10 0x%02x for no outstanding request; ignored", command);
        return { Outcome::Stray, 1 };
    }
    const std::u16string *value = find(pairs, command == kGroupResult ? u"Ret" : u"Setting Result");
    return { Outcome::Result, value ? int(number(value)) : 1 };
}

} // namespace vxds::upnp
