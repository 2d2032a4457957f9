// ROI texts from anywhere (a workflow file, a camera, a control): the first byte picks the
// shape type, the rest is its parameter string, then the same bytes as an entry list. No
// crash, and what was read once writes a text that reads back and writes itself again.
#include "vxroistrings.h"

#include <QString>

#include <cstdint>

namespace {

const char *const kTypes[] = {"circle", "circle_circle", "line", "line_line", "point",
                              "point_line", "polygon", "rect", "ring", "sector"};

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Reads text as the type; when it reads, the written form must be stable from its second
// writing on (the first may round what it was given).
void roundTrip(const QString &type, const QString &text)
{
    VXRoiGeometry first = roiGeometryForType(type);
    if (!roiGeometryFromString(text, first))
        return;
    const QString s1 = roiGeometryToString(first);
    VXRoiGeometry second = roiGeometryForType(type);
    const bool shortPolygon = type == QLatin1String("polygon") && first.polygon.size() < 3;
    if (!roiGeometryFromString(s1, second)) {
        check(shortPolygon);
        return;
    }
    const QString s2 = roiGeometryToString(second);
    VXRoiGeometry third = roiGeometryForType(type);
    check(roiGeometryFromString(s2, third));
    check(roiGeometryToString(third) == s2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString type = QString::fromLatin1(kTypes[data[0] % (sizeof kTypes / sizeof *kTypes)]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1)).left(4096);

    QPointF p(-7, -7);
    if (roiStringToPoint(text, p)) {
        QPointF back;
        check(roiStringToPoint(roiPointToString(p), back));
    } else {
        check(p == QPointF(-7, -7));
    }
    roundTrip(type, text);

    const QStringList entries = roiSplitEntries(text).mid(0, 64);
    for (const QString &entry : entries) {
        QString id, entryType, params;
        if (!roiSplitEntry(entry, id, entryType, params))
            continue;
        check(roiEntryString(id, entryType, params) == entry);
        roundTrip(entryType, params);
    }
    return 0;
}
