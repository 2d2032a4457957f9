// Code-area texts as a reader or an edit hands them to the image view, converted both ways at
// rates and device sizes taken from the input, and the header of an image's extension data.
// Byte 0 picks the direction, bytes 1-4 the rates and the device size; the rest is the text.
#include "bcodeimageview_p.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {
void check(const QString &out, bool toDevice, int devW, int devH)
{
    if (out.isEmpty())
        return;
    const int s = out.indexOf(QLatin1Char('S'));
    if (s < 1)
        abort();
    bool ok = false;
    const int count = out.left(s).toInt(&ok);
    if (!ok || count < 1)
        abort();
    static const QRegularExpression entry(QStringLiteral("(\\d+)I(-?\\d+)L(-?\\d+)T(-?\\d+)R(-?\\d+)B"));
    int k = 0, offset = s + 1;
    auto it = entry.globalMatch(out, s + 1);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() != offset || m.captured(1).toInt() != k)
            abort(); // written entries are contiguous and numbered from 0
        offset = m.capturedEnd();
        const qint64 l = m.captured(2).toLongLong(), t = m.captured(3).toLongLong(), r = m.captured(4).toLongLong(),
                     b = m.captured(5).toLongLong();
        if (devW > 0 && r >= devW)
            abort();
        if (devH > 0 && b >= devH)
            abort();
        if (toDevice && (l < 0 || t < 0 || r < 0 || b < 0 || (devW > 0 && l >= devW) || (devH > 0 && t >= devH)))
            abort();
        ++k;
    }
    if (offset != out.size() || k > count)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const int mode = data[0] % 3;
    // Rates from 0 (unusable) up to 2.55 in steps of 0.01; device sizes up to 4080.
    const double rw = data[1] / 100.0, rh = data[2] / 100.0;
    const int devW = data[3] * 16, devH = data[4] * 16;
    const QByteArray rest(reinterpret_cast<const char *>(data + 5), int(size - 5));
    if (mode == 2) {
        QByteArray command;
        QString f;
        const bool has = imageExtensionHeader(rest, command, f);
        if (has != rest.contains('#') || command.size() > 6 || f.size() > rest.size())
            abort();
        return 0;
    }
    const QString text = QString::fromLatin1(rest);
    const int nl = text.indexOf(QLatin1Char('\n'));
    const QString areas = nl < 0 ? text : text.left(nl), device = nl < 0 ? QString() : text.mid(nl + 1);
    const bool toDevice = mode == 1;
    const QString out = convertCodeAreas(areas, toDevice, rw, rh, devW, devH, device);
    if ((rw <= 0 || rh <= 0) && !out.isEmpty())
        abort(); // an unusable rate converts nothing
    check(out, toDevice, devW, devH);
    return 0;
}
