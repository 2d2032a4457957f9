#pragma once
// One stream handle: the device, its read thread, the ring of received bytes.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "../os/os.h"
#include "ringbuffer.h"
#include "vxds.h"
#include "vxdssupport.h"

typedef struct _modbus modbus_t;

namespace vxds {

struct NotifyRecord
{
    vxds_status_callback status = nullptr;
    vxds_data_callback data = nullptr;
    void *user = nullptr;
    std::recursive_mutex lock; // held while a callback runs and while the data callback changes
};

struct TcpClient; // the I/O service and the socket, apart so Asio stays in one file

class DataStream
{
public:
    DataStream();
    ~DataStream();
    DataStream(const DataStream &) = delete;
    DataStream &operator=(const DataStream &) = delete;

    int open_usb(const DeviceEntry *entry, int *err);
    int open_com(const SerialSettings *settings, int *err);
    void close();
    bool is_open() const { return m_handle.load() >= 0; }
    int read(uint8_t *buffer, int length, int first_timeout, int next_timeout,
             const uint8_t *terminator, int terminator_length, int *err);
    int write(const uint8_t *bytes, int length);
    int clean(int timeout);
    int change_serial_settings(const SerialSettings *settings);
    int write_ipc_info(const char16_t *text, const char *info);
    int wake_read();
    void hold_wake(bool hold) { m_ring.HoldWake(hold); }
    int register_notify(vxds_status_callback status, vxds_data_callback data, void *user,
                        int *err);
    int unregister_notify(int clear_status, int clear_data, int *err);
    int notify_status(int *has_status, int *has_data, int *err);

    // Applies a whole serial configuration unless it is the one in force (firmware update).
    bool apply_dcb(const vxos::TtyConfig &config);
    bool setup_com(int baud, int data_bits, int stop_code, int parity, int flow);
    int next_timeout() const { return m_next_timeout; }
    int mode() const { return m_mode; }

    bool started() const { return m_thread_started; }

private:
    void thread_read_loop();
    void thead_read(const char *name);
    void thead_read_com();
    void thead_read_tcp_client();
    void thead_read_tcp_server();
    void thead_read_modbus_master();
    void close_file();
    void end_cycle_close(const char *name);
    bool write_impl(const uint8_t *bytes, size_t length);
    bool raw_write(const uint8_t *bytes, size_t length, int timeout_ms);
    int open_tcp_client(const DeviceEntry *entry, int *err);
    int open_modbus_master(const DeviceEntry *entry, int *err);
    bool tcp_write(const uint8_t *bytes, size_t length);
    void close_device_for_mode(int fd);
    void close_tcp_socket();
    void close_modbus();
    bool modbus_write(const uint8_t *bytes, size_t length);
    // The tail of every open: notification record, registry key, read cycle.
    int finish_open(const std::u16string &key, int *err);
    std::shared_ptr<NotifyRecord> notify() const;
    std::shared_ptr<NotifyRecord> notify_or_error(int *err) const;
    void report_started_once();
    // True while the cycle still owes status 2 to a registered status callback.
    bool start_report_owed() const;
    bool open_checks(const void *record, int *err) const;
    void report_status(int status);
    void deliver(const uint8_t *bytes, size_t count);
    // Waits for the device fd or m_stop_event: 0 readable, 1 stop, 2 gone, -1 failure.
    int wait_device(int fd, const char *name);

public:
    uint8_t m_use_comm_event = 0;
    Event m_read_event;
    Event m_write_event;
    Event m_comm_event;
    Event m_quit_event;
    Event m_start_event;
    Event m_stop_event;
    Event m_running_event;
    Event m_idle_event;
    MyMutex m_io_lock { 4000 };
    std::atomic<int> m_handle { -1 };
    std::thread m_thread;
    RingBuffer m_ring;
    bool m_thread_started = false;
    bool m_hidpos_feature_on = false;
    int m_mode = 0;
    int m_next_timeout = 20;
    unsigned m_com_number = 0;
    DeviceEntry m_entry {};
    vxos::TtyConfig m_dcb {};
    std::shared_ptr<TcpClient> m_tcp; // m_io_service and m_socket
    modbus_t *m_modbus = nullptr;
    uint8_t m_modbus_slave = 1;
    int m_modbus_baud = 115200;
    std::string m_host;
    int m_port = 0;
    std::unique_ptr<vxos::HidNode> m_hid;

private:
    mutable std::mutex m_state_lock; // guards m_path and m_notify across threads
    std::u16string m_path;
    std::shared_ptr<NotifyRecord> m_notify;
    std::atomic<bool> m_status2_reported { false };
    bool m_status_pending = false;
};

// Payload length of a HID-POS input report (id 2, at most 62 bytes), -1 when malformed.
int hidpos_payload(const uint8_t *report, ssize_t length);

// Packing of the library version: components above 15 carry into the next.
uint32_t pack_lib_version(uint64_t version);

} // namespace vxds
