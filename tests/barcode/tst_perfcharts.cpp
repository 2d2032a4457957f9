// The performance view: table texts, chart points from counter differences, the time scale
// and the painting of long series.

#include "barcodetest.h"

#include "perfanalysiswidget.h"
#include "vxlineserieswidget.h"

#include <QImage>
#include <QPainter>
#include <QTableWidget>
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

    void timeScale()
    {
        VXTimeLineSeries chart;
        chart.resize(400, 300);
        chart.addValue(12.34);
        QCOMPARE(chart.maximum(), 1234);
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            chart.paintChart(p, image.rect());
        }
        QCOMPARE(chart.divisions(), 21);
        QCOMPARE(chart.scaleMaximum(), 1295);
        // A maximum that is a multiple of 20 keeps 20 divisions and its scale.
        VXTimeLineSeries even;
        even.addValue(20.0);
        QPainter p(&image);
        even.paintChart(p, image.rect());
        QCOMPARE(even.divisions(), 20);
        QCOMPARE(even.scaleMaximum(), 2000);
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
