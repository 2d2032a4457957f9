#include "datastream.h"

#include <cstring>
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "events.h"
#include "logging.h"
#include "registry.h"
#include "vxdsregistry.h"

namespace vxds {

DataStream::DataStream()
{
    if (!m_ring.valid() || int(m_quit_event) < 0 || int(m_start_event) < 0
        || int(m_stop_event) < 0 || int(m_running_event) < 0 || int(m_idle_event) < 0
        || int(m_read_event) < 0 || int(m_write_event) < 0 || int(m_comm_event) < 0
        || !m_io_lock.valid())
        return;
    try {
        m_thread = std::thread(&DataStream::thread_read_loop, this);
        m_thread_started = true;
    } catch (...) {
        m_thread_started = false;
    }
}

DataStream::~DataStream()
{
    if (m_thread_started) {
        m_stop_event.set();
        VXLOG(6, "%s(%d)-%s WaitForSingleObject Begin", __FILE_NAME__, __LINE__,
              "DataStream::~DataStream");
        m_idle_event.wait(-1);
        m_quit_event.set();
        m_thread.join();
        VXLOG(6, "%s(%d)-%s WaitForSingleObject End", __FILE_NAME__, __LINE__,
              "DataStream::~DataStream");
    }
    if (is_open()) { // no thread ever ran a cycle; close what an open left
        ScopeLock lock(m_io_lock);
        close_file();
    }
    m_tcp.reset();
}

std::shared_ptr<NotifyRecord> DataStream::notify() const
{
    std::lock_guard<std::mutex> guard(m_state_lock);
    return m_notify;
}

void DataStream::report_status(int status)
{
    const auto record = notify();
    if (!record)
        return;
    std::lock_guard<std::recursive_mutex> guard(record->lock);
    if (record->status)
        record->status(status, record->user);
}

void DataStream::deliver(const uint8_t *bytes, size_t count)
{
    m_ring.PutBuffer(bytes, uint32_t(count)); // a full ring drops the chunk whole (logged)
    const auto record = notify();
    if (!record)
        return;
    std::lock_guard<std::recursive_mutex> guard(record->lock);
    if (record->data)
        record->data(bytes, int(count), record->user);
}

// Status 2 once per cycle, before the first read that finds a status callback registered.
bool DataStream::start_report_owed() const
{
    if (m_status2_reported)
        return false;
    const auto record = notify();
    if (!record)
        return false;
    std::lock_guard<std::recursive_mutex> guard(record->lock);
    return record->status != nullptr;
}

void DataStream::report_started_once()
{
    if (m_status2_reported)
        return;
    const auto record = notify();
    if (record && record->status) {
        m_status2_reported = true;
        report_status(2);
    }
}

bool DataStream::open_checks(const void *record, int *err) const
{
    // The checks come before anything is registered: a refused open leaves no key behind
    // and never replaces the key of the device already open.
    const int e = !record           ? VXDS_ERR_INVALID
        : !m_thread_started         ? VXDS_ERR_UNUSABLE
        : is_open()                 ? VXDS_ERR_ALREADY_OPEN
                                    : 0;
    if (e && err)
        *err = e;
    return e == 0;
}

void DataStream::thread_read_loop()
{
    m_running_event.reset();
    m_idle_event.set();
    for (;;) {
        Event *events[] = { &m_start_event, &m_quit_event };
        VXLOG(6, "%s(%d)-%s WaitForMultipleObjects Begin", __FILE_NAME__, __LINE__,
              "DataStream::thread_read_loop");
        const int r = wait_any(events, 2, wait_limit());
        VXLOG(6, "%s(%d)-%s WaitForMultipleObjects End", __FILE_NAME__, __LINE__,
              "DataStream::thread_read_loop");
        if (m_quit_event.is_set())
            break;
        if (r == -1)
            continue; // a finite wait limit must not end an idle stream's reader for good
        if (r != 0) {
            VXLOG_ERR(5, "thread_read_loop WaitForMultipleObjects");
            break;
        }
        m_ring.Clear();
        m_start_event.reset();
        m_stop_event.reset();
        m_idle_event.reset();
        m_status2_reported = false;
        m_running_event.set();
        switch (m_mode) {
        case VXDS_TYPE_TCP_CLIENT:
            thead_read_tcp_client();
            break;
        case VXDS_TYPE_TCP_SERVER:
            thead_read_tcp_server();
            break;
        case VXDS_TYPE_MODBUS_MASTER:
            thead_read_modbus_master();
            break;
        case VXDS_TYPE_SERIAL_PATH:
            if (m_use_comm_event) {
                thead_read_com();
                break;
            }
            thead_read("DataStream::thead_read");
            break;
        default:
            thead_read("DataStream::thead_read");
            break;
        }
        m_ring.SetEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_running_event.reset();
        m_idle_event.set();
    }
}

int DataStream::wait_device(int fd, const char *name)
{
    for (;;) {
        // both at once: the stop wins over data, without a second look at the stop event
        pollfd p[2] = { { fd, POLLIN, 0 }, { int(m_stop_event), POLLIN, 0 } };
        const int r = ::poll(p, 2, wait_limit());
        if (r == 0 || (r < 0 && errno == EINTR))
            continue; // a finite wait limit: a quiet device is not a dead one
        if (r < 0) {
            VXLOG(2, "Error WaitForMultipleObjects result:%u (%s)", unsigned(-2), name);
            return -1;
        }
        if (p[1].revents)
            return 1;
        if (p[0].revents & POLLIN)
            return 0;
        return 2; // POLLHUP, POLLERR or POLLNVAL without data: the device is gone
    }
}

void DataStream::end_cycle_close(const char *name)
{
    report_status(1);
    VXLOG(5, "Ensure hfile is not used by others");
    {
        ScopeLock lock(m_io_lock);
        VXLOG(4, "%s=0x%08x", "Close", unsigned(m_handle.load()));
        close_file();
    }
    VXLOG(4, "%s stoped. ", name);
}

void DataStream::thead_read(const char *name)
{
    VXLOG(5, "Running read thread");
    const bool hidpos = m_mode == VXDS_TYPE_HIDPOS || m_mode == VXDS_TYPE_HIDPOS_SWITCHED;
    const size_t size = hidpos ? 64 : 65536;
    std::vector<uint8_t> buffer(size);
    const int fd = m_handle.load();
    for (;;) {
        report_started_once();
        VXLOG(6, "Begin to  ReadFile");
        const int w = wait_device(fd, name);
        if (w == 1) {
            VXLOG(5, "ExitThreadEvent: Prepare to stop read_thread. CancelIo.");
            VXLOG(5, "ExitThreadEvent: Prepare to close_file");
            break;
        }
        if (w != 0 && w != 2)
            break;
        VXLOG(6, "ReadFile GetOverlappedResult");
        ssize_t n;
        do {
            n = hidpos ? m_hid->read_report(buffer.data(), size) : ::read(fd, buffer.data(), size);
        } while (n < 0 && errno == EINTR);
        if (n < 0 && errno == EAGAIN) {
            if (w == 2)
                break;
            continue;
        }
        if (n < 0) {
            VXLOG_ERR(2, "ReadFile");
            break;
        }
        VXLOG(6, "ReadFile Check Result");
        if (n == 0) {
            // poll said readable and nothing came: on a tty or device node the far end is gone
            VXLOG(2, "ReadError: mode:%u get zero bytes.", unsigned(m_mode));
            break;
        }
        if (hidpos) {
            if (hidpos_payload(buffer.data(), n) < 0) {
                VXLOG(2, "ReadError: hid-pos: read:%u/%u, report: id:%u len:%u extra:%u",
                      unsigned(n), 64u, unsigned(n > 0 ? buffer[0] : 0),
                      unsigned(n > 1 ? buffer[1] : 0), unsigned(n > 63 ? buffer[63] : 0));
                break;
            }
            if (buffer[1] == 0) {
                VXLOG(2, "ReadError: hid-pos: read:%u/%u, report: id:%u  get zero bytes.",
                      unsigned(n), 64u, 2u);
                continue;
            }
            deliver(buffer.data() + 2, buffer[1]);
            continue;
        }
        VXLOG(6, "recv:%u", unsigned(n));
        deliver(buffer.data(), size_t(n));
    }
    end_cycle_close(name);
}

void DataStream::thead_read_tcp_server()
{
    thead_read("DataStream::thead_read_tcp_server");
}

void DataStream::thead_read_com()
{
    std::vector<uint8_t> buffer(65536);
    const int fd = m_handle.load();
    for (;;) {
        report_started_once();
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            deliver(buffer.data(), size_t(n));
            continue;
        }
        if (n == 0) {
            VXLOG(2, "ReadError: mode:%u get zero bytes.", unsigned(m_mode));
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            VXLOG_ERR(2, "ReadFile");
            break;
        }
        // the comm event: a character arrived, or the stream is told to stop
        const int w = wait_device(fd, "DataStream::thead_read_com");
        if (w == 1) {
            VXLOG(4, "%s %s", "WAIT_OBJECT_0", "break");
            break;
        }
        if (w == 2) {
            // a hang-up may still leave bytes to read; the read above sees the end
            const ssize_t rest = ::read(fd, buffer.data(), buffer.size());
            if (rest > 0)
                deliver(buffer.data(), size_t(rest));
            VXLOG(2, "WaitCommEvent hang-up");
            break;
        }
        if (w != 0) {
            VXLOG_ERR(2, "WaitCommEvent");
            break;
        }
    }
    end_cycle_close("DataStream::thead_read_com");
}

void DataStream::close_file()
{
    const int fd = m_handle.load();
    if (fd >= 0) {
        std::u16string path;
        {
            std::lock_guard<std::mutex> guard(m_state_lock);
            path.swap(m_path); // a key is removed once, never someone else's later
        }
        unregister_stream_key(path);
        if (m_hidpos_feature_on && m_hid) {
            const uint8_t off[2] = { 0xFE, 0x00 };
            m_hid->set_feature(off, 2);
            m_hidpos_feature_on = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_handle = -1;
        close_device_for_mode(fd);
    }
    std::lock_guard<std::mutex> guard(m_state_lock);
    m_notify.reset();
}

int hidpos_payload(const uint8_t *report, ssize_t length)
{
    if (length != 64 || report[0] != 2 || report[1] > 62)
        return -1;
    return report[1];
}

void DataStream::close_device_for_mode(int fd)
{
    if (m_hid)
        m_hid.reset();
    else if (m_modbus)
        close_modbus();
    else if (m_mode == VXDS_TYPE_TCP_CLIENT && m_tcp)
        close_tcp_socket();
    else
        vxos::close_device(fd);
}

int DataStream::finish_open(const std::u16string &key, int *err)
{
    {
        std::lock_guard<std::mutex> guard(m_state_lock);
        m_notify = std::make_shared<NotifyRecord>();
        m_path = key;
    }
    register_stream_key(key);
    if (m_mode != VXDS_TYPE_SERIAL_PATH || m_com_number == 0)
        m_next_timeout = 20;
    m_start_event.set();
    VXLOG(6, "%s(%d)-%s WaitForSingleObject Begin", __FILE_NAME__, __LINE__, "DataStream::open");
    const bool running = m_running_event.wait(-1);
    VXLOG(6, "%s(%d)-%s WaitForSingleObject End", __FILE_NAME__, __LINE__, "DataStream::open");
    if (!running) {
        m_start_event.reset();
        if (err)
            *err = VXDS_ERR_UNUSABLE;
        m_mode = 0;
        ScopeLock lock(m_io_lock);
        VXLOG(4, "%s=0x%08x", "close_file", unsigned(m_handle.load()));
        close_file();
        return 0;
    }
    if (m_com_number)
        VXLOG(4, "COM%i %s=0x%08x", int(m_com_number), "open succ", unsigned(m_handle.load()));
    else
        VXLOG(5, "%s=%x", "open succ", unsigned(m_handle.load()));
    if (err)
        *err = 0;
    return 1;
}

int DataStream::open_usb(const DeviceEntry *entry, int *err)
{
    if (!open_checks(entry, err))
        return 0;
    m_mode = 0;
    m_com_number = 0;
    m_hidpos_feature_on = false;
    const int type = entry->type;
    if (type == VXDS_TYPE_TCP_CLIENT)
        return open_tcp_client(entry, err);
    if (type == VXDS_TYPE_MODBUS_MASTER)
        return open_modbus_master(entry, err);

    const size_t n = std::min(u16len(entry->path), size_t(253));
    const std::u16string key(entry->path, n);
    const std::string path = to_utf8(key);
    int e = 0;
    int fd = -1;
    if (type == VXDS_TYPE_HIDPOS || type == VXDS_TYPE_HIDPOS_SWITCHED) {
        m_hid = vxos::open_hid_node(path, true, e);
        fd = m_hid ? m_hid->fd() : -1;
    } else {
        fd = vxos::open_device(path, vxos::DeviceLock::Exclusive, e);
    }
    if (fd < 0) {
        m_hid.reset();
        VXLOG(4, "%s=%i", "get_create_file_error", e);
        VXLOG(2, "%s=%i %ls", "error", e, key.c_str());
        if (err)
            *err = e ? e : VXDS_ERR_SYSTEM;
        return 0;
    }
    m_handle = fd;
    m_entry = *entry;
    m_mode = type;
    if (type == VXDS_TYPE_HIDPOS_SWITCHED) {
        const uint8_t on[2] = { 0xFE, 0x01 };
        if (!m_hid->set_feature(on, 2)) {
            if (err)
                *err = VXDS_ERR_HIDPOS_SWITCH;
            m_mode = 0;
            VXLOG(4, "%s=0x%08x", "close_file", unsigned(fd));
            ScopeLock lock(m_io_lock);
            close_file();
            return 0;
        }
        m_hidpos_feature_on = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return finish_open(key, err);
}

void DataStream::close()
{
    std::u16string path;
    {
        std::lock_guard<std::mutex> guard(m_state_lock);
        path.swap(m_path);
    }
    unregister_stream_key(path);
    if (m_thread_started) {
        m_stop_event.set();
        VXLOG(6, "%s(%d)-%s WaitForSingleObject Begin", __FILE_NAME__, __LINE__, "vxds_close");
        m_idle_event.wait(-1);
        VXLOG(6, "%s(%d)-%s WaitForSingleObject End", __FILE_NAME__, __LINE__, "vxds_close");
    }
    if (is_open()) {
        ScopeLock lock(m_io_lock);
        close_file();
    }
    m_tcp.reset();
}

int DataStream::read(uint8_t *buffer, int length, int first_timeout, int next_timeout,
                     const uint8_t *terminator, int terminator_length, int *err)
{
    if (length < 0 || (!buffer && length > 0) || terminator_length < 0) {
        if (err)
            *err = VXDS_ERR_INVALID;
        return 0;
    }
    const uint64_t generation = m_ring.WakeGeneration();
    const uint64_t events = m_ring.EventGeneration();
    const uint32_t want = uint32_t(length);
    uint32_t n = m_ring.GetBuffer(buffer, want);
    if (first_timeout != 0 && n < want) {
        int t = first_timeout;
        const int next = bounded(next_timeout == -2 ? m_next_timeout : next_timeout);
        const bool use_terminator = terminator && terminator_length > 0;
        while (n < want) {
            if (!is_open())
                break;
            if (use_terminator && n >= uint32_t(terminator_length)
                && std::memcmp(buffer + n - terminator_length, terminator, size_t(terminator_length))
                    == 0)
                break;
            if (t == -2)
                t = m_next_timeout;
            // Without a terminator to look for, the chunks before the last one need not
            // wake us: the ring keeps the gaps between them.
            const bool in_time = m_ring.WaitFor(use_terminator ? 1 : want - n, bounded(t), next,
                                                generation, events);
            const uint32_t got = m_ring.GetBuffer(buffer + n, want - n);
            n += got;
            if (got == 0 || !in_time || m_ring.WakeGeneration() != generation)
                break;
            t = next;
        }
        n += m_ring.GetBuffer(buffer + n, want - n);
    }
    if (err)
        *err = is_open() ? 0 : VXDS_ERR_NOT_OPEN;
    return int(n);
}

int DataStream::wake_read()
{
    m_ring.Wake();
    return 1;
}

int DataStream::write(const uint8_t *bytes, int length)
{
    if (length < 0 || (!bytes && length > 0))
        return 0;
    if (!is_open()) {
        VXLOG(4, "%s %s", "is_open", "error");
        return 0;
    }
    bool ok;
    {
        ScopeLock lock(m_io_lock);
        if (!is_open()) {
            VXLOG(2, "%s %s", "is_open", "error");
            return 0;
        }
        ok = length == 0 || write_impl(bytes, size_t(length));
    }
    if (ok)
        return 1;
    // a failed write closes the stream before the caller hears of it
    m_stop_event.set();
    m_idle_event.wait(-1);
    VXLOG(2, "%s %s", "write_impl", "error");
    return 0;
}

bool DataStream::write_impl(const uint8_t *bytes, size_t length)
{
    switch (m_mode) {
    case VXDS_TYPE_HIDPOS:
    case VXDS_TYPE_HIDPOS_SWITCHED: {
        size_t done = 0;
        while (done < length) {
            const size_t n = std::min(length - done, size_t(56));
            uint8_t report[64] = {};
            report[0] = 4;
            report[1] = uint8_t(n);
            std::memcpy(report + 2, bytes + done, n);
            report[63] = (length - done > n) ? 1 : 0;
            if (!m_hid || m_hid->write_report(report, 64, 1000) != 64) {
                VXLOG(2, "%s %s", "raw_write", "error");
                return false;
            }
            done += n;
        }
        return true;
    }
    case VXDS_TYPE_TCP_CLIENT:
        return tcp_write(bytes, length);
    case VXDS_TYPE_MODBUS_MASTER:
        return modbus_write(bytes, length);
    default: {
        const int timeout = m_mode == VXDS_TYPE_SERIAL_PATH ? -1 : 1000;
        for (size_t done = 0; done < length;) {
            const size_t n = std::min(length - done, size_t(65536));
            if (!raw_write(bytes + done, n, timeout)) {
                VXLOG(2, "%s %s", "raw_write", "error");
                return false;
            }
            done += n;
        }
        return true;
    }
    }
}

bool DataStream::raw_write(const uint8_t *bytes, size_t length, int timeout_ms)
{
    if (!vxos::write_all(m_handle.load(), bytes, length, timeout_ms, int(m_stop_event))) {
        VXLOG(2, "WriteFile: Error:%u", unsigned(errno));
        VXLOG(2, "WriteFileError: succ:%u writebytes:%u/%u", 0u, 0u, unsigned(length));
        return false;
    }
    return true;
}

int DataStream::clean(int timeout)
{
    int total = int(m_ring.Clear());
    if (timeout == 0)
        return total;
    uint8_t scratch[4096];
    for (;;) {
        const int n = read(scratch, sizeof scratch, timeout, -2, nullptr, 0, nullptr);
        total += n;
        if (n < int(sizeof scratch))
            break;
    }
    return total;
}

std::shared_ptr<NotifyRecord> DataStream::notify_or_error(int *err) const
{
    auto record = notify();
    if (!record) {
        if (err)
            *err = VXDS_ERR_INVALID;
        VXLOG(2, "%s=%i", "error", 8);
    }
    return record;
}

int DataStream::register_notify(vxds_status_callback status, vxds_data_callback data, void *user,
                                int *err)
{
    const auto record = notify_or_error(err);
    if (!record)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(record->lock);
    record->user = user;
    if (data)
        record->data = data;
    record->status = status;
    if (err)
        *err = 0;
    return 1;
}

int DataStream::unregister_notify(int clear_status, int clear_data, int *err)
{
    const auto record = notify_or_error(err);
    if (!record)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(record->lock);
    if (clear_status)
        record->status = nullptr;
    if (clear_data)
        record->data = nullptr;
    if (err)
        *err = 0;
    return 1;
}

int DataStream::notify_status(int *has_status, int *has_data, int *err)
{
    const auto record = notify_or_error(err);
    if (!record)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(record->lock);
    if (has_status)
        *has_status = record->status ? 1 : 0;
    if (has_data)
        *has_data = record->data ? 1 : 0;
    if (err)
        *err = 0;
    return 1;
}

int DataStream::write_ipc_info(const char16_t *text, const char *info)
{
    strucCorvathCmd record {};
    std::u16string path;
    {
        std::lock_guard<std::mutex> guard(m_state_lock);
        path = m_path;
    }
    if (!path.empty()) {
        std::memcpy(record.path, path.data(), std::min(path.size(), size_t(255)) * 2);
        record.mask |= VXDS_CMD_PATH;
    }
    if (text && *text) {
        std::memcpy(record.name, text, std::min(u16len(text), size_t(127)) * 2);
        record.mask |= VXDS_CMD_NAME;
    }
    if (info && *info) {
        std::strncpy(record.sn, info, sizeof record.sn - 1);
        record.mask |= VXDS_CMD_SN;
    }
    if (!record.mask)
        return 0;
    CShareMemoryCmd cmd;
    return cmd.appendShareMemoryCmd(&record);
}

} // namespace vxds
