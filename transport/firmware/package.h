#pragma once
// Firmware package readers: one parser per kind over a file or a memory buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vxdsfirmware.h"

namespace vxds::fw {

// CRC-32 of zlib and PNG, continued from `running` (0 to start).
uint32_t crc32(uint32_t running, const void *data, size_t length);

// Random access to the package bytes; reads never go past size().
class Source
{
public:
    virtual ~Source() = default;
    virtual uint64_t size() const = 0;
    virtual bool read(uint64_t offset, void *buffer, size_t length) const = 0;
};

class MemorySource : public Source
{
public:
    MemorySource(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, void *buffer, size_t length) const override;

private:
    const uint8_t *m_data;
    size_t m_size;
};

// The reader a file suffix selects.
enum class Suffix { None, Pak, Pk2, Bin, Nfp, Efp };
Suffix suffix_of(const std::string &path);

// Runs the reader of `suffix` over `src`; 0 or an error code (9 refused, 10 no reader).
int read_package(const Source &src, Suffix suffix, KernelInfo *info);

// The file form: 0 or 8, 9, 10, 12, 15; `content` (when given) receives the whole file.
int read_package_file(const std::string &path, KernelInfo *info, std::vector<uint8_t> *content);
// The memory form: formats 1 .pak, 2 .bin, 3 .pk2, 4 .nfp.
int read_package_data(const uint8_t *data, size_t size, int format, KernelInfo *info);

// Copies a NUL-padded field into a NUL-terminated field, cutting to fit.
void copy_text(char *dst, size_t dst_width, const char *src, size_t src_width);

// Block kind of a 4-character code: 1..4, "exfl" 3 when allowed, else 0.
uint32_t block_kind(const char code[4], bool allow_exfl);

} // namespace vxds::fw
