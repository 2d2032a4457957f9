// Any text as the command field grammar: line 1 the split markers, line 2 the format, line 3
// the range answer, the rest a current value; the first byte says whether segments carry the
// page index. Every segment read, written and read again gives the same fields.
#include "fuzzquiet.h"
#include "vxfieldtexts.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    if (size < 1)
        return 0;
    const bool indexed = data[0] & 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(qMin<size_t>(size - 1, 1 << 16)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString split = lines.value(0), format = lines.value(1), range = lines.value(2);
    const QString value = lines.mid(3).join(QLatin1Char('\n'));

    CmdFieldFormat given;
    given.setIndexed(indexed);
    if (given.setup(range, split, format)) {
        given.parseSegment(given.readableRange(range));
        const QStringList segments = given.segments(value);
        for (int i = 0; i < segments.size(); ++i)
            given.writeSegment(i, given.parseSegment(segments.at(i)));
    }

    // Written as read: single-character markers named once, the index not also a written field.
    CmdFieldFormat f;
    f.setIndexed(indexed);
    if (!f.setup(range, split, QString()))
        return 0;
    // A marker named twice writes its first field twice: no round trip to check.
    if (f.markers.removeDuplicates() > 0)
        return 0;
    for (const QString &m : f.markers) {
        if (m.size() != 1 || (indexed && m == QLatin1String("N")))
            return 0;
    }
    const QStringList segments = f.segments(value);
    for (int i = 0; i < segments.size(); ++i) {
        const CmdFieldList fields = f.parseSegment(segments.at(i));
        const QString written = f.writeSegment(i, fields);
        const QStringList again = f.segments(written);
        const CmdFieldList reread = again.isEmpty() ? CmdFieldList() : f.parseSegment(again.first());
        if (again.size() > 1 || reread != fields)
            __builtin_trap();
    }
    return 0;
}
