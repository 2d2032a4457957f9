// The barcode image widget's frame and pixel read-out, offscreen, each against its baseline in
// the same run.
// Frame: QGraphicsView::render of a 1280 x 960 picture (and a 2592 x 1944 one) with a kind-5
// decode result of 20 codes and 50 code areas, one hovered, into a 1280 x 800 image; the
// baseline is drawPixmap of the same pixmap at the same scale with smooth transformation.
// Hover: the read-out of one pixel (clamp into the picture, opaque colour) against
// QImage::pixel alone.
#include "benchgoals.h"

#include "bcodeimagewidget.h"
#include "vxmarkcreator.h"
#include "vxmarkdatastream.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>

namespace {

const QSize kSizes[] = {{1280, 960}, {2592, 1944}};

QPixmap picture(const QSize &size)
{
    QImage img(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = uchar((x * 3 + y * 5) & 0xFF);
    }
    return QPixmap::fromImage(img);
}

// Kind 5: "nN" then n records, each ending in its four corners; 20 codes on a 5 x 4 grid,
// with their contents as hex and every line drawn.
QByteArray results(const QSize &size)
{
    QByteArray text = "IMGTGT5T0R0F#20N";
    const int cw = size.width() / 5, ch = size.height() / 4;
    for (int i = 0; i < 20; ++i) {
        const int x = (i % 5) * cw + cw / 4, y = (i / 5) * ch + ch / 4, w = cw / 2, h = ch / 2;
        text += QStringLiteral("3C4X3D4A85Q1250M20S96P12L%1G%2W%3H|%4W%3H|%2W%5H|%4W%5H")
                    .arg(QString::fromLatin1(QByteArray("CODE-") .append(QByteArray::number(1000 + i)).append("-X").toHex().toUpper()))
                    .arg(x)
                    .arg(y)
                    .arg(x + w)
                    .arg(y + h)
                    .toLatin1();
    }
    return text;
}

// 50 areas, 10 x 5, in shown-picture pixels.
QString areas(const QSize &size)
{
    QString text = QStringLiteral("50S");
    const int cw = size.width() / 10, ch = size.height() / 5;
    for (int i = 0; i < 50; ++i) {
        const int x = (i % 10) * cw, y = (i / 10) * ch;
        text += QStringLiteral("%1I%2L%3T%4R%5B").arg(i).arg(x + 4).arg(y + 4).arg(x + cw - 5).arg(y + ch - 5);
    }
    return text;
}

struct Scene
{
    BCodeImageWidget widget;
    explicit Scene(const QSize &size)
    {
        widget.resize(1280, 800);
        widget.show();
        qApp->setProperty("penWidthRate", 1.0);
        qApp->setProperty("penHeighRate", 1.0);
        VXMarkMap marks;
        marks.insert(QStringLiteral("IMGTGT"), {VXMarkInfo{QStringLiteral("IMGTGT"), QStringLiteral("dataStream"),
                                                           results(size), true}});
        widget.setImage(picture(size), marks);
        widget.setRoiTool(QVariantMap{{"toolId", 3}, {"roiType", "ROI"}, {"roiShape", "rect"}, {"enable", 1},
                                      {"maxCount", 50}});
        widget.setROIs(areas(size));
        if (widget.overlay().resultCount() != 20 || widget.roiRects().size() != 50)
            qFatal("the frame lacks its results or areas");
        // The mouse over area 12.
        QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
        hover.setPos(QPointF(size.width() / 10 * 2.5, size.height() / 5 * 1.5));
        widget.item()->scene()->sendEvent(widget.item(), &hover);
        QCoreApplication::processEvents();
    }
};

void BM_BCodeFrame(benchmark::State &state)
{
    const QSize size = kSizes[state.range(0)];
    Scene scene(size);
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&canvas);
        scene.widget.view()->render(&p);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}

void BM_DrawPixmap(benchmark::State &state)
{
    const QSize size = kSizes[state.range(0)];
    const QPixmap pm = picture(size);
    // The widget's fit: the picture plus 10 pixels into 1280 x 800, centred.
    const double s = qMin(1280.0 / (size.width() + 10), 800.0 / (size.height() + 10));
    const QRectF target(640 - size.width() * s / 2, 400 - size.height() * s / 2, size.width() * s, size.height() * s);
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&canvas);
        p.fillRect(canvas.rect(), Qt::black);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, pm, QRectF(pm.rect()));
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// The same 1024 mouse positions for both sides, some outside the picture.
QVector<QPointF> hoverPositions()
{
    QVector<QPointF> out;
    for (int i = 0; i < 1024; ++i)
        out.append(QPointF((i * 37) % 1400 - 60.4, (i * 53) % 1000 - 20.6));
    return out;
}

void BM_HoverReadOut(benchmark::State &state)
{
    Scene scene(kSizes[0]);
    const BCodeGraphicsItem *item = scene.widget.item();
    const QVector<QPointF> positions = hoverPositions();
    int i = 0;
    for (auto _ : state) {
        const QColor c = item->colorAt(item->clampToPixmap(positions[i++ & 1023]));
        benchmark::DoNotOptimize(c);
    }
}

void BM_ImagePixel(benchmark::State &state)
{
    const QImage img = picture(kSizes[0]).toImage();
    QVector<QPoint> points;
    for (const QPointF &p : hoverPositions())
        points.append(QPoint(qBound(0, p.toPoint().x(), 1279), qBound(0, p.toPoint().y(), 959)));
    int i = 0;
    for (auto _ : state) {
        const QRgb c = img.pixel(points[i++ & 1023]);
        benchmark::DoNotOptimize(c);
    }
}

} // namespace

BENCHMARK(BM_BCodeFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_DrawPixmap)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_HoverReadOut);
BENCHMARK(BM_ImagePixel);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    VXMarkCreator::registerDefaultMarks();
    registerBarcodeMarks();
    vxbench::Goal frame{"BM_BCodeFrame/0", "BM_DrawPixmap/0", vxbench::Time, 1.5};
    frame.boundMs = 16;
    // The large picture is shown, not judged.
    const vxbench::Goal large{"BM_BCodeFrame/1", "BM_DrawPixmap/1", vxbench::Time, 0};
    const vxbench::Goal hover{"BM_HoverReadOut", "BM_ImagePixel", vxbench::Time, 2.0};
    return vxbench::run(argc, argv, {frame, large, hover});
}
