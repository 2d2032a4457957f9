// Barcode and test-result frames from a device, of every frame type.
#include "vxbarcodeconsumerthread.h"

#include <cstdint>
#include <vector>

// Runs one parser over the input in several forms: framed once per listed type, then bare as a
// test frame, then converted. Whatever an earlier call leaves in the parser is there for the later
// ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const uint16_t types[] = {0x1020, 0x1021, 0x0821, 0x1025, 0xFF01};
    BarcodeParse parser;
    parser.hasBQ = data[0] & 1;
    parser.prefer29158 = data[0] & 2;
    const std::vector<char> body(data + 1, data + size);
    for (const uint16_t type : types) {
        std::vector<char> frame{'V', 'X', 'S', 'C', 'A', 'N', char(type >> 8), char(type & 0xff), 0, 0, 0, 0};
        const uint32_t n = uint32_t(body.size());
        // The length goes in high byte first: a 258-byte body gives 0, 0, 1, 2.
        for (int i = 0; i < 4; ++i)
            frame[8 + i] = char((n >> (8 * (3 - i))) & 0xff);
        frame.insert(frame.end(), body.begin(), body.end());
        parser.parseFrame(frame.data(), int(frame.size()));
    }
    parser.parseTestFrame(body.data(), int(body.size()));
    parser.convertBarcodesToTestResults();
    return 0;
}
