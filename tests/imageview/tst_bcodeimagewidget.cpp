// The barcode image widget on an offscreen window: fit with the 10-pixel margin, the zoom
// modes, wheel zoom about the cursor, panning, resize, the pixel read-out and its clamp.
#include "../common/barcodetest.h"

#include "bcodeimagewidget.h"
#include "bcoderoikit.h"
#include "vxmarkdatastream.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QGraphicsSceneHoverEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <functional>

namespace {

QPixmap picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return QPixmap::fromImage(img);
}

// Where a picture point lies in the viewport.
QPointF onScreen(BCodeImageWidget &w, const QPointF &itemPos)
{
    return w.view()->mapFromScene(w.item()->mapToScene(itemPos));
}

void sendMouse(QWidget *viewport, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, pos, viewport->mapToGlobal(pos.toPoint()), button, buttons, mods);
    QApplication::sendEvent(viewport, &e);
}

void sendWheel(QWidget *viewport, const QPointF &pos, int delta)
{
    QWheelEvent e(pos, viewport->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &e);
}

struct WidgetRig
{
    BCodeImageWidget w;
    bool exposed = false;
    explicit WidgetRig(QSize size = QSize(420, 330))
    {
        w.resize(size);
        w.show();
        exposed = QTest::qWaitForWindowExposed(&w);
    }
    QWidget *viewport() const { return w.view()->viewport(); }
    QPointF centre() const { return QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0); }
};

} // namespace

class TstBCodeImageWidget : public QObject
{
    Q_OBJECT
private slots:
    void fitsWithMarginAndCentres();
    void newImageKeepsOrRefits();
    void zoomModes_data();
    void zoomModes();
    void wheelZoomsAboutTheCursor_data();
    void wheelZoomsAboutTheCursor();
    void leftDragPans();
    void resizeDropsZoomAndPan();
    void pixelReadOut_data();
    void pixelReadOut();
    void hoverThroughTheView();
    void ctrlPansOverAnArea();
    void deleteKeysRemoveAreas();
    void clickReachesTheResults();
    void replayedFramesEqualPaintedOnes();
    void screenFramesReplayed();
};

void TstBCodeImageWidget::fitsWithMarginAndCentres()
{
    WidgetRig rig(QSize(410, 400));
    QSignalSpy scales(&rig.w, &BCodeImageWidget::scaleChanged);
    rig.w.setImage(picture(400, 300), VXMarkMap());
    // (400 + 10) fits 410 exactly; the height has room to spare.
    QCOMPARE(rig.w.scale(), 1.0);
    QVERIFY(!scales.isEmpty());
    QCOMPARE(scales.last().first().toDouble(), 1.0);
    QCOMPARE(rig.w.item()->pos(), QPointF(-200, -150));
    // The picture's centre is the view's centre.
    const QPointF c = onScreen(rig.w, QPointF(200, 150));
    QVERIFY2(qAbs(c.x() - rig.centre().x()) <= 1 && qAbs(c.y() - rig.centre().y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));

    // Taller than wide: the height decides.
    rig.w.setImage(picture(100, 790), VXMarkMap());
    QCOMPARE(rig.w.scale(), 0.5);
    QCOMPARE(rig.w.item()->pos(), QPointF(-25, -197.5));
}

void TstBCodeImageWidget::newImageKeepsOrRefits()
{
    WidgetRig rig;
    rig.w.setImage(picture(400, 300), VXMarkMap());
    const double fit = rig.w.scale();
    rig.w.zoom(1);
    rig.w.item()->moveBy(30, -20);
    const QPointF panned = rig.w.item()->pos();

    // Same size: the user's zoom and pan stay, and the new picture is shown.
    QPixmap next = picture(400, 300);
    next.fill(Qt::red);
    rig.w.setImage(next, VXMarkMap());
    QCOMPARE(rig.w.scale(), fit * 1.1);
    QCOMPARE(rig.w.item()->pos(), panned);
    QCOMPARE(rig.w.pixmap().toImage().pixel(5, 5), qRgb(255, 0, 0));

    // Cleared: scale 0, reported, nothing painted.
    QSignalSpy scales(&rig.w, &BCodeImageWidget::scaleChanged);
    rig.w.clearImage();
    QCOMPARE(rig.w.scale(), 0.0);
    QCOMPARE(rig.w.item()->fitScale(), 0.0);
    QVERIFY(!scales.isEmpty());
    QCOMPARE(scales.last().first().toDouble(), 0.0);
    const QImage shot = rig.w.grab().toImage();
    QCOMPARE(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(0, 0, 0));

    // The next picture of the old size is fitted and centred again.
    rig.w.setImage(picture(400, 300), VXMarkMap());
    QCOMPARE(rig.w.scale(), fit);
    QCOMPARE(rig.w.item()->pos(), QPointF(-200 * fit, -150 * fit));
}

void TstBCodeImageWidget::zoomModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("factor"); // new scale = factor * old, or the fit for -1, 1.0 for -2
    QTest::addColumn<QPointF>("move");  // in units of (w * s, h * s); NaN = centred
    const double nan = qQNaN();
    QTest::newRow("0 fit") << 0 << -1.0 << QPointF(nan, nan);
    QTest::newRow("1 in") << 1 << 1.1 << QPointF(-0.05, -0.05);
    QTest::newRow("2 out") << 2 << 0.9 << QPointF(0.05, 0.05);
    QTest::newRow("3 fit") << 3 << -1.0 << QPointF(nan, nan);
    QTest::newRow("4 one to one") << 4 << -2.0 << QPointF(nan, nan);
    QTest::newRow("7 unknown") << 7 << 1.0 << QPointF(0, 0);
}

void TstBCodeImageWidget::zoomModes()
{
    QFETCH(int, mode);
    QFETCH(double, factor);
    QFETCH(QPointF, move);
    WidgetRig rig;
    rig.w.setImage(picture(400, 300), VXMarkMap());
    const double fit = rig.w.scale();
    // Start away from the fit and off centre, so every mode has something to undo.
    rig.w.zoom(1);
    rig.w.item()->moveBy(17, 9);
    const double s = rig.w.scale();
    const QPointF before = rig.w.item()->pos();
    QSignalSpy scales(&rig.w, &BCodeImageWidget::scaleChanged);
    rig.w.zoom(mode);
    const double expected = factor == -1.0 ? fit : factor == -2.0 ? 1.0 : s * factor;
    QCOMPARE(rig.w.scale(), expected);
    QCOMPARE(rig.w.item()->scale(), expected);
    QCOMPARE(scales.size(), 1);
    QCOMPARE(scales.first().first().toDouble(), expected);
    const QPointF pos = rig.w.item()->pos();
    if (qIsNaN(move.x()))
        QCOMPARE(pos, QPointF(-400 * expected / 2, -300 * expected / 2));
    else
        QCOMPARE(pos, before + QPointF(400 * s * move.x(), 300 * s * move.y()));
}

void TstBCodeImageWidget::wheelZoomsAboutTheCursor_data()
{
    // fitTo: 0 keeps the 400 x 300 picture's fit; otherwise a 4 x 4 picture is fitted into a
    // square of that side, giving the scale fitTo / 14 (700: exactly 50).
    QTest::addColumn<int>("fitTo");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("factor");
    QTest::newRow("forward") << 0 << 120 << 1.1;
    QTest::newRow("backward") << 0 << -120 << 0.9;
    QTest::newRow("forward just below 50") << 699 << 120 << 1.1;
    QTest::newRow("forward at 50") << 700 << 120 << 1.0;
    QTest::newRow("forward above 50") << 840 << 120 << 1.0;
    QTest::newRow("backward at 60") << 840 << -120 << 0.9;
}

void TstBCodeImageWidget::wheelZoomsAboutTheCursor()
{
    QFETCH(int, fitTo);
    QFETCH(int, delta);
    QFETCH(double, factor);
    WidgetRig rig;
    BCodeGraphicsItem *item = rig.w.item();
    if (fitTo == 0) {
        rig.w.setImage(picture(400, 300), VXMarkMap());
    } else {
        rig.w.setImage(picture(4, 4), VXMarkMap());
        item->fitToView(QSize(fitTo, fitTo));
        item->setPos(-2 * item->currentScale(), -2 * item->currentScale());
    }
    const double s = item->currentScale();
    // A viewport pixel over the picture, away from its centre; the picture point under it.
    const QPoint under = onScreen(rig.w, fitTo ? QPointF(1.3, 2.6) : QPointF(120, 90)).toPoint();
    const QPointF target = item->mapFromScene(rig.w.view()->mapToScene(under));
    QSignalSpy scales(&rig.w, &BCodeImageWidget::scaleChanged);
    sendWheel(rig.viewport(), under, delta);
    QCOMPARE(item->currentScale(), s * factor);
    QCOMPARE(scales.size(), factor == 1.0 ? 0 : 1);
    const QPointF after = onScreen(rig.w, target);
    QVERIFY2(QLineF(after, under).length() < 0.01,
             qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(under.x()).arg(under.y()).arg(after.x()).arg(after.y())));
}

void TstBCodeImageWidget::leftDragPans()
{
    WidgetRig rig;
    rig.w.setImage(picture(400, 300), VXMarkMap());
    BCodeGraphicsItem *item = rig.w.item();
    QSignalSpy clicks(&rig.w, &BCodeImageWidget::mouseClickEvent);
    const QPointF grab = onScreen(rig.w, QPointF(100, 80));
    sendMouse(rig.viewport(), QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(item->isDragging());
    QCOMPARE(item->cursor().shape(), Qt::ClosedHandCursor);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().first().toPoint(), QPoint(100, 80));
    // Two steps: the grabbed point follows the cursor each time.
    for (const QPointF step : {QPointF(25, 10), QPointF(60, -30)}) {
        sendMouse(rig.viewport(), QEvent::MouseMove, grab + step, Qt::NoButton, Qt::LeftButton);
        const QPointF now = onScreen(rig.w, QPointF(100, 80));
        QVERIFY2(QLineF(now, grab + step).length() < 1.0,
                 qPrintable(QStringLiteral("%1,%2").arg(now.x()).arg(now.y())));
    }
    sendMouse(rig.viewport(), QEvent::MouseButtonRelease, grab + QPointF(60, -30), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!item->isDragging());
    QCOMPARE(item->cursor().shape(), Qt::ArrowCursor);
    // A move without the button does not pan.
    const QPointF rest = item->pos();
    sendMouse(rig.viewport(), QEvent::MouseMove, grab, Qt::NoButton, Qt::NoButton);
    QCOMPARE(item->pos(), rest);
    // The right button does not pan either.
    sendMouse(rig.viewport(), QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
    QVERIFY(!item->isDragging());
    sendMouse(rig.viewport(), QEvent::MouseButtonRelease, grab, Qt::RightButton, Qt::NoButton);
}

void TstBCodeImageWidget::resizeDropsZoomAndPan()
{
    WidgetRig rig;
    rig.w.setImage(picture(400, 300), VXMarkMap());
    rig.w.zoom(4);
    rig.w.item()->moveBy(40, 40);
    QSignalSpy scales(&rig.w, &BCodeImageWidget::scaleChanged);
    rig.w.resize(205, 400);
    QTRY_COMPARE(rig.w.scale(), 0.5); // (400 + 10) into 205 wide
    QVERIFY(!scales.isEmpty());
    QCOMPARE(scales.last().first().toDouble(), 0.5);
    QCOMPARE(rig.w.item()->pos(), QPointF(-100, -75));
    const QPointF c = onScreen(rig.w, QPointF(200, 150));
    QVERIFY2(QLineF(c, rig.centre()).length() <= 1.0, qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));
}

void TstBCodeImageWidget::pixelReadOut_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QPoint>("pt");
    QTest::newRow("inside") << QPointF(10.2, 20.4) << QPoint(10, 20);
    QTest::newRow("rounds up") << QPointF(10.6, 20.5) << QPoint(11, 21);
    QTest::newRow("right half of the last column") << QPointF(63.7, 5) << QPoint(63, 5);
    QTest::newRow("lower half of the last row") << QPointF(5, 47.9) << QPoint(5, 47);
    QTest::newRow("beyond the corner") << QPointF(80, 60) << QPoint(63, 47);
    QTest::newRow("left and above") << QPointF(-3, -0.6) << QPoint(0, 0);
}

void TstBCodeImageWidget::pixelReadOut()
{
    QFETCH(QPointF, pos);
    QFETCH(QPoint, pt);
    WidgetRig rig;
    rig.w.setImage(picture(64, 48), VXMarkMap());
    QSignalSpy hover(&rig.w, &BCodeImageWidget::hoverMoveEvent);
    QGraphicsSceneHoverEvent e(QEvent::GraphicsSceneHoverMove);
    e.setPos(pos);
    rig.w.item()->scene()->sendEvent(rig.w.item(), &e);
    QCOMPARE(hover.size(), 1);
    QCOMPARE(hover.first().at(0).toPoint(), pt);
    const QColor c = hover.first().at(1).value<QColor>();
    QCOMPARE(c, QColor(pt.x() % 256, pt.y() % 256, (pt.x() + pt.y()) % 256));
    QCOMPARE(c.alpha(), 255);
}

void TstBCodeImageWidget::hoverThroughTheView()
{
    WidgetRig rig;
    // A grey picture gives its grey level in all three channels; a see-through one is opaque.
    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(0);
    for (int x = 0; x < 40; ++x)
        grey.scanLine(15)[x] = uchar(100 + x);
    rig.w.setImage(grey);
    QSignalSpy hover(&rig.w, &BCodeImageWidget::hoverMoveEvent);
    const QPointF at = onScreen(rig.w, QPointF(25.5, 15.5));
    sendMouse(rig.viewport(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QVERIFY(!hover.isEmpty());
    QCOMPARE(hover.last().at(0).toPoint(), QPoint(25, 15));
    QCOMPARE(hover.last().at(1).value<QColor>(), QColor(125, 125, 125));

    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(qRgba(10, 20, 30, 0));
    rig.w.setImage(clear);
    sendMouse(rig.viewport(), QEvent::MouseMove, at + QPointF(1, 0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(hover.last().at(1).value<QColor>().alpha(), 255);
}

namespace {
// The multi-area tool with two areas on a 400 x 300 picture.
void twoAreas(BCodeImageWidget &w)
{
    w.setImage(picture(400, 300), VXMarkMap());
    QVERIFY(w.setRoiTool(QVariantMap{{"toolId", 3}, {"roiType", "ROI"}, {"roiShape", "rect"}, {"enable", 1}, {"maxCount", 8}}));
    QVERIFY(w.setROIs(QString("2S0I20L20T120R120B1I200L100T300R200B")));
    QCOMPARE(w.roiRects().size(), 2);
}
} // namespace

void TstBCodeImageWidget::ctrlPansOverAnArea()
{
    WidgetRig rig;
    twoAreas(rig.w);
    BCodeGraphicsItem *item = rig.w.item();
    QSignalSpy changed(&rig.w, &BCodeImageWidget::roiChanged);
    const QList<QRect> areas = rig.w.roiRects();
    const QPointF inside = onScreen(rig.w, QPointF(70, 70));

    // With Ctrl the left button pans, the area stays.
    const QPointF before = item->pos();
    sendMouse(rig.viewport(), QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(item->isDragging());
    sendMouse(rig.viewport(), QEvent::MouseMove, inside + QPointF(40, 0), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    sendMouse(rig.viewport(), QEvent::MouseButtonRelease, inside + QPointF(40, 0), Qt::LeftButton, Qt::NoButton,
              Qt::ControlModifier);
    QVERIFY(!item->isDragging());
    QVERIFY(qAbs(item->pos().x() - before.x() - 40) < 1);
    QCOMPARE(rig.w.roiRects(), areas);
    QCOMPARE(changed.size(), 0);

    // Without it the area editor takes the press: the area moves, the picture does not.
    const QPointF panned = item->pos();
    const QPointF start = onScreen(rig.w, QPointF(70, 70));
    const QPointF step = onScreen(rig.w, QPointF(100, 70)) - start;
    sendMouse(rig.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!item->isDragging());
    sendMouse(rig.viewport(), QEvent::MouseMove, start + step, Qt::NoButton, Qt::LeftButton);
    sendMouse(rig.viewport(), QEvent::MouseButtonRelease, start + step, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(item->pos(), panned);
    QCOMPARE(changed.size(), 1);
    const QRect moved = rig.w.roiRects().value(0);
    QVERIFY2(qAbs(moved.left() - 50) <= 1 && moved.top() == 20 && moved.width() == areas.first().width(),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(moved.left()).arg(moved.top()).arg(moved.width()).arg(moved.height())));
}

void TstBCodeImageWidget::deleteKeysRemoveAreas()
{
    WidgetRig rig;
    twoAreas(rig.w);
    rig.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.w));
    rig.w.view()->setFocus();
    QSignalSpy changed(&rig.w, &BCodeImageWidget::roiChanged);

    // Delete takes the area under the mouse.
    QCursor::setPos(rig.viewport()->mapToGlobal(onScreen(rig.w, QPointF(250, 150)).toPoint()));
    QTest::keyClick(rig.w.view(), Qt::Key_Delete);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(rig.w.roiRects(), (QList<QRect>{QRect(QPoint(20, 20), QPoint(120, 120))}));
    // Over free picture nothing goes.
    QCursor::setPos(rig.viewport()->mapToGlobal(onScreen(rig.w, QPointF(350, 250)).toPoint()));
    QTest::keyClick(rig.w.view(), Qt::Key_Delete);
    QCOMPARE(changed.size(), 1);

    // Shift+Delete takes them all; the whole-picture area comes back.
    QTest::keyClick(rig.w.view(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(rig.w.roiRects(), (QList<QRect>{QRect(QPoint(0, 0), QPoint(399, 299))}));
}

void TstBCodeImageWidget::clickReachesTheResults()
{
    registerBarcodeMarks();
    WidgetRig rig;
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
    VXMarkMap marks;
    marks.insert("IMGTGT", {VXMarkInfo{"IMGTGT", "dataStream",
                                       "IMGTGT5T0R0F#1N3C4X3D4A85Q1250M20S96P1L41G50W50H|150W50H|50W150H|150W150H", true}});
    rig.w.setImage(picture(400, 300), marks);
    QCOMPARE(rig.w.overlay().resultCount(), 1);
    QVERIFY(!rig.w.overlay().selectionHit());
    // A left click into the code selects it: the press and release reach the result mark.
    const QPointF in = onScreen(rig.w, QPointF(100, 100));
    sendMouse(rig.viewport(), QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    sendMouse(rig.viewport(), QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    QVERIFY(rig.w.overlay().selectionHit());
    QVERIFY(QLineF(rig.w.overlay().selectionPoint(), QPointF(100, 100)).length() < 1.5);
    // A click beside it selects nothing.
    const QPointF out = onScreen(rig.w, QPointF(300, 250));
    sendMouse(rig.viewport(), QEvent::MouseButtonPress, out, Qt::LeftButton, Qt::LeftButton);
    sendMouse(rig.viewport(), QEvent::MouseButtonRelease, out, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!rig.w.overlay().selectionHit());
}

namespace {
// A picture with two decoded codes, six numbered areas (one hovered): what a frame of the run
// view holds.
void resultFrame(BCodeImageWidget &w, const QPixmap &pm)
{
    VXMarkMap marks;
    marks.insert("IMGTGT", {VXMarkInfo{"IMGTGT", "dataStream",
                                       "IMGTGT5T0R0F#2N3C4X3D4A85Q1250M20S96P1L41G50W50H|150W50H|50W150H|150W150H"
                                       "3C4X3D4A85Q1250M20S96P1L42G250W60H|350W70H|240W160H|340W170H",
                                       true}});
    w.setImage(pm, marks);
    QVERIFY(w.setRoiTool(QVariantMap{{"toolId", 3}, {"roiType", "ROI"}, {"roiShape", "rect"}, {"enable", 1}, {"maxCount", 8}}));
    QVERIFY(w.setROIs(QString("6S0I10L10T120R120B1I140L10T250R120B2I270L10T390R120B"
                              "3I10L150T120R290B4I140L150T250R290B5I270L150T390R290B")));
    QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
    hover.setPos(QPointF(200, 60));
    w.item()->scene()->sendEvent(w.item(), &hover);
}

QImage renderView(BCodeImageWidget &w, qreal dpr, const QColor &under = Qt::transparent)
{
    QImage canvas(w.view()->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(under);
    QPainter p(&canvas);
    w.view()->render(&p);
    p.end();
    return canvas;
}
} // namespace

void TstBCodeImageWidget::replayedFramesEqualPaintedOnes()
{
    registerBarcodeMarks();
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
    // Both views get the same changes; one writes unchanged frames back, the other always draws.
    WidgetRig fast, drawn;
    drawn.w.item()->setPaintReplayForTest(false);
    const QPixmap pm = picture(400, 300);
    resultFrame(fast.w, pm);
    resultFrame(drawn.w, pm);

    const auto click = [](BCodeImageWidget &w, const QPointF &at) {
        const QPointF in = onScreen(w, at);
        sendMouse(w.view()->viewport(), QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
        sendMouse(w.view()->viewport(), QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    };
    const auto hover = [](BCodeImageWidget &w, const QPointF &at) {
        QGraphicsSceneHoverEvent e(QEvent::GraphicsSceneHoverMove);
        e.setPos(at);
        w.item()->scene()->sendEvent(w.item(), &e);
    };
    struct Step
    {
        const char *what;
        std::function<void(BCodeImageWidget &)> apply;
        // Whether the windows repaint before the views are rendered: a frame of the window
        // between would hide a replay that should not have been one.
        bool shown = false;
    };
    const QVector<Step> steps{
        {"first frame", [](BCodeImageWidget &) {}},
        {"hover onto another area", [&](BCodeImageWidget &w) { hover(w, QPointF(60, 200)); }},
        {"a code selected", [&](BCodeImageWidget &w) { click(w, QPointF(100, 100)); }},
        {"areas replaced", [](BCodeImageWidget &w) { w.setROIs(QString("1S0I30L40T200R220B")); }},
        {"zoomed", [](BCodeImageWidget &w) { w.zoom(1); }},
        {"panned", [](BCodeImageWidget &w) { w.item()->moveBy(7.5, -3.25); }},
        {"resized", [](BCodeImageWidget &w) { w.resize(380, 350); }, true},
        {"marks cleared", [](BCodeImageWidget &w) { w.clearMarks(); }},
        {"see-through picture", [](BCodeImageWidget &w) {
             QImage clear(400, 300, QImage::Format_ARGB32);
             clear.fill(qRgba(250, 250, 250, 90));
             w.setImage(QPixmap::fromImage(clear), VXMarkMap());
         }},
        // Only the pixels under the lower half of the see-through picture change: the upper rows
        // match the kept ones, the lower ones do not.
        {"scene background", [](BCodeImageWidget &w) {
             QLinearGradient lower(QPointF(0, 0), QPointF(0, 150));
             lower.setColorAt(0, Qt::black);
             lower.setColorAt(1, QColor(30, 90, 160));
             w.item()->scene()->setBackgroundBrush(lower);
         }},
        {"new picture, same size", [](BCodeImageWidget &w) {
             QPixmap other = picture(400, 300);
             other.fill(QColor(200, 180, 20));
             w.setImage(other, VXMarkMap());
         }},
    };
    QImage before;
    for (const Step &step : steps) {
        step.apply(fast.w);
        step.apply(drawn.w);
        if (step.shown)
            QCoreApplication::processEvents();
        // Each step changes what is shown, else it would prove nothing.
        QVERIFY2(renderView(drawn.w, 1.0) != before, step.what);
        before = renderView(drawn.w, 1.0);
        for (const qreal dpr : {1.0, 2.0}) {
            const QImage want = renderView(drawn.w, dpr);
            // The first frame after a change is drawn, the second at the latest kept, the next
            // ones written back.
            for (int frame = 0; frame < 4; ++frame) {
                const QImage got = renderView(fast.w, dpr);
                QVERIFY2(got == want, qPrintable(QStringLiteral("%1, dpr %2, frame %3").arg(step.what).arg(dpr).arg(frame)));
                if (frame == 0 || frame >= 2)
                    QVERIFY2(fast.w.item()->lastPaintReplayed() == (frame >= 2), step.what);
            }
            QVERIFY(!drawn.w.item()->lastPaintReplayed());
        }
        // Other pixels under the view: drawn again, not written back over them.
        const QImage want = renderView(drawn.w, 1.0, QColor(250, 0, 0, 128));
        QVERIFY2(renderView(fast.w, 1.0, QColor(250, 0, 0, 128)) == want, step.what);
        // The next step starts from kept bytes, as a window that has shown this state a while.
        renderView(fast.w, 1.0);
        renderView(fast.w, 1.0);
        QVERIFY2(fast.w.item()->lastPaintReplayed(), step.what);
    }
}

// What the window shows: repaints of an unchanged view are written back, the same pixels.
void TstBCodeImageWidget::screenFramesReplayed()
{
    registerBarcodeMarks();
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
    WidgetRig rig;
    QVERIFY(rig.exposed);
    resultFrame(rig.w, picture(400, 300));
    QWidget *viewport = rig.viewport();
    const auto screen = [&] { return rig.w.windowHandle()->screen()->grabWindow(rig.w.winId()).toImage(); };
    viewport->repaint();
    const QImage first = screen();
    viewport->repaint();
    QVERIFY(!rig.w.item()->lastPaintReplayed());
    QCOMPARE(screen(), first);
    viewport->repaint();
    QVERIFY(rig.w.item()->lastPaintReplayed());
    QCOMPARE(screen(), first);
    rig.w.item()->setPaintReplayForTest(false);
    viewport->repaint();
    QVERIFY(!rig.w.item()->lastPaintReplayed());
    QCOMPARE(screen(), first);
}

VX_BARCODE_TEST_MAIN(TstBCodeImageWidget)
#include "tst_bcodeimagewidget.moc"
