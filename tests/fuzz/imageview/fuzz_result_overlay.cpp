// An image's extension data as a reader sends it, read by the result overlay and drawn: the
// data-stream mark with a click into the image and the scaled thumbnail outlines, into a
// 64 x 48 image. Byte 0 and 1 give the pen rates (byte 0 above 250 picks a rate out of range),
// bytes 2 and 3 the click, byte 4 the thumbnail's image size; the rest is the extension data.
#include "vxmarkdatastream.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// Painting text loads fonts, which fontconfig keeps to the end. Weak, as another target of
// this folder's replay program may say the same.
extern "C" __attribute__((weak)) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

double rate(uint8_t b)
{
    switch (b) {
    case 251: return std::numeric_limits<double>::quiet_NaN();
    case 252: return std::numeric_limits<double>::infinity();
    case 253: return -1.0;
    case 254: return 1e300;
    case 255: return 0.0;
    default: return b / 50.0; // 0 to 5
    }
}

void check(const BCodeResultOverlay &o)
{
    for (int i = 0; i < o.resultCount(); ++i) {
        const VXBarcodeInfo c = o.code(i);
        if (c.pointCount < 0 || c.pointCount > 4)
            abort();
        for (const QPoint &p : c.points)
            if (p.x() < 0 || p.y() < 0)
                abort(); // corners are clamped to [0, INT_MAX]
    }
    for (int i = 0; i < o.boxes().size(); ++i) {
        const VXAIBoxInfo b = o.box(i);
        if (b.pointCount < 0 || b.pointCount > 4 || b.flag != 1)
            abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz_result_overlay";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet);
        new QGuiApplication(argc, argv);
    }
    qApp->setProperty("penWidthRate", rate(data[0]));
    qApp->setProperty("penHeighRate", data[0] > 250 ? rate(data[0]) : rate(data[1]));
    const QByteArray ext(reinterpret_cast<const char *>(data + 5), int(size - 5));

    VXMarkDataStream mark;
    mark.parse(QRectF(0, 0, 64, 48), ext);
    const BCodeResultOverlay &o = mark.overlay();
    check(o);
    if (!ext.startsWith("IMGTGT") && !ext.startsWith("IMGJGT") && !ext.startsWith("IMGGLI")
        && (o.resultCount() || !o.boxes().isEmpty()))
        abort(); // only the three image commands carry results
    mark.setSelectionPoint(QPointF(data[2] / 4.0, data[3] / 5.0));
    BarcodeInfoFields all;
    all.fromHiddenString(QString());
    mark.setInfoFields(all);

    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    mark.paint(&p);
    // The thumbnail: the whole image of up to 255 x 191 (0: nothing drawn) in the 64 x 48.
    const int w = data[4], h = data[4] * 3 / 4;
    p.setPen(QPen(Qt::green, 2));
    o.paint(&p, QRectF(0, 0, 64, 48), w, h);
    o.paintInfoText(&p, QRectF(0, 0, 64, 48), w, h);
    p.end();
    return 0;
}
