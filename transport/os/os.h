#pragma once
// The operating-system layer of the transport library: one small file per concern.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vxos {

// errno -> stream error code: 2 not found, 5 access denied or in use, else 1 (0 for 0).
int map_errno(int error);

// File paths beside this library: its own file, the settings file and the log file.
std::string module_path();
std::string sibling_path(const std::string &module, const char *extension);

// How a device node may be shared with other openers.
enum class DeviceLock {
    Exclusive, // flock(LOCK_EX) must succeed, else the open fails as "in use"
    Prefer,    // take the exclusive flock when possible, else open shared
};

// Opens an existing device node read/write, non-blocking, close-on-exec. A tty is put in
// raw mode and, for an exclusive open, TIOCEXCL. Returns the fd or -1 with err set (1, 2, 5).
int open_device(const std::string &path, DeviceLock lock, int &err);
void close_device(int fd);

// Serial line configuration, compared field by field.
struct TtyConfig
{
    uint32_t baud = 0;
    uint8_t data_bits = 8;
    uint8_t stop_code = 0; // 0 one, 2 two
    uint8_t parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t flow = 0;      // 0 none, 1 RTS/CTS, 2 XON/XOFF
    bool operator==(const TtyConfig &o) const
    {
        return baud == o.baud && data_bits == o.data_bits && stop_code == o.stop_code
            && parity == o.parity && flow == o.flow;
    }
    bool operator!=(const TtyConfig &o) const { return !(*this == o); }
};

bool tty_is_tty(int fd);
bool tty_make_raw(int fd);
bool tty_get(int fd, TtyConfig &out);
bool tty_apply(int fd, const TtyConfig &config);
// Raises DTR and RTS where the line has them; false (after a log line) where it has not.
bool tty_raise_modem_lines(int fd);
bool tty_flush(int fd);
int tty_queued(int fd);
// Line error counters (frame, overrun, parity, break) summed; 0 where the driver has none.
uint32_t tty_error_count(int fd);

// COM number <-> device path. VX_SERIAL_PORTS ("7=/dev/pts/5;8=/dev/ttyUSB0") wins, then
// ttyS<k> = k+1, then the stable COM table (comtable.h) for every other port.
std::string com_port_path(unsigned number);
unsigned com_port_number(const std::string &path);

// One HID report per call; a test can plug in its own node.
class HidNode
{
public:
    virtual ~HidNode() = default;
    virtual int fd() const = 0;
    virtual ssize_t read_report(uint8_t *buffer, size_t size) = 0;
    virtual ssize_t write_report(const uint8_t *report, size_t size, int timeout_ms) = 0;
    virtual bool set_feature(const uint8_t *report, size_t size) = 0;
};
using HidNodeOpener
    = std::function<std::unique_ptr<HidNode>(const std::string &path, bool hidpos, int &err)>;
std::unique_ptr<HidNode> open_hid_node(const std::string &path, bool hidpos, int &err);
void set_hid_node_opener(HidNodeOpener opener); // empty restores the hidraw opener

// Writes all bytes to a non-blocking fd, waiting for room up to timeout_ms (-1 forever);
// stop_fd (when >= 0) aborts the wait when it becomes readable.
// Sockets are written with MSG_NOSIGNAL: a vanished peer is an error, not a signal.
bool write_all(int fd, const uint8_t *bytes, size_t length, int timeout_ms, int stop_fd,
               bool is_socket = false);

// Hardware address of an IPv4 peer from the kernel's ARP table (VX_ARP_TABLE overrides the
// path). Lines that do not parse are skipped.
bool arp_lookup(const std::string &table_text, uint32_t ipv4_host_order, uint8_t mac[6]);
bool arp_lookup(uint32_t ipv4_host_order, uint8_t mac[6]);

// Per-user names: "/vxds-<uid>-<name>" (VX_IPC_NAME replaces "vxds").
std::string ipc_prefix();
std::string runtime_dir();

} // namespace vxos
