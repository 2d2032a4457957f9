// The modbus master stream (type 13): a libmodbus RTU context on the entry's path.
#include <cerrno>
#include <cstring>
#include <modbus/modbus.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datastream.h"
#include "events.h"
#include "logging.h"

namespace vxds {

int DataStream::open_modbus_master(const DeviceEntry *entry, int *err)
{
    const std::u16string key(entry->path, std::min(u16len(entry->path), size_t(253)));
    const std::string path = to_utf8(key);
    struct stat st
    {
    };
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        const int e = path.empty() ? 2 : vxos::map_errno(errno);
        VXLOG(2, "%s=%i %ls", "error", e, key.c_str());
        if (err)
            *err = e;
        return 0;
    }
    const int baud = setting("ModbusBaudRate", 115200);
    int slave = setting("ModbusSlave", 1);
    if (slave < 0 || slave > 247) {
        // a byte cut from it would address some other device on the line
        VXLOG(2, "%s=%i %s", "ModbusSlave", slave, "out of range, using 1");
        slave = 1;
    }
    modbus_t *ctx = modbus_new_rtu(path.c_str(), baud > 0 ? baud : 115200, 'N', 8, 1);
    if (!ctx) {
        if (err)
            *err = VXDS_ERR_INVALID;
        return 0;
    }
    modbus_set_slave(ctx, slave);
    if (modbus_connect(ctx) != 0) {
        const int e = vxos::map_errno(errno);
        VXLOG(2, "%s=%i %ls", "error", e ? e : 1, key.c_str());
        modbus_free(ctx);
        if (err)
            *err = e ? e : VXDS_ERR_SYSTEM;
        return 0;
    }
    const int fd = modbus_get_socket(ctx);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        modbus_close(ctx);
        modbus_free(ctx);
        if (err)
            *err = VXDS_ERR_IN_USE;
        return 0;
    }
    m_modbus = ctx;
    m_modbus_slave = uint8_t(slave);
    m_modbus_baud = baud > 0 ? baud : 115200;
    m_entry = *entry;
    m_mode = VXDS_TYPE_MODBUS_MASTER;
    m_handle = fd;
    return finish_open(key, err);
}

void DataStream::close_modbus()
{
    modbus_close(m_modbus);
    modbus_free(m_modbus);
    m_modbus = nullptr;
}

void DataStream::thead_read_modbus_master()
{
    VXLOG(5, "Running read thread");
    uint8_t message[MODBUS_RTU_MAX_ADU_LENGTH];
    const int fd = m_handle.load();
    for (;;) {
        report_started_once();
        // libmodbus would block in its own wait; the stop event must be able to end it
        const int w = wait_device(fd, "DataStream::thead_read_modbus_master");
        if (w == 1) {
            VXLOG(4, "%s %s", "WAIT_OBJECT_0", "break");
            break;
        }
        if (w != 0) {
            VXLOG(2, "ReadError: failed to read. current read bytes:%u", unsigned(-1));
            break;
        }
        const int n = modbus_receive_confirmation(m_modbus, message);
        VXLOG(6, "ReadFile Check Result");
        if (n < 0) {
            VXLOG(2, "ReadError: failed to read. current read bytes:%u", unsigned(n));
            break;
        }
        if (n == 0) {
            VXLOG(2, "ReadError: mode:%u get zero bytes.", unsigned(m_mode));
            continue;
        }
        VXLOG(6, "recv:%u", unsigned(n));
        deliver(message, size_t(n));
    }
    end_cycle_close("DataStream::thead_read_modbus_master");
}

namespace {

uint16_t rtu_crc(const uint8_t *bytes, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

} // namespace

// The frames are built and written here rather than by libmodbus: its send gives up on a
// short write (a full output queue on a non-blocking line), and the rest of the frame
// would be lost.
bool DataStream::modbus_write(const uint8_t *bytes, size_t length)
{
    // room for a frame once the kernel's queue has drained at the line's speed
    const int baud = m_modbus_baud > 0 ? m_modbus_baud : 115200;
    const int timeout_ms = 2000 + int((4096 + 256) * 10 * 1000LL / baud);
    for (size_t done = 0; done < length;) {
        const size_t n = std::min(length - done, size_t(251));
        uint8_t frame[255];
        frame[0] = m_modbus_slave;
        frame[1] = 0x42;
        std::memcpy(frame + 2, bytes + done, n);
        const uint16_t crc = rtu_crc(frame, n + 2);
        frame[n + 2] = uint8_t(crc & 0xFF);
        frame[n + 3] = uint8_t(crc >> 8);
        if (!vxos::write_all(m_handle.load(), frame, n + 4, timeout_ms, int(m_stop_event))) {
            VXLOG(2, "%s %s", "raw_write", "error");
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace vxds
