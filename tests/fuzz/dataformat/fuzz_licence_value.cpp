// Any text as a reader's driving-licence value: decoding always ends inside its buffer,
// and what it read encodes and decodes back to the same entries and switches.
#include "licensecodec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static LicenseCodeTables tables;
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 8192)));
    LicenseCodeSelection selection;
    bool advanced = size > 0 && data[0] & 1, extract = size > 0 && data[0] & 2;
    tables.decodeValue(text, selection, advanced, extract);

    const QString value = LicenseCodeTables::encodeValue(selection, QString(), advanced, extract);
    // Only values whose payload count fits its three digits, as the studio's limit keeps them.
    if (value.size() > LicenseCodeTables::MaxValueLength)
        return 0;
    LicenseCodeSelection back;
    bool a = !advanced, x = !extract;
    if (!tables.decodeValue(value, back, a, x) || back != selection || a != advanced || x != extract)
        __builtin_trap();
    return 0;
}
