// The vision image widget, offscreen.
// Repaint: a 2592 x 1944 picture with 1000 result marks of every type and 20 regions through
// VisionGraphicsItem::refresh and paint (back buffer, then the front buffer drawn), against one
// drawPixmap of the picture into a buffer of its size plus the same 1000 primitives drawn with
// a bare QPainter.
// Region drag: 100 moves of a rectangle's body through the view, each with the repaint that
// follows; the slowest move.
// Result marks: parseResultElements and addResultMarks of a result of 5000 elements (polygons
// of 50 vertices, points, texts) against QJsonDocument::fromJson of the same bytes.
// Hover: one hover event over a 12 MP picture with 100 polygons of 100 vertices (hit test and
// colour read-out).
#include "benchgoals.h"

#include "visiongraphicsitem.h"
#include "visiongraphicsview.h"
#include "visionimagewidget.h"
#include "visionmarkkit.h"
#include "visionroibase.h"
#include "visionroikit.h"
#include "vxmarkcreator.h"
#include "vxvisionmarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Drives the vision image widget without a screen and times repaints, region drags, loading of
// result marks and hover events. The inputs are generated by formula, so they are the same in each
// run, and set-up failures end the program through qFatal instead of timing a smaller load.
// Repaint and drag share Scene, which holds 1000 marks and 20 regions. Mouse input goes through
// the view's viewport, while hover events go straight to the item. Mark types are registered in
// main before any benchmark parses a result.
const QSize kPicture(2592, 1944);

// Fills a gradient that wraps at 256: pixel (100, 10) is 350 & 255 = 94. Rows are fetched with
// scanLine because QImage may pad them.
QImage grayPicture(const QSize &size)
{
    QImage img(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = uchar((x * 3 + y * 5) & 0xFF);
    }
    return img;
}

QJsonArray pt(double x, double y) { return QJsonArray{x, y}; }

// 1000 elements, 125 of each of the eight shape types, spread over the picture.
QByteArray thousandElements()
{
    static const char *types[] = {"circle", "text", "line", "lines", "point", "points", "polygon", "rect"};
    QJsonArray elements;
    for (int i = 0; i < 1000; ++i) {
        // Steps through the picture so that all shapes stay inside it. Element 30 is a polygon at
        // (550, 70), since 2910 % 2400 = 510 and 1830 % 1800 = 30. BM_VisionRepaintBaseline
        // repeats these formulas, so change both together.
        const double x = 40 + (i * 97) % 2400, y = 40 + (i * 61) % 1800;
        QJsonObject e{{"type", types[i % 8]}, {"id", QStringLiteral("e%1").arg(i)},
                      {"style", QJsonObject{{"color", i % 2 ? "#00ff00" : "#ff8000"}}}};
        QJsonArray points;
        switch (i % 8) {
        case 0: points.append(pt(x, y)); e.insert("radius", 30); break;
        // Shares the next case's single point: a text and a point each need just a position.
        case 1:
        case 4: points.append(pt(x, y)); break;
        case 2: points.append(pt(x, y)); points.append(pt(x + 80, y + 40)); break;
        case 3:
        case 5:
        case 6:
            // Four corners row by row: (x, y), (x + 60, y), (x, y + 60), (x + 60, y + 60). Joined
            // in this order the polygon crosses itself, and the baseline draws the same outline.
            for (int k = 0; k < 4; ++k)
                points.append(pt(x + (k % 2) * 60, y + (k / 2) * 60));
            break;
        case 7: points.append(pt(x, y)); points.append(pt(x + 90, y + 50)); break;
        }
        e.insert("points", points);
        elements.append(e);
    }
    return QJsonDocument(QJsonObject{{"position", QJsonArray{QJsonObject{{"elements", elements}}}}}).toJson();
}

QString twentyRois()
{
    QStringList entries;
    for (int i = 0; i < 20; ++i) {
        // Five columns and four rows of 300 x 200 rectangles that do not overlap. The first entry
        // is "r0#rect#100,100|400,300|15", and the last ends at (2320, 1620), inside the picture.
        const int x = 100 + (i % 5) * 480, y = 100 + (i / 5) * 440;
        entries << QStringLiteral("r%1#rect#%2,%3|%4,%5|15").arg(i).arg(x).arg(y).arg(x + 300).arg(y + 200);
    }
    return QStringLiteral("<ROIs><ROI><Node Uuid=\"n\">%1</Node></ROI></ROIs>").arg(entries.join(';'));
}

// The widget with its picture, marks and regions loaded, ready to be painted or dragged in.
struct Scene
{
    VisionImageWidget widget;
    Scene()
    {
        widget.resize(1280, 800);
        widget.show();
        VXMarkInfoMap marks;
        VisionMarkKit::parseResultElements(thousandElements(), marks);
        widget.setImage(grayPicture(kPicture), marks);
        widget.loadROIs("wf", twentyRois());
        // Must match the Uuid in the text from twentyRois, under which the regions are looked up
        // below.
        widget.setNode("n");
        widget.setROIAttributes(QVariantMap{{"changedId", "c"}, {"roiType", "ROI"}, {"roiShape", "rect"}});
        // All marks of the single "position" entry are expected under the key "0". A scene that
        // lost some would paint faster and make the result look better than it is.
        if (widget.item()->markKit()->marks().value("0").size() != 1000
            || widget.item()->roiKit()->shapes("ROI", "n").size() != 20)
            qFatal("the scene lacks its marks or regions");
    }
};

void BM_VisionRepaint(benchmark::State &state)
{
    Scene scene;
    VisionGraphicsItem *item = scene.widget.item();
    QImage canvas(kPicture, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Part of the timed work: each iteration renews the item's drawing before painting it.
        item->refresh();
        QPainter p(&canvas);
        item->paint(&p, nullptr, nullptr);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

void BM_VisionRepaintBaseline(benchmark::State &state)
{
    const QPixmap pm = QPixmap::fromImage(grayPicture(kPicture));
    QImage canvas(kPicture, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&canvas);
        p.drawPixmap(0, 0, pm);
        for (int i = 0; i < 1000; ++i) {
            const double x = 40 + (i * 97) % 2400, y = 40 + (i * 61) % 1800;
            // Odd elements are green and even ones orange, the same colours as in
            // thousandElements.
            p.setPen(QPen(i % 2 ? QColor(0, 255, 0) : QColor(255, 128, 0), 2));
            switch (i % 8) {
            case 0: p.drawEllipse(QPointF(x, y), 30, 30); break;
            case 2: p.drawLine(QPointF(x, y), QPointF(x + 80, y + 40)); break;
            case 6: p.drawPolygon(QPolygonF({QPointF(x, y), QPointF(x + 60, y), QPointF(x, y + 60), QPointF(x + 60, y + 60)})); break;
            case 7: p.drawRect(QRectF(x, y, 90, 50)); break;
            // Texts, points and both kinds of point list that are not polygons are reduced to one
            // short line, so there is still one primitive for each element.
            default: p.drawLine(QPointF(x - 4, y), QPointF(x + 4, y)); break;
            }
            // Type 3 gets no label, which leaves 875 texts.
            if (i % 8 != 3)
                p.drawText(QPointF(x, y), QStringLiteral("e%1").arg(i));
        }
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

// Sends a mouse event at a position given in picture coordinates, mapped through item, scene and
// view to whole viewport pixels. Presses and releases go through it too, by type and button.
// sendEvent returns after the handlers have run, so a caller's timer covers them.
void sendMove(VisionImageWidget &w, const QPointF &image, Qt::MouseButtons buttons, QEvent::Type type = QEvent::MouseMove,
              Qt::MouseButton button = Qt::NoButton)
{
    QWidget *viewport = w.view()->viewport();
    const QPoint local = w.view()->mapFromScene(w.item()->mapToScene(image));
    QMouseEvent e(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

void BM_VisionRoiDrag(benchmark::State &state)
{
    Scene scene;
    VisionImageWidget &w = scene.widget;
    QImage canvas(kPicture, QImage::Format_ARGB32_Premultiplied);
    {
        // The picture with its marks is on the screen before the user takes a region.
        QPainter p(&canvas);
        w.item()->paint(&p, nullptr, nullptr);
    }
    double slowest = 0;
    for (auto _ : state) {
        // The centre of r0, which spans (100, 100) to (400, 300), well away from its edges.
        const QPointF start(250, 200); // inside r0
        sendMove(w, start, Qt::NoButton);
        sendMove(w, start, Qt::LeftButton, QEvent::MouseButtonPress, Qt::LeftButton);
        for (int i = 1; i <= 100; ++i) {
            QElapsedTimer t;
            t.start();
            // Each step adds (2, 1), so the 100th move ends at an offset of (200, 100). The target
            // is computed from start, so rounding to pixels does not add up.
            sendMove(w, start + QPointF(i * 2, i), Qt::LeftButton);
            QPainter p(&canvas);
            w.item()->paint(&p, nullptr, nullptr);
            p.end();
            // Kept over all iterations and converted from nanoseconds to milliseconds; a single
            // slow move is what a user would notice, and an average would hide it.
            slowest = std::max(slowest, t.nsecsElapsed() / 1e6);
        }
        // The released button goes in the button argument, while the set of held buttons is
        // already empty.
        sendMove(w, start + QPointF(200, 100), Qt::NoButton, QEvent::MouseButtonRelease, Qt::LeftButton);
        // Back where it was for the next round.
        sendMove(w, start + QPointF(200, 100), Qt::NoButton);
        // The region's centre is now (450, 300), which lies in no other region, so the press takes
        // r0 again. One move carries it back; without that the next iteration would press where r0
        // no longer is centred.
        sendMove(w, start + QPointF(200, 100), Qt::LeftButton, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMove(w, start, Qt::LeftButton);
        sendMove(w, start, Qt::NoButton, QEvent::MouseButtonRelease, Qt::LeftButton);
    }
    // The goal in main finds this counter by its name, so the two strings must stay the same.
    state.counters["max_move_ms"] = slowest;
}

// 5000 elements: a third polygons of 50 vertices, a third points, a third texts.
QByteArray fiveThousand()
{
    QJsonArray elements;
    for (int i = 0; i < 5000; ++i) {
        const double x = (i * 37) % 2500, y = (i * 53) % 1900;
        QJsonObject e{{"id", QStringLiteral("n%1").arg(i)}, {"style", QJsonObject{{"color", "#00ff00"}, {"alpha", 0.8}}}};
        QJsonArray points;
        if (i % 3 == 0) {
            e.insert("type", "polygon");
            // 50 steps of 0.1257 radians make about one full turn, so the vertices lie on a circle
            // of radius 40. Around centres near the left or top edge some coordinates are
            // negative.
            for (int k = 0; k < 50; ++k)
                points.append(pt(x + 40 * std::cos(k * 0.1257), y + 40 * std::sin(k * 0.1257)));
        } else {
            e.insert("type", i % 3 == 1 ? "point" : "text");
            points.append(pt(x, y));
        }
        e.insert("points", points);
        elements.append(e);
    }
    // Compact, so the JSON baseline is not slowed by parsing indentation.
    return QJsonDocument(QJsonObject{{"position", QJsonArray{QJsonObject{{"elements", elements}}}}}).toJson(QJsonDocument::Compact);
}

void BM_VisionResultMarks(benchmark::State &state)
{
    const QByteArray data = fiveThousand();
    VisionGraphicsItem item;
    // The pixmap is left unfilled, as this benchmark never calls paint; the item's bounds are what
    // addResultMarks is given.
    item.setPixmap(QPixmap(2592, 1944), QSize(1280, 800));
    for (auto _ : state) {
        // A new map for each result, so parsing does not start from the marks of the last one.
        VXMarkInfoMap marks;
        VisionMarkKit::parseResultElements(data, marks);
        item.markKit()->addResultMarks(item.boundingRect(), marks);
        benchmark::DoNotOptimize(item.markKit()->marks().size());
    }
    // Checked after the loop, outside the timing. As the item is kept between iterations, this
    // also catches marks that pile up: two results left in place would give 10000.
    if (item.markKit()->marks().value("0").size() != 5000)
        qFatal("the result lost elements");
}

// Parses the same bytes and does nothing with them, the least that any reader of this result has
// to spend.
void BM_VisionResultJson(benchmark::State &state)
{
    const QByteArray data = fiveThousand();
    for (auto _ : state) {
        const QJsonDocument doc = QJsonDocument::fromJson(data);
        benchmark::DoNotOptimize(doc.isObject());
    }
}

void BM_VisionHover(benchmark::State &state)
{
    VisionImageWidget w;
    w.resize(1280, 800);
    w.show();
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(QColor(90, 100, 110));
    w.setImage(picture);
    QStringList entries;
    for (int i = 0; i < 100; ++i) {
        // A 10 x 10 grid of ellipses with half axes 120 and 100. The last centre is (3620, 2720),
        // so no polygon reaches past x = 3740 or y = 2820.
        const double cx = 200 + (i % 10) * 380, cy = 200 + (i / 10) * 280;
        QStringList vertices;
        for (int k = 0; k < 100; ++k)
            vertices << QStringLiteral("%1,%2").arg(cx + 120 * std::cos(k * 0.0628)).arg(cy + 100 * std::sin(k * 0.0628));
        entries << QStringLiteral("p%1#polygon#%2").arg(i).arg(vertices.join('|'));
    }
    w.loadROIs("wf", QStringLiteral("<ROIs><ROI><Node Uuid=\"n\">%1</Node></ROI></ROIs>").arg(entries.join(';')));
    w.setNode("n");
    w.setROIAttributes(QVariantMap{{"changedId", "c"}, {"roiType", "ROI"}, {"roiShape", "polygon"}});
    if (w.item()->roiKit()->shapes("ROI", "n").size() != 100)
        qFatal("the regions did not load");
    QGraphicsScene *scene = w.item()->scene();
    int i = 0;
    for (auto _ : state) {
        // Over the picture's last row of polygons, or between them: every shape is tested.
        QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
        // x stays between 3820.2 and 3900 and y between 2921.6 and 2950, beyond the last polygon,
        // so no hit can end the search early. The remainders by 7 and 5 give 35 positions, and two
        // events in a row never share one.
        hover.setPos(QPointF(3900 - (i % 7) * 13.3, 2950 - (i % 5) * 7.1));
        ++i;
        // Delivered to the item directly, so the view's mapping and its search for the item under
        // the mouse are not timed.
        scene->sendEvent(w.item(), &hover);
    }
}

} // namespace

BENCHMARK(BM_VisionRepaint)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_VisionRepaintBaseline)->Unit(benchmark::kMillisecond)->MinTime(0.5);
// A fixed count, since one iteration already holds 100 timed moves and the way back.
BENCHMARK(BM_VisionRoiDrag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VisionResultMarks)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_VisionResultJson)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_VisionHover)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;vx.graphics.info=false");
    QApplication app(argc, argv);
    VXMarkCreator::registerDefaultMarks();
    registerVisionMarks();
    // Goals refer to benchmarks by function name, so a renamed benchmark must be renamed here as
    // well. The drag and the hover name no baseline.
    return vxbench::run(argc, argv,
                        {{"BM_VisionRepaint", "BM_VisionRepaintBaseline", vxbench::Time, 1.5, false, 33},
                         {"BM_VisionRoiDrag", "", vxbench::Time, 0, false, 33, "max_move_ms"},
                         {"BM_VisionResultMarks", "BM_VisionResultJson", vxbench::Time, 4, false, 50},
                         {"BM_VisionHover", "", vxbench::Time, 0, false, 1}});
}
