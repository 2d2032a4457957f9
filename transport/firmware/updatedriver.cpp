// The firmware update exports: read the package, check it belongs to the reader, build the
// block list, let the reader's script judge each block, run the boot-loader transfer.
#include <cstring>
#include <vector>

#include "bootloader.h"
#include "datastream.h"
#include "identify.h"
#include "logging.h"
#include "package.h"
#include "scripts.h"
#include "updatedriver.h"

namespace vxds::fw {

namespace {

int fail(int code, int *err)
{
    VXLOG(2, "%s=%i", "error", code);
    if (err)
        *err = code;
    return 0;
}

bool kind_selected(uint32_t mask, uint32_t kind)
{
    return (mask >> kind) & 1u;
}

struct BlockList
{
    UpdateBlock blocks[16];
    int main = 0, ext = 0;
    UpdateBlock scratch[16];
    int scratch_main = 0, scratch_ext = 0;

    // Validation first; accepted blocks keep the package's order, main before extension.
    void candidate(const uint8_t *base, uint32_t offset, uint32_t length, uint32_t kind,
                   uint32_t number, uint32_t class_bits, const char *prefix, bool extension)
    {
        UpdateBlock b;
        b.data = base + offset;
        b.length = length;
        b.kind = kind;
        b.number = number;
        b.class_bits = class_bits;
        if (prefix)
            copy_text(b.prefix, sizeof b.prefix, prefix, 32);
        if (!runFirmwareValidation(b, "FWULUA", "FirmwareValidation"))
            return;
        if (scratch_main + scratch_ext == 16)
            return;
        if (extension)
            scratch[16 - 1 - scratch_ext++] = b; // filled from the end, reversed below
        else
            scratch[scratch_main++] = b;
    }
    void finish()
    {
        main = scratch_main;
        ext = scratch_ext;
        for (int i = 0; i < main; ++i)
            blocks[i] = scratch[i];
        for (int i = 0; i < ext; ++i)
            blocks[main + i] = scratch[16 - 1 - i];
    }
};

} // namespace

bool validOptions(const UpdateOptions *o)
{
    if (!o)
        return true;
    if (o->size != sizeof(UpdateOptions))
        return false;
    if (o->flags & ~uint32_t(VXDS_OPT_KEEP_BAUD | VXDS_OPT_NO_FORCE_CLOSE))
        return false;
    if (o->boot_wait_ms > 60000 || o->reserved8 != 0)
        return false;
    for (uint32_t r : o->reserved)
        if (r)
            return false;
    return true;
}

int precheck(DataStream *ds, const KernelInfo &info, const std::string &product)
{
    const bool pak = info.kind == VXDS_PKG_PAK;
    if (pak)
        VXLOG(2, "%s", ".pak/.pk2 cannot be pre-checked");
    if (!probeApplication(ds, 500, 1))
        return pak ? VXDS_FW_PRODUCT : 0;
    std::string value;
    if (query(ds, "CPNQRY", value))
        return VXDS_FW_NOT_FIT;
    if (query(ds, "PRNQRY", value) && value == product)
        return pak ? VXDS_FW_PRODUCT : 0;
    return checkConnect(ds) ? VXDS_FW_PRODUCT : VXDS_FW_PROTOCOL;
}

int updateDriver(DataStream *ds, const std::string *path, const uint8_t *data, size_t size,
                 int format, bool with_precheck, uint32_t mask, UpdateStatus *status,
                 UpdateProgress *progress, const UpdateOptions *options)
{
    if (!ds || (status && progress))
        return VXDS_FW_INVALID;
    if (mask == 0)
        mask = VXDS_MASK_ALL;
    const uint32_t mode = mask >> 30;
    if (mode == 3 || (mode != 1 && (mask & VXDS_MASK_ALL) == 0))
        return VXDS_FW_INVALID;
    KernelInfo info;
    std::vector<uint8_t> content;
    int r;
    if (path) {
        r = read_package_file(*path, &info, &content);
        if (r == 0 && content.empty())
            r = VXDS_FW_BUFFER;
        data = content.data();
    } else {
        r = read_package_data(data, size, format, &info);
    }
    if (r)
        return r;
    BlockList list;
    std::string product;
    bool use_upgrade = false;
    auto take_table = [&](const KernelBlock *blocks, uint32_t local, uint32_t total) {
        for (uint32_t i = 0; i < total; ++i) {
            const KernelBlock &b = blocks[i];
            const bool ext = i >= local;
            if (ext ? mode == 2 : (mode == 1 || !kind_selected(mask, b.kind)))
                continue;
            list.candidate(data, b.offset, b.length, b.kind, b.number, 0, nullptr, ext);
        }
    };
    switch (info.kind) {
    case VXDS_PKG_PAK:
        fetchDeviceScript(ds, "FWULUA");
        for (uint32_t i = 0; i < info.u.pak.block_count; ++i) {
            const KernelBlock &b = info.u.pak.blocks[i];
            if (b.kind != VXDS_BLOCK_BOOT && kind_selected(mask, b.kind) && mode != 1)
                list.candidate(data, b.offset, b.length, b.kind, 0, 0, nullptr, false);
        }
        break;
    case VXDS_PKG_BIN:
        fetchDeviceScript(ds, "FWULUA");
        product = info.hardwareName;
        use_upgrade = true;
        for (uint32_t i = 0; i < info.u.bin.block_count; ++i) {
            const KernelBlock &b = info.u.bin.blocks[i];
            if (kind_selected(mask, b.kind) && mode != 1)
                list.candidate(data, b.offset, b.length, b.kind, b.number, 0, nullptr, false);
        }
        break;
    case VXDS_PKG_NFP:
        fetchDeviceScript(ds, "FWULUA");
        product = info.hardwareName;
        use_upgrade = info.u.nfp.devicetype == 1;
        take_table(info.u.nfp.blocks, info.u.nfp.local_blocks,
                   info.u.nfp.local_blocks + info.u.nfp.extend_blocks);
        break;
    case VXDS_PKG_EFP:
        if (!checkProductEFP(ds, info.u.efp.productMod, info.u.efp.CPUMod))
            return VXDS_FW_NOT_FIT;
        use_upgrade = info.u.efp.devicetype == 1;
        take_table(info.u.efp.blocks, info.u.efp.local_blocks,
                   info.u.efp.local_blocks + info.u.efp.extend_blocks);
        break;
    case VXDS_PKG_EFPX: {
        AreaTable base, system;
        if (!checkUpdateEFP(ds, info, base, system)) {
            VXLOG(3, "%s", "checkUpdateEFP Failed");
            return VXDS_FW_NOT_FIT;
        }
        for (uint32_t i = 0; i < info.u.efpx.entry_count; ++i) {
            const KernelEntry &e = info.u.efpx.entries[i];
            if (!kind_selected(mask, e.kind))
                continue;
            int subclass = 0;
            if (!checkUpdateEFP2Block(e, base, system, subclass)) {
                VXLOG(4, "checkUpdateEFP2Block Block%i, Failed", int(i));
                continue;
            }
            const bool ext = subclass == 1 && g_has_base_system.load();
            list.candidate(data, e.offset, e.length, e.kind, e.number, 1u << subclass, e.prefix,
                           ext);
        }
        break;
    }
    default:
        return VXDS_FW_REFUSED;
    }
    list.finish();
    VXLOG(5, "total blocks:%u+%u", unsigned(list.main), unsigned(list.ext));
    if (list.main + list.ext == 0) {
        VXLOG(2, "%s", "No Block to Update.");
        return VXDS_FW_NO_BLOCK;
    }
    if (info.kind == VXDS_PKG_EFP || info.kind == VXDS_PKG_EFPX) {
        const uint32_t transfer = info.kind == VXDS_PKG_EFP ? info.u.efp.transfer_mode
                                                            : info.u.efpx.transfer_mode;
        return upgrade_kernel_efp(ds, list.blocks, list.main, int(transfer), status, progress,
                                  use_upgrade, options, list.ext);
    }
    if (with_precheck) {
        if (int c = precheck(ds, info, product))
            return c;
    }
    return upgrade_kernel(ds, list.blocks, list.main, status, progress, use_upgrade, options,
                          list.ext);
}

} // namespace vxds::fw

using namespace vxds::fw;

static vxds::DataStream *stream_of(vxds_handle h)
{
    return static_cast<vxds::DataStream *>(h);
}

static int finish(int code, int *err)
{
    if (code)
        return fail(code, err);
    if (err)
        *err = 0;
    return 1;
}

extern "C" {

int vxds_update_firmware_file_1(vxds_handle h, const char16_t *path, int precheck_flag,
                                uint32_t mask, UpdateStatus *status, const UpdateOptions *options,
                                int *err)
{
    VXLOG(4, "Enter %s", "vxds_update_firmware_file_1");
    if (!validOptions(options) || !path)
        return fail(VXDS_FW_INVALID, err);
    const std::string p = vxds::to_utf8(path);
    return finish(updateDriver(stream_of(h), &p, nullptr, 0, 0, precheck_flag == 1, mask, status,
                               nullptr, options),
                  err);
}

int vxds_update_firmware_file(vxds_handle h, const char16_t *path, uint32_t mask,
                              UpdateStatus *status, const UpdateOptions *options, int *err)
{
    if (!validOptions(options) || !path)
        return fail(VXDS_FW_INVALID, err);
    const std::string p = vxds::to_utf8(path);
    return finish(
        updateDriver(stream_of(h), &p, nullptr, 0, 0, false, mask, status, nullptr, options), err);
}

int vxds_update_firmware_data(vxds_handle h, const void *data, size_t size, int format,
                              uint32_t mask, UpdateStatus *status, const UpdateOptions *options,
                              int *err)
{
    if (!validOptions(options) || !data)
        return fail(VXDS_FW_INVALID, err);
    return finish(updateDriver(stream_of(h), nullptr, static_cast<const uint8_t *>(data), size,
                               format, false, mask, status, nullptr, options),
                  err);
}

int vxds_update_kernel_file(vxds_handle h, const char16_t *path, UpdateProgress *progress,
                            int *err)
{
    if (!path)
        return fail(VXDS_FW_INVALID, err);
    const std::string p = vxds::to_utf8(path);
    const int code = updateDriver(stream_of(h), &p, nullptr, 0, 0, false, 4, nullptr, progress,
                                  nullptr);
    if (code)
        VXLOG(2, "%s", "Error Update");
    return finish(code, err);
}

int vxds_update_kernel(vxds_handle h, const void *image, size_t size, UpdateProgress *progress,
                       int *err)
{
    if (!image || size == 0 || size > 0xFFFFFFFFu)
        return fail(VXDS_FW_INVALID, err);
    UpdateBlock b;
    b.data = static_cast<const uint8_t *>(image);
    b.length = uint32_t(size);
    b.kind = VXDS_BLOCK_KERN;
    return finish(upgrade_kernel(stream_of(h), &b, 1, nullptr, progress, false, nullptr, 0), err);
}

} // extern "C"
