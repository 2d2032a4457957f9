// The barcode image's ROI shapes: when a drawn rectangle is complete, handle drags with their
// 16-pixel minimum, the stop at 0 and per-axis border veto, the rotation handle's angle, hit
// codes on plain and rotated rectangles, the text forms and entries, attributes, the pen-rate
// scaling, and what a painted shape puts into an image. One scripted mouse session on an
// offscreen, zoomed view shows item coordinates reaching the shapes as the image's pixels.
#include "bcoderoishapes.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <memory>

#include "vxtestregistry.h"

namespace {

using Hit = BCodeROIBase::Hit;

// Both arguments are corners, so r and b are coordinates and not sizes: edges(40, 100, 200, 200)
// is 160 wide and 100 high.
QRectF edges(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); }

// A complete rectangle from its text.
std::unique_ptr<BCodeROIRect> rectFrom(const QString &text, QGraphicsItem *item = nullptr)
{
    auto r = std::make_unique<BCodeROIRect>();
    // qFatal ends the program, so a test never goes on with a rectangle whose text was refused. A
    // mistyped fixture shows up at once and not as a puzzling failure in a later comparison.
    if (!r->fromString(item, text))
        qFatal("fixture text %s", qPrintable(text));
    return r;
}

// Press on pos with the shape's own hit code, move to each point, release at the last.
int drag(BCodeROIBase &shape, QGraphicsItem *item, const QPointF &from, const QList<QPointF> &to)
{
    // The code is taken once, before the press, and stays the same for the whole drag even when
    // the cursor leaves the handle. It is also the return value, because hitIndex() is back to
    // HitNone after the release.
    const int hit = shape.hitTest(from);
    shape.onMousePress(item, from, hit);
    for (const QPointF &p : to)
        shape.onMouseMove(item, p);
    // With no points to move to, the release falls on the press position, so the call amounts to a
    // click.
    shape.onMouseRelease(item, to.isEmpty() ? from : to.last());
    return hit;
}

// The shape handler of the image item, reduced to one shape: what the area kit does with a
// press, a move and a release, so real scene events reach the shape.
class OneShapeItem : public QGraphicsRectItem
{
public:
    // QGraphicsRectItem adds half the pen width to its bounding rectangle. Without a pen,
    // boundingRect() is exactly the image, which the border checks of the shapes depend on.
    explicit OneShapeItem(const QRectF &r) : QGraphicsRectItem(r) { setPen(Qt::NoPen); }
    // Not owned. paint() accepts null, but the mouse handlers use the pointer directly, so it must
    // be set before the first mouse event.
    BCodeROIBase *shape = nullptr;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (shape)
            shape->paint(painter, false);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        // A shape that is not yet complete gets -1, which starts drawing it, while a complete one
        // gets the code of whatever lies under the cursor, which starts a drag. e->pos() is in
        // item coordinates, so the view's zoom is already taken out.
        shape->onMousePress(this, e->pos(), shape->isValid() ? shape->hitTest(e->pos()) : -1);
        // An accepted press makes this item the scene's mouse grabber, and that is what brings the
        // following moves and the release here.
        e->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override { shape->onMouseMove(this, e->pos()); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override { shape->onMouseRelease(this, e->pos()); }
};

void sendLeftMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons held)
{
    // held is the button state after the event, so a press and a move pass LeftButton and a
    // release passes NoButton. sendEvent delivers synchronously, which is why the event may live
    // on the stack and the caller can check the shape straight afterwards.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Counts exact matches, alpha included. Pixels blended by antialiasing do not count, so callers
// mostly ask for "more than 0" or a generous minimum instead of an exact area.
int countColour(const QImage &img, const QRect &area, QRgb colour)
{
    int n = 0;
    // pixel() must not be asked for a position outside the image. An area that misses the image
    // entirely becomes empty, both loops are skipped and the result is 0.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixel(x, y) == colour;
    return n;
}

// An image item whose bounding rectangle is exactly the image.
struct ImageItem : QGraphicsRectItem
{
    ImageItem(double w, double h) : QGraphicsRectItem(0, 0, w, h) { setPen(Qt::NoPen); }
};

QImage canvas(int w, int h)
{
    // RGB32 reads back with full alpha, so pixel() can equal a qRgb() value. A new QImage holds
    // undefined pixels, so the fill has to come before any painting or counting.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The colours the shapes paint with by default: red for the outline, cyan for the square handles,
// green for the label.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kCyan = qRgb(0, 255, 255);
const QRgb kGreen = qRgb(0, 255, 0);

// Sets the two application properties that applyScale() reads, for the lifetime of the object. The
// names are string keys, so the constructor and the destructor have to spell them exactly alike.
struct PenRates
{
    PenRates(const QVariant &w, const QVariant &h)
    {
        qApp->setProperty("penWidthRate", w);
        qApp->setProperty("penHeighRate", h);
    }
    // An invalid QVariant removes a dynamic property. Doing it in the destructor also covers a
    // failing QCOMPARE, which returns from the test early; otherwise the rates would leak into
    // later tests that expect none.
    ~PenRates()
    {
        qApp->setProperty("penWidthRate", QVariant());
        qApp->setProperty("penHeighRate", QVariant());
    }
};

} // namespace

// Each test builds its own shapes and items. The state that could pass from one to the next is the
// pair of application properties, which PenRates clears again.
class TstBCodeROIShapes : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its _data slot by name and runs it once per row, so renaming one
    // means renaming the other. The column names must likewise match the QFETCH variables.
    void drawnRectangleCompletes_data();
    void drawnRectangleCompletes();
    void handleDrags_data();
    void handleDrags();
    void moveVetoedPerAxisAtTheImageBorder_data();
    void moveVetoedPerAxisAtTheImageBorder();
    void rotationHandleSetsTheAngle_data();
    void rotationHandleSetsTheAngle();
    void hitCodes_data();
    void hitCodes();
    void rotatedRectangleIsHitWhereItIsDrawn();
    void rectangleText_data();
    void rectangleText();
    void refusedTextLeavesTheShape();
    void pointText();
    void entries_data();
    void entries();
    void attributes();
    void penRatesScaleHandlesLabelsAndPens();
    void roiStateColoursTheOutline();
    void pointIsPlacedAndDragged();
    void paintedRectangle();
    void paintedRotatedRectangleAndRubberBand();
    void paintedPointAndLabel();
    void scriptedMouseOnAZoomedView();
};

void TstBCodeROIShapes::drawnRectangleCompletes_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QRectF>("bounding");
    // The first three rows fix the limit: 5 x 5 is refused, but a single side of 6 is enough, even
    // when the other side is 1.
    QTest::newRow("5 x 5 stays unfinished") << QPointF(10, 10) << QPointF(15, 15) << false << QRectF();
    QTest::newRow("6 x 1 is complete") << QPointF(10, 10) << QPointF(16, 11) << true << QRectF(10, 10, 6, 1);
    QTest::newRow("1 x 6 is complete") << QPointF(10, 10) << QPointF(11, 16) << true << QRectF(10, 10, 1, 6);
    // The height is 10.4 - 10 = 0.4, which is no whole pixel, so a width of 20 does not help.
    QTest::newRow("whole pixels of zero height") << QPointF(10, 10) << QPointF(30, 10.4) << false << QRectF();
    QTest::newRow("zero width") << QPointF(10, 10) << QPointF(10, 40) << false << QRectF();
    QTest::newRow("drawn up and left: normalised") << QPointF(40, 50) << QPointF(10, 20) << true
                                                   << QRectF(10, 20, 30, 30);
}

void TstBCodeROIShapes::drawnRectangleCompletes()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(bool, valid);
    QFETCH(QRectF, bounding);
    BCodeROIRect r;
    // The code -1 on an unfinished shape starts the drawing, with the pressed position as the
    // first corner. No item is needed for this, so null is passed.
    r.onMousePress(nullptr, press, -1);
    // The halfway point moves the rubber band and nothing else; the size is judged from the
    // release position. For 10,10 to 16,11 the band passes 13,10.5.
    r.onMouseMove(nullptr, (press + release) / 2);
    QCOMPARE(r.hoverPos(), (press + release) / 2); // the rubber band follows
    r.onMouseRelease(nullptr, release);
    QCOMPARE(r.isValid(), valid);
    QCOMPARE(r.hitIndex(), int(Hit::HitNone));
    if (valid) {
        QCOMPARE(r.bounding(), bounding);
        // The rotation handle sits 36 above the middle of the top edge at the unscaled size. For
        // the 6 x 1 rectangle at 10,10 that is 13,-26, so it may lie outside the image.
        QCOMPARE(r.rotateHandle(), QPointF(bounding.center().x(), bounding.top() - 36));
        // No particular code is expected, because on a small rectangle the handles cover the
        // centre: in the 6 x 1 case it is 3 and 0.5 away from the corners.
        QVERIFY(r.hitTest(bounding.center()) != int(Hit::HitNone));
    } else {
        // An unfinished shape has nothing to grab, not even at the corner that was pressed.
        QCOMPARE(r.hitTest(press), int(Hit::HitNone));
    }
}

void TstBCodeROIShapes::handleDrags_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("hit");
    QTest::addColumn<QRectF>("expected");
    // The rectangle 100,100 - 200,200 in an image of 1000 x 1000.
    QTest::newRow("top-left follows") << QPointF(100, 100) << QPointF(50.5, 60.5) << -50 << edges(50.5, 60.5, 200, 200);
    // Stopping at the minimum means the axis keeps its old value; it is not clamped to the limit.
    // x = 190 would leave a width of 10, so the left side stays at 100 and does not go to 184,
    // while y = 60 is taken on its own.
    QTest::newRow("top-left: x stops at 16, y follows") << QPointF(100, 100) << QPointF(190, 60) << -50
                                                        << edges(100, 60, 200, 200);
    QTest::newRow("top-left: exactly 16 is allowed") << QPointF(100, 100) << QPointF(184, 184) << -50
                                                     << edges(184, 184, 200, 200);
    QTest::newRow("top-left: both stop") << QPointF(100, 100) << QPointF(195, 190) << -50 << edges(100, 100, 200, 200);
    QTest::newRow("top-right: x follows, y stops") << QPointF(200, 100) << QPointF(260, 195) << -49
                                                   << edges(100, 100, 260, 200);
    QTest::newRow("bottom-left") << QPointF(100, 200) << QPointF(20, 250) << -47 << edges(20, 100, 200, 250);
    QTest::newRow("bottom-right: x stops, y follows") << QPointF(200, 200) << QPointF(110, 320) << -48
                                                      << edges(100, 100, 200, 320);
    // Dragging the left edge drops the fraction, 40.7 to 40, and ignores the cursor's y of 170. A
    // corner keeps its fraction, as 50.5,60.5 in the first row shows.
    QTest::newRow("left edge lands on a whole pixel") << QPointF(100, 150) << QPointF(40.7, 170) << -46
                                                      << edges(40, 100, 200, 200);
    // Here the value is clamped: -50 becomes 0. That differs from the 16-pixel minimum, where the
    // edge stays where it was.
    QTest::newRow("left edge stops at 0") << QPointF(100, 150) << QPointF(-50, 150) << -46 << edges(0, 100, 200, 200);
    QTest::newRow("left edge keeps 16") << QPointF(100, 150) << QPointF(190, 150) << -46 << edges(100, 100, 200, 200);
    QTest::newRow("top edge stops at 0") << QPointF(150, 100) << QPointF(150, -30) << -44 << edges(100, 0, 200, 200);
    QTest::newRow("top edge lands on a whole pixel") << QPointF(150, 100) << QPointF(150, 120.9) << -44
                                                     << edges(100, 120, 200, 200);
    QTest::newRow("right edge is not rounded") << QPointF(200, 150) << QPointF(250.5, 150) << -45
                                               << edges(100, 100, 250.5, 200);
    QTest::newRow("right edge keeps 16") << QPointF(200, 150) << QPointF(105, 150) << -45 << edges(100, 100, 200, 200);
    QTest::newRow("bottom edge is not rounded") << QPointF(150, 200) << QPointF(150, 260.25) << -43
                                                << edges(100, 100, 200, 260.25);
    QTest::newRow("bottom edge keeps 16") << QPointF(150, 200) << QPointF(150, 110) << -43 << edges(100, 100, 200, 200);
    // A move carries the step and not the cursor position: +20,-20 shifts both corners and the
    // size stays 100 x 100.
    QTest::newRow("inside moves") << QPointF(150, 150) << QPointF(170, 130) << -39 << edges(120, 80, 220, 180);
    QTest::newRow("outside does nothing") << QPointF(400, 400) << QPointF(500, 500) << -100
                                          << edges(100, 100, 200, 200);
}

void TstBCodeROIShapes::handleDrags()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(int, hit);
    QFETCH(QRectF, expected);
    ImageItem image(1000, 1000);
    auto r = rectFrom(QStringLiteral("100,100|200,200"), &image);
    QCOMPARE(drag(*r, &image, from, {to}), hit);
    QCOMPARE(r->bounding(), expected);
    // The handle must follow each change of the geometry. After the first row the rectangle is
    // 50.5,60.5 - 200,200, which puts it at 125.25,24.5.
    QCOMPARE(r->rotateHandle(), QPointF(expected.center().x(), expected.top() - 36));
    QCOMPARE(r->hitIndex(), int(Hit::HitNone));
}

void TstBCodeROIShapes::moveVetoedPerAxisAtTheImageBorder_data()
{
    QTest::addColumn<QPointF>("step");
    QTest::addColumn<QPointF>("topLeft");
    // The rectangle 100,100 - 200,200 in an image of 300 x 250.
    QTest::newRow("inside the image") << QPointF(30, 20) << QPointF(130, 120);
    // Touching the border is allowed: 200 + 100 = 300 is the image's width. One pixel more, in the
    // next row, is refused.
    QTest::newRow("onto the right border") << QPointF(100, 0) << QPointF(200, 100);
    QTest::newRow("past the right: x stays, y moves") << QPointF(101, 10) << QPointF(100, 110);
    // The bottom would reach 200 + 51 = 251 in an image 250 high, so y keeps 100, while x still
    // goes from 100 to 80.
    QTest::newRow("past the bottom: y stays, x moves") << QPointF(-20, 51) << QPointF(80, 100);
    // The left side would become 100 - 101 = -1, so x is refused, and y still moves by -5 to 95.
    QTest::newRow("past the left") << QPointF(-101, -5) << QPointF(100, 95);
    QTest::newRow("past the top and the left") << QPointF(-101, -101) << QPointF(100, 100);
}

void TstBCodeROIShapes::moveVetoedPerAxisAtTheImageBorder()
{
    QFETCH(QPointF, step);
    QFETCH(QPointF, topLeft);
    ImageItem image(300, 250);
    auto r = rectFrom(QStringLiteral("100,100|200,200"), &image);
    drag(*r, &image, QPointF(150, 150), {QPointF(150, 150) + step});
    QCOMPARE(r->bounding(), QRectF(topLeft, QSizeF(100, 100)));

    // Steps are judged one by one: a vetoed step is lost, the next one moves again.
    auto s = rectFrom(QStringLiteral("100,100|200,200"), &image);
    // The steps are +50, +60 and -10. The first gives x = 150, the second would put the right side
    // at 310 and is refused, the third gives 140. The cursor reference therefore advances on a
    // refused step too; measured from 200, the last move would have been +50 and ended at 200.
    drag(*s, &image, QPointF(150, 150), {QPointF(200, 150), QPointF(260, 150), QPointF(250, 150)});
    QCOMPARE(s->bounding().topLeft(), QPointF(140, 100));
}

void TstBCodeROIShapes::rotationHandleSetsTheAngle_data()
{
    QTest::addColumn<QPointF>("cursor");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("text");
    // Centre 150,150.
    QTest::newRow("straight above") << QPointF(150, 20) << 0.0 << "100,100|200,200|0";
    // Inside, the angle runs clockwise from straight up; the text counts the other way, as 360 -
    // angle. A cursor to the right is 90 inside and 270 in the text, and 0 stays 0, not 360.
    QTest::newRow("right") << QPointF(260, 150) << 90.0 << "100,100|200,200|270";
    QTest::newRow("below") << QPointF(150, 300) << 180.0 << "100,100|200,200|180";
    QTest::newRow("left") << QPointF(10, 150) << 270.0 << "100,100|200,200|90";
    // The cursor is 100 right of and 100 above the centre, which makes 45 clockwise and 360 - 45 =
    // 315 in the text.
    QTest::newRow("up and right") << QPointF(250, 50) << 45.0 << "100,100|200,200|315";
    QTest::newRow("up and left") << QPointF(50, 50) << 315.0 << "100,100|200,200|45";
}

void TstBCodeROIShapes::rotationHandleSetsTheAngle()
{
    QFETCH(QPointF, cursor);
    QFETCH(double, angle);
    QFETCH(QString, text);
    ImageItem image(400, 400);
    auto r = rectFrom(QStringLiteral("100,100|200,200|0"), &image);
    QVERIFY(r->isRotatable());
    // The first move, to 300,300, would mean 135 degrees. The result depends on the last cursor
    // position alone, so the angle is set outright at each move and not added up.
    QCOMPARE(drag(*r, &image, r->rotateHandle(), {QPointF(300, 300), cursor}), int(Hit::HitRotate));
    QCOMPARE(r->angle(), angle);
    QCOMPARE(r->bounding(), QRectF(100, 100, 100, 100)); // turning never resizes
    QCOMPARE(r->toString(), text);
}

void TstBCodeROIShapes::hitCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("hit");
    const QString plain = QStringLiteral("100,100|200,200");
    const QString turnable = QStringLiteral("100,100|200,200|0");
    QTest::newRow("top-left") << plain << QPointF(100, 100) << -50;
    // The point is 8 away on both axes and still hits, although its straight distance is about
    // 11.3. The tolerance is therefore a square, measured per axis with the limit included; at 9
    // and 9 in the next row the hit is the inside.
    QTest::newRow("top-left at the tolerance") << plain << QPointF(108, 92) << -50;
    QTest::newRow("past the tolerance is inside") << plain << QPointF(109, 109) << -39;
    QTest::newRow("top-right") << plain << QPointF(200, 100) << -49;
    QTest::newRow("bottom-right") << plain << QPointF(195, 205) << -48;
    QTest::newRow("bottom-left") << plain << QPointF(100, 200) << -47;
    QTest::newRow("left") << plain << QPointF(100, 150) << -46;
    QTest::newRow("right") << plain << QPointF(200, 150) << -45;
    QTest::newRow("top") << plain << QPointF(150, 100) << -44;
    QTest::newRow("bottom") << plain << QPointF(150, 200) << -43;
    QTest::newRow("inside") << plain << QPointF(130, 170) << -39;
    QTest::newRow("outside") << plain << QPointF(300, 300) << -100;
    // 150,64 is where the handle would be, 36 above the top edge at 100. Without the third part in
    // the text the rectangle is not rotatable and the place counts as outside.
    QTest::newRow("no rotation handle unless rotatable") << plain << QPointF(150, 64) << -100;
    QTest::newRow("rotation handle") << turnable << QPointF(150, 64) << -42;
    // Handles overlap on a small rectangle: the first in the order wins.
    QTest::newRow("small: corners before edges") << QStringLiteral("0,0|10,10") << QPointF(5, 5) << -50;
    // 5,10 is 10 below the top corners and so out of their reach, but 5 from each bottom corner.
    // Bottom-left (-47) wins over bottom-right (-48), so the search does not follow the order of
    // the code numbers.
    QTest::newRow("small: bottom-left before bottom-right") << QStringLiteral("0,0|10,10") << QPointF(5, 10) << -47;
}

void TstBCodeROIShapes::hitCodes()
{
    QFETCH(QString, text);
    QFETCH(QPointF, pos);
    QFETCH(int, hit);
    QCOMPARE(rectFrom(text)->hitTest(pos), hit);
}

void TstBCodeROIShapes::rotatedRectangleIsHitWhereItIsDrawn()
{
    // Written 270 counter-clockwise: 90 degrees clockwise on screen about 150,150.
    auto r = rectFrom(QStringLiteral("100,100|200,200|270"));
    QCOMPARE(r->angle(), 90.0);
    // A quarter turn clockwise takes an offset x,y from the centre to -y,x. The top-left corner at
    // -50,-50 goes to 50,-50, which is 200,100, and the handle at 0,-86 goes to 86,0, which is
    // 236,150.
    QCOMPARE(r->hitTest(QPointF(200, 100)), -50); // the top-left corner turned to the upper right
    QCOMPARE(r->hitTest(QPointF(100, 100)), -47); // where the bottom-left went
    QCOMPARE(r->hitTest(QPointF(236, 150)), -42); // the handle now right of the centre

    // A tall rectangle turned across: hit where it lies, not where it stood.
    auto tall = rectFrom(QStringLiteral("140,100|160,200|270"));
    // The 20 x 100 rectangle now covers 100 to 200 across and 140 to 160 down. Turned back,
    // 120,150 becomes 150,180, which is inside; 150,120 becomes 120,150, which is left of the
    // unturned side at 140.
    QCOMPARE(tall->hitTest(QPointF(120, 150)), -39);
    QCOMPARE(tall->hitTest(QPointF(150, 120)), -100);
    const QPolygonF outline = tall->rotatedOutline();
    // A QRect built from two points includes both, so the first form is 101 x 21 and the second
    // 100 x 20. Either rounding of the outline is accepted.
    QVERIFY(outline.boundingRect().toRect() == QRect(QPoint(100, 140), QPoint(200, 160)) ||
            outline.boundingRect().toRect() == QRect(QPoint(100, 140), QPoint(199, 159)));

    // Dragging a turned corner works in the rectangle's own axes: moving the on-screen upper
    // right corner (its top-left) further right lengthens the unturned top edge upward.
    auto d = rectFrom(QStringLiteral("100,100|200,200|270"));
    // Turned back by 90 degrees, the screen step 30,0 becomes 0,-30, so the top goes from 100 to
    // 70 and the left side stays. The null item shows that a corner drag works without an image.
    QCOMPARE(drag(*d, nullptr, QPointF(200, 100), {QPointF(230, 100)}), -50);
    QCOMPARE(d->bounding().top(), 70.0);
    QCOMPARE(d->bounding().left(), 100.0);
}

void TstBCodeROIShapes::rectangleText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rotatable");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "10,20|110,220" << false << 0.0 << "10,20|110,220";
    QTest::newRow("90 reads as 270 inside") << "10,20|110,220|90" << true << 270.0 << "10,20|110,220|90";
    QTest::newRow("0") << "10,20|110,220|0" << true << 0.0 << "10,20|110,220|0";
    QTest::newRow("fraction") << "1.5,2.25|30,40|329.5" << true << 30.5 << "1.5,2.25|30,40|329.5";
    // 360 - (-30) = 390 is brought back into the circle as 30, and writing gives 360 - 30 = 330.
    // The text therefore comes back normalised, not as it was typed.
    QTest::newRow("negative angle") << "10,20|110,220|-30" << true << 30.0 << "10,20|110,220|330";
    QTest::newRow("beyond 360") << "10,20|110,220|450" << true << 270.0 << "10,20|110,220|90";
    QTest::newRow("angle not a number") << "10,20|110,220|x" << true << 0.0 << "10,20|110,220|0";
    // Reading does not sort the corners, unlike drawing with the mouse, where the finished
    // rectangle is normalised.
    QTest::newRow("corners kept as given") << "110,220|10,20" << false << 0.0 << "110,220|10,20";
    QTest::newRow("extra parts ignored") << "10,20|110,220|90|7" << true << 270.0 << "10,20|110,220|90";
    // Numbers are written with six significant digits, so 1234.5678 comes back as 1234.57. Text
    // that is read and written again can lose precision.
    QTest::newRow("shortest numbers") << "0.5,1e-3|1234.5678,7654321" << false << 0.0 << "0.5,0.001|1234.57,7.65432e+06";
}

void TstBCodeROIShapes::rectangleText()
{
    QFETCH(QString, text);
    QFETCH(bool, rotatable);
    QFETCH(double, angle);
    QFETCH(QString, written);
    BCodeROIRect r;
    QVERIFY(r.fromString(nullptr, text));
    QVERIFY(r.isValid());
    QCOMPARE(r.isRotatable(), rotatable);
    QCOMPARE(r.angle(), angle);
    QCOMPARE(r.toString(), written);
}

void TstBCodeROIShapes::refusedTextLeavesTheShape()
{
    auto r = rectFrom(QStringLiteral("10,20|110,220|90"));
    // The cases cover a missing second corner, empty text, a corner with three numbers, an empty
    // corner on either side, wrong separators, and a bad corner followed by a usable angle. That
    // last one shows that the angle is not taken over when a corner fails.
    for (const char *bad : {"10,20", "", "1,2,3|4,5", "10,20|", "|10,20", "10;20|30;40", "10,20|30,40,50|1"}) {
        QVERIFY2(!r->fromString(nullptr, QString::fromLatin1(bad)), bad);
        // The full text is compared each time, so a partly applied corner or angle would be
        // noticed.
        QCOMPARE(r->toString(), QStringLiteral("10,20|110,220|90"));
    }
    BCodeROIRect fresh;
    QVERIFY(!fresh.fromString(nullptr, QStringLiteral("10,20")));
    QVERIFY(!fresh.isValid());
    // Two parts after three: the angle stays, the handle goes.
    QVERIFY(r->fromString(nullptr, QStringLiteral("1,2|30,40")));
    QVERIFY(!r->isRotatable());
    // The 270 comes from the earlier text's 90. It stays in the shape, but toString() leaves it
    // out as long as the rectangle is not rotatable.
    QCOMPARE(r->angle(), 270.0);
    QCOMPARE(r->toString(), QStringLiteral("1,2|30,40"));
}

void TstBCodeROIShapes::pointText()
{
    BCodeROIPoint p;
    QVERIFY(!p.isValid());
    // Until it is placed, a point cannot be hit anywhere, not even at 0,0.
    QCOMPARE(p.hitTest(QPointF(0, 0)), -100);
    QVERIFY(p.fromString(nullptr, QStringLiteral("5.5,7")));
    QVERIFY(p.isValid());
    QCOMPARE(p.position(), QPointF(5.5, 7));
    QCOMPARE(p.toString(), QStringLiteral("5.5,7"));
    // Exactly one pair of numbers is accepted. The last case is a rectangle's geometry, which a
    // point must refuse and not read by its first half.
    for (const char *bad : {"5,6,7", "", "5", "5,6|7,8"}) {
        QVERIFY2(!p.fromString(nullptr, QString::fromLatin1(bad)), bad);
        QCOMPARE(p.position(), QPointF(5.5, 7));
    }
    QCOMPARE(p.typeCode(), 20);
    QCOMPARE(p.typeName(), QStringLiteral("point"));
}

void TstBCodeROIShapes::entries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("type"); // 0: no shape
    QTest::addColumn<QString>("id"); // empty: random
    QTest::addColumn<QString>("written");
    QTest::newRow("rect") << "k#rect#5.6,7.4|50.5,60.5" << 2 << "k" << "k#rect#5.6,7.4|50.5,60.5";
    QTest::newRow("rotated rect") << "3#rect#10,20|110,220|45" << 2 << "3" << "3#rect#10,20|110,220|45";
    QTest::newRow("point") << "p#point#5.5,7" << 20 << "p" << "p#point#5.5,7";
    // An empty id in the entry does not overwrite the one the shape was created with. As that is
    // random, the written column holds just the rest and the test puts roiUUID() in front.
    QTest::newRow("empty id keeps the random one") << "#rect#1,2|30,40" << 2 << "" << "#rect#1,2|30,40";
    QTest::newRow("unknown type") << "a#circle#1,2|3" << 0 << "" << "";
    QTest::newRow("type is case-sensitive") << "a#Rect#1,2|30,40" << 0 << "" << "";
    // An entry has exactly three parts separated by #, so an id that contains a # makes the whole
    // entry unreadable.
    QTest::newRow("four parts") << "a#b#rect#1,2|30,40" << 0 << "" << "";
    QTest::newRow("two parts") << "rect#1,2|30,40" << 0 << "" << "";
    QTest::newRow("geometry that does not read") << "a#rect#1,2" << 0 << "" << "";
    QTest::newRow("point geometry for a rect") << "a#point#1,2|30,40" << 0 << "" << "";
}

void TstBCodeROIShapes::entries()
{
    QFETCH(QString, entry);
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(QString, written);
    QObject owner;
    ImageItem image(100, 100);
    // The shape becomes a child of owner, which deletes it at the end of the test, so nothing here
    // may delete it.
    BCodeROIBase *shape = createBCodeROIShapeFromEntry(entry, &image, &owner);
    if (!type) {
        QVERIFY(!shape);
        // Checked right after the call, with no event loop in between, so a refused shape has to
        // be deleted at once. One waiting in deleteLater() would still be listed as a child.
        QVERIFY(owner.children().isEmpty()); // a refused shape does not linger
        return;
    }
    QVERIFY(shape);
    QCOMPARE(shape->parent(), &owner);
    QCOMPARE(shape->typeCode(), type);
    QVERIFY(shape->isValid());
    if (id.isEmpty()) {
        QCOMPARE(shape->roiUUID().size(), 6);
        QCOMPARE(shape->toEntryString(), shape->roiUUID() + written);
    } else {
        QCOMPARE(shape->roiUUID(), id);
        QCOMPARE(shape->toEntryString(), written);
    }
    QVERIFY(!createBCodeROIShape(0, &owner));
    QVERIFY(!createBCodeROIShape(3, &owner));
}

void TstBCodeROIShapes::attributes()
{
    BCodeROIRect r;
    QCOMPARE(r.attribute(QStringLiteral("rotatable")), QVariant(false));
    r.setAttribute(QStringLiteral("ROTATABLE"), true);
    QVERIFY(r.isRotatable());
    // A list cannot be converted to bool, so the earlier true stays. The text "false" in the next
    // step does convert, following QVariant's own rules, and switches the flag off.
    r.setAttribute(QStringLiteral("rotatable"), QVariantList{1, 2}); // not a bool: ignored
    QVERIFY(r.isRotatable());
    r.setAttribute(QStringLiteral("Rotatable"), QStringLiteral("false"));
    QVERIFY(!r.isRotatable());
    r.setAttribute(QStringLiteral("HasBorder"), 0);
    // A map is ignored in the same way, so the flag keeps its initial true, which is read back
    // below. The 0 given to HasBorder converts to false and is taken.
    r.setAttribute(QStringLiteral("hasdirectionarrow"), QVariantMap());
    QCOMPARE(r.attribute(QStringLiteral("hasBorder")), QVariant(false));
    QCOMPARE(r.attribute(QStringLiteral("HASDIRECTIONARROW")), QVariant(true));
    QVERIFY(r.fromString(nullptr, QStringLiteral("1,2|30,40")));
    QCOMPARE(r.attribute(QStringLiteral("bounding")), QVariant(QRectF(QPointF(1, 2), QPointF(30, 40))));
    // The angle is not offered as an attribute, and an unknown name gives an invalid QVariant, not
    // a zero.
    QVERIFY(!r.attribute(QStringLiteral("angle")).isValid());

    BCodeROIPoint p;
    p.setAttribute(QStringLiteral("rotatable"), true);
    // A point has no rotation, so setting the attribute has no effect and reading it gives an
    // invalid value.
    QVERIFY(!p.attribute(QStringLiteral("rotatable")).isValid());
    QVERIFY(!p.attribute(QStringLiteral("bounding")).isValid());
    QCOMPARE(p.attribute(QStringLiteral("hasBorder")), QVariant(true));
}

void TstBCodeROIShapes::penRatesScaleHandlesLabelsAndPens()
{
    {
        BCodeROIRect r;
        QCOMPARE(r.handleSide(), 16);
        QCOMPARE(r.labelFontSize(), 28.0);
        // Before this call the shape uses its built-in sizes. applyScale() multiplies them by the
        // application's rates, and a missing rate counts as 0, not as 1.
        r.applyScale(); // no rates: every scaled size is 0
        QCOMPARE(r.handleSide(), 0);
        QCOMPARE(r.handleTolerance(), 0);
        QCOMPARE(r.labelFontSize(), 0.0);
        QCOMPARE(r.rectLabelOffset(), QPoint(0, 0));
        QCOMPARE(r.outlinePen().widthF(), 0.0);
        // With no tolerance only the exact corner is a handle.
        QVERIFY(r.fromString(nullptr, QStringLiteral("0,0|50,50")));
        QCOMPARE(r.hitTest(QPointF(0, 0)), -50);
        QCOMPARE(r.hitTest(QPointF(1, 1)), -39);
    }
    {
        PenRates rates(0.5, 2.25);
        BCodeROIPoint p;
        p.applyScale();
        // The height rate scales everything but the horizontal offsets: 28 x 2.25 = 63 for the
        // font, 16 x 2.25 = 36 for the handle, 5 x 2.25 = 11.25 for the pens. The rectangle
        // label's offset is 16 x 0.5 = 8 across and 48 x 2.25 = 108 down.
        QCOMPARE(p.labelFontSize(), 63.0);
        QCOMPARE(p.pointLabelOffset(), QPoint(8, 18));
        QCOMPARE(p.rectLabelOffset(), QPoint(8, 108));
        QCOMPARE(p.handleSide(), 36);
        QCOMPARE(p.handleTolerance(), 18);
        QCOMPARE(p.outlinePen().widthF(), 11.25);
        QCOMPARE(p.labelPenUsed().widthF(), 11.25);
    }
    {
        // Rates that are no usable number count as missing rather than reach an int.
        PenRates rates(std::numeric_limits<double>::infinity(), QStringLiteral("nan"));
        BCodeROIRect r;
        // Converting infinity or NaN to int is undefined in C++, so the rates have to be checked
        // before the sizes are computed. The text "nan" matters because QVariant turns it into a
        // real NaN.
        r.applyScale();
        QCOMPARE(r.handleSide(), 0);
        QCOMPARE(r.labelFontSize(), 0.0);
    }
}

void TstBCodeROIShapes::roiStateColoursTheOutline()
{
    BCodeROIRect r;
    QCOMPARE(r.outlinePen().color(), QColor(Qt::red));
    // Switched on first so that the effect of the state can be seen: state 1 leaves it alone,
    // while state 2 turns it off along with the colour change.
    r.setAttribute(QStringLiteral("rotatable"), true);
    r.setRoiState(1);
    QCOMPARE(r.outlinePen().color(), QColor(Qt::yellow));
    QVERIFY(r.isRotatable());
    r.setRoiState(2);
    QCOMPARE(r.outlinePen().color(), QColor(Qt::blue));
    QVERIFY(!r.isRotatable());
    // The number is stored as given, not brought into a range, and gets the green outline.
    r.setRoiState(7);
    QCOMPARE(r.outlinePen().color(), QColor(Qt::green));
    QCOMPARE(r.roiState(), 7);
}

void TstBCodeROIShapes::pointIsPlacedAndDragged()
{
    ImageItem image(200, 200);
    BCodeROIPoint p;
    // The press alone fixes the position. The move and the release at 90,90 complete the point
    // without shifting it.
    p.onMousePress(&image, QPointF(30, 40), -1);
    p.onMouseMove(&image, QPointF(90, 90)); // not yet complete: no move
    p.onMouseRelease(&image, QPointF(90, 90));
    QVERIFY(p.isValid());
    QCOMPARE(p.position(), QPointF(30, 40));
    // A distance of 9 hits and 11 misses, which holds the hit radius between the two without
    // testing the limit itself.
    QCOMPARE(p.hitTest(QPointF(39, 40)), -39);
    QCOMPARE(p.hitTest(QPointF(41, 40)), -100);
    // Grabbed 5 left... of nothing but its own centre, the point jumps to the cursor: keeping the
    // grab offset would have ended at 55,70 and not at 60,70.
    QCOMPARE(drag(p, &image, QPointF(35, 40), {QPointF(60, 70)}), -39);
    QCOMPARE(p.position(), QPointF(60, 70));
    QCOMPARE(p.hitTest(QPointF(65, 70)), -39); // the hit circle went along
    QCOMPARE(drag(p, &image, QPointF(150, 150), {QPointF(20, 20)}), -100);
    QCOMPARE(p.position(), QPointF(60, 70));
}

void TstBCodeROIShapes::paintedRectangle()
{
    auto r = rectFrom(QStringLiteral("20,20|80,60"));
    QImage plain = canvas(100, 100);
    {
        QPainter painter(&plain);
        r->paint(&painter, false);
    }
    // The shape was never scaled, so the outline is 5 wide and centred on x = 20. The probe of 3 x
    // 4 pixels lies across it and needs one pure red pixel.
    QVERIFY(countColour(plain, QRect(19, 38, 3, 4), kRed) > 0); // left edge
    QVERIFY(countColour(plain, QRect(78, 38, 4, 4), kRed) > 0); // right edge
    QCOMPARE(countColour(plain, QRect(30, 30, 40, 20), kRed), 0); // not filled
    QCOMPARE(countColour(plain, plain.rect(), kCyan), 0);

    QImage lit = canvas(100, 100);
    {
        QPainter painter(&lit);
        r->paint(&painter, true);
    }
    // Eight cyan handles of 16 px, centred on the corners and edge middles.
    for (const QPoint &c : {QPoint(20, 20), QPoint(80, 20), QPoint(20, 60), QPoint(80, 60), QPoint(20, 40),
                            QPoint(80, 40), QPoint(50, 20), QPoint(50, 60)}) {
        // The probe is 14 x 14 = 196 pixels, inside the 16-pixel handle. Asking for more than 150
        // leaves up to 45 for other drawing across it.
        QVERIFY2(countColour(lit, QRect(c - QPoint(7, 7), QSize(14, 14)), kCyan) > 150,
                 qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));
    }
    QCOMPARE(countColour(lit, QRect(32, 30, 10, 5), kCyan), 0);
    // Not rotatable: no handle circle above.
    QCOMPARE(countColour(lit, QRect(40, 0, 20, 12), kRed), 0);
}

void TstBCodeROIShapes::paintedRotatedRectangleAndRubberBand()
{
    // 60 x 20 about 50,50, written 270: turned a quarter clockwise, it stands 20 x 60.
    auto r = rectFrom(QStringLiteral("20,40|80,60|270"));
    QImage img = canvas(100, 100);
    {
        QPainter painter(&img);
        r->paint(&painter, false);
    }
    // Turned, the rectangle covers 40 to 60 across and 20 to 80 down, so its sides are found at x
    // = 40 and x = 60 and nothing may remain at x = 20.
    QVERIFY(countColour(img, QRect(38, 28, 4, 4), kRed) > 0);  // turned left edge at x 40
    QVERIFY(countColour(img, QRect(58, 68, 4, 4), kRed) > 0);  // turned right edge at x 60
    QCOMPARE(countColour(img, QRect(15, 45, 10, 10), kRed), 0); // where the unturned left edge stood

    // While drawing: the band from the pressed corner to the cursor.
    BCodeROIRect band;
    ImageItem image(100, 100);
    band.onMousePress(&image, QPointF(10, 10), -1);
    // The band follows hover moves as well as moves with the button held, and no release has
    // happened, so the shape is still unfinished when it is painted.
    band.onHoverMove(&image, QPointF(50, 70));
    QImage drawn = canvas(100, 100);
    {
        QPainter painter(&drawn);
        band.paint(&painter, true);
    }
    QVERIFY(countColour(drawn, QRect(48, 30, 4, 4), kRed) > 0);
    QVERIFY(countColour(drawn, QRect(30, 68, 4, 4), kRed) > 0);
    QCOMPARE(countColour(drawn, QRect(60, 0, 40, 100), kRed), 0);
    // Only the pressed corner carries a handle while drawing.
    QVERIFY(countColour(drawn, QRect(3, 3, 14, 14), kCyan) > 150);
    QCOMPARE(countColour(drawn, QRect(43, 63, 14, 14), kCyan), 0);
}

void TstBCodeROIShapes::paintedPointAndLabel()
{
    BCodeROIPoint p;
    QVERIFY(p.fromString(nullptr, QStringLiteral("50,50")));
    QImage img = canvas(100, 100);
    {
        QPainter painter(&img);
        p.paint(&painter, false);
    }
    QCOMPARE(img.pixel(46, 50), kRed);
    QCOMPARE(img.pixel(50, 54), kRed);
    // The same image is painted again with the highlight on below, so this check has to come
    // first: the circle passes through 60,50, which is 10 from the point.
    QCOMPARE(img.pixel(60, 50), qRgb(255, 255, 255)); // the circle only when highlighted
    {
        QPainter painter(&img);
        p.paint(&painter, true);
    }
    QVERIFY(countColour(img, QRect(58, 48, 5, 5), kRed) > 0);

    // A rectangle's label: baseline 48 below and 16 right of its top-left, in green.
    auto r = rectFrom(QStringLiteral("100,100|300,300"));
    QImage labelled = canvas(400, 400);
    {
        QPainter painter(&labelled);
        r->drawLabel(&painter, QStringLiteral("3"));
    }
    const int green = countColour(labelled, labelled.rect(), kGreen);
    // Guards the next comparison, which would also hold at 0 = 0 if no text had been drawn.
    QVERIFY(green > 20);
    // Equal counts mean that no pure green pixel lies outside the area. It starts at x = 100 + 16
    // = 116 and ends at y = 149, just past the baseline at 148.
    QCOMPARE(countColour(labelled, QRect(116, 100, 60, 50), kGreen), green);
}

void TstBCodeROIShapes::scriptedMouseOnAZoomedView()
{
    QGraphicsScene scene;
    // The scene takes ownership in addItem(), so the item is created with new and never deleted
    // here.
    auto *image = new OneShapeItem(QRectF(0, 0, 400, 300));
    scene.addItem(image);
    QGraphicsView view(&scene);
    // With no frame and no scroll bars the viewport is the full 800 x 600, which the 400 x 300
    // scene fills exactly at a scale of 2. Nothing can scroll and shift the positions during the
    // session.
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.resize(800, 600);
    view.scale(2, 2); // two screen pixels per image pixel
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    BCodeROIRect r;
    image->shape = &r;
    QWidget *vp = view.viewport();
    // The item stands at the scene's origin, so scene coordinates equal image pixels. The point
    // 50,40 becomes the screen position 100,80, and the item's handlers must receive 50,40 again.
    const auto screen = [&](double x, double y) { return view.mapFromScene(QPointF(x, y)); };
    sendLeftMouse(vp, QEvent::MouseButtonPress, screen(50, 40), Qt::LeftButton);
    sendLeftMouse(vp, QEvent::MouseMove, screen(100, 80), Qt::LeftButton);
    sendLeftMouse(vp, QEvent::MouseMove, screen(150, 120), Qt::LeftButton);
    sendLeftMouse(vp, QEvent::MouseButtonRelease, screen(150, 120), Qt::NoButton);
    QVERIFY(r.isValid());
    QCOMPARE(r.bounding(), QRectF(50, 40, 100, 80));

    // Drag it by its inside towards the right border: x stops there, y goes on.
    sendLeftMouse(vp, QEvent::MouseButtonPress, screen(100, 80), Qt::LeftButton);
    // A step of 340 - 100 = 240 takes the rectangle from 50 to 290. The next step of 20,20 would
    // put the right side at 410 in an image 400 wide, so x stays at 290 and y goes from 40 to 60.
    sendLeftMouse(vp, QEvent::MouseMove, screen(340, 80), Qt::LeftButton);  // right edge 390
    sendLeftMouse(vp, QEvent::MouseMove, screen(360, 100), Qt::LeftButton); // would be 410: x vetoed
    sendLeftMouse(vp, QEvent::MouseButtonRelease, screen(360, 100), Qt::NoButton);
    QCOMPARE(r.bounding(), QRectF(290, 60, 100, 80));
    QCOMPARE(r.hitIndex(), -100);

    // What the view shows: the outline on the zoomed screen, handles when highlighted.
    QImage grab = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // 290,100 is the middle of the left side after the drag. The probe is placed in screen pixels
    // around its zoomed position, 580,200.
    QVERIFY(countColour(grab, QRect(screen(290, 100) - QPoint(4, 4), QSize(8, 8)), kRed) > 0);
}

VX_TEST_MAIN(TstBCodeROIShapes)
#include "tst_bcoderoishapes.moc"
