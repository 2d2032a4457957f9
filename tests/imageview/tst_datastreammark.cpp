// The data-stream mark and the overlay's painters: outlines, text blocks, selection, the
// gyroscope line and AI boxes in image pixels, and the scaled outlines of thumbnails. Checked
// by pixel in QImages, and line by line through a paint device that records what is drawn.
#include "../common/barcodetest.h"

#include "overlayreplies.h"
#include "vxdeviceconfigs.h"
#include "vxmarkcreator.h"
#include "vxmarkdatastream.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>

namespace {

using ivtest::gli;
using ivtest::jgt;
using ivtest::tgt;

// One kind-4 record of a code whose corners are the square (x, y)-(x + s, y + s).
QByteArray square(int x, int y, int s, const QByteArray &hex = "41")
{
    return QStringLiteral("1250M1S64P2L%1G%2W%3H|%4W%3H|%2W%5H|%4W%5H")
        .arg(QString::fromLatin1(hex))
        .arg(x)
        .arg(y)
        .arg(x + s)
        .arg(y + s)
        .toLatin1();
}

// n codes of 20 x 20 in rows of 6, 60 apart, from (20, 20).
QByteArray grid(int n)
{
    QByteArray t = QByteArray::number(n) + "N";
    for (int i = 0; i < n; ++i)
        t += square(20 + (i % 6) * 60, 20 + (i / 6) * 80, 20);
    return tgt("4T", t);
}

bool isGreenRgb(QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100; }
bool isRedRgb(QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; }
bool isBlueRgb(QRgb c) { return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100; }

// Pixels of a kind inside a rectangle of the image.
int count(const QImage &img, const QRect &r, bool (*kind)(QRgb))
{
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += kind(img.pixel(x, y));
    return n;
}

QImage white(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QImage paintMark(VXMarkDataStream &mark, int w = 400, int h = 300)
{
    QImage img = white(w, h);
    QPainter p(&img);
    mark.paint(&p);
    return img;
}

// A paint device that records the texts and polygons drawn on it, in device coordinates.
class Recorder : public QPaintDevice
{
public:
    struct Text
    {
        QPoint at;
        QString text;
        QColor color;
    };
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &s) override
        {
            if (s.state() & DirtyPen)
                pen = s.pen();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &p, const QTextItem &ti) override
        {
            texts.append({p.toPoint(), ti.text(), pen.color()});
        }
        void drawPolygon(const QPointF *pts, int n, PolygonDrawMode) override
        {
            QPolygon poly;
            for (int i = 0; i < n; ++i)
                poly << pts[i].toPoint();
            polygons.append(poly);
        }
        Type type() const override { return User; }
        QPen pen;
        QList<Text> texts;
        QList<QPolygon> polygons;
    };
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Text> texts() const { return m_engine.texts; }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i + 1 < m_engine.texts.size(); i += 2)
            out << m_engine.texts[i].text + m_engine.texts[i + 1].text;
        return out;
    }
    QList<QPolygon> polygons() const { return m_engine.polygons; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 400;
        case PdmHeight: return 300;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    mutable Engine m_engine;
};

} // namespace

class TstDataStreamMark : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void registeredAsDataStream();
    void outlinesOnCorners();
    void textBlockLines_data();
    void textBlockLines();
    void linesHiddenPastTwentyCodes();
    void clickSelectsOneCode();
    void gyroscopeLine();
    void aiBoxes();
    void fontAndPenSizes_data();
    void fontAndPenSizes();
    void scaledThumbnail();
    void scaledTriangleRunsToCorner();
    void scaledInfoText();
    void emptySizeDrawsNothing();
    void demoResultsOnThePicture();
};

void TstDataStreamMark::initTestCase()
{
    VXDeviceConfigs::initInstance();
    VXMarkCreator::registerDefaultMarks();
    registerBarcodeMarks();
}

void TstDataStreamMark::init()
{
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
}

void TstDataStreamMark::registeredAsDataStream()
{
    QObject owner;
    VXMarkBase *m = VXMarkCreator::createMark("dataStream", "IMGTGT", -1, &owner);
    auto *mark = qobject_cast<VXMarkDataStream *>(m);
    QVERIFY(mark);
    QCOMPARE(mark->objectName(), QString("IMGTGT"));
    QVERIFY(!mark->isValid());
    mark->parse(QRectF(0, 0, 400, 300), tgt("4T", "1N" + square(100, 100, 100)));
    QVERIFY(mark->isValid());
    QCOMPARE(mark->textRect(), QRectF(10, 10, 380, 280));
    QCOMPARE(mark->overlay().resultCount(), 1);
}

void TstDataStreamMark::outlinesOnCorners()
{
    // Rates map the reader's pixels (double size) onto the shown picture.
    qApp->setProperty("penWidthRate", 0.5);
    qApp->setProperty("penHeighRate", 0.5);
    VXMarkDataStream mark;
    mark.parse(QRectF(0, 0, 400, 300), tgt("4T", "1N" + square(200, 200, 200)));
    BarcodeInfoFields none;
    none.fromHiddenString("T,P,M,C,X,D,A,Q,G");
    mark.setInfoFields(none);
    const QImage img = paintMark(mark);
    // The outline lies on (100, 100)-(200, 200) with a pen of 380 / 180 = 2.
    for (const QPoint p : {QPoint(100, 150), QPoint(200, 150), QPoint(150, 100), QPoint(150, 200)})
        QVERIFY2(isGreenRgb(img.pixel(p)), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    QCOMPARE(count(img, QRect(104, 104, 93, 93), isGreenRgb), 0);  // not filled
    QCOMPARE(count(img, QRect(0, 0, 95, 300), isGreenRgb), 0);     // nothing left of it
    QCOMPARE(count(img, QRect(205, 0, 195, 300), isGreenRgb), 0);  // nor right of it
    QCOMPARE(count(img, img.rect(), isRedRgb), 0);                 // all lines off
}

void TstDataStreamMark::textBlockLines_data()
{
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<QString>("nodraw");
    QTest::addColumn<QStringList>("lines");
    const QByteArray five = tgt("5T", "1N10C20X30D40A85Q1250M20S64P4L5152G100W100H|200W100H|100W200H|200W200H");
    QTest::newRow("defaults") << five << "C,X,D,A,Q"
                              << QStringList{"Type : QR Code", "PPM : 4.00", "Time : 1.25ms", "Code : QR"};
    QTest::newRow("all nine") << five << ""
                              << QStringList{"Type : QR Code", "PPM : 4.00", "Time : 1.25ms", "Contrast : 10",
                                             "Signal : 20", "Definition : 30", "Defaced : 40", "Quality : A",
                                             "Code : QR"};
    // No PPM in a kind-2 text: the time line moves up to its place.
    QTest::newRow("empty PPM") << tgt("2T", "800M1S100W100H|200W100H|100W200H|200W200H") << ""
                               << QStringList{"Type : Code 128", "Time : 0.800ms"};
    QTest::newRow("content only") << five << "T,P,M" << QStringList{"Contrast : 10", "Signal : 20", "Definition : 30",
                                                                    "Defaced : 40", "Quality : A", "Code : QR"};
    // Reader text is drawn as it stands, never read as markup.
    QTest::newRow("markup stays text") << tgt("3T", "1M1S0P2L3C623E78G100W100H|200W100H|100W200H|200W200H")
                                       << "T,P,M" << QStringList{"Code : <b>x"};
}

void TstDataStreamMark::textBlockLines()
{
    QFETCH(QByteArray, ext);
    QFETCH(QString, nodraw);
    VXMarkDataStream mark;
    mark.parse(QRectF(0, 0, 400, 300), ext);
    BarcodeInfoFields f;
    f.fromHiddenString(nodraw);
    mark.setInfoFields(f);
    Recorder rec;
    {
        QPainter p(&rec);
        mark.paint(&p);
    }
    QTEST(rec.lines(), "lines");
    QCOMPARE(rec.polygons().size(), 1);
    QCOMPARE(rec.polygons().first(), QPolygon({QPoint(100, 100), QPoint(200, 100), QPoint(200, 200), QPoint(100, 200)}));
    // Labels red, values blue, one line height apart from one line under the code's bottom,
    // the value right after its label.
    const QList<Recorder::Text> t = rec.texts();
    QFont font;
    font.setPixelSize(280 / 35);
    const QFontMetrics fm(font, &rec);
    for (int i = 0; i < t.size(); i += 2) {
        QCOMPARE(t[i].color, QColor(Qt::red));
        QCOMPARE(t[i + 1].color, QColor(Qt::blue));
        QCOMPARE(t[i].at, QPoint(100, 200 + fm.height() * (i / 2 + 1)));
        QCOMPARE(t[i + 1].at, QPoint(100 + fm.horizontalAdvance(t[i].text), t[i].at.y()));
    }
}

void TstDataStreamMark::linesHiddenPastTwentyCodes()
{
    for (const int n : {20, 21}) {
        VXMarkDataStream mark;
        mark.parse(QRectF(0, 0, 400, 300), grid(n));
        QCOMPARE(mark.overlay().resultCount(), n);
        const QImage img = paintMark(mark);
        // Every outline is drawn either way.
        for (int i = 0; i < n; ++i)
            QVERIFY(isGreenRgb(img.pixel(20 + (i % 6) * 60, 30 + (i / 6) * 80)));
        if (n == 20)
            QVERIFY(count(img, QRect(20, 40, 30, 40), isRedRgb) > 0); // under the first code
        else
            QCOMPARE(count(img, img.rect(), isRedRgb) + count(img, img.rect(), isBlueRgb), 0);
    }
}

void TstDataStreamMark::clickSelectsOneCode()
{
    VXMarkDataStream mark;
    mark.parse(QRectF(0, 0, 400, 300), grid(21));
    // Under code 7 (second row, second column: (80, 100)-(100, 120)).
    const QRect under7(80, 120, 50, 40), under0(20, 40, 50, 40);
    mark.setSelectionPoint(QPointF(90, 110));
    QVERIFY(mark.overlay().selectionHit());
    QImage img = paintMark(mark);
    QVERIFY(count(img, under7, isRedRgb) > 0);
    QCOMPARE(count(img, img.rect(), isRedRgb), count(img, under7, isRedRgb));

    // Outside every code: with 21 codes every line is hidden again.
    mark.setSelectionPoint(QPointF(5, 5));
    QVERIFY(!mark.overlay().selectionHit());
    QCOMPARE(count(paintMark(mark), QRect(0, 0, 400, 300), isRedRgb), 0);

    // With 20 codes or fewer the lines come back for all after a click outside.
    VXMarkDataStream two;
    two.parse(QRectF(0, 0, 400, 300), grid(2));
    two.setSelectionPoint(QPointF(30, 30));
    img = paintMark(two);
    QVERIFY(count(img, under0, isRedRgb) > 0);
    QCOMPARE(count(img, QRect(80, 40, 50, 40), isRedRgb), 0);
    two.setSelectionPoint(QPointF(300, 250));
    img = paintMark(two);
    QVERIFY(count(img, under0, isRedRgb) > 0 && count(img, QRect(80, 40, 50, 40), isRedRgb) > 0);

    // New results keep the selection; without codes a click changes nothing.
    two.setSelectionPoint(QPointF(30, 30));
    two.parse(QRectF(0, 0, 400, 300), tgt("4T", "0N"));
    two.setSelectionPoint(QPointF(300, 250));
    QVERIFY(two.overlay().selectionHit());
}

void TstDataStreamMark::gyroscopeLine()
{
    VXMarkDataStream mark;
    mark.parse(QRectF(0, 0, 400, 300), jgt(R"({"LearnPara":{},"gyroscope":{"x":1.5}})"));
    QCOMPARE(mark.overlay().resultCount(), 1);
    Recorder rec;
    {
        QPainter p(&rec);
        mark.paint(&p);
    }
    QCOMPARE(rec.lines(), QStringList{"Gyroscope :  x:1.50 y:- z:-"});
    // On the picture: the line's top at the top edge, visible whatever the fields.
    BarcodeInfoFields none;
    none.fromHiddenString("T,P,M,C,X,D,A,Q,G");
    mark.setInfoFields(none);
    const QImage img = paintMark(mark);
    QVERIFY(count(img, QRect(0, 0, 80, 12), isRedRgb) > 0);
    QVERIFY(count(img, QRect(80, 0, 200, 12), isBlueRgb) > 0);
    QCOMPARE(count(img, QRect(0, 20, 400, 280), isRedRgb), 0);
}

void TstDataStreamMark::aiBoxes()
{
    VXMarkDataStream mark;
    mark.parse(QRectF(0, 0, 400, 300), gli(R"({"box_info":{"box_list":[
        {"points":[{"x":50,"y":50},{"x":150,"y":50},{"x":150,"y":150},{"x":50,"y":150}]},
        {"points":[]}]}})"));
    const QImage img = paintMark(mark);
    QVERIFY(isBlueRgb(img.pixel(50, 100)));
    QVERIFY(isBlueRgb(img.pixel(100, 150)));
    QCOMPARE(count(img, QRect(55, 55, 90, 90), isBlueRgb), 0);
    QCOMPARE(count(img, img.rect(), isGreenRgb), 0);
    // A box without corners draws nothing; the caller's pen is given back.
    Recorder rec;
    QPainter p(&rec);
    p.setPen(QPen(Qt::green, 3));
    mark.overlay().paintBoxes(&p);
    QCOMPARE(rec.polygons().size(), 1);
    QCOMPARE(p.pen(), QPen(Qt::green, 3));
}

void TstDataStreamMark::fontAndPenSizes_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("pen");
    QTest::newRow("1280 x 960") << QRectF(0, 0, 1280, 960) << 26 << 7;
    QTest::newRow("text rect 170 wide, 34 high") << QRectF(0, 0, 190, 54) << 0 << 0;
    QTest::newRow("text rect 180 wide, 35 high") << QRectF(0, 0, 200, 55) << 1 << 1;
    QTest::newRow("smaller than its margins") << QRectF(0, 0, 10, 10) << 0 << 0;
    QTest::newRow("absurd") << QRectF(0, 0, 1e300, qInf()) << 0 << 0;
}

void TstDataStreamMark::fontAndPenSizes()
{
    QFETCH(QRectF, rect);
    VXMarkDataStream mark;
    mark.parse(rect, tgt("4T", "1N" + square(2, 2, 4)));
    QTEST(mark.fontPixelSize(), "px");
    QTEST(mark.penWidth(), "pen");
    // A size of 0 keeps the default font, without a warning per paint.
    QImage img = white(64, 48);
    QPainter p(&img);
    const int before = QFont().pixelSize();
    mark.paint(&p);
    QCOMPARE(p.font().pixelSize(), before);
}

void TstDataStreamMark::scaledThumbnail()
{
    BCodeResultOverlay o;
    o.hideAllFields();
    o.parseExtData(gli(R"({"decode_info":{"decode_list":[
        {"points":[{"x":100,"y":100},{"x":700,"y":100},{"x":700,"y":500},{"x":100,"y":500}]}]},
        "box_info":{"box_list":[
        {"points":[{"x":800,"y":600},{"x":1200,"y":600},{"x":1200,"y":900},{"x":800,"y":900}]}]}})"));
    // A 1280 x 960 image shown in (10, 10) 128 x 96: a tenth.
    QImage img = white(148, 116);
    QPainter p(&img);
    p.setPen(QPen(Qt::green, 2));
    o.paint(&p, QRectF(10, 10, 128, 96), 1280, 960);
    p.end();
    QVERIFY(isGreenRgb(img.pixel(20, 35)));
    QVERIFY(isGreenRgb(img.pixel(80, 35)));
    QVERIFY(isGreenRgb(img.pixel(50, 20)));
    QVERIFY(isGreenRgb(img.pixel(50, 60)));
    QCOMPARE(count(img, QRect(23, 23, 54, 34), isGreenRgb), 0);
    QVERIFY(isBlueRgb(img.pixel(90, 80)));
    QVERIFY(isBlueRgb(img.pixel(130, 80)));
    QCOMPARE(count(img, QRect(93, 73, 34, 24), isBlueRgb), 0);
    QCOMPARE(count(img, img.rect(), isRedRgb), 0); // outlines only
}

void TstDataStreamMark::scaledTriangleRunsToCorner()
{
    BCodeResultOverlay o;
    o.parseExtData(gli(R"({"decode_info":{"decode_list":[
        {"points":[{"x":400,"y":400},{"x":800,"y":400},{"x":800,"y":800}]}]}})"));
    QCOMPARE(o.code(0).pointCount, 3);
    // In the full view a triangle; scaled, the unset fourth point is the image's origin.
    Recorder full;
    {
        QPainter p(&full);
        o.paintCodes(&p);
    }
    QCOMPARE(full.polygons().first().size(), 3);
    QImage img = white(100, 100);
    QPainter p(&img);
    p.setPen(QPen(Qt::green, 1));
    o.paint(&p, QRectF(0, 0, 100, 100), 1000, 1000);
    p.end();
    QVERIFY(isGreenRgb(img.pixel(60, 40))); // first to second: (40, 40) to (80, 40)
    QVERIFY(isGreenRgb(img.pixel(80, 60))); // second to third: to (80, 80)
    QVERIFY(isGreenRgb(img.pixel(60, 60))); // third to fourth: (80, 80) to (0, 0)
    QVERIFY(isGreenRgb(img.pixel(1, 1)));
    QCOMPARE(count(img, QRect(50, 0, 50, 35), isGreenRgb), 0);
}

void TstDataStreamMark::scaledInfoText()
{
    BCodeResultOverlay o;
    o.parseExtData(tgt("4T", "1N" + square(100, 100, 400, "5152")));
    Recorder rec;
    {
        QPainter p(&rec);
        QFont f;
        f.setPixelSize(10);
        p.setFont(f);
        o.paintInfoText(&p, QRectF(10, 20, 200, 100), 1000, 1000);
    }
    QCOMPARE(rec.polygons().size(), 0);
    QFont f;
    f.setPixelSize(10);
    const int h = QFontMetrics(f, &rec).height();
    QCOMPARE(rec.lines(), (QStringList{"Type : Code 128", "PPM : 4.00", "Time : 1.25ms", "Code : QR"}));
    // Left 100 -> 10 + 20, bottom 500 -> 20 + 50, then one line down.
    QCOMPARE(rec.texts().first().at, QPoint(30, 70 + h));
}

void TstDataStreamMark::emptySizeDrawsNothing()
{
    BCodeResultOverlay o;
    o.parseExtData(gli(R"({"decode_info":{"decode_list":[
        {"data":"41","points":[{"x":1,"y":1},{"x":30,"y":1},{"x":30,"y":30},{"x":1,"y":30}]}]},
        "box_info":{"box_list":[{"points":[{"x":1,"y":1},{"x":9,"y":1},{"x":9,"y":9},{"x":1,"y":9}]}]}})"));
    const QImage blank = white(64, 48);
    for (const QSize size : {QSize(0, 960), QSize(1280, 0), QSize(-5, 960), QSize(0, 0)}) {
        QImage img = blank;
        QPainter p(&img);
        p.setPen(QPen(Qt::green, 2));
        o.paint(&p, QRectF(0, 0, 64, 48), size.width(), size.height());
        o.paintInfoText(&p, QRectF(0, 0, 64, 48), size.width(), size.height());
        p.end();
        QCOMPARE(img, blank);
    }
    // No painter, no results: nothing to do, no crash.
    o.paint(nullptr, QRectF(0, 0, 64, 48), 64, 48);
    VXMarkDataStream empty;
    QImage img = blank;
    QPainter p(&img);
    empty.paint(&p);
    p.end();
    QCOMPARE(img, blank);
}

// The sample results on the demo picture, as the demo image reader sends them: outlines on the
// codes, written to <build>/screenshots for a look.
void TstDataStreamMark::demoResultsOnThePicture()
{
    QProcess gunzip;
    gunzip.start("gzip", {"-dc", VX_SOURCE_DIR "/data/samples/images/demo-reader.pgm.gz"});
    QVERIFY(gunzip.waitForFinished(10000));
    const QImage picture = QImage::fromData(gunzip.readAllStandardOutput(), "PGM").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(1280, 960));
    const QString dir = VX_SOURCE_DIR "/data/samples/barcode-results/";
    const auto read = [&](const char *name) {
        QFile f(dir + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    };
    const QByteArray shots = VX_BINARY_DIR "/screenshots";
    QDir().mkpath(shots);
    struct Case
    {
        const char *name;
        QByteArray ext;
        bool boxes;
    };
    const Case cases[] = {{"datastream-kind5.png", tgt("5T", read("imgtgt-5.txt")), false},
                          {"datastream-decode-json.png", gli(read("imggli.json")), true},
                          {"datastream-learn-json.png", jgt(read("imgjgt.json")), false}};
    for (const Case &c : cases) {
        VXMarkDataStream mark;
        mark.parse(QRectF(0, 0, 1280, 960), c.ext);
        QCOMPARE(mark.overlay().resultCount(), c.name == cases[2].name ? 3 : 2);
        BarcodeInfoFields all;
        all.fromHiddenString("");
        mark.setInfoFields(all);
        QImage img = picture;
        QPainter p(&img);
        mark.paint(&p);
        p.end();
        QVERIFY(img.save(shots + "/" + c.name));
        // The QR code's and the Code 128's left edges, and their first lines under them.
        QVERIFY(isGreenRgb(img.pixel(164, 450)));
        QVERIFY(isGreenRgb(img.pixel(670, 500)));
        QVERIFY(count(img, QRect(164, 580, 120, 40), isRedRgb) > 0);
        QCOMPARE(isBlueRgb(img.pixel(150, 450)), c.boxes);
    }
}

VX_BARCODE_TEST_MAIN(TstDataStreamMark)
#include "tst_datastreammark.moc"
