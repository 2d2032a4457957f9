#pragma once
/* Firmware records and exports of libVXDataStream: package headers, update progress,
 * update options, the update driver, validation scripts, the reboot notification.
 *
 * Firmware results: 1 success, 0 failure with the code in the trailing int* (may be null):
 * 3 stream not open, 8 invalid argument, 9 package refused, 10 unknown suffix or memory
 * format, 11 no answer or protocol failure, 12 package buffer, 13 the reader reported a
 * write error, 14 no block to update, 15 file cannot be opened, 17 package does not fit
 * the reader, 18 product differs or a .pak/.pk2 cannot be pre-checked.
 */
#include <stddef.h>
#include <stdint.h>

#include "vxds.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    VXDS_FW_OK = 0,
    VXDS_FW_NOT_OPEN = 3,
    VXDS_FW_INVALID = 8,
    VXDS_FW_REFUSED = 9,
    VXDS_FW_SUFFIX = 10,
    VXDS_FW_PROTOCOL = 11,
    VXDS_FW_BUFFER = 12,
    VXDS_FW_WRITE_ERROR = 13,
    VXDS_FW_NO_BLOCK = 14,
    VXDS_FW_OPEN = 15,
    VXDS_FW_NOT_FIT = 17,
    VXDS_FW_PRODUCT = 18
};

/* PackageKind */
enum { VXDS_PKG_PAK = 1, VXDS_PKG_BIN = 2, VXDS_PKG_NFP = 3, VXDS_PKG_EFP = 4, VXDS_PKG_EFPX = 5 };
/* block kinds */
enum { VXDS_BLOCK_BOOT = 1, VXDS_BLOCK_KERN = 2, VXDS_BLOCK_FLAH = 3, VXDS_BLOCK_APPL = 4 };
/* memory formats of vxds_get_kernel_data_info and vxds_update_firmware_data */
enum { VXDS_MEM_PAK = 1, VXDS_MEM_BIN = 2, VXDS_MEM_PK2 = 3, VXDS_MEM_NFP = 4 };

typedef struct KernelBlock {
    uint32_t kind; /* 1..4 */
    uint32_t offset;
    uint32_t length;
    uint32_t number;
} KernelBlock;

/* One image entry of an expanded .efp package, 288 bytes. */
typedef struct KernelEntry {
    uint32_t kind; /* 1..4, 0 when the code was not recognised */
    uint32_t offset;
    uint32_t length;
    uint32_t number;
    char prefix[32];
    char area[24];
    char record[16];
    char image_class[4];
    uint32_t base_system;
    char version_first[32];
    char version_second[32];
    uint32_t area_value;
    uint8_t reserved[124];
} KernelEntry;

/* 4832 bytes, filled by the package readers; the rows of `u` belong to one kind each. */
typedef struct KernelInfo {
    uint32_t kern_offset; /* last "kern" image */
    uint32_t kern_length;
    uint32_t kind; /* PackageKind */
    char hardwareName[32];
    union {
        struct {
            char firmwareVersion[32];
            char decoderVersion[32];
            uint32_t file_size;
            uint32_t block_count;
            KernelBlock blocks[3];
        } pak;
        struct {
            char version[24];
            char date[16];
            char specialInfo[24];
            char productInfo[100];
            uint32_t file_size;
            uint32_t block_count;
            KernelBlock blocks[4];
        } bin;
        struct {
            char version[32];
            char date[16];
            uint32_t zero;
            uint32_t devicetype;
            uint32_t local_blocks;
            uint32_t extend_blocks;
            KernelBlock blocks[16];
        } nfp;
        struct {
            char version[32];
            char date[16];
            uint32_t zero;
            uint32_t devicetype;
            uint32_t local_blocks;
            uint32_t extend_blocks;
            char productMod[20];
            char CPUMod[32];
            uint32_t transfer_mode;
            KernelBlock blocks[16];
        } efp;
        struct {
            char version[32];
            char date[16];
            uint32_t layout;
            uint32_t devicetype;
            char productMod[20];
            char CPUMod[32];
            uint32_t transfer_mode;
            char lowest[32];
            char highest[32];
            uint32_t entry_count;
            KernelEntry entries[16];
        } efpx;
        uint8_t raw[4832 - 44];
    } u;
} KernelInfo;

/* 84 bytes; another thread may poll it while a transfer runs (each field is written whole). */
typedef struct UpdateStatus {
    int32_t switch_progress;
    int32_t param_progress;
    int32_t send_progress;
    int32_t finish_progress;
    int32_t phase; /* 0 switching, 1 parameters, 2 sending, 3 completion */
    uint8_t unused0[4];
    int32_t block_index;
    uint8_t unused1[8];
    uint8_t block_kinds[16]; /* 16 marks an extension block */
    uint8_t reset_prompt;
    uint8_t baud_fallback;
    uint8_t unused2[30];
} UpdateStatus;

/* The five progress fields of UpdateStatus alone. */
typedef struct UpdateProgress {
    int32_t switch_progress;
    int32_t param_progress;
    int32_t send_progress;
    int32_t finish_progress;
    int32_t phase;
} UpdateProgress;

enum { VXDS_OPT_KEEP_BAUD = 1u << 1, VXDS_OPT_NO_FORCE_CLOSE = 1u << 2 };

/* 32 bytes, optional. */
typedef struct UpdateOptions {
    uint32_t size; /* 32 */
    uint32_t flags;
    uint16_t boot_wait_ms;
    uint8_t try_wait_ms;
    uint8_t reserved8;
    uint32_t reserved[5];
} UpdateOptions;

/* block-kind mask: bits 1..4 select kinds (0 = 30); mask >> 30: 0 all, 1 extension images
 * only, 2 main images only */
enum { VXDS_MASK_ALL = 30u, VXDS_MASK_EXTENSION_ONLY = 1u << 30, VXDS_MASK_MAIN_ONLY = 2u << 30 };

/* packages */
VXDS_EXPORT int vxds_get_kernel_info(const VXDS_CHAR16 *path, KernelInfo *info, int *err);
VXDS_EXPORT int vxds_get_kernel_data_info(const void *data, size_t size, int format,
                                          KernelInfo *info, int *err);

/* updates */
VXDS_EXPORT int vxds_update_firmware_file_1(vxds_handle h, const VXDS_CHAR16 *path, int precheck,
                                            uint32_t mask, UpdateStatus *status,
                                            const UpdateOptions *options, int *err);
VXDS_EXPORT int vxds_update_firmware_file(vxds_handle h, const VXDS_CHAR16 *path, uint32_t mask,
                                          UpdateStatus *status, const UpdateOptions *options,
                                          int *err);
VXDS_EXPORT int vxds_update_firmware_data(vxds_handle h, const void *data, size_t size,
                                          int format, uint32_t mask, UpdateStatus *status,
                                          const UpdateOptions *options, int *err);
VXDS_EXPORT int vxds_update_kernel_file(vxds_handle h, const VXDS_CHAR16 *path,
                                        UpdateProgress *progress, int *err);
VXDS_EXPORT int vxds_update_kernel(vxds_handle h, const void *image, size_t size,
                                   UpdateProgress *progress, int *err);

/* validation scripts */
VXDS_EXPORT void vxds_write_script(const char *name, const char *source);
VXDS_EXPORT int vxds_clear_script(const char *name);

/* reboot notification: the callback runs on the monitor thread for every device arrival */
typedef void (*vxds_reboot_callback)(const VXDS_CHAR16 *node_path, void *context);
VXDS_EXPORT vxds_reboot_callback vxds_RegisterUpdateFirmwareReboot(vxds_reboot_callback callback,
                                                                   void *context);
VXDS_EXPORT void vxds_UnRegisterUpdateFirmwareReboot(void);

#ifdef __cplusplus
}

static_assert(sizeof(KernelBlock) == 16, "KernelBlock is 16 bytes");
static_assert(sizeof(KernelEntry) == 288, "KernelEntry is 288 bytes");
static_assert(offsetof(KernelEntry, prefix) == 16 && offsetof(KernelEntry, area) == 48
                  && offsetof(KernelEntry, record) == 72
                  && offsetof(KernelEntry, image_class) == 88
                  && offsetof(KernelEntry, base_system) == 92
                  && offsetof(KernelEntry, version_first) == 96
                  && offsetof(KernelEntry, version_second) == 128
                  && offsetof(KernelEntry, area_value) == 160,
              "KernelEntry layout");
static_assert(sizeof(KernelInfo) == 4832, "KernelInfo is a 4832-byte record");
static_assert(offsetof(KernelInfo, kind) == 8 && offsetof(KernelInfo, hardwareName) == 12
                  && offsetof(KernelInfo, u.pak.firmwareVersion) == 44
                  && offsetof(KernelInfo, u.pak.decoderVersion) == 76
                  && offsetof(KernelInfo, u.pak.file_size) == 108
                  && offsetof(KernelInfo, u.pak.block_count) == 112
                  && offsetof(KernelInfo, u.pak.blocks) == 116,
              "KernelInfo layout of .pak/.pk2");
static_assert(offsetof(KernelInfo, u.bin.date) == 68 && offsetof(KernelInfo, u.bin.specialInfo) == 84
                  && offsetof(KernelInfo, u.bin.productInfo) == 108
                  && offsetof(KernelInfo, u.bin.file_size) == 208
                  && offsetof(KernelInfo, u.bin.block_count) == 212
                  && offsetof(KernelInfo, u.bin.blocks) == 216,
              "KernelInfo layout of .bin");
static_assert(offsetof(KernelInfo, u.nfp.date) == 76 && offsetof(KernelInfo, u.nfp.zero) == 92
                  && offsetof(KernelInfo, u.nfp.devicetype) == 96
                  && offsetof(KernelInfo, u.nfp.local_blocks) == 100
                  && offsetof(KernelInfo, u.nfp.extend_blocks) == 104
                  && offsetof(KernelInfo, u.nfp.blocks) == 108,
              "KernelInfo layout of .nfp");
static_assert(offsetof(KernelInfo, u.efp.productMod) == 108
                  && offsetof(KernelInfo, u.efp.CPUMod) == 128
                  && offsetof(KernelInfo, u.efp.transfer_mode) == 160
                  && offsetof(KernelInfo, u.efp.blocks) == 164,
              "KernelInfo layout of .efp");
static_assert(offsetof(KernelInfo, u.efpx.layout) == 92
                  && offsetof(KernelInfo, u.efpx.productMod) == 100
                  && offsetof(KernelInfo, u.efpx.CPUMod) == 120
                  && offsetof(KernelInfo, u.efpx.transfer_mode) == 152
                  && offsetof(KernelInfo, u.efpx.lowest) == 156
                  && offsetof(KernelInfo, u.efpx.highest) == 188
                  && offsetof(KernelInfo, u.efpx.entry_count) == 220
                  && offsetof(KernelInfo, u.efpx.entries) == 224,
              "KernelInfo layout of expanded .efp");
static_assert(sizeof(UpdateStatus) == 84, "UpdateStatus is an 84-byte record");
static_assert(offsetof(UpdateStatus, phase) == 16 && offsetof(UpdateStatus, block_index) == 24
                  && offsetof(UpdateStatus, block_kinds) == 36
                  && offsetof(UpdateStatus, reset_prompt) == 52
                  && offsetof(UpdateStatus, baud_fallback) == 53,
              "UpdateStatus layout");
static_assert(sizeof(UpdateProgress) == 20, "UpdateProgress is the head of UpdateStatus");
static_assert(sizeof(UpdateOptions) == 32, "UpdateOptions is a 32-byte record");
static_assert(offsetof(UpdateOptions, boot_wait_ms) == 8
                  && offsetof(UpdateOptions, try_wait_ms) == 10
                  && offsetof(UpdateOptions, reserved) == 12,
              "UpdateOptions layout");
#endif
