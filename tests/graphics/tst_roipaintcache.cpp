// The kept drawings of the region shapes: what reaches the picture through the cache is what
// the shape's own drawing gives, the first time and when kept, and a change of anything the
// shape draws (place, colour, text, pen) is drawn anew rather than the kept pixels shown.

#include "visionroipaintcache.h"
#include "vxtestregistry.h"

#include <QPainter>
#include <QtTest>

#include <cstdlib>
#include <functional>

namespace roipaintcachetest {

using Draw = std::function<void(QPainter *)>;

QImage picture()
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 3) & 0xff, (y * 5) & 0xff, ((x + y) * 7) & 0xff);
    }
    return image;
}

// The picture in the format the item's buffer has, with draw painted straight on it or
// through the cache.
QImage painted(const Draw &draw, VisionROIPaintCache *cache, const QTransform &transform = QTransform())
{
    QImage image = picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(transform);
    if (cache)
        cache->paint(&p, &image, draw); // one owner for the whole test
    else
        draw(&p);
    return image;
}

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                              std::abs(qBlue(la[x]) - qBlue(lb[x])), std::abs(qAlpha(la[x]) - qAlpha(lb[x]))});
        }
    }
    return worst;
}

Draw rotatedOutline(QColor colour, double angle, QPointF centre = QPointF(300, 220))
{
    return [=](QPainter *p) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(angle);
        t.translate(-centre.x(), -centre.y());
        p->save();
        p->setPen(QPen(colour, 5));
        p->setBrush(Qt::NoBrush);
        p->drawPolygon(t.map(QPolygonF(QRectF(centre - QPointF(150, 100), QSizeF(300, 200)))));
        p->restore();
    };
}

Draw label(const QString &text, int pointSize)
{
    return [=](QPainter *p) {
        p->save();
        QFont font = p->font();
        font.setPointSize(pointSize);
        p->setFont(font);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 128, 128, 160));
        p->drawRect(QRectF(112, 95, 80, 40));
        p->setPen(QPen(Qt::green, 5));
        p->drawText(QPoint(115, 125), text);
        p->restore();
    };
}

} // namespace roipaintcachetest

Q_DECLARE_METATYPE(roipaintcachetest::Draw)

using namespace roipaintcachetest;

class TestRoiPaintCache : public QObject
{
    Q_OBJECT
private slots:
    void keptDrawingMatchesTheShapesOwn_data()
    {
        QTest::addColumn<Draw>("draw");
        QTest::newRow("rotated wide outline") << rotatedOutline(Qt::red, 15);
        QTest::newRow("label with text") << label(QStringLiteral("ROI 12"), 28);
        QTest::newRow("handles and arrow") << Draw([](QPainter *p) {
            p->fillRect(QRectF(92, 92, 16, 16), Qt::cyan);
            p->setPen(QPen(Qt::red, 5));
            p->drawLine(QPointF(188, 194), QPointF(200, 200));
            p->drawEllipse(QPointF(300, 60), 8, 8);
        });
        // Half outside the picture: only what lies inside is kept and shown.
        QTest::newRow("across the edge") << rotatedOutline(Qt::yellow, 30, QPointF(620, 470));
        QTest::newRow("nothing drawn") << Draw([](QPainter *) {});
    }
    void keptDrawingMatchesTheShapesOwn()
    {
        QFETCH(Draw, draw);
        VisionROIPaintCache cache;
        const QImage direct = painted(draw, nullptr);
        const QImage first = painted(draw, &cache);
        const QImage kept = painted(draw, &cache);
        // Composed from its own layer, an edge pixel may round one step apart.
        QVERIFY2(largestDifference(direct, first) <= 1, qPrintable(QString::number(largestDifference(direct, first))));
        QCOMPARE(kept, first);
    }

    void aChangeIsDrawnAnew_data()
    {
        QTest::addColumn<Draw>("before");
        QTest::addColumn<Draw>("after");
        QTest::newRow("turned") << rotatedOutline(Qt::red, 15) << rotatedOutline(Qt::red, 16);
        QTest::newRow("moved") << rotatedOutline(Qt::red, 15) << rotatedOutline(Qt::red, 15, QPointF(301, 220));
        QTest::newRow("colour") << rotatedOutline(Qt::red, 15) << rotatedOutline(Qt::gray, 15);
        QTest::newRow("text") << label(QStringLiteral("1"), 28) << label(QStringLiteral("2"), 28);
        QTest::newRow("font size") << label(QStringLiteral("1"), 28) << label(QStringLiteral("1"), 18);
    }
    void aChangeIsDrawnAnew()
    {
        QFETCH(Draw, before);
        QFETCH(Draw, after);
        VisionROIPaintCache cache;
        painted(before, &cache);
        const QImage shown = painted(after, &cache);
        QVERIFY(largestDifference(shown, painted(after, nullptr)) <= 1);
        QVERIFY(largestDifference(shown, painted(before, nullptr)) > 1);
    }

    void transformedPainterDrawsDirectlyAndUnusedOwnersGo()
    {
        VisionROIPaintCache cache;
        QTransform zoom;
        zoom.scale(1.5, 1.5);
        const Draw draw = rotatedOutline(Qt::red, 15);
        QCOMPARE(painted(draw, &cache, zoom), painted(draw, nullptr, zoom));
        QCOMPARE(cache.size(), 0);
        painted(draw, &cache);
        QCOMPARE(cache.size(), 1);
        cache.prune(); // painted since the last prune: kept
        QCOMPARE(cache.size(), 1);
        cache.prune(); // not painted since: forgotten
        QCOMPARE(cache.size(), 0);
    }
};

VX_TEST_MAIN(TestRoiPaintCache)
#include "tst_roipaintcache.moc"
