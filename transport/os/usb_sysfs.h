#pragma once
// USB interfaces and their device nodes, read from sysfs ($VX_SYSFS_ROOT, default /sys).
#include <cstdint>
#include <string>
#include <vector>

namespace vxos {

std::string sysfs_root();
// The resolved path, empty when it does not resolve; the last part of a link's target.
std::string real_path(const std::string &path);
std::string link_base(const std::string &path);

struct UsbInterface
{
    std::string node;     // "/dev/hidraw3", "/dev/ttyACM0", "/dev/ttyUSB1"
    std::string name;     // sysfs name of the interface, "1-2:1.0"
    std::string identity; // "hid#vid_VVVV&pid_PPPP[&mi_NN]#1-2:1.0" (tty nodes: "usb#...")
    std::string serial;   // the device's serial number, may be empty
    std::string driver;   // driver of the interface ("usbhid", "cdc_acm", "ftdi_sio", ...)
    uint16_t vendor = 0;
    uint16_t product = 0;
    uint8_t interface_number = 0;
    bool composite = false; // the device has more than one interface: identity names mi_NN
    bool hid = false;       // a hidraw node, else a tty node
};

// Every USB interface that has a hidraw or tty node, in sysfs name order. An interface
// with a missing or bad attribute, or a node path over 253 characters, is skipped with a
// log line.
std::vector<UsbInterface> usb_interfaces();

// The interface behind a device node ("/dev/ttyACM0"), when it is a USB one.
bool usb_interface_of_node(const std::string &node, UsbInterface &out);

// True when a node of that name is present in sysfs ("hidraw3", "ttyACM0").
bool node_present(const std::string &node);

} // namespace vxos
