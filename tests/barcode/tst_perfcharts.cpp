// The performance view: table texts, chart points from counter differences, the time scale
// and the painting of long series.

#include "../common/barcodetest.h"

#include "perfanalysiswidget.h"
#include "vxlineserieswidget.h"

#include <QImage>
#include <QPainter>
#include <QHeaderView>
#include <QTableWidget>
#include "vxi18nutil.h"

#include <cmath>
#include <QtTest>

class TstPerfCharts : public QObject
{
    Q_OBJECT

    static QStringList cells(PerfAnalysisWidget &w)
    {
        QStringList out;
        for (int row = 0; row < 4; ++row)
            out << w.table()->item(row, 0)->text();
        return out;
    }
    // The one-point-a-second limit, passed at once.
    static void expireClock(PerfAnalysisWidget &w) { w.pointTimer().invalidate(); }

private slots:
    void table_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("good");
        QTest::addColumn<int>("time");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all good") << 10 << 10 << 55 << QStringList{"10", "10", "100.00%", "5.50"};
        QTest::newRow("rounds to 100 but failed") << 20000 << 19999 << 0 << QStringList{"20000", "19999", "99.99%", "0.00"};
        QTest::newRow("no good reads") << 7 << 0 << 0 << QStringList{"7", "0", "0.00%", "0.00"};
        QTest::newRow("nothing") << 0 << 0 << 0 << QStringList{"0", "0", "0.00%", "0.00"};
    }
    void table()
    {
        QFETCH(int, total);
        QFETCH(int, good);
        QFETCH(int, time);
        QFETCH(QStringList, expected);
        PerfAnalysisWidget w;
        w.updateStatistics(total, good, time);
        QCOMPARE(cells(w), expected);
        w.resetStatistics();
        QCOMPARE(cells(w), (QStringList{"0", "0", "0.00%", "0.00"}));
    }

    void pointsFromDifferences()
    {
        PerfAnalysisWidget w;
        w.updateStatistics(3, 2, 30);
        QCOMPARE(w.rateChart()->values(), (QVector<int>{6666}));
        QCOMPARE(w.timeChart()->values(), (QVector<int>{1500}));
        // Within the second: the table moves, the charts do not.
        w.updateStatistics(4, 4, 40);
        QCOMPARE(w.table()->item(0, 0)->text(), QString("4"));
        QCOMPARE(w.rateChart()->values().size(), 1);
        // After it: the difference to the last point (1 read, 2 good: capped at 100 %; 10 ms
        // over 2 good reads).
        QTest::qWait(1010);
        w.updateStatistics(4, 4, 40);
        QCOMPARE(w.rateChart()->values().last(), 10000);
        QCOMPARE(w.timeChart()->values().last(), 500);
        // Unchanged counters a second later: 100 % and summed time / total.
        expireClock(w);
        w.updateStatistics(4, 4, 40);
        QCOMPARE(w.rateChart()->values().last(), 10000);
        QCOMPARE(w.timeChart()->values().last(), 1000);
        // Counters that went down start from zero: never a negative difference.
        expireClock(w);
        w.updateStatistics(2, 1, 8);
        QCOMPARE(w.rateChart()->values().last(), 5000);
        QCOMPARE(w.timeChart()->values().last(), 800);
    }

    // WCAG relative luminance contrast of two opaque colours.
    static double contrast(QRgb a, QRgb b)
    {
        auto lum = [](QRgb c) {
            auto ch = [](int v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * ch(qRed(c)) + 0.7152 * ch(qGreen(c)) + 0.0722 * ch(qBlue(c));
        };
        const double la = lum(a), lb = lum(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    // The darkest pixel of a region: the core of its text on a light background.
    static QRgb darkest(const QImage &image, const QRect &region)
    {
        QRgb best = qRgb(255, 255, 255);
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (qGray(image.pixel(x, y)) < qGray(best))
                    best = image.pixel(x, y);
        return best;
    }

    // The tick rule: the smallest of 1, 2, 5 x 10^n whose maxTicks rows reach the maximum.
    void niceStep_data()
    {
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<int>("maxTicks");
        QTest::addColumn<qint64>("step");
        QTest::newRow("nothing yet") << qint64(0) << 5 << qint64(1);
        QTest::newRow("smallest unit") << qint64(1) << 5 << qint64(1);
        QTest::newRow("just above one step of 1") << qint64(6) << 5 << qint64(2);
        QTest::newRow("exactly 5 x 2") << qint64(10) << 5 << qint64(2);
        QTest::newRow("needs 5") << qint64(11) << 5 << qint64(5);
        QTest::newRow("needs 10") << qint64(26) << 5 << qint64(10);
        QTest::newRow("default scale 10 ms") << qint64(1000) << 5 << qint64(200);
        QTest::newRow("12.34 ms") << qint64(1234) << 5 << qint64(500);
        QTest::newRow("15.7 ms") << qint64(1570) << 5 << qint64(500);
        QTest::newRow("25.01 ms") << qint64(2501) << 5 << qint64(1000);
        QTest::newRow("large") << qint64(123456789) << 5 << qint64(50000000);
        QTest::newRow("ten ticks") << qint64(1234) << 10 << qint64(200);
        QTest::newRow("no ticks asked") << qint64(1234) << 0 << qint64(1);
    }
    void niceStep()
    {
        QFETCH(qint64, maximum);
        QFETCH(int, maxTicks);
        QFETCH(qint64, step);
        QCOMPARE(VXLineSeriesWidget::niceStep(maximum, maxTicks), step);
    }

    void timeScale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("scaleMaximum");
        QTest::newRow("below the default 10 ms") << 3.0 << 5 << 1000;
        QTest::newRow("12.34 ms") << 12.34 << 3 << 1500;
        QTest::newRow("15.7 ms") << 15.7 << 4 << 2000;
        QTest::newRow("20 ms") << 20.0 << 4 << 2000;
        QTest::newRow("0.5 s") << 512.0 << 3 << 60000;
    }
    void timeScale()
    {
        QFETCH(double, value);
        QFETCH(int, ticks);
        QFETCH(int, scaleMaximum);
        VXTimeLineSeries chart;
        chart.addValue(value);
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            chart.paintChart(p, image.rect());
        }
        QCOMPARE(chart.tickCount(), ticks);
        QCOMPARE(chart.scaleMaximum(), scaleMaximum);
        // Every row label is a whole multiple of a 1, 2 or 5 step: no 15.7 / 12.6 / 9.4.
        QCOMPARE(chart.tickCount() * chart.tickStep(), chart.scaleMaximum());
        QVERIFY(chart.scaleMaximum() >= chart.maximum());
    }

    void titlesAndReadableText()
    {
        PerfAnalysisWidget w;
        QCOMPARE(w.rateChart()->xTitle(), VXI18nUtil::translate("#IDS_PerfChartSamples"));
        QCOMPARE(w.rateChart()->yTitle(), VXI18nUtil::translate("#IDS_PerfChartRatePercent"));
        QCOMPARE(w.timeChart()->yTitle(), VXI18nUtil::translate("#IDS_DecodeAverageTime_ms"));
        QVERIFY(!w.timeChart()->xTitle().isEmpty());
        // Row labels of both charts on the pane's grey.
        for (VXLineSeriesWidget *chart : std::initializer_list<VXLineSeriesWidget *>{w.rateChart(), w.timeChart()}) {
            chart->addValue(12.0);
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(QColor(0xF0, 0xF0, 0xF0));
            {
                QPainter p(&image);
                chart->paintChart(p, image.rect());
            }
            // The label column: right of the y title, left of the plot.
            const int h = QFontMetrics(chart->font()).height();
            const QRect labels(h + 2, 0, QFontMetrics(chart->font()).horizontalAdvance("999.9"), 150);
            const double c = contrast(darkest(image, labels), qRgb(0xF0, 0xF0, 0xF0));
            QVERIFY2(c >= 4.5, qPrintable(QString("%1 labels: contrast %2").arg(chart->metaObject()->className()).arg(c)));
        }
        // The table's values and titles on its own grey.
        w.resize(900, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.updateStatistics(10, 9, 50);
        const QImage shot = w.table()->grab().toImage();
        const QRect cell = w.table()->visualItemRect(w.table()->item(0, 0))
                               .translated(w.table()->viewport()->pos());
        const QRgb back = shot.pixel(cell.left() + 2, cell.top() + 2);
        QVERIFY2(contrast(darkest(shot, cell.adjusted(2, 2, -2, -2)), back) >= 4.5, "table value");
        auto *header = w.table()->verticalHeader();
        const QRect title(header->pos(), QSize(header->width(), header->sectionSize(0)));
        QVERIFY2(contrast(darkest(shot, title.adjusted(2, 2, -2, -2)), back) >= 4.5, "row title");
    }

    void labelsStayInTheirArea()
    {
        // The charts drawn into a band of a larger picture: any ink outside the band is a
        // label cut off on screen (the 100 of the rate chart, the last count under the plot).
        VXPercentLineSeries rate;
        VXTimeLineSeries time;
        for (VXLineSeriesWidget *chart : std::initializer_list<VXLineSeriesWidget *>{&rate, &time}) {
            chart->addValue(15.5);
            chart->addValue(16.0);
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(Qt::white);
            const QRect band(20, 40, 260, 120);
            {
                QPainter p(&image);
                chart->paintChart(p, band);
            }
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!band.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                        QFAIL(qPrintable(QString("%1: ink at %2,%3").arg(chart->metaObject()->className()).arg(x).arg(y)));
        }
    }

    void fullSeriesStartsOver()
    {
        VXPercentLineSeries chart;
        for (int i = 0; i < VXLineSeriesWidget::kMaxValues; ++i)
            chart.addValue(50);
        chart.addValue(2000.0);
        QCOMPARE(chart.values().size(), 1);
        QCOMPARE(chart.maximum(), 200000);
    }

    // The series draws the first value of each pixel column without walking every value:
    // it must give the points of the plain walk (skip a point on the previous point's x).
    void columnPoints()
    {
        class Probe : public VXPercentLineSeries
        {
        public:
            using VXPercentLineSeries::drawSeries;
        };
        for (int count : {2, 3, 7, 799, 800, 801, 12345}) {
            Probe chart;
            chart.setLinePen(QPen(Qt::black, 1));
            for (int i = 0; i < count; ++i)
                chart.addValue((i * 37) % 100);
            QImage fast(300, 120, QImage::Format_RGB32);
            fast.fill(Qt::white);
            {
                QPainter p(&fast);
                chart.paintChart(p, fast.rect()); // sets the plot height
            }
            const QRect plot(20, 5, 250, 100);
            fast.fill(Qt::white);
            {
                QPainter p(&fast);
                chart.drawSeries(p, plot);
            }
            QImage slow(300, 120, QImage::Format_RGB32);
            slow.fill(Qt::white);
            QPainter p(&slow);
            p.setPen(QPen(Qt::black, 1));
            const int n = 5 * ((std::max(count, 5) + 4) / 5);
            QVector<QPoint> points;
            int lastX = INT_MIN;
            for (int i = 0; i < count; ++i) {
                const int x = plot.left() + plot.width() * (i + 1) / n;
                if (x == lastX)
                    continue;
                lastX = x;
                points << QPoint(x, plot.bottom() - chart.plotHeight() * chart.values().at(i) / 10000);
            }
            QVector<QLine> segments;
            for (int i = 1; i < points.size(); ++i)
                segments << QLine(points[i - 1], points[i]);
            p.drawLines(segments);
            p.end();
            QVERIFY2(fast == slow, qPrintable(QString::number(count)));
        }
    }
};

VX_BARCODE_TEST_MAIN(TstPerfCharts)
#include "tst_perfcharts.moc"
