// HID-POS input reports as a device might send them, into a small ring.
#include <cstdint>
#include <cstring>

#include "datastream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static vxds::RingBuffer ring(4096);
    for (size_t pos = 0; pos < size; pos += 64) {
        uint8_t report[64] = {};
        const size_t n = size - pos < 64 ? size - pos : 64;
        std::memcpy(report, data + pos, n);
        const int length = vxds::hidpos_payload(report, ssize_t(n));
        if (length < 0)
            break; // the read cycle would end here
        if (!ring.PutBuffer(report + 2, uint32_t(length)))
            ring.Clear();
    }
    uint8_t out[512];
    while (ring.GetBuffer(out, sizeof out)) {
    }
    return 0;
}
