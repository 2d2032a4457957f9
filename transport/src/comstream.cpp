// COM-port streams: a tty found by its COM number, configured from a SerialSettings record.
#include <cerrno>

#include "datastream.h"
#include "logging.h"

namespace vxds {

static std::u16string com_key(unsigned number)
{
    return to_utf16(format("\\\\.\\COM%u", number));
}

int DataStream::open_com(const SerialSettings *s, int *err)
{
    if (!open_checks(s, err))
        return 0;
    const unsigned number = s->port;
    m_com_number = number;
    if (number == 0 || number > 65535 || s->baud == 0) {
        if (err)
            *err = VXDS_ERR_INVALID;
        VXLOG(2, "%s=%i", "error", 8);
        return 0;
    }
    m_mode = 0;
    const std::u16string key = com_key(number);
    const std::string device = vxos::com_port_path(number);
    int e = 0;
    const int fd = device.empty() ? -1 : vxos::open_device(device, vxos::DeviceLock::Exclusive, e);
    if (fd < 0) {
        if (device.empty())
            e = VXDS_ERR_NOT_FOUND;
        VXLOG(4, "%s=%i", "get_create_file_error", e);
        VXLOG(2, "%ls %s=%i", key.c_str(), "error", e);
        if (err)
            *err = e;
        return 0;
    }
    m_handle = fd;
    m_mode = VXDS_TYPE_SERIAL_PATH;
    int failure = 0;
    if (!vxos::tty_get(fd, m_dcb)) {
        VXLOG(2, "%s %s", "GetCommState", "error");
        failure = vxos::map_errno(errno);
        if (!failure)
            failure = VXDS_ERR_SYSTEM;
    } else if (!setup_com(s->baud, s->data_bits, s->stop_bits, s->parity, s->flow)) {
        // a record the port cannot take is the caller's error, whatever errno says now
        VXLOG(2, "%s %s", "setup_com", "error");
        failure = VXDS_ERR_INVALID;
    }
    if (failure) {
        if (err)
            *err = failure;
        VXLOG(2, "%s=%i", "error", failure);
        m_mode = 0;
        VXLOG(4, "%s=0x%08x", "close_file", unsigned(fd));
        ScopeLock lock(m_io_lock);
        close_file();
        return 0;
    }
    m_use_comm_event = setting("UseCommEvent", 0) != 0 ? 1 : 0;
    vxos::tty_flush(fd);
    return finish_open(key, err);
}

bool DataStream::setup_com(int baud, int data_bits, int stop_code, int parity, int flow)
{
    if (!is_open() || m_mode != VXDS_TYPE_SERIAL_PATH || baud == 0)
        return false;
    if ((data_bits != -1 && (data_bits < 5 || data_bits > 8))
        || (stop_code != -1 && stop_code != 0 && stop_code != 2)
        || (parity != -1 && (parity < 0 || parity > 4)) || (flow != -1 && (flow < 0 || flow > 2))
        || baud < -1)
        return false;
    vxos::TtyConfig c = m_dcb;
    if (baud != -1)
        c.baud = uint32_t(baud);
    if (data_bits != -1)
        c.data_bits = uint8_t(data_bits);
    if (stop_code != -1)
        c.stop_code = uint8_t(stop_code);
    if (parity != -1)
        c.parity = uint8_t(parity);
    if (flow != -1)
        c.flow = uint8_t(flow);
    if (!vxos::tty_apply(m_handle.load(), c))
        return false;
    m_dcb = c;
    if (c.flow != 1)
        vxos::tty_raise_modem_lines(m_handle.load()); // DTR and RTS enabled
    if (baud != -1)
        m_next_timeout = 154000 / baud + 20;
    return true;
}

bool DataStream::apply_dcb(const vxos::TtyConfig &config)
{
    if (!is_open() || m_mode != VXDS_TYPE_SERIAL_PATH)
        return false;
    if (config == m_dcb)
        return true;
    if (!vxos::tty_apply(m_handle.load(), config))
        return false;
    m_dcb = config;
    return true;
}

int DataStream::change_serial_settings(const SerialSettings *s)
{
    if (!s || !is_open() || m_mode != VXDS_TYPE_SERIAL_PATH || s->port != m_com_number)
        return 0;
    return setup_com(s->baud, s->data_bits, s->stop_bits, s->parity, s->flow) ? 1 : 0;
}

} // namespace vxds
