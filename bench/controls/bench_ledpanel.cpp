// One paint of the ten-zone illumination panel with every zone lit at 260 px high, against
// one drawImage of its base picture into the same rectangle, both into an image of the
// panel's size.
#include "ledpanels.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

LedTavrent730_1Panel *g_panel = nullptr;

QImage target()
{
    QImage image(g_panel->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void BM_TenZonePanelPaint(benchmark::State &state)
{
    QImage image = target();
    for (auto _ : state) {
        g_panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_BasePictureDraw(benchmark::State &state)
{
    QImage image = target();
    const QImage base(QStringLiteral(":/res/led/Tavrent730src.png"));
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), image.size()), base);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_TenZonePanelPaint)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BasePictureDraw)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    LedTavrent730_1Panel panel;
    panel.initPanel();
    panel.setLedValue(1023);
    panel.resize(panel.widthForHeight(260), 260);
    g_panel = &panel;
    vxbench::Goal paint{"BM_TenZonePanelPaint", "BM_BasePictureDraw", vxbench::Time, 3.0};
    paint.boundMs = 4;
    return vxbench::run(argc, argv, {paint});
}
