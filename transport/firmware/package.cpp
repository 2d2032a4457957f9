// Firmware package readers. Every bound is checked in 64 bits before anything is read, so
// no field of a hostile package can make a read leave the file or the buffer.
#include "package.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "logging.h"

namespace vxds::fw {

uint32_t crc32(uint32_t running, const void *data, size_t length)
{
    const auto *p = static_cast<const Bytef *>(data);
    uLong crc = running;
    while (length > 0) {
        const uInt n = uInt(std::min<size_t>(length, 1u << 30));
        crc = ::crc32(crc, p, n);
        p += n;
        length -= n;
    }
    return uint32_t(crc);
}

bool MemorySource::read(uint64_t offset, void *buffer, size_t length) const
{
    if (offset > m_size || length > m_size - offset)
        return false;
    std::memcpy(buffer, m_data + offset, length);
    return true;
}

namespace {

class FileSource : public Source
{
public:
    FileSource(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, void *buffer, size_t length) const override
    {
        if (offset > m_size || length > m_size - offset)
            return false;
        auto *p = static_cast<uint8_t *>(buffer);
        while (length > 0) {
            const ssize_t n = ::pread(m_fd, p, length, off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            offset += uint64_t(n);
            length -= size_t(n);
        }
        return true;
    }

private:
    int m_fd;
    uint64_t m_size;
};

uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool in_file(const Source &src, uint64_t offset, uint64_t length)
{
    return offset <= src.size() && length <= src.size() - offset;
}

// CRC of [begin, end) in 4096-byte pieces.
bool crc_range(const Source &src, uint64_t begin, uint64_t end, uint32_t &crc)
{
    if (end < begin || !in_file(src, begin, end - begin))
        return false;
    uint8_t piece[4096];
    while (begin < end) {
        const size_t n = size_t(std::min<uint64_t>(sizeof piece, end - begin));
        if (!src.read(begin, piece, n))
            return false;
        crc = crc32(crc, piece, n);
        begin += n;
    }
    return true;
}

int refuse(const char *why)
{
    VXLOG(4, "%s %s", "package refused:", why);
    return VXDS_FW_REFUSED;
}

void note_kern(KernelInfo *info, uint32_t kind, uint32_t offset, uint32_t length)
{
    if (kind == VXDS_BLOCK_KERN) {
        info->kern_offset = offset;
        info->kern_length = length;
    }
}

// 32-byte texts of .pak/.pk2 headers: the last two bytes are forced to NUL first.
void copy_text30(char *dst, const uint8_t *src)
{
    char field[32];
    std::memcpy(field, src, 32);
    field[30] = field[31] = 0;
    copy_text(dst, 32, field, 32);
}

int read_bin(const Source &src, KernelInfo *info)
{
    constexpr uint64_t trailer_size = 588;
    const uint64_t size = src.size();
    if (size < trailer_size)
        return refuse("short .bin");
    uint8_t t[trailer_size];
    const uint64_t trailer_at = size - trailer_size;
    if (!src.read(trailer_at, t, sizeof t) || std::memcmp(t, "uIMG", 4) != 0)
        return refuse("no uIMG trailer");
    uint64_t covered = 0;
    uint32_t count = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t *e = t + 220 + 76 * i;
        const uint32_t offset = le32(e), length = le32(e + 4);
        if (length == 0)
            break;
        if (!in_file(src, offset, length))
            return refuse("image outside the file");
        covered += length;
        const uint32_t kind = block_kind(reinterpret_cast<const char *>(e + 8), false);
        if (kind && e[13] == 0) {
            KernelBlock &b = info->u.bin.blocks[count++];
            b = { kind, offset, length, le32(e + 40) };
            note_kern(info, kind, offset, length);
        }
    }
    // the CRC runs over the sum of the lengths from the start of the file
    if (covered > size)
        return refuse("images longer than the file");
    uint32_t crc = 0;
    if (!crc_range(src, 0, covered, crc))
        return refuse("short read");
    uint8_t zeroed[trailer_size];
    std::memcpy(zeroed, t, sizeof zeroed);
    std::memset(zeroed + 8, 0, 4);
    crc = crc32(crc, zeroed, sizeof zeroed);
    if (crc != le32(t + 8))
        return refuse("CRC mismatch");
    info->kind = VXDS_PKG_BIN;
    info->u.bin.file_size = uint32_t(size);
    info->u.bin.block_count = count;
    copy_text(info->hardwareName, 32, reinterpret_cast<const char *>(t + 20), 32);
    copy_text(info->u.bin.version, 24, reinterpret_cast<const char *>(t + 52), 24);
    copy_text(info->u.bin.date, 16, reinterpret_cast<const char *>(t + 76), 16);
    copy_text(info->u.bin.specialInfo, 24, reinterpret_cast<const char *>(t + 92), 24);
    copy_text(info->u.bin.productInfo, 100, reinterpret_cast<const char *>(t + 116), 104);
    return 0;
}

int read_pak(const Source &src, bool pk2, KernelInfo *info)
{
    const uint64_t header_size = pk2 ? 2260 : 2268;
    const uint64_t size = src.size();
    if (size <= header_size)
        return refuse("short .pak");
    std::vector<uint8_t> h(header_size);
    if (!src.read(0, h.data(), h.size()))
        return refuse("short read");
    if (le32(h.data()) != (pk2 ? 0xABCDEF89u : 0x89ABCDEFu))
        return refuse("wrong magic");
    if (le32(h.data() + 4) != size)
        return refuse("size mismatch");
    struct Image { uint32_t present, length, offset; };
    Image img[3];
    if (pk2) {
        img[0] = { 1, le32(&h[16]), le32(&h[20]) };
        img[1] = { 1, le32(&h[92]), le32(&h[96]) };
        img[2] = { 1, le32(&h[200]), le32(&h[204]) };
    } else {
        img[0] = { le32(&h[12]), le32(&h[16]), le32(&h[20]) };
        img[1] = { le32(&h[92]), le32(&h[96]), le32(&h[100]) };
        img[2] = { le32(&h[204]), le32(&h[212]), le32(&h[216]) };
    }
    for (Image &i : img) {
        if (!i.present) {
            i.length = 0;
            continue;
        }
        if ((!pk2 && i.length == 0) || !in_file(src, i.offset, i.length))
            return refuse("image outside the file");
    }
    uint32_t crc = 0;
    if (!crc_range(src, 12, size, crc))
        return refuse("short read");
    if (crc != le32(&h[8]))
        return refuse("CRC mismatch");
    info->kind = VXDS_PKG_PAK;
    info->u.pak.file_size = uint32_t(size);
    const size_t texts = pk2 ? 104 : 108;
    copy_text30(info->hardwareName, &h[texts]);
    copy_text30(info->u.pak.firmwareVersion, &h[texts + 32]);
    copy_text30(info->u.pak.decoderVersion, &h[texts + 64]);
    info->kern_offset = img[1].offset;
    info->kern_length = img[1].length;
    uint32_t count = 0;
    for (uint32_t k = 0; k < 3; ++k)
        if (img[k].length != 0)
            info->u.pak.blocks[count++] = { k + 1, img[k].offset, img[k].length, 0 };
    info->u.pak.block_count = count;
    return 0;
}

constexpr char k_magic_nfp[] = "VXSFirmwarePackage";
constexpr char k_magic_efp[] = "VXSNewFirmwarePackage";
constexpr char k_magic_efpx[] = "VXSExpandFirmwarePackage";

bool magic_is(const uint8_t *field, const char *magic)
{
    uint8_t want[32] = {};
    std::memcpy(want, magic, std::strlen(magic));
    return std::memcmp(field, want, 32) == 0;
}

int read_efpx(const Source &src, KernelInfo *info);

int read_new(const Source &src, bool efp, KernelInfo *info)
{
    const uint64_t size = src.size();
    uint8_t h[1024];
    // an expanded package may be shorter than this header: the magic decides first
    if (!src.read(0, h, 32))
        return refuse("short header");
    if (!magic_is(h, efp ? k_magic_efp : k_magic_nfp)) {
        if (efp)
            return read_efpx(src, info);
        return refuse("wrong magic");
    }
    if (!src.read(0, h, sizeof h))
        return refuse("short header");
    const uint32_t local = le32(h + 248), extend = le32(h + 252);
    const uint64_t n = uint64_t(local) + extend;
    if (n < 1 || n > 16)
        return refuse("bad block count");
    const uint32_t mode = le32(h + 192);
    uint64_t largest_end = 0;
    KernelBlock *blocks = efp ? info->u.efp.blocks : info->u.nfp.blocks;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t *e = h + 256 + 48 * i;
        const uint32_t offset = le32(e), length = le32(e + 4);
        if (length == 0 || !in_file(src, offset, length))
            return refuse("image outside the file");
        const char *code = reinterpret_cast<const char *>(e + 8);
        uint32_t kind;
        if (i < local)
            kind = block_kind(code, false);
        else if (!efp || mode == 2)
            kind = std::memcmp(code, "exfl", 4) == 0 ? VXDS_BLOCK_FLAH : 0;
        else
            kind = block_kind(code, false);
        if (efp)
            VXLOG(5, "type=%x %c%c%c%c", le32(e + 8), code[0], code[1], code[2], code[3]);
        if (!kind)
            return refuse("bad block code");
        largest_end = std::max<uint64_t>(largest_end, uint64_t(offset) + length);
        blocks[i] = { kind, offset, length, le32(e + 12) };
        note_kern(info, kind, offset, length);
    }
    if (largest_end < 1024)
        return refuse("images inside the header");
    uint8_t zeroed[1024];
    std::memcpy(zeroed, h, sizeof zeroed);
    std::memset(zeroed + 32, 0, 4);
    uint32_t crc = crc32(0, zeroed, sizeof zeroed);
    if (!crc_range(src, 1024, largest_end, crc))
        return refuse("short read");
    if (crc != le32(h + 32))
        return refuse("CRC mismatch");
    info->kind = efp ? VXDS_PKG_EFP : VXDS_PKG_NFP;
    copy_text(info->hardwareName, 32, reinterpret_cast<const char *>(h + 96), 64);
    // the two layouts agree up to extend_blocks
    copy_text(info->u.nfp.version, 32, reinterpret_cast<const char *>(h + 64), 32);
    copy_text(info->u.nfp.date, 16, reinterpret_cast<const char *>(h + 48), 16);
    info->u.nfp.devicetype = le32(h + 44);
    info->u.nfp.local_blocks = local;
    info->u.nfp.extend_blocks = extend;
    if (efp) {
        copy_text(info->u.efp.productMod, 20, reinterpret_cast<const char *>(h + 212), 36);
        copy_text(info->u.efp.CPUMod, 32, reinterpret_cast<const char *>(h + 160), 32);
        info->u.efp.transfer_mode = mode;
    }
    (void)size;
    return 0;
}

int read_efpx(const Source &src, KernelInfo *info)
{
    constexpr uint64_t head = 324, entry_size = 412;
    const uint64_t size = src.size();
    uint8_t first[head + entry_size];
    if (!src.read(0, first, sizeof first))
        return refuse("short header");
    if (!magic_is(first, k_magic_efpx))
        return refuse("wrong magic");
    const uint64_t n = le32(first + 320);
    // bounded by the file itself before anything is allocated
    if (n < 1 || n > (size - head) / entry_size)
        return refuse("bad entry count");
    const uint64_t table_end = head + entry_size * n;
    std::vector<uint8_t> t(table_end);
    if (!src.read(0, t.data(), t.size()))
        return refuse("short read");
    uint64_t largest_end = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t *e = &t[head + entry_size * i];
        const uint32_t offset = le32(e), length = le32(e + 4);
        if (length == 0 || !in_file(src, offset, length))
            return refuse("image outside the file");
        largest_end = std::max<uint64_t>(largest_end, uint64_t(offset) + length);
    }
    std::memset(&t[32], 0, 4);
    uint32_t crc = crc32(0, t.data(), t.size());
    if (largest_end > table_end && !crc_range(src, table_end, largest_end, crc))
        return refuse("short read");
    if (crc != le32(first + 32))
        return refuse("CRC mismatch");
    uint32_t taken = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t *e = &t[head + entry_size * i];
        const char *cls = reinterpret_cast<const char *>(e + 276);
        if (le32(e + 272) != 0 || (cls[3] != '1' && cls[3] != '3'))
            continue;
        if (taken == 16)
            return refuse("more than 16 entries");
        KernelEntry &k = info->u.efpx.entries[taken++];
        char name[33] = {};
        std::memcpy(name, e + 8, 32);
        size_t base = std::strlen(name);
        if (char *colon = std::strchr(name, ':')) {
            base = size_t(colon - name);
            uint64_t number = 0;
            for (const char *p = colon + 1; *p >= '0' && *p <= '9'; ++p)
                number = std::min<uint64_t>(number * 10 + uint64_t(*p - '0'), 0xFFFFFFFFu);
            k.number = uint32_t(number);
        }
        if (base < 4)
            return refuse("short image name");
        k.kind = block_kind(name + base - 4, false);
        k.offset = le32(e);
        k.length = le32(e + 4);
        copy_text(k.prefix, 32, name, base - 4);
        copy_text(k.area, 24, reinterpret_cast<const char *>(e + 40), 24);
        copy_text(k.record, 16, reinterpret_cast<const char *>(e + 128), 16);
        std::memcpy(k.image_class, cls, 4);
        k.base_system = le32(e + 280);
        copy_text(k.version_first, 32, reinterpret_cast<const char *>(e + 348), 32);
        copy_text(k.version_second, 32, reinterpret_cast<const char *>(e + 380), 32);
        k.area_value = le32(e + 64);
        note_kern(info, k.kind, k.offset, k.length);
    }
    if (taken == 0)
        return refuse("no entry taken");
    info->kind = VXDS_PKG_EFPX;
    info->u.efpx.entry_count = taken;
    copy_text(info->hardwareName, 32, reinterpret_cast<const char *>(first + 96), 64);
    copy_text(info->u.efpx.version, 32, reinterpret_cast<const char *>(first + 64), 32);
    copy_text(info->u.efpx.date, 16, reinterpret_cast<const char *>(first + 48), 16);
    info->u.efpx.layout = le32(first + 36);
    info->u.efpx.devicetype = le32(first + 44);
    copy_text(info->u.efpx.productMod, 20, reinterpret_cast<const char *>(first + 212), 44);
    copy_text(info->u.efpx.CPUMod, 32, reinterpret_cast<const char *>(first + 160), 32);
    info->u.efpx.transfer_mode = le32(first + 192);
    copy_text(info->u.efpx.lowest, 32, reinterpret_cast<const char *>(first + 256), 32);
    copy_text(info->u.efpx.highest, 32, reinterpret_cast<const char *>(first + 288), 32);
    return 0;
}

bool lower_equal(const std::string &a, const char *b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

} // namespace

void copy_text(char *dst, size_t dst_width, const char *src, size_t src_width)
{
    if (dst_width == 0)
        return;
    const size_t n = std::min(strnlen(src, src_width), dst_width - 1);
    std::memcpy(dst, src, n);
    std::memset(dst + n, 0, dst_width - n);
}

uint32_t block_kind(const char code[4], bool allow_exfl)
{
    static const char *const codes[] = { "boot", "kern", "flah", "appl" };
    for (uint32_t k = 0; k < 4; ++k)
        if (std::memcmp(code, codes[k], 4) == 0)
            return k + 1;
    if (allow_exfl && std::memcmp(code, "exfl", 4) == 0)
        return VXDS_BLOCK_FLAH;
    return 0;
}

Suffix suffix_of(const std::string &path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return Suffix::None;
    const std::string s = path.substr(dot + 1);
    if (lower_equal(s, "pak"))
        return Suffix::Pak;
    if (lower_equal(s, "pk2"))
        return Suffix::Pk2;
    if (lower_equal(s, "nfp"))
        return Suffix::Nfp;
    if (lower_equal(s, "efp"))
        return Suffix::Efp;
    if (s.size() >= 3 && lower_equal(s.substr(0, 3), "bin"))
        return Suffix::Bin;
    return Suffix::None;
}

int read_package(const Source &src, Suffix suffix, KernelInfo *info)
{
    std::memset(info, 0, sizeof *info);
    switch (suffix) {
    case Suffix::Pak:
        return read_pak(src, false, info);
    case Suffix::Pk2:
        return read_pak(src, true, info);
    case Suffix::Bin:
        return read_bin(src, info);
    case Suffix::Nfp:
        return read_new(src, false, info);
    case Suffix::Efp:
        return read_new(src, true, info);
    case Suffix::None:
        break;
    }
    return VXDS_FW_SUFFIX;
}

int read_package_file(const std::string &path, KernelInfo *info, std::vector<uint8_t> *content)
{
    std::memset(info, 0, sizeof *info);
    const Suffix suffix = suffix_of(path);
    if (suffix == Suffix::None) {
        VXLOG(2, "%s=%i", "get_kernel_info", VXDS_FW_SUFFIX);
        return VXDS_FW_SUFFIX;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        VXLOG(2, "%s=%i", "get_kernel_info", VXDS_FW_OPEN);
        return VXDS_FW_OPEN;
    }
    struct stat st {};
    int result = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0
        || uint64_t(st.st_size) > 0x7FF00000u) {
        result = VXDS_FW_REFUSED;
    } else {
        const FileSource src(fd, uint64_t(st.st_size));
        result = read_package(src, suffix, info);
        if (result == 0 && content) {
            try {
                content->resize(size_t(st.st_size));
            } catch (const std::bad_alloc &) {
                result = VXDS_FW_BUFFER;
            }
            if (result == 0 && !src.read(0, content->data(), content->size())) {
                content->clear();
                result = VXDS_FW_BUFFER;
            }
        }
    }
    ::close(fd);
    if (result)
        VXLOG(2, "%s=%i", "get_kernel_info", result);
    return result;
}

int read_package_data(const uint8_t *data, size_t size, int format, KernelInfo *info)
{
    std::memset(info, 0, sizeof *info);
    Suffix suffix = Suffix::None;
    switch (format) {
    case VXDS_MEM_PAK:
        suffix = Suffix::Pak;
        break;
    case VXDS_MEM_BIN:
        suffix = Suffix::Bin;
        break;
    case VXDS_MEM_PK2:
        suffix = Suffix::Pk2;
        break;
    case VXDS_MEM_NFP:
        suffix = Suffix::Nfp;
        break;
    default:
        return VXDS_FW_SUFFIX;
    }
    const MemorySource src(data, size);
    return read_package(src, suffix, info);
}

} // namespace vxds::fw

extern "C" {

int vxds_get_kernel_info(const char16_t *path, KernelInfo *info, int *err)
{
    int result = VXDS_FW_INVALID;
    if (!path || !info)
        VXLOG(2, "%s=%i", "get_kernel_info", VXDS_FW_INVALID);
    else
        result = vxds::fw::read_package_file(vxds::to_utf8(path), info, nullptr);
    if (err)
        *err = result;
    return result == 0 ? 1 : 0;
}

int vxds_get_kernel_data_info(const void *data, size_t size, int format, KernelInfo *info,
                              int *err)
{
    int result = VXDS_FW_INVALID;
    if (data && info)
        result = vxds::fw::read_package_data(static_cast<const uint8_t *>(data), size, format,
                                             info);
    if (err)
        *err = result;
    return result == 0 ? 1 : 0;
}

} // extern "C"
