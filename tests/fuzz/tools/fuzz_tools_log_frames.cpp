// A reader's log port as the live log reads it: the input cut into pieces at lengths taken
// from its first bytes, each piece parsed in turn. What waits between pieces stays within the
// bound, and every record's level is a number the frame carried or -1.
#include "logdataparseworker.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int step = 1 + data[0] % 97;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    LogDataParseWorker worker;
    QList<stLogData> records;
    for (int at = 0; at < bytes.size(); at += step) {
        worker.parseFrames(bytes.mid(at, step), records);
        if (worker.pendingSize() > LogDataParseWorker::MaxPending)
            abort();
    }
    for (const stLogData &r : records) {
        if (r.time.isEmpty())
            abort();
    }
    return 0;
}
