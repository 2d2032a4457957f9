#pragma once
/* The library's own network discovery: a thread broadcasts scans on demand or
 * periodically and keeps a device list up to date from the answers; a caller can send a
 * network-settings request and wait for the device's result.
 *
 * The device list is shared with callers: a circular doubly linked list of malloc'ed
 * nodes behind a sentinel head node. A caller that registers a list of its own makes it
 * with vxds_upnp_list_init, keeps it alive until vxds_UnRegisterUPnPNotify and frees it
 * with vxds_upnp_list_free. While notification runs, read it through
 * vxds_UPnPGetDevices (a snapshot taken under the list's lock), not by walking it.
 */
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "vxds.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One discovered device; texts are NUL-terminated UTF-16, cut to their field. */
typedef struct strucUPnPDevice
{
    VXDS_CHAR16 product_name[64];
    VXDS_CHAR16 firmware_version[64];
    VXDS_CHAR16 decoder_version[64];
    VXDS_CHAR16 hardware_version[64];
    VXDS_CHAR16 serial_number[64];
    VXDS_CHAR16 oem_serial_number[64];
    VXDS_CHAR16 manufacturing_date[64];
    VXDS_CHAR16 ip_address[32];
    VXDS_CHAR16 subnet_mask[32];
    VXDS_CHAR16 gateway_address[32];
    VXDS_CHAR16 mac_address[18];
    int32_t tcp_port;
    uint8_t dhcp;
} strucUPnPDevice;

typedef struct UPnPDeviceNode
{
    struct UPnPDeviceNode *next;
    struct UPnPDeviceNode *prev;
    strucUPnPDevice device;
} UPnPDeviceNode;

typedef struct UPnPDeviceList
{
    UPnPDeviceNode *head; /* sentinel; head->next is the first device */
    size_t count;
} UPnPDeviceList;

static inline int vxds_upnp_list_init(UPnPDeviceList *list)
{
    list->count = 0;
    list->head = (UPnPDeviceNode *)calloc(1, sizeof(UPnPDeviceNode));
    if (!list->head)
        return 0;
    list->head->next = list->head->prev = list->head;
    return 1;
}

static inline void vxds_upnp_list_clear(UPnPDeviceList *list)
{
    UPnPDeviceNode *n = list->head->next;
    while (n != list->head) {
        UPnPDeviceNode *next = n->next;
        free(n);
        n = next;
    }
    list->head->next = list->head->prev = list->head;
    list->count = 0;
}

static inline void vxds_upnp_list_free(UPnPDeviceList *list)
{
    if (!list->head)
        return;
    vxds_upnp_list_clear(list);
    free(list->head);
    list->head = NULL;
}

/* 1 started; 0 when notification already runs or the thread cannot start. */
VXDS_EXPORT int vxds_RegisterUPnPNotify(UPnPDeviceList *list);
/* The library's own list when that was registered, else null (the library's own list
 * then holds a copy of the registered one). */
VXDS_EXPORT UPnPDeviceList *vxds_UnRegisterUPnPNotify(void);
/* period_ms 0: no periodic scan. Returns the period. */
VXDS_EXPORT int vxds_UPnPControl(int period_ms, int refresh_now, int reenumerate);
/* Sends a network-settings request text and waits "NetSettingsTimeout" ms (default
 * 20000) for the addressed device's result; 1 on time-out or when nothing was sent. */
VXDS_EXPORT int vxds_SendNetSettings(const VXDS_CHAR16 *text, int count);
VXDS_EXPORT UPnPDeviceList *vxds_GetDeviceNetLst(void);
/* The usable local IPv4 addresses as dotted texts joined by ";"; returns their number. */
VXDS_EXPORT int vxds_getLocalIP(char *buffer, int size);
/* Copies at most capacity devices of the list the discovery updates; returns the count
 * of devices in it. */
VXDS_EXPORT int vxds_UPnPGetDevices(strucUPnPDevice *out, int capacity);

#ifdef __cplusplus
}

static_assert(offsetof(strucUPnPDevice, ip_address) == 896
        && offsetof(strucUPnPDevice, mac_address) == 1088
        && offsetof(strucUPnPDevice, tcp_port) == 1124 && offsetof(strucUPnPDevice, dhcp) == 1128
        && sizeof(strucUPnPDevice) == 1132,
    "strucUPnPDevice layout");
#endif
