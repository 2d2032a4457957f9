// Device bytes in chunks through the push dispatch: first byte of each record its length.
#include "vxdeviceconnectorprivate.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    VXDeviceConnectorPrivate connector;
    size_t pos = 0;
    while (pos < size) {
        const size_t n = qMin<size_t>(data[pos], size - pos - 1);
        const bool stream = (data[pos] & 1) == 0;
        ++pos;
        connector.dispatchUpStreamData(
            QByteArray(reinterpret_cast<const char *>(data) + pos, int(n)), stream);
        connector.dispatchUpStreamData(QByteArray(), true);
        pos += n;
    }
    return 0;
}
