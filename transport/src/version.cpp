// Start-up, version, device path parsing and diagnostics.
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <vector>

#include "../os/os.h"
#include "datastream.h"
#include "logging.h"
#include "vxdsregistry.h"

#ifndef VXDS_VERSION_MAJOR
#define VXDS_VERSION_MAJOR 0
#define VXDS_VERSION_MINOR 0
#define VXDS_VERSION_PATCH 0
#define VXDS_VERSION_TWEAK 0
#endif

namespace vxds {

int tcp_probe(const char *host, const char *port);

namespace {

// The version resource of this platform: a section ".vxversion" holding a magic and the
// four 16-bit components, read back from the file itself.
struct VersionResource
{
    char magic[8];
    uint16_t major, minor, build, revision;
};

__attribute__((section(".vxversion"), used)) const VersionResource k_version_resource
    = { { 'V', 'X', 'V', 'E', 'R', 'S', '1', '\0' }, VXDS_VERSION_MAJOR, VXDS_VERSION_MINOR,
        VXDS_VERSION_PATCH, VXDS_VERSION_TWEAK };

uint64_t read_version_resource(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    Elf64_Ehdr eh {};
    if (!file.read(reinterpret_cast<char *>(&eh), sizeof eh)
        || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64
        || eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 || eh.e_shnum > 4096
        || eh.e_shstrndx >= eh.e_shnum)
        return 0;
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    file.seekg(std::streamoff(eh.e_shoff));
    if (!file.read(reinterpret_cast<char *>(sections.data()),
                   std::streamsize(sections.size() * sizeof(Elf64_Shdr))))
        return 0;
    const Elf64_Shdr &names = sections[eh.e_shstrndx];
    if (names.sh_size > (1u << 20))
        return 0;
    std::vector<char> strtab(names.sh_size + 1, '\0');
    file.seekg(std::streamoff(names.sh_offset));
    if (!file.read(strtab.data(), std::streamsize(names.sh_size)))
        return 0;
    for (const Elf64_Shdr &s : sections) {
        if (s.sh_name >= names.sh_size || std::strcmp(&strtab[s.sh_name], ".vxversion") != 0
            || s.sh_size < sizeof(VersionResource))
            continue;
        VersionResource v {};
        file.seekg(std::streamoff(s.sh_offset));
        if (!file.read(reinterpret_cast<char *>(&v), sizeof v)
            || std::memcmp(v.magic, k_version_resource.magic, sizeof v.magic) != 0)
            return 0;
        return (uint64_t(v.major) << 48) | (uint64_t(v.minor) << 32) | (uint64_t(v.build) << 16)
            | v.revision;
    }
    return 0;
}

int hex_digits(const char16_t *&p, int count, int *out)
{
    int v = 0;
    for (int i = 0; i < count; ++i, ++p) {
        const char16_t c = *p;
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return 0;
        v = v * 16 + d;
    }
    *out = v;
    return 1;
}

bool starts(const char16_t *&p, const char16_t *word)
{
    const char16_t *q = p;
    for (; *word; ++word, ++q)
        if (*q != *word)
            return false;
    p = q;
    return true;
}

__attribute__((constructor)) void library_load()
{
    log_path();
    reload_settings_at_load();
}

} // namespace

uint32_t pack_lib_version(uint64_t v)
{
    const uint32_t major = uint32_t(v >> 48) & 0xFFFF, minor = uint32_t(v >> 32) & 0xFFFF;
    const uint32_t build = uint32_t(v >> 16) & 0xFFFF, revision = uint32_t(v) & 0xFFFF;
    return revision + build * 16 + minor * 256 + major * 4096;
}

} // namespace vxds

using namespace vxds;

extern "C" {

uint64_t vxds_get_version(const char16_t *path)
{
    return read_version_resource(path ? to_utf8(path) : vxos::module_path());
}

uint32_t vxds_get_lib_version(void)
{
    return pack_lib_version(vxds_get_version(nullptr));
}

int vxds_get_info(const char16_t *text, int *vendor_id, int *product_id, int *interface_number,
                  uint8_t *has_interface)
{
    if (!text)
        return 0;
    const char16_t *p = text;
    int v = 0;
    if (!starts(p, u"vid_") || !hex_digits(p, 4, &v))
        return 0;
    if (vendor_id)
        *vendor_id = v;
    if (!starts(p, u"&pid_") || !hex_digits(p, 4, &v))
        return 0;
    if (product_id)
        *product_id = v;
    if (has_interface)
        *has_interface = 0;
    if (*p == u'&') {
        ++p;
        if (starts(p, u"mi_")) {
            if (!hex_digits(p, 2, &v))
                return 0;
            if (interface_number)
                *interface_number = v;
            if (has_interface)
                *has_interface = 1;
        }
    }
    return (*p == u'#' || *p == u'&') ? 1 : 0;
}

int vxds_debug(int mode, const char *a, const char *b)
{
    switch (mode) {
    case 0:
    case 1: {
        CShareMemoryCtrl ctrl;
        int count = 0;
        ctrl.updateShareMemory(&count, 1);
        if (mode == 1)
            ctrl.cleanShareMemoryAll();
        return count;
    }
    case 2:
    case 3:
        return a && b ? tcp_probe(a, b) : 0;
    default:
        return 0;
    }
}

int vxds_gtest(void)
{
    std::fputs("No GTEST!\n", stdout);
    std::fflush(stdout);
    return 0;
}

} // extern "C"
