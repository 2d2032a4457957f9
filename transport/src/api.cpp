// The plain-function exports of the stream family.
#include <new>

#include "datastream.h"
#include "logging.h"

using vxds::DataStream;

static DataStream *stream(vxds_handle h) { return static_cast<DataStream *>(h); }

static int invalid(int *err)
{
    if (err)
        *err = VXDS_ERR_INVALID;
    return 0;
}

extern "C" {

vxds_handle vxds_create(void)
{
    return new (std::nothrow) DataStream();
}

void vxds_destory(vxds_handle h)
{
    delete stream(h);
}

int vxds_open_com(vxds_handle h, const SerialSettings *settings, int *err)
{
    return h ? stream(h)->open_com(settings, err) : invalid(err);
}

int vxds_open_usb(vxds_handle h, const DeviceEntry *entry, int, int *err)
{
    return h ? stream(h)->open_usb(entry, err) : invalid(err);
}

void vxds_close(vxds_handle h)
{
    if (h)
        stream(h)->close();
}

int vxds_is_open(vxds_handle h)
{
    return h && stream(h)->is_open() ? 1 : 0;
}

int vxds_read(vxds_handle h, void *buffer, int length, int first_timeout, int *err)
{
    if (!h)
        return invalid(err);
    return stream(h)->read(static_cast<uint8_t *>(buffer), length, first_timeout,
                           stream(h)->next_timeout(), nullptr, 0, err);
}

int vxds_read_ex(vxds_handle h, void *buffer, int length, int first_timeout, int next_timeout,
                 int *err)
{
    if (!h)
        return invalid(err);
    return stream(h)->read(static_cast<uint8_t *>(buffer), length, first_timeout, next_timeout,
                           nullptr, 0, err);
}

int vxds_read_until(vxds_handle h, void *buffer, int length, int first_timeout, int next_timeout,
                    const void *terminator, int terminator_length, int *err)
{
    if (!h)
        return invalid(err);
    return stream(h)->read(static_cast<uint8_t *>(buffer), length, first_timeout, next_timeout,
                           static_cast<const uint8_t *>(terminator), terminator_length, err);
}

int vxds_write(vxds_handle h, const void *bytes, int length)
{
    return h ? stream(h)->write(static_cast<const uint8_t *>(bytes), length) : 0;
}

int vxds_clean(vxds_handle h, int timeout)
{
    return h ? stream(h)->clean(timeout) : 0;
}

int vxds_wake_read(vxds_handle h)
{
    return h ? stream(h)->wake_read() : 0;
}

int vxds_hold_wake(vxds_handle h, int hold)
{
    if (!h)
        return 0;
    stream(h)->hold_wake(hold != 0);
    return 1;
}

int vxds_register_notify(vxds_handle h, vxds_status_callback status, vxds_data_callback data,
                         void *user, int *err)
{
    if (!h) {
        VXLOG(2, "%s=%i", "error", 8);
        return invalid(err);
    }
    return stream(h)->register_notify(status, data, user, err);
}

int vxds_unregister_notify(vxds_handle h, int clear_status, int clear_data, int *err)
{
    if (!h) {
        VXLOG(2, "%s=%i", "error", 8);
        return invalid(err);
    }
    return stream(h)->unregister_notify(clear_status, clear_data, err);
}

int vxds_notify_status(vxds_handle h, int *has_status, int *has_data, int *err)
{
    if (!h) {
        VXLOG(2, "%s=%i", "error", 8);
        return invalid(err);
    }
    return stream(h)->notify_status(has_status, has_data, err);
}

int vxds_writeIPCInfo(vxds_handle h, const char16_t *text, const char *info)
{
    return h ? stream(h)->write_ipc_info(text, info) : 0;
}

int vxds_change_serial_settings(vxds_handle h, const SerialSettings *settings)
{
    return h ? stream(h)->change_serial_settings(settings) : 0;
}

} // extern "C"
