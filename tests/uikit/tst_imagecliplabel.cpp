/*
 * Feeds ImageClipLabel with generated PNG bytes and checks how it fits the picture, maps points
 * and clip rectangles between picture and label, and reacts to the mouse. Most expectations come
 * from one setup: a 1000 x 500 picture in a 400 x 400 label has scale 0.4 and sits 100 px down,
 * with empty bands above and below. Clips are given in picture pixels and read back in label
 * pixels. Further tests cover a widget placed along the label's bottom edge and bytes that do not
 * decode.
 */
#include "imagecliplabel.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
// Encodes in memory because setImageData() takes the bytes of an image file, not a QImage.
QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

void moveTo(ImageClipLabel &l, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent ev(QEvent::MouseMove, p, l.mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&l, &ev);
}
} // namespace

class TstImageClipLabel : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void pickMode();
    void dragStopsPerAxis();
    void handlesStartNoMove();
    void resizeReplacesClip();
    void bottomWidget();
    void badBytes_data();
    void badBytes();
};

void TstImageClipLabel::layout_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("imageRect");
    // The smaller ratio wins: 400/1000 is 0.4 and 400/500 is 0.8, so the height becomes 200 and
    // half of the remaining 200 px lies above the picture.
    QTest::newRow("wide in square") << QSize(1000, 500) << QSize(400, 400) << 0.4
                                    << QRect(0, 100, 400, 200);
    QTest::newRow("tall in square") << QSize(500, 1000) << QSize(400, 400) << 0.4
                                    << QRect(100, 0, 200, 400);
    // A picture smaller than the label is enlarged to fill it.
    QTest::newRow("same shape") << QSize(200, 100) << QSize(400, 200) << 2.0
                                << QRect(0, 0, 400, 200);
}

void TstImageClipLabel::layout()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, label);
    QFETCH(double, scale);
    QFETCH(QRect, imageRect);
    ImageClipLabel l;
    // The label stays hidden, and Qt delays a hidden widget's resize event until show, so
    // setImageData() has to lay out from the current size.
    l.resize(label);
    l.setImageData(png(picture.width(), picture.height()));
    QCOMPARE(l.scale(), scale);
    QCOMPARE(l.imageRect(), imageRect);
    QCOMPARE(l.pixmap(Qt::ReturnByValue).size(), imageRect.size());
}

void TstImageClipLabel::pickMode()
{
    ImageClipLabel l;
    l.resize(400, 400);
    l.setImageData(png(1000, 500));
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QSignalSpy clicked(&l, &ImageClipLabel::mouseClick);
    l.setPickMode(true);
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(200, 50)); // band above
    QCOMPARE(clicked.count(), 0);
    QVERIFY(l.pickMode());
    // The miss above left pick mode on. This hit reports picture pixels, x = 200 / 0.4 = 500 and y
    // = (150 - 100) / 0.4 = 125, and ends the mode, so the same click afterwards emits nothing.
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toPoint(), QPoint(500, 125));
    QVERIFY(!l.pickMode());
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(clicked.count(), 1);
}

void TstImageClipLabel::dragStopsPerAxis()
{
    ImageClipLabel l;
    l.resize(400, 400);
    // Picture 1000 x 500 at scale 0.4: clip (100,100)-(200x100) maps to (40,140) 80x40.
    l.setImageData(png(1000, 500), QRect(100, 100, 200, 100));
    QCOMPARE(l.clipRect(), QRect(40, 140, 80, 40));
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QSignalSpy changed(&l, &ImageClipLabel::clipImageChanged);
    QPoint p(80, 160);
    moveTo(l, p, Qt::NoButton);
    QCOMPARE(l.hitTest(p), 1);
    QTest::mousePress(&l, Qt::LeftButton, Qt::NoModifier, p);
    // To the right in steps of 20 and 1 down each: x stops at the picture's edge while y
    // goes on.
    for (int i = 0; i < 20; ++i) {
        p += QPoint(20, 1);
        // The pointer is held at x = 399, the label's last column, while y keeps counting.
        moveTo(l, QPoint(qMin(p.x(), 399), p.y()), Qt::LeftButton);
    }
    QTest::mouseRelease(&l, Qt::LeftButton, Qt::NoModifier, p);
    const QRect c = l.clipRect();
    // left() + width() is the true edge, since QRect::right() is one less. The two bounds let the
    // clip end less than one 20 px step short of the picture's edge.
    QVERIFY(c.left() + c.width() <= 400);
    QVERIFY(c.left() + c.width() > 380);
    // All 20 downward steps must count, including those made after x has stopped.
    QCOMPARE(c.top(), 140 + 20);
    QVERIFY(changed.count() > 0);
}

void TstImageClipLabel::handlesStartNoMove()
{
    ImageClipLabel l;
    l.resize(400, 400);
    l.setImageData(png(1000, 500), QRect(100, 100, 200, 100));
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    const QRect c = l.clipRect();
    const QPoint corner(c.left() + 3, c.top() + 3);
    QCOMPARE(l.hitTest(corner), 2);
    // The clip covers x 40 to 119, so this point at x = 120 is just outside it and still hits the
    // handle on the right side.
    QCOMPARE(l.hitTest(QPoint(c.left() + c.width(), c.top() + c.height() / 2 - 4)), 5);
    QCOMPARE(l.hitTest(QPoint(0, 0)), 0);
    moveTo(l, corner, Qt::NoButton);
    QTest::mousePress(&l, Qt::LeftButton, Qt::NoModifier, corner);
    moveTo(l, corner + QPoint(1, 1), Qt::LeftButton);
    moveTo(l, corner + QPoint(20, 20), Qt::LeftButton);
    QTest::mouseRelease(&l, Qt::LeftButton, Qt::NoModifier, corner + QPoint(20, 20));
    // A press on a handle neither moves the clip nor resizes it.
    QCOMPARE(l.clipRect(), c);
}

void TstImageClipLabel::resizeReplacesClip()
{
    ImageClipLabel l;
    l.resize(400, 400);
    l.setImageData(png(1000, 500), QRect(100, 100, 200, 100));
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    moveTo(l, QPoint(80, 160), Qt::NoButton);
    QTest::mousePress(&l, Qt::LeftButton, Qt::NoModifier, QPoint(80, 160));
    moveTo(l, QPoint(85, 162), Qt::LeftButton);
    moveTo(l, QPoint(100, 170), Qt::LeftButton);
    QTest::mouseRelease(&l, Qt::LeftButton, Qt::NoModifier, QPoint(100, 170));
    // Proves that the drag did move the clip; without this the comparison after the resize could
    // pass for a clip that never changed.
    QVERIFY(l.clipRect() != QRect(40, 140, 80, 40));
    l.resize(800, 800);
    // The clip comes again from the rectangle given to setImageData(), so the drag is lost. At
    // scale 0.8 the picture starts at y = 200, which gives x = 80 and y = 200 + 80.
    QCOMPARE(l.clipRect(), QRect(80, 280, 160, 80));
}

void TstImageClipLabel::bottomWidget()
{
    QWidget parent;
    auto *l = new ImageClipLabel(&parent);
    l->setGeometry(0, 0, 300, 200);
    // Declared after parent so that it is destroyed first and leaves the parent's child list;
    // otherwise the parent would delete an object on the stack.
    QWidget bar(&parent);
    bar.resize(100, 30);
    l->setBottomWidget(&bar);
    // Centred at (300 - 100) / 2 = 100, with 10 px left below: 200 - 30 - 10 = 160.
    QCOMPARE(bar.pos(), QPoint(100, 160));
    parent.resize(600, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    l->setGeometry(50, 0, 400, 250);
    // The position is in the parent's coordinates, so the label's own x of 50 is added to the
    // centring offset of 150.
    QCOMPARE(bar.pos(), QPoint(200, 210));
}

void TstImageClipLabel::badBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = png(64, 32);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() / 2);
    // These 16 bytes hold the PNG signature and the start of the first chunk, but end before the
    // picture's size.
    QTest::newRow("header only") << good.left(16);
    QTest::newRow("not an image") << QByteArray("this is no picture at all");
}

void TstImageClipLabel::badBytes()
{
    QFETCH(QByteArray, bytes);
    ImageClipLabel l;
    l.resize(300, 200);
    l.setImageData(png(64, 32)); // a good picture first, then the bad bytes replace it
    l.setImageData(bytes);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QVERIFY(!l.hasPicture());
    QVERIFY(l.imageRect().isEmpty());
    QVERIFY(l.pixmap(Qt::ReturnByValue).isNull());
    QSignalSpy clicked(&l, &ImageClipLabel::mouseClick);
    l.setPickMode(true);
    QTest::mouseClick(&l, Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    QCOMPARE(clicked.count(), 0);
    l.resize(500, 300);
    // grab() runs the paint code at the new size with no picture to draw.
    l.grab();
    QVERIFY(l.imageRect().isEmpty());
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstImageClipLabel)
#include "tst_imagecliplabel.moc"
