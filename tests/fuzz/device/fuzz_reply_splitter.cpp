// Letter-tagged setting texts and code-position texts from a device.
#include "vxsplit.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Reads the text after the first byte with the hex switch off and then on, asking for each tag
// found as a number, a range and a list, then passes the same bytes to the code-position parser.
// Results are ignored except the record count, which must stay within the block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int version = data[0] % 8;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const QString text = QString::fromLatin1(bytes);
    for (const bool hex : {false, true}) {
        const VXSplit split(text, hex);
        int a = 0, b = 0;
        split.parseRange(text, a, b);
        split.isWithinLimits(text);
        for (auto it = split.tags().cbegin(); it != split.tags().cend(); ++it) {
            split.toInt(it.key(), a);
            split.toRange(it.key(), a, b);
            QStringList list;
            split.toValueList(it.key(), list);
        }
    }
    // No terminating zero: the parser must stop at the length it was given.
    std::vector<char> exact(bytes.begin(), bytes.end());
    auto *block = new CodePositionBlock;
    // A one-byte input leaves the vector empty, so the parser also meets length 0, where data()
    // may be null.
    VXSplit::parseCodePositions(version, exact.data(), int(exact.size()), block);
    if (block->count < 0 || block->count > CodePositionBlock::MaxRecords)
        __builtin_trap();
    delete block;
    return 0;
}
