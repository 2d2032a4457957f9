// Code-area strings and area entries as a reader or a settings file hands them over: read as a
// code-area string, as one area entry, as a rectangle's and a point's text and through the
// shared ROI readers, then a scripted drag of each shape and a paint into a small image. Byte 0
// picks the pen rates, byte 1 the image size and the drag; the rest is the text. No crash, and
// what reads once writes a text that reads back the same.
#include "bcodeareastrings.h"
#include "bcoderoishapes.h"
#include "vxroistrings.h"

#include <QGraphicsRectItem>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

const char *const kTypes[] = {"circle", "circle_circle", "line", "line_line", "point",
                              "point_line", "polygon", "rect", "ring", "sector"};

// The geometry part of an entry written from a code-area record: "l,t|r,b".
QString geometryOf(const QString &entry) { return entry.mid(entry.indexOf(QLatin1String("#rect#")) + 6); }

void codeAreas(const QString &text, int count)
{
    QStringList entries{QStringLiteral("keep")};
    const bool ok = BCodeAreaStrings::fromCodeAreaString(text, entries);
    check(entries.first() == QLatin1String("keep"));
    entries.removeFirst();
    check(ok == !entries.isEmpty());
    // A record is ten characters at least: the reader's count never made more entries.
    check(entries.size() <= text.size() / 10);
    if (ok) {
        const QString written = BCodeAreaStrings::toCodeAreaString(entries, -1);
        QStringList again;
        check(BCodeAreaStrings::fromCodeAreaString(written, again));
        check(again.size() == entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            check(again.at(i) == QStringLiteral("%1#rect#").arg(i) + geometryOf(entries.at(i)));
            // Every entry read from a reader becomes an area.
            QObject owner;
            BCodeROIBase *shape = createBCodeROIShapeFromEntry(entries.at(i), nullptr, &owner);
            check(shape && shape->isValid());
        }
    }
    // Entries from anywhere: one record per entry that has two corners, padding bounded.
    const QStringList loose = text.split(QLatin1Char(';')).mid(0, 64);
    const QString out = BCodeAreaStrings::toCodeAreaString(loose, count);
    static const QRegularExpression shape(QStringLiteral("^-?\\d+S(\\d+I-?\\d+L-?\\d+T-?\\d+R-?\\d+B)*$"));
    check(shape.match(out).hasMatch());
    check(out.size() < 64 * 60 + 1100 * 30);
}

// Reads text as a shape; when it reads, its written form reads back to itself.
void shapeText(BCodeROIBase &shape, QGraphicsItem *item, const QString &text)
{
    const QString before = shape.toString();
    if (!shape.fromString(item, text)) {
        check(shape.toString() == before);
        return;
    }
    check(shape.isValid());
    const QString s1 = shape.toString();
    BCodeROIBase *copy = createBCodeROIShape(shape.typeCode(), nullptr);
    check(copy->fromString(item, s1));
    const QString s2 = copy->toString();
    BCodeROIBase *third = createBCodeROIShape(shape.typeCode(), nullptr);
    check(third->fromString(item, s2));
    check(third->toString() == s2);
    delete copy;
    delete third;
}

// Press at the shape's own handle or inside, move through a few points, release, paint.
void dragAndPaint(BCodeROIBase &shape, QGraphicsItem *item, const uint8_t *d, size_t n, QImage &image)
{
    const QRectF image_ = item->boundingRect();
    QPointF at = shape.typeCode() == BCodeROIBase::RectType
                     ? static_cast<BCodeROIRect &>(shape).bounding().topLeft()
                     : static_cast<BCodeROIPoint &>(shape).position();
    shape.onMousePress(item, at, shape.hitTest(at));
    for (size_t i = 0; i + 1 < n && i < 16; i += 2) {
        at = QPointF(image_.width() * d[i] / 255.0 - 8, image_.height() * d[i + 1] / 255.0 - 8);
        shape.onMouseMove(item, at);
    }
    shape.onMouseRelease(item, at);
    shape.onHoverMove(item, at);
    QPainter painter(&image);
    painter.scale(image.width() / qMax(1.0, image_.width()), image.height() / qMax(1.0, image_.height()));
    shape.paint(&painter, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_roi_strings";
    static char *argv[] = {name, nullptr};
    // Shapes paint lines only, on a QImage: no platform and no fonts, whose library keeps its
    // allocations to the end of the process.
    static QCoreApplication *app = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return new QCoreApplication(argc, argv);
    }();
    if (size < 2)
        return 0;
    // Rates 0 (none yet) to 3.75; an image of 16 to 4096 pixels a side.
    app->setProperty("penWidthRate", (data[0] & 0x0f) / 4.0);
    app->setProperty("penHeighRate", (data[0] >> 4) / 4.0);
    const double side = 16.0 * (1 + data[1] % 256);
    QGraphicsRectItem item(0, 0, side, side * 0.75);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), int(size - 2)).left(4096);

    codeAreas(text, int(int8_t(data[1])) * 8);

    QObject owner;
    if (BCodeROIBase *shape = createBCodeROIShapeFromEntry(text, &item, &owner)) {
        check(shape->isValid() && shape->parent() == &owner);
        const QString entry = shape->toEntryString();
        BCodeROIBase *again = createBCodeROIShapeFromEntry(entry, &item, &owner);
        check(again && again->roiUUID() == shape->roiUUID() && again->typeName() == shape->typeName());
    }

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    const uint8_t *script = data + 2;
    const size_t scriptSize = size - 2;
    {
        BCodeROIRect rect;
        rect.applyScale();
        shapeText(rect, &item, text);
        if (rect.isValid())
            dragAndPaint(rect, &item, script, scriptSize, image);
        check(rect.hitIndex() == BCodeROIBase::HitNone);
        // A drawn rectangle from the bytes.
        BCodeROIRect drawn;
        drawn.applyScale();
        drawn.onMousePress(&item, QPointF(scriptSize > 0 ? script[0] % 64 : 0, scriptSize > 1 ? script[1] % 64 : 0), -1);
        dragAndPaint(drawn, &item, script, scriptSize, image);
        if (drawn.isValid())
            check(drawn.bounding().width() >= 0 && drawn.bounding().height() >= 0);
    }
    {
        BCodeROIPoint point;
        point.applyScale();
        shapeText(point, &item, text);
        if (point.isValid())
            dragAndPaint(point, &item, script, scriptSize, image);
    }

    QPointF p(-7, -7);
    if (roiStringToPoint(text, p)) {
        QPointF back;
        check(roiStringToPoint(roiPointToString(p), back));
    } else {
        check(p == QPointF(-7, -7));
    }
    VXRoiGeometry geometry = roiGeometryForType(QString::fromLatin1(kTypes[data[1] % 10]));
    if (roiGeometryFromString(text, geometry))
        roiGeometryToString(geometry);
    return 0;
}
