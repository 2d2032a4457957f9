// The result stream from a device: chunks of any size through the ring and the framer in
// all three modes, and tag bodies.
#include "vxbarcodeconsumerthread.h"

#include <cstdint>
#include <memory>

// Pushes the input through a ring in pieces and drains it after each one, so frames get cut at
// arbitrary points. The first byte sets the piece size, the second the framing mode; in tag mode
// each frame also goes to the tag parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // Indexed by the frame kind, so the order must follow the kinds' values 0 to 2.
    static const QByteArray markers[] = {"VXSCAN", QByteArray("\x02\x02", 2), QByteArray("\xaa\x55\xbb\xcc", 4)};
    static std::unique_ptr<char[]> frame(new char[VXBarcodeConsumerThread::FrameCapacity]);
    // Pieces are 1 to 64 bytes: a first byte of 130 gives 3.
    const int chunk = 1 + data[0] % 64;
    const auto kind = RingBuffer::FrameKind(data[1] % 3);
    RingBuffer ring;
    const char *bytes = reinterpret_cast<const char *>(data) + 2;
    size_t left = size - 2;
    while (left > 0) {
        const int n = int(left < size_t(chunk) ? left : size_t(chunk));
        if (!ring.push(bytes, n))
            break;
        bytes += n;
        left -= size_t(n);
        quint32 got = 0;
        // One piece can complete several frames, so take until 0 comes back.
        do {
            got = ring.takeFrame(markers[kind], frame.get(), VXBarcodeConsumerThread::FrameCapacity, kind);
            if (got > VXBarcodeConsumerThread::FrameCapacity)
                __builtin_trap();
            if (got > 0 && kind == RingBuffer::TagFrame) {
                STRUCT_TAG_INFO tag;
                VXBarcodeConsumerThread::parseTag(reinterpret_cast<const uchar *>(frame.get()), int(got), tag);
                if (tag.len04 > 64 || tag.len05 > 12)
                    __builtin_trap();
            }
        } while (got > 0);
    }
    return 0;
}
