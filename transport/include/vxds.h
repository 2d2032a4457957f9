#pragma once
/* Plain-function interface of the transport library libVXDataStream.
 *
 * Results: 1 success, 0 failure, with an error code through a trailing int* that may be
 * null; reads return a byte count. Error codes: 0 none, 1 other system error, 2 device not
 * found or not reachable, 3 stream not open (after a read), 4 already open, 5 access denied
 * or device in use, 6 stream unusable, 7 HID-POS switch-on report failed, 8 invalid argument.
 */
#include <stddef.h>
#include <stdint.h>

#include "vxdatastream_global.h"

#ifdef __cplusplus
#define VXDS_CHAR16 char16_t
extern "C" {
#else
#include <uchar.h>
#define VXDS_CHAR16 char16_t
#endif

enum {
    VXDS_ERR_NONE = 0,
    VXDS_ERR_SYSTEM = 1,
    VXDS_ERR_NOT_FOUND = 2,
    VXDS_ERR_NOT_OPEN = 3,
    VXDS_ERR_ALREADY_OPEN = 4,
    VXDS_ERR_IN_USE = 5,
    VXDS_ERR_UNUSABLE = 6,
    VXDS_ERR_HIDPOS_SWITCH = 7,
    VXDS_ERR_INVALID = 8
};

/* Device entry types as the stream reads them; any other value opens a raw device. */
enum {
    VXDS_TYPE_HIDPOS = 2,
    VXDS_TYPE_HIDPOS_SWITCHED = 3,
    VXDS_TYPE_SERIAL_PATH = 10,
    VXDS_TYPE_TCP_CLIENT = 11,
    VXDS_TYPE_TCP_SERVER = 12,
    VXDS_TYPE_MODBUS_MASTER = 13
};

/* 512 bytes: one device as enumeration found it, passed back unchanged by the caller. */
typedef struct DeviceEntry {
    VXDS_CHAR16 path[254]; /* UTF-16, NUL-terminated; type 11: host name or IPv4 text */
    uint8_t type;
    uint8_t reserved;
    uint16_t tcp_port; /* type 11 only, little-endian */
} DeviceEntry;

/* 12 bytes: a COM port's settings, also the entry of the serial port list. */
typedef struct SerialSettings {
    uint16_t port;      /* COM number 1..65535 */
    uint8_t kind;       /* set by enumeration, not read by the stream */
    uint8_t status;     /* detection status, not read by the stream */
    int32_t baud;       /* -1 keeps the port's current rate, 0 is refused */
    uint8_t data_bits;  /* 5..8 */
    uint8_t stop_bits;  /* 0 one, 2 two (1, one and a half, does not exist here) */
    uint8_t parity;     /* 0 none, 1 odd, 2 even, 3 mark, 4 space */
    uint8_t flow;       /* 0 none, 1 RTS/CTS, 2 XON/XOFF */
} SerialSettings;

/* 12 bytes: one USB identity the enumeration matches interfaces against. */
typedef struct UsbIdentity {
    uint16_t vendor;
    uint16_t product_mask;
    uint16_t product;      /* exact id, or the low end of a range */
    uint8_t type;          /* DeviceEntry type given to a matching interface */
    uint8_t unused;
    uint16_t product_high; /* high end of the range; not above product: exact match */
    uint8_t interface_number;
    uint8_t has_interface; /* 1: the interface number must match, 0: no interface named */
} UsbIdentity;

/* 9216 bytes: one opened device in the cross-process record table. */
enum {
    VXDS_CMD_PATH = 1u << 0,
    VXDS_CMD_NAME = 1u << 1,
    VXDS_CMD_SN = 1u << 2,
    VXDS_CMD_IDS = 1u << 3
};

typedef struct strucCorvathCmd {
    VXDS_CHAR16 path[256];
    VXDS_CHAR16 name[128];
    char sn[128];
    uint8_t data0[4096];
    uint8_t data1[4096];
    uint16_t id_a;
    uint16_t id_b;
    int32_t data0_len;
    int32_t data1_len;
    uint32_t mask;   /* VXDS_CMD_* bits of the fields present; 0 marks a free record */
    int32_t closed;  /* 0 open, otherwise closed */
    uint8_t reserved[108];
} strucCorvathCmd;

typedef void *vxds_handle;
typedef void (*vxds_status_callback)(int status, void *user); /* 2 started, 1 ended */
typedef void (*vxds_data_callback)(const uint8_t *bytes, int count, void *user);

/* stream */
VXDS_EXPORT vxds_handle vxds_create(void);
VXDS_EXPORT void vxds_destory(vxds_handle h);
VXDS_EXPORT int vxds_open_com(vxds_handle h, const SerialSettings *settings, int *err);
VXDS_EXPORT int vxds_open_usb(vxds_handle h, const DeviceEntry *entry, int unused, int *err);
VXDS_EXPORT void vxds_close(vxds_handle h);
VXDS_EXPORT int vxds_is_open(vxds_handle h);
VXDS_EXPORT int vxds_read(vxds_handle h, void *buffer, int length, int first_timeout, int *err);
VXDS_EXPORT int vxds_read_ex(vxds_handle h, void *buffer, int length, int first_timeout,
                             int next_timeout, int *err);
VXDS_EXPORT int vxds_read_until(vxds_handle h, void *buffer, int length, int first_timeout,
                                int next_timeout, const void *terminator, int terminator_length,
                                int *err);
VXDS_EXPORT int vxds_write(vxds_handle h, const void *bytes, int length);
VXDS_EXPORT int vxds_clean(vxds_handle h, int timeout);
VXDS_EXPORT int vxds_wake_read(vxds_handle h);
/* While held (hold != 0), a wake also ends the next read that has not begun waiting yet;
   releasing drops a wake still kept. Returns 0 for an invalid handle. */
VXDS_EXPORT int vxds_hold_wake(vxds_handle h, int hold);
VXDS_EXPORT int vxds_register_notify(vxds_handle h, vxds_status_callback status,
                                     vxds_data_callback data, void *user, int *err);
VXDS_EXPORT int vxds_unregister_notify(vxds_handle h, int clear_status, int clear_data,
                                       int *err);
VXDS_EXPORT int vxds_notify_status(vxds_handle h, int *has_status, int *has_data, int *err);
VXDS_EXPORT int vxds_writeIPCInfo(vxds_handle h, const VXDS_CHAR16 *text, const char *info);

/* serial settings */
VXDS_EXPORT int vxds_change_serial_settings(vxds_handle h, const SerialSettings *settings);

/* device path parsing */
VXDS_EXPORT int vxds_get_info(const VXDS_CHAR16 *text, int *vendor_id, int *product_id,
                              int *interface_number, uint8_t *has_interface);

/* USB and serial enumeration. Kind filters: bit n admits DeviceEntry type n. */
VXDS_EXPORT int vxds_enum_usb_device(DeviceEntry *entries, int capacity);
VXDS_EXPORT int vxds_enum_usb_device_ex(DeviceEntry *entries, int capacity, int own_kinds,
                                        int group1_kinds, int group5_kinds,
                                        const UsbIdentity *extra, int extra_count,
                                        int other_kinds);
/* path receives at most 255 characters and a NUL */
VXDS_EXPORT int vxds_get_usbser_path(int com_number, VXDS_CHAR16 *path);
VXDS_EXPORT int vxds_get_port_info_from_reg(DeviceEntry *entry, int com_number,
                                            uint8_t *is_virtual);
VXDS_EXPORT int vxds_enum_serial_ports(SerialSettings *ports, int capacity);
VXDS_EXPORT int vxds_detect_serial_settings(SerialSettings *ports, int count, int answer_ms);

/* logging: levels 0..6, both 0 at load (nothing is written) */
VXDS_EXPORT void VXSetLogLevel(unsigned level);
VXDS_EXPORT void VXSetLogFileLevel(int level);
VXDS_EXPORT int logout_line(int level, const char *source, int line, const char *format, ...);
VXDS_EXPORT int logout_line_u(int level, const char *source, int line, const VXDS_CHAR16 *format,
                              ...);
VXDS_EXPORT void logout_line_err(int level, const char *source, int line, const char *text);
VXDS_EXPORT void logout_line_socket_err(int level, const char *source, int line,
                                        const char *text);

/* version and diagnostics */
VXDS_EXPORT uint64_t vxds_get_version(const VXDS_CHAR16 *path);
VXDS_EXPORT uint32_t vxds_get_lib_version(void);
VXDS_EXPORT int vxds_debug(int mode, const char *a, const char *b);
VXDS_EXPORT int vxds_gtest(void);

#ifdef __cplusplus
}

static_assert(sizeof(DeviceEntry) == 512, "DeviceEntry is a 512-byte record");
static_assert(offsetof(DeviceEntry, type) == 508 && offsetof(DeviceEntry, tcp_port) == 510,
              "DeviceEntry layout");
static_assert(sizeof(SerialSettings) == 12, "SerialSettings is a 12-byte record");
static_assert(offsetof(SerialSettings, baud) == 4 && offsetof(SerialSettings, data_bits) == 8
                  && offsetof(SerialSettings, flow) == 11,
              "SerialSettings layout");
static_assert(sizeof(UsbIdentity) == 12 && offsetof(UsbIdentity, type) == 6
                  && offsetof(UsbIdentity, product_high) == 8
                  && offsetof(UsbIdentity, has_interface) == 11,
              "UsbIdentity layout");
static_assert(sizeof(strucCorvathCmd) == 9216, "strucCorvathCmd is a 9216-byte record");
static_assert(offsetof(strucCorvathCmd, name) == 512 && offsetof(strucCorvathCmd, sn) == 768
                  && offsetof(strucCorvathCmd, data0) == 896
                  && offsetof(strucCorvathCmd, data1) == 4992
                  && offsetof(strucCorvathCmd, id_a) == 9088
                  && offsetof(strucCorvathCmd, id_b) == 9090
                  && offsetof(strucCorvathCmd, data0_len) == 9092
                  && offsetof(strucCorvathCmd, data1_len) == 9096
                  && offsetof(strucCorvathCmd, mask) == 9100
                  && offsetof(strucCorvathCmd, closed) == 9104
                  && offsetof(strucCorvathCmd, reserved) == 9108,
              "strucCorvathCmd layout");
#endif
