// Key/value payloads from devices: the reader never reads past the blob, and whatever it
// reads, writing it out again reads back the same.
#include "vxuihelper.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char *>(data), int(size));
    const QMap<QString, QByteArray> fields = VXUIHelper::parseNamedFields(payload);
    QByteArray written;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        if (!VXUIHelper::appendLengthPrefixedField(written, it.key(), it.value()))
            return 0; // a key that decoded to more than 255 bytes cannot be written back
    }
    if (VXUIHelper::parseNamedFields(written) != fields)
        std::abort();
    VXUIHelper::bytesToInt32(payload);
    VXUIHelper::bytesToInt16(payload);
    return 0;
}
