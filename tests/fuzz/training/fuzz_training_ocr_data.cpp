// A camera's OCR template data from the wire: the same bytes read as picture groups, as a
// template array and as one picture; every picture read is cropped at rectangles inside,
// across and outside it and shown as an image; the templates are written out. No read outside
// a buffer, crops never larger than the picture, and the written document reads back as the
// value that was written.
#include "ocrjsonwriter.h"
#include "ocrpicdataitemsmanager.h"
#include "ocrtempletsitemsmanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <cstdint>
#include <cstdlib>

#include "../jsonleakoptions.h"

namespace {
void check(bool ok)
{
    if (!ok)
        abort();
}

// Equal as JSON values, members compared by name whatever order QJsonObject keeps them in.
bool sameJson(const QJsonValue &a, const QJsonValue &b)
{
    if (a.type() != b.type())
        return false;
    if (a.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i)
            if (!sameJson(x.at(i), y.at(i)))
                return false;
        return true;
    }
    if (a.isObject()) {
        QMap<QString, QJsonValue> x, y;
        const QJsonObject ox = a.toObject(), oy = b.toObject();
        for (auto it = ox.begin(); it != ox.end(); ++it)
            x.insert(it.key(), it.value());
        for (auto it = oy.begin(); it != oy.end(); ++it)
            y.insert(it.key(), it.value());
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it)
            if (!sameJson(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    return a == b;
}

void cropEverywhere(const OCRPicDataItem &p, const QByteArray &bytes)
{
    const int w = int(p.imageWidth());
    const int h = int(p.imageHeight());
    QList<QRect> rects{QRect(0, 0, w, h), QRect(-3, -3, 6, 6), QRect(w - 2, h - 2, 5, 5),
                       QRect(w, h, 2, 2), QRect(1, 1, 0, 4), QRect(-100000, 5, 200000, 1)};
    // A few rectangles taken from the input itself.
    for (int i = 0; i + 4 <= bytes.size() && rects.size() < 12; i += 4)
        rects << QRect(qint8(bytes[i]), qint8(bytes[i + 1]), quint8(bytes[i + 2]), quint8(bytes[i + 3]));
    for (const QRect &r : rects) {
        const QByteArray grey = p.cropImageData(r);
        const QByteArray bin = p.cropBinData(r);
        const QRect inside = r.intersected(QRect(0, 0, w, h));
        check(grey.size() <= qMax(0, inside.width() * inside.height()));
        check(bin.size() <= grey.size() || p.imageData().isEmpty());
    }
    const QImage image = p.toImage();
    check(image.isNull() || image.size() == QSize(w, h));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    OCRPicDataItemsManager *pictures = OCRPicDataItemsManager::instance();
    OCRTempletsItemsManager *templates = OCRTempletsItemsManager::instance();

    (void)pictures->loadUnprocessed(bytes);
    for (const OCRPicDataItem &p : pictures->items())
        cropEverywhere(p, bytes);
    // The bytes as one picture of one group.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject()) {
        const QJsonArray wrapped{QJsonObject{{QStringLiteral("unprocessed"), QJsonArray{doc.object()}}}};
        check(pictures->loadUnprocessed(QJsonDocument(wrapped).toJson()));
        for (const OCRPicDataItem &p : pictures->items())
            cropEverywhere(p, bytes);
    }

    if (templates->loadFromJson(bytes)) {
        const QByteArray written = templates->toJson();
        const QJsonDocument back = QJsonDocument::fromJson(written);
        check(back.isObject());
        check(back.object().value(QStringLiteral("templates")).toArray().size() == templates->items().size());
        for (OCRTempletItem t : templates->items())
            (void)t.toImage();
    }
    // Any JSON value written the camera's way reads back as itself.
    if (!doc.isNull()) {
        const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        const QJsonDocument back = QJsonDocument::fromJson(OcrJsonWriter::write(value));
        check(sameJson(back.isObject() ? QJsonValue(back.object()) : QJsonValue(back.array()), value));
    }
    return 0;
}
