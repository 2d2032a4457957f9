#pragma once
// The machine's serial ports: ttys with a driver in sysfs, plus extra paths from the
// environment (VX_EXTRA_SERIAL_PORTS) or the settings ("ExtraSerialPorts").
#include <cstdint>
#include <string>
#include <vector>

namespace vxos {

struct TtyPort
{
    std::string node;     // "/dev/ttyS0", "/dev/ttyACM0", or an extra path as given
    std::string driver;   // driver of the port's device, empty for extra paths
    std::string key;      // what the COM table files the port under
    std::string usb_node; // the USB interface's node when the tty is USB-backed, else empty
    uint8_t kind = 0;     // 8 standard serial, 7 USB serial, 6 virtual, 0 other
    bool is_virtual = false; // the maker's own virtual COM port (cdc_acm of the maker's id)
};

// Kind of a port by its driver's name: "serial8250"/"serial" 8; the USB serial drivers 7;
// anything else 0.
uint8_t tty_kind_of_driver(const std::string &driver);

// Parses "path[=kind];..." (kind defaults to 6); bad items are skipped with a log line.
std::vector<TtyPort> parse_extra_ports(const std::string &text);

// Every port, sysfs first (in name order), then the extra paths; a node named twice is
// listed once, the first time.
std::vector<TtyPort> tty_ports();

// The port whose node is the path, or whose COM-table key is the key.
bool tty_port_by_node(const std::string &node, TtyPort &out);
bool tty_port_by_key(const std::string &key, TtyPort &out);

} // namespace vxos
