// One paint of the performance charts with long series, against drawing an 800-point polyline
// into the same 800 x 300 image.

#include "benchgoals.h"

#include "vxlineserieswidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

// The image is built on the first call and then shared by the benchmarks here, so at most one
// iteration pays for its allocation.
QImage &canvas()
{
    static QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
    return image;
}

template <class Series>
std::unique_ptr<Series> filled(int count)
{
    auto series = std::make_unique<Series>();
    series->setLinePen(QPen(Qt::red, 2));
    for (int i = 0; i < count; ++i)
        series->addValue((i * 7919) % 1000 / 10.0);
    return series;
}

template <class Series>
void paintSeries(benchmark::State &state)
{
    // The series is filled before the loop starts, so adding up to a million values stays out of
    // the measured time.
    const auto series = filled<Series>(int(state.range(0)));
    for (auto _ : state) {
        // Clearing the image is timed here and in the baseline alike, which puts the same fixed
        // cost on both sides of the ratio.
        canvas().fill(Qt::white);
        QPainter p(&canvas());
        series->paintChart(p, canvas().rect());
    }
    state.counters["values"] = double(series->values().size());
}

void BM_TimeSeriesPaint(benchmark::State &state) { paintSeries<VXTimeLineSeries>(state); }
void BM_PercentSeriesPaint(benchmark::State &state) { paintSeries<VXPercentLineSeries>(state); }

void BM_PolylineBaseline(benchmark::State &state)
{
    QVector<QPoint> points;
    // The heights stay between 20 and 279, inside the 300 px image: x = 1 gives 7919 % 260 = 119,
    // so y = 139.
    for (int x = 0; x < 800; ++x)
        points << QPoint(x, 20 + (x * 7919) % 260);
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter p(&canvas());
        p.setPen(QPen(Qt::red, 2));
        p.drawPolyline(points.constData(), points.size());
    }
}

} // namespace

BENCHMARK(BM_TimeSeriesPaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PercentSeriesPaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PolylineBaseline)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<vxbench::Goal> goals;
    for (const char *subject : {"BM_TimeSeriesPaint/100000", "BM_TimeSeriesPaint/1000000",
                                "BM_PercentSeriesPaint/100000", "BM_PercentSeriesPaint/1000000"}) {
        // The subject must repeat the Arg() value, because goals are matched on function name plus
        // arguments. The ratio may be at most 3, as higherIsBetter stays false.
        vxbench::Goal g{subject, "BM_PolylineBaseline", vxbench::Time, 3.0};
        g.boundMs = 16;
        goals.push_back(g);
    }
    return vxbench::run(argc, argv, goals);
}
