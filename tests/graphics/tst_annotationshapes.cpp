/*
 * Exercises the shape classes one at a time, without a kit or view: their text and JSON forms, hit
 * codes, outlines, drag rules, LabelMe export and painting. Shapes come from a type name and a
 * text, or from a press and release at hit code -1, and are then driven by calling their mouse
 * methods directly. Where a drag needs a picture for its borders, an item from the fixtures is
 * passed in. Handle and minimum sizes are static and shared, so they are reset first; the expected
 * hit codes depend on them. Two Python scripts supply the arc's expected values and check the
 * exported objects.
 */
#include "../common/annotationfixtures.h"
#include "vxgraphicsroiarc.h"
#include "vxgraphicsroicircle.h"
#include "vxgraphicsroiline.h"
#include "vxgraphicsroilines.h"
#include "vxgraphicsroipoint.h"
#include "vxgraphicsroipolygon.h"
#include "vxgraphicsroirect.h"
#include "vxgraphicsroiring.h"
#include "vxroistrings.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include "vxtestregistry.h"

#include <QtTest>

#include <cmath>

using annotest::shape;

namespace {

// Each name here has a text in kTexts, which the loops look up by it; a type added to one needs
// its entry in the other.
const QStringList kTypes{"rect", "circle", "ring", "arc", "line", "lines", "pline", "point", "polygon"};

// One valid shape of each type, from its text.
const QMap<QString, QString> kTexts{{"rect", "100,100|200,160|0"},
                                    {"circle", "100,100|40"},
                                    {"ring", "100,100|40|10|0|0"},
                                    {"arc", "100,80|50|49|0|0"},
                                    {"line", "10,20|110,20|25"},
                                    {"lines", "2|0,50|100,50|25|0,150|100,150|25"},
                                    {"pline", "0,50|100,50|25|0,150|100,150|25"},
                                    {"point", "50,50"},
                                    {"polygon", "10,10|110,10|10,110"}};

// Gives null both when the type makes no shape and when the shape refuses the text, so callers
// check the result before using it. The item passed to fromString() is null: parsing needs no
// picture.
std::unique_ptr<VXGraphicsROIBase> made(const QString &type, const QString &text)
{
    auto s = shape(type);
    if (!s || !s->fromString(nullptr, text))
        return nullptr;
    return s;
}

// A full-state object with one key taken out or set.
QJsonObject edited(QJsonObject o, const QString &key, const QJsonValue &value = QJsonValue::Undefined)
{
    // An undefined value, the default, asks for the key to be removed. The object was passed by
    // value, so the caller's own state stays whole and can be edited again.
    if (value.isUndefined())
        o.remove(key);
    else
        o.insert(key, value);
    return o;
}

// A new arc: pressed at its centre, released 50 to the right.
std::unique_ptr<VXGraphicsROIArc> newArc(QGraphicsItem *item)
{
    auto arc = std::make_unique<VXGraphicsROIArc>();
    // Hit code -1 starts a new shape instead of taking hold of a handle. The distance to the
    // release point, 150 - 100, becomes the radius of 50.
    arc->mousePress(item, QPointF(100, 80), -1);
    arc->mouseRelease(item, QPointF(150, 80));
    return arc;
}

void drag(VXGraphicsROIBase *s, QGraphicsItem *item, const QPointF &from, const QPointF &to, int steps = 1)
{
    // The press carries the code that hitTest() gives for its position, so the start point alone
    // decides which handle is dragged. The moves are evenly spaced and the last one ends exactly
    // on the target; with 8 steps they lie at 1/8, 2/8 and so on up to 8/8 of the way. Rules that
    // work by steps can therefore answer differently to one long move and several short ones.
    s->mousePress(item, from, s->hitTest(from));
    for (int i = 1; i <= steps; ++i)
        s->mouseMove(item, from + (to - from) * (double(i) / steps));
    s->mouseRelease(item, to);
}

} // namespace

class TestAnnotationShapes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        annotest::useTestFont();
        VXGraphicsROIBase::resetSizes();
    }

    // Negative codes name handles: corners from -50, edges from -46, the rotate handle at -42. -33
    // is the body and -100 a miss. Polygons answer with the index of the vertex, counted from 0,
    // while lines use 1 and 2 for their ends and 3 for the border handle.
    void hitCodes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<int>("code");
        const QString rect = "100,100|200,160|0";
        // The turned rectangle has its centre at (150, 130). Its top-left corner lies (-50, -30)
        // from there, which a quarter turn clockwise makes (30, -50), so the handle is found at
        // (180, 80). For a line of border width 25 at y = 20, the border handle sits 25 above the
        // second end at y = -5; y = 40 is 20 away and inside the band, y = 50 is 30 away and
        // outside. With border 0 a narrow strip still answers: 4 away hits, 10 away misses.
        const struct
        {
            const char *name;
            QString type;
            QString text;
            QPointF pos;
            int code;
        } rows[] = {
            {"rect top-left", "rect", rect, {100, 100}, -50},
            {"rect top-right", "rect", rect, {200, 100}, -49},
            {"rect bottom-right", "rect", rect, {200, 160}, -48},
            {"rect bottom-left", "rect", rect, {100, 160}, -47},
            {"rect left", "rect", rect, {100, 130}, -46},
            {"rect right", "rect", rect, {200, 130}, -45},
            {"rect top", "rect", rect, {150, 100}, -44},
            {"rect bottom", "rect", rect, {150, 160}, -43},
            {"rect rotate handle", "rect", rect, {150, 85}, -42},
            {"rect rotate handle, not rotatable", "rect", "100,100|200,160", {150, 85}, -100},
            {"rect inside", "rect", rect, {150, 130}, -33},
            {"rect outside", "rect", rect, {300, 250}, -100},
            // Turned 90 clockwise: the top-left corner lies right of the centre, at the top.
            {"turned rect top-left", "rect", "100,100|200,160|270", {180, 80}, -50},
            {"turned rect bottom-right", "rect", "100,100|200,160|270", {120, 180}, -48},
            {"circle left", "circle", "100,100|40", {60, 100}, -46},
            {"circle right", "circle", "100,100|40", {140, 100}, -45},
            {"circle top", "circle", "100,100|40", {100, 60}, -44},
            {"circle bottom", "circle", "100,100|40", {100, 140}, -43},
            {"circle inside", "circle", "100,100|40", {110, 110}, -33},
            {"circle outside", "circle", "100,100|40", {200, 200}, -100},
            {"ring outer", "ring", "100,100|40|10|0|0", {140, 100}, -41},
            {"ring inner", "ring", "100,100|40|10|0|0", {110, 100}, -40},
            {"ring band", "ring", "100,100|40|10|0|0", {100, 70}, -33},
            {"ring hole", "ring", "100,100|40|10|0|0", {100, 103}, -100},
            {"ring outside", "ring", "100,100|40|10|0|0", {100, 150}, -100},
            {"line first end", "line", "10,20|110,20|25", {12, 22}, 1},
            {"line second end", "line", "10,20|110,20|25", {110, 20}, 2},
            {"line border handle", "line", "10,20|110,20|25", {110, -5}, 3},
            {"line band", "line", "10,20|110,20|25", {60, 40}, -33},
            {"line past band", "line", "10,20|110,20|25", {60, 50}, -100},
            {"line without border, near", "line", "10,20|110,20|0", {60, 24}, -33},
            {"line without border, off", "line", "10,20|110,20|0", {60, 30}, -100},
            {"line without border, no handle", "line", "10,20|110,20|0", {110, -5}, -100},
            {"polygon vertex 0", "polygon", "10,10|110,10|10,110", {10, 10}, 0},
            {"polygon vertex 2", "polygon", "10,10|110,10|10,110", {10, 110}, 2},
            {"polygon inside", "polygon", "10,10|110,10|10,110", {30, 30}, -33},
            {"polygon outside", "polygon", "10,10|110,10|10,110", {100, 100}, -100},
            {"point inside", "point", "50,50", {55, 55}, -33},
            {"point outside", "point", "50,50", {70, 50}, -100},
            {"lines second segment end", "lines", "2|0,50|100,50|25|0,150|100,150|25", {0, 150}, 1},
            {"lines between", "lines", "2|0,50|100,50|25|0,150|100,150|25", {50, 100}, -100},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.type << r.text << r.pos << r.code;
    }

    void hitCodes()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QPointF, pos);
        QFETCH(int, code);
        auto s = made(type, text);
        QVERIFY(s);
        QCOMPARE(s->hitTest(pos), code);
    }

    void arcHitCodes()
    {
        auto item = annotest::picture();
        auto arc = newArc(item.get());
        QVERIFY(arc->isValid());
        // The arc has centre (100, 80), radius 50 and width 49, so its inner edge has radius 1.
        // (50, 80) is on the outer edge and (99, 80) on the inner one, both opposite the start of
        // the ring.
        QCOMPARE(arc->hitTest({50, 80}), -39);
        QCOMPARE(arc->hitTest({99, 80}), -38);
        // On a full ring the first end shadows the second.
        QCOMPARE(arc->hitTest({150, 80}), -37);
        // Halfway across the band at the start of the ring: radius 50 - 49 / 2 = 25.5.
        QCOMPARE(arc->hitTest({125.5, 80}), -35);
        QCOMPARE(arc->hitTest({100, 40}), -33);
        // 60 below the centre, and so 10 outside the radius.
        QCOMPARE(arc->hitTest({100, 140}), -100);
        // Cut open by turning its start above the centre, both ends answer.
        drag(arc.get(), item.get(), {125.5, 80}, {100, 10});
        // The points are asked from the arc, because the drag has just moved the ends. The codes
        // -36 and -34 belong to the second end, which was covered by the first while the ring was
        // closed.
        QCOMPARE(arc->hitTest(arc->pointR2()), -36);
        QCOMPARE(arc->hitTest(arc->pointW2()), -34);
        QVERIFY(!arc->isFullRing());
    }

    void outlineBounds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("rect") << "rect" << "100,100|200,160|0" << QRectF(100, 100, 100, 60);
        QTest::newRow("circle") << "circle" << "100,100|40" << QRectF(60, 60, 80, 80);
        QTest::newRow("ring") << "ring" << "100,100|40|10|0|0" << QRectF(60, 60, 80, 80);
        QTest::newRow("arc full") << "arc" << "100,80|50|49|0|0" << QRectF(50, 30, 100, 100);
        // The border width counts to either side of the line: 20 - 25 = -5 up to 20 + 25 = 45,
        // which is 50 high.
        QTest::newRow("line band") << "line" << "10,20|110,20|25" << QRectF(10, -5, 100, 50);
        // Without a border the outline is still a strip of 5 to either side, so that the line can
        // be picked with the mouse.
        QTest::newRow("line bare") << "line" << "10,20|110,20|0" << QRectF(10, 15, 100, 10);
        QTest::newRow("point") << "point" << "50,50" << QRectF(40, 40, 20, 20);
        QTest::newRow("polygon") << "polygon" << "10,10|110,10|10,110" << QRectF(10, 10, 100, 100);
        // One box around both bands: from 50 - 25 = 25 down to 150 + 25 = 175, 150 high, although
        // the space between the segments is not part of the shape.
        QTest::newRow("lines") << "lines" << "2|0,50|100,50|25|0,150|100,150|25" << QRectF(0, 25, 100, 150);
    }

    void outlineBounds()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        auto s = made(type, text);
        QVERIFY(s);
        const QRectF got = s->outlinePath().boundingRect();
        // Compared with a tolerance, since round outlines are made of curves and their boxes need
        // not come out exact.
        QVERIFY2(std::abs(got.left() - box.left()) < 0.01 && std::abs(got.top() - box.top()) < 0.01
                     && std::abs(got.width() - box.width()) < 0.01 && std::abs(got.height() - box.height()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    }

    // The turned rectangle's outline is its own box put through the rotation about the centre.
    void turnedRectOutline()
    {
        for (double turn : {30.0, 90.0, 200.0}) {
            auto r = made("rect", QStringLiteral("100,100|200,160|%1").arg(turn));
            QVERIFY(r);
            // The angle in the text runs against the transform, hence 360 - turn. At 90 the 100 x
            // 60 box becomes 60 wide and 100 high about the same centre; 30 and 200 also catch a
            // wrong centre or sign that a quarter turn could hide.
            const QTransform t = roiRotationTransform(QPointF(150, 130), 360.0 - turn);
            const QRectF want = t.mapRect(QRectF(100, 100, 100, 60));
            const QRectF got = r->outlinePath().boundingRect();
            QVERIFY(std::abs(got.width() - want.width()) < 0.01 && std::abs(got.height() - want.height()) < 0.01);
            QVERIFY(std::abs(got.center().x() - 150) < 0.01 && std::abs(got.center().y() - 130) < 0.01);
        }
    }

    void rectDragRules()
    {
        VXGraphicsROIBase::resetSizes();
        auto item = annotest::picture();
        // The top-left handle past the right edge: the left edge stops 12 short, the top follows.
        auto r = made("rect", "100,100|200,160|0");
        auto *rect = static_cast<VXGraphicsROIRect *>(r.get());
        rect->mousePress(item.get(), {100, 100}, -50);
        rect->mouseMove(item.get(), {185, 110});
        // This step would leave 200 - 195 = 5 between the edges, so x is refused and stays at 185
        // from the move before. The axes are judged separately: y still goes on to 120.
        rect->mouseMove(item.get(), {195, 120});
        rect->mouseRelease(item.get(), {195, 120});
        QCOMPARE(rect->rect(), QRectF(QPointF(185, 120), QPointF(200, 160)));
        // The left-edge handle moves by the step, the right-edge one puts the edge under the mouse.
        r = made("rect", "100,100|200,160|0");
        rect = static_cast<VXGraphicsROIRect *>(r.get());
        rect->mousePress(item.get(), {102, 130}, -46);
        rect->mouseMove(item.get(), {92, 130});
        // Pressed 2 right of the edge and moved 10 to the left: 100 - 10 = 90, so the offset of
        // the press is kept. The right edge below drops it and jumps to the mouse, 220 and not
        // 222.
        QCOMPARE(rect->rect().left(), 90.0);
        rect->mousePress(item.get(), {198, 130}, -45);
        rect->mouseMove(item.get(), {220, 130});
        QCOMPARE(rect->rect().right(), 220.0);
        // A body drag into the right border keeps x and still moves y.
        r = made("rect", "350,100|390,160|0");
        rect = static_cast<VXGraphicsROIRect *>(r.get());
        // The step of 20 would take the right edge from 390 to 410, past the picture, so x is
        // dropped while the 10 in y is applied.
        drag(rect, item.get(), {370, 130}, {390, 140});
        QCOMPARE(rect->rect().topLeft(), QPointF(350, 110));
        // The rotate handle straight right of the centre is 90, straight below 180.
        for (const auto &c : {std::make_pair(QPointF(300, 130), 90.0), std::make_pair(QPointF(150, 250), 180.0)}) {
            r = made("rect", "100,100|200,160|0");
            rect = static_cast<VXGraphicsROIRect *>(r.get());
            // The code is given by hand here, and the angle follows from the direction of the
            // mouse seen from the centre (150, 130), not from how far it travelled.
            rect->mousePress(item.get(), {150, 85}, -42);
            rect->mouseMove(item.get(), c.first);
            QCOMPARE(rect->angle(), c.second);
        }
        // A click leaves a new rectangle incomplete; six units in x make it.
        VXGraphicsROIRect fresh;
        fresh.mousePress(item.get(), {10, 10}, -1);
        fresh.mouseRelease(item.get(), {10, 10});
        QVERIFY(!fresh.isValid());
        // Pressing again with -1 starts the same object afresh after the click that made nothing
        // of it.
        fresh.mousePress(item.get(), {10, 10}, -1);
        // The height is still 0: enough width alone makes the rectangle valid.
        fresh.mouseRelease(item.get(), {16, 10});
        QVERIFY(fresh.isValid());
    }

    void circleAndRingDragRules()
    {
        auto item = annotest::picture();
        VXGraphicsROICircle c;
        c.mousePress(item.get(), {100, 100}, -1);
        c.mouseRelease(item.get(), {105, 100});
        QVERIFY(!c.isValid());
        // The circle is still being made, so another release simply measures again. A radius of
        // exactly 5 is too small and 5.5 is enough.
        c.mouseRelease(item.get(), {105.5, 100});
        QVERIFY(c.isValid());
        QCOMPARE(c.radius(), 5.5);
        auto circle = made("circle", "100,100|40");
        auto *cc = static_cast<VXGraphicsROICircle *>(circle.get());
        // Straight up from the right handle, left of the centre, or below the minimum: unchanged.
        for (const QPointF &to : {QPointF(140, 60), QPointF(80, 100), QPointF(105, 100)}) {
            // Pressed anew for each target, so that every move starts from the handle and not from
            // where the previous refused one ended.
            cc->mousePress(item.get(), {140, 100}, -45);
            cc->mouseMove(item.get(), to);
            QCOMPARE(cc->radius(), 40.0);
        }
        cc->mousePress(item.get(), {140, 100}, -45);
        cc->mouseMove(item.get(), {150, 100});
        QCOMPARE(cc->radius(), 50.0);
        // Out of the picture the radius stays.
        cc->mouseMove(item.get(), {250, 100});
        // A radius of 150 would reach out of the picture; the last accepted value is kept instead
        // of the largest that would fit.
        QCOMPARE(cc->radius(), 50.0);

        auto ring = made("ring", "100,100|40|10|0|0");
        auto *rr = static_cast<VXGraphicsROIRing *>(ring.get());
        rr->mousePress(item.get(), {110, 100}, -40);
        rr->mouseMove(item.get(), {180, 100});
        // The mouse is 80 from the centre, but the inner radius cannot pass the outer one and
        // stops at 40.
        QCOMPARE(rr->radius2(), 40.0);
        rr->mouseMove(item.get(), {60, 100});
        // Left of the centre the inner radius stops at 0 instead of turning negative, and the ring
        // then counts as having no hole.
        QCOMPARE(rr->radius2(), 0.0);
        QVERIFY(!rr->hasHole());
        rr->mousePress(item.get(), {140, 100}, -41);
        rr->mouseMove(item.get(), {100, 100});
        // The outer radius has a lower limit, so that dragging it onto the centre does not make
        // the ring vanish.
        QCOMPARE(rr->radius1(), VXGraphicsROIBase::minResizeSize);
        // A click makes a ring without a radius (kept as specified) that paints and hit-tests.
        VXGraphicsROIRing click;
        click.mousePress(item.get(), {50, 50}, -1);
        click.mouseRelease(item.get(), {50, 50});
        QVERIFY(click.isValid());
        QCOMPARE(click.radius1(), 0.0);
    }

    // Each row holds a text, whether it is accepted, and what toString() writes afterwards; the
    // last column is not read for refused rows. Numbers must be finite, so nan and inf are
    // refused. A line border under 1 is written back as 0, while 1 stays. "lines" starts with the
    // number of segments and "pline" has just the fields, three to a segment, so five fields
    // cannot be split. A polygon skips a part it cannot read as long as three points remain.
    void texts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("written");
        const struct
        {
            const char *name;
            const char *type;
            const char *text;
            bool ok;
            const char *written;
        } rows[] = {
            {"rect turned", "rect", "10,20|110,70|90", true, "10,20|110,70|90"},
            {"rect unturnable", "rect", "10,20|110,70", true, "10,20|110,70"},
            {"rect one field", "rect", "10,20", false, ""},
            {"rect no number", "rect", "nan,1|2,3|0", false, ""},
            {"circle", "circle", "10.5,20|7.25", true, "10.5,20|7.25"},
            {"circle no comma", "circle", "10;20|5", false, ""},
            {"circle infinite", "circle", "10,20|inf", false, ""},
            {"ring", "ring", "10,20|30|5|0|0", true, "10,20|30|5|0|0"},
            {"ring four fields", "ring", "10,20|30|5|0", false, ""},
            {"arc", "arc", "100,80|50|49|0|0", true, "100,80|50|49|0|0"},
            {"arc four fields", "arc", "100,80|50|49|0", false, ""},
            {"line", "line", "10,20|110,20|25", true, "10,20|110,20|25"},
            {"line thin border off", "line", "10,20|110,20|0.5", true, "10,20|110,20|0"},
            {"line width one", "line", "10,20|110,20|1", true, "10,20|110,20|1"},
            {"line two fields", "line", "10,20|110,20", false, ""},
            {"line end without comma", "line", "10,20|110|25", false, ""},
            {"lines one segment", "lines", "1|0,0|10,0|25", true, "1|0,0|10,0|25"},
            {"lines none", "lines", "0", true, "0"},
            {"lines empty", "lines", "", true, "0"},
            {"lines short", "lines", "2|0,0|10,0|25", false, ""},
            {"lines widths", "lines", "3|0,0|10,0|1|0,5|10,5|7.5|0,9|10,9|40", true,
             "3|0,0|10,0|1|0,5|10,5|7.5|0,9|10,9|40"},
            {"lines count too big", "lines", "70000", false, ""},
            {"pline", "pline", "0,0|100,0|25|0,50|100,50|25", true, "0,0|100,0|25|0,50|100,50|25"},
            {"pline five fields", "pline", "0,0|100,0|25|0,50|100,50", false, ""},
            {"point", "point", "3,4", true, "3,4"},
            {"point no comma", "point", "3", false, ""},
            {"point three parts", "point", "1,2,3", false, ""},
            {"polygon", "polygon", "0,0|10,0|0,10", true, "0,0|10,0|0,10"},
            {"polygon two fields", "polygon", "1,1|2,2", false, ""},
            {"polygon skips bad", "polygon", "1,1|bad|3,3|4,4", true, "1,1|3,3|4,4"},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString(r.type) << QString(r.text) << r.ok << QString(r.written);
    }

    void texts()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, written);
        auto s = shape(type);
        // Taken before parsing, to show that a refused text leaves the shape exactly as it was,
        // with no field half set.
        const QJsonObject before = s->toJson();
        QCOMPARE(s->fromString(nullptr, text), ok);
        if (!ok) {
            QCOMPARE(s->toJson(), before);
            return;
        }
        QVERIFY(s->isValid());
        QCOMPARE(s->toString(), written);
        // Reading the written text into a new shape and writing it again must give the same text,
        // so repeated saving does not change a shape.
        auto again = shape(type);
        QVERIFY(again->fromString(nullptr, written));
        QCOMPARE(again->toString(), written);
    }

    void polygonVertexLimit()
    {
        QStringList parts;
        // Runs one past the limit on purpose, giving MaxVertices + 1 parts. Such a text is refused
        // as a whole and not cut short; with the last part removed it fits exactly. The points are
        // laid out 500 to a row, so no two are the same.
        for (int i = 0; i <= VXGraphicsROIPolygon::MaxVertices; ++i)
            parts << QStringLiteral("%1,%2").arg(i % 500).arg(i / 500);
        VXGraphicsROIPolygon p;
        QVERIFY(!p.fromString(nullptr, parts.join('|')));
        parts.removeLast();
        QVERIFY(p.fromString(nullptr, parts.join('|')));
        QCOMPARE(p.points().size(), VXGraphicsROIPolygon::MaxVertices);
    }

    void fullStateRoundTrip()
    {
        for (const QString &type : kTexts.keys()) {
            auto s = made(type, kTexts.value(type));
            QVERIFY2(s, qPrintable(type));
            // Text and colour are set to values a new shape would not have, so that a field lost
            // on the way shows up in the comparison.
            s->setROIText(QStringLiteral("label-") + type);
            s->setColorName(QStringLiteral("#123456"));
            const QJsonObject state = s->toJson();
            auto back = shape(type);
            QVERIFY2(back->fromJson(state), qPrintable(type));
            QCOMPARE(back->toJson(), state);
            QCOMPARE(back->toString(), s->toString());
            // The uuid is part of the state: the shape that was read takes on the identity of the
            // saved one.
            QCOMPARE(back->roiUUID(), s->roiUUID());
            QCOMPARE(back->outlinePath().boundingRect(), s->outlinePath().boundingRect());
        }
    }

    // Each row spoils one key of an otherwise valid state. Undefined stands for a missing key,
    // which edited() removes; the others put in a number that is not finite.
    void fullStateRefusals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("no roiText") << "rect" << "roiText" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no bValid") << "point" << "bValid" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("circle no radius") << "circle" << "radius" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("ring no radius2") << "ring" << "radius2" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("arc no angleLength") << "arc" << "angleLength" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("rect no rotateAnchorX") << "rect" << "rotateAnchorX" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("line no borderWidth") << "line" << "borderWidth" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("lines no lineInfos") << "lines" << "lineInfos" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("polygon no polygonPoints") << "polygon" << "polygonPoints" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("point no pointY") << "point" << "pointY" << QJsonValue(QJsonValue::Undefined);
        // A QJsonValue can hold an infinite double in memory even though JSON text has no way to
        // write one, so the reader has to check the number itself.
        QTest::newRow("rect infinite width") << "rect" << "rectItemW" << QJsonValue(std::numeric_limits<double>::infinity());
        QTest::newRow("circle nan radius") << "circle" << "radius" << QJsonValue(std::nan(""));
        QTest::newRow("common nan") << "arc" << "lastPosX" << QJsonValue(std::nan(""));
    }

    void fullStateRefusals()
    {
        QFETCH(QString, type);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        auto s = made(type, kTexts.value(type));
        // Starts from the state of a shape that was accepted, so the one edited key is what can
        // make fromJson() refuse.
        const QJsonObject state = edited(s->toJson(), key, value);
        auto back = shape(type);
        QVERIFY(!back->fromJson(state));
    }

    // Text that outside files carry: 1e400 reads as infinite and is refused like nan.
    void fullStateFromText()
    {
        auto s = made("circle", "100,100|40");
        QByteArray text = QJsonDocument(s->toJson()).toJson(QJsonDocument::Compact);
        // Works on the compact form, where no blank stands between key and value; the number 40 is
        // the radius given two lines above.
        text.replace("\"radius\":40", "\"radius\":1e400");
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        // The JSON parser may refuse the number itself and return an empty object. Then there is
        // nothing left for the shape to refuse, and the test ends here.
        if (!o.isEmpty()) {
            VXGraphicsROICircle back;
            QVERIFY(!back.fromJson(o));
        }
    }

    void fullStateColours()
    {
        auto s = made("rect", kTexts.value("rect"));
        s->setColorName(QStringLiteral("#abcdef"));
        // Without "textColor" the label takes the outline colour.
        VXGraphicsROIRect back;
        QVERIFY(back.fromJson(edited(s->toJson(), "textColor")));
        QCOMPARE(back.textColor(), QStringLiteral("#abcdef"));
        QCOMPARE(back.textPen().color(), QColor("#abcdef"));
        VXGraphicsROIRect neither;
        // With both colours gone the outline keeps the colour of a new shape, and the label has to
        // follow that one too.
        QVERIFY(neither.fromJson(edited(edited(s->toJson(), "textColor"), "borderColor")));
        QCOMPARE(neither.textColor(), neither.borderColor());
    }

    // Segment widths come back from the full state; older objects without them get 25.
    void segmentWidthsSurviveSaving()
    {
        auto s = made("lines", "3|0,0|10,0|1|0,5|10,5|7.5|0,9|10,9|40");
        VXGraphicsROILines back;
        QVERIFY(back.fromJson(s->toJson()));
        QCOMPARE(back.segments().at(0).borderWidth, 1.0);
        QCOMPARE(back.segments().at(1).borderWidth, 7.5);
        QCOMPARE(back.segments().at(2).borderWidth, 40.0);
        // Qt's JSON types are values: the array and the object inside it are copies, so the change
        // has to be put back level by level, first into infos and then into old.
        QJsonObject old = s->toJson();
        QJsonArray infos = old.value("lineInfos").toArray();
        QJsonObject first = infos.at(0).toObject();
        first.remove("borderWidth");
        infos[0] = first;
        old.insert("lineInfos", infos);
        VXGraphicsROILines older;
        QVERIFY(older.fromJson(old));
        // The default is applied to the segment without a width, not as a reason to refuse the
        // state.
        QCOMPARE(older.segments().at(0).borderWidth, 25.0);
    }

    // Moving a two-segment shape moves both segments; handles stay on the segment hit.
    void polylineMovesWhole()
    {
        auto item = annotest::picture();
        for (const QString &type : {QStringLiteral("lines"), QStringLiteral("pline")}) {
            auto s = made(type, kTexts.value(type));
            // The cast relies on both types being this class or derived from it, so that their
            // segments can be read in the same way.
            auto *l = static_cast<VXGraphicsROILines *>(s.get());
            QCOMPARE(l->hitTest({50, 150}), -33);
            l->moveBy(item.get(), {5, 7});
            QCOMPARE(l->segments().at(0).lineItem, QLineF(5, 57, 105, 57));
            QCOMPARE(l->segments().at(1).lineItem, QLineF(5, 157, 105, 157));
            // After moveBy(5, 7) the second segment lies at y = 157. Dragging it by (10, 10) takes
            // the first along, from (5, 57) to (15, 67).
            drag(l, item.get(), {50, 157}, {60, 167});
            QCOMPARE(l->segments().at(0).lineItem, QLineF(15, 67, 115, 67));
            // The second segment now ends at (115, 167), so this press takes an end and not the
            // body: that one point moves, while the first segment and the other end stay.
            drag(l, item.get(), {115, 167}, {130, 170});
            QCOMPARE(l->segments().at(0).lineItem, QLineF(15, 67, 115, 67));
            QCOMPARE(l->segments().at(1).lineItem.p2(), QPointF(130, 170));
        }
    }

    void labelMeObjects()
    {
        QTemporaryDir dir;
        QJsonArray all;
        for (const QString &type : kTypes) {
            auto s = made(type, kTexts.value(type));
            QJsonObject o = s->toLabelMeShape();
            // The label is put in from outside so that each object in the file carries its type's
            // name for the checker.
            o.insert("label", type);
            all.append(o);
        }
        // The line's points are its ends, with the border on and off.
        auto bare = made("line", "10,20|110,20|0");
        QJsonObject o = bare->toLabelMeShape();
        QCOMPARE(o.value("points").toArray(), (QJsonArray{QJsonArray{10, 20}, QJsonArray{110, 20}}));
        o.insert("label", "bare line");
        all.append(o);
        QCOMPARE(made("line", "10,20|110,20|25")->toLabelMeShape().value("points").toArray(),
                 (QJsonArray{QJsonArray{10, 20}, QJsonArray{110, 20}}));
        // A turned rectangle gives its unturned corners.
        QCOMPARE(made("rect", "100,100|200,160|90")->toLabelMeShape().value("points").toArray(),
                 (QJsonArray{QJsonArray{100, 100}, QJsonArray{200, 100}, QJsonArray{200, 160}, QJsonArray{100, 160}}));
        // A circle is given as its centre and a point on its edge, 40 to the right; the ring below
        // adds a third point on its inner edge, 10 to the right.
        QCOMPARE(made("circle", "100,100|40")->toLabelMeShape().value("points").toArray(),
                 (QJsonArray{QJsonArray{100, 100}, QJsonArray{140, 100}}));
        QCOMPARE(made("ring", "100,100|40|10|0|0")->toLabelMeShape().value("points").toArray(),
                 (QJsonArray{QJsonArray{100, 100}, QJsonArray{140, 100}, QJsonArray{110, 100}}));
        // Two ends for each of the two segments, all in one list.
        QCOMPARE(made("lines", kTexts.value("lines"))->toLabelMeShape().value("points").toArray().size(), 4);
        QFile file(dir.filePath("shapes.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(all).toJson());
        // Closed before the script starts, so that everything written has reached the file.
        file.close();
        // Starts as neither success nor failure, so a script that never ran does not pass as 0.
        int code = -1;
        const QByteArray out = annotest::runPython("check_labelme.py", {file.fileName()}, &code);
        QVERIFY2(code == 0, out.constData());
        // The checker itself refuses a shape without points.
        QJsonObject broken = all.at(0).toObject();
        broken.remove("points");
        // The new content is shorter than the old; without truncation the rest of the first array
        // would remain behind it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonArray{broken}).toJson());
        file.close();
        annotest::runPython("check_labelme.py", {file.fileName()}, &code);
        QCOMPARE(code, 1);
    }

    void arcGeometry()
    {
        // The expected values are computed outside the class and read as JSON. If the script fails
        // or prints something else, the object is empty and the test stops here instead of
        // comparing with zeros.
        const QJsonObject want = QJsonDocument::fromJson(annotest::runPython("arc_values.py", {})).object();
        QVERIFY(!want.isEmpty());
        // An absolute tolerance, for values that have gone through trigonometry on both sides and
        // through text on one.
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
        auto nearPoint = [&](const QPointF &p, const QJsonValue &v) {
            return near(p.x(), v.toArray().at(0).toDouble()) && near(p.y(), v.toArray().at(1).toDouble());
        };
        QCOMPARE(VXGraphicsROIArc::angleOfPoint({10, 0}, {0, 0}), want.value("angleRight").toDouble());
        QCOMPARE(VXGraphicsROIArc::angleOfPoint({0, -10}, {0, 0}), want.value("angleAbove").toDouble());
        QCOMPARE(VXGraphicsROIArc::angleOfPoint({0, 10}, {0, 0}), want.value("angleBelow").toDouble());

        auto item = annotest::picture();
        auto arc = newArc(item.get());
        const QJsonObject fresh = want.value("newArc").toObject();
        QCOMPARE(arc->radius(), fresh.value("radius").toDouble());
        QCOMPARE(arc->width(), fresh.value("width").toDouble());
        QCOMPARE(arc->defaultWidth(), fresh.value("width").toDouble());
        // The new arc is a closed ring, so its second end must lie on the first: both are compared
        // with the same expected point.
        QVERIFY(nearPoint(arc->pointR1(), fresh.value("r1")) && nearPoint(arc->pointR2(), fresh.value("r1")));
        QVERIFY(nearPoint(arc->pointW1(), fresh.value("w1")) && nearPoint(arc->pointW2(), fresh.value("w1")));
        QVERIFY(nearPoint(arc->pointA1(), fresh.value("a1")));
        QVERIFY(nearPoint(arc->pointA2(), fresh.value("a2")));
        QCOMPARE(arc->startAngle(), 0.0);
        QCOMPARE(arc->angleLength(), 360.0);
        QCOMPARE(arc->toString(), QStringLiteral("100,80|50|49|0|0"));

        // From here on each drag builds on the arc left by the one before, so the script's values
        // hold only for this order of steps.
        drag(arc.get(), item.get(), {125.5, 80}, {100, 10});
        const QJsonObject turned = want.value("turnStart").toObject();
        QVERIFY(near(arc->startAngle(), turned.value("startAngle").toDouble()));
        QVERIFY(near(arc->angleLength(), turned.value("angleLength").toDouble()));
        QVERIFY(nearPoint(arc->pointA1(), turned.value("a1")));
        QVERIFY(nearPoint(arc->pointR1(), turned.value("r1")));

        // Bent past its chord, the arc turns over: its ends change places.
        const QJsonObject flip = want.value("bendFlip").toObject();
        drag(arc.get(), item.get(), arc->pointA1(), {170, 10});
        QVERIFY(nearPoint(arc->center(), flip.value("centre")));
        QVERIFY(near(arc->radius(), flip.value("radius").toDouble()));
        QVERIFY(nearPoint(arc->pointA1(), flip.value("a1")));
        // The turn-over is checked through centre, radius, width, both angles and both ends
        // together, since an arc with its ends swapped would still look right by its circle alone.
        QVERIFY(near(arc->width(), flip.value("width").toDouble()));
        QVERIFY(near(arc->startAngle(), flip.value("startAngle").toDouble()));
        QVERIFY(near(arc->angleLength(), flip.value("angleLength").toDouble()));
        QVERIFY(nearPoint(arc->pointR1(), flip.value("r1")));
        QVERIFY(nearPoint(arc->pointR2(), flip.value("r2")));

        // The circle through three points, set through the full state.
        QJsonObject state = arc->toJson();
        // The points are set without matching the centre or radius in the state. fromJson() takes
        // them as they are, and the call below is what works out the circle.
        state.insert("pointR1X", 150.0), state.insert("pointR1Y", 80.0);
        state.insert("pointR2X", 100.0), state.insert("pointR2Y", 30.0);
        state.insert("pointA1X", 60.0), state.insert("pointA1Y", 95.0);
        VXGraphicsROIArc three;
        QVERIFY(three.fromJson(state));
        QVERIFY(three.circleThroughPoints());
        const QJsonObject circle = want.value("circle").toObject();
        QVERIFY(nearPoint(three.center(), circle.value("centre")));
        QVERIFY(near(three.radius(), circle.value("radius").toDouble()));
        // Three points on one line have no circle and change nothing.
        state.insert("pointA1X", 125.0), state.insert("pointA1Y", 55.0);
        VXGraphicsROIArc line;
        QVERIFY(line.fromJson(state));
        const QPointF centre = line.center();
        QVERIFY(!line.circleThroughPoints());
        QCOMPARE(line.center(), centre);
    }

    void arcDragRules()
    {
        // A large picture, so that its borders do not stop a drag and the arc's own limits are
        // what is tested.
        auto item = annotest::picture(1000, 1000);
        auto arc = newArc(item.get());
        // A width step past the radius or under 1 is ignored.
        arc->mousePress(item.get(), {99, 80}, arc->hitTest({99, 80}));
        // The width handle goes 39 away from the centre: 49 - 39 = 10, which is allowed.
        arc->mouseMove(item.get(), {60, 80});
        QCOMPARE(arc->width(), 10.0);
        // Another 40 outwards would make the width 10 - 40 = -30, under the limit of 1.
        arc->mouseMove(item.get(), {20, 80});
        QCOMPARE(arc->width(), 10.0);
        arc->mouseMove(item.get(), {100, 80});
        QCOMPARE(arc->width(), 10.0);
        // Towards the centre the band widens by the step.
        arc->mouseMove(item.get(), {20, 80});
        // Steps count from the last mouse position, even when the move to it was ignored. From 20
        // to 50 is 30 inwards, so the width goes from 10 to 40; that is why the mouse is first
        // taken back to 20.
        arc->mouseMove(item.get(), {50, 80});
        QCOMPARE(arc->width(), 40.0);
        arc->mouseRelease(item.get(), {50, 80});
        // An end dragged onto the other end is ignored.
        drag(arc.get(), item.get(), {125.5, 80}, {100, 10});
        const QString before = arc->toString();
        // With both ends on one spot the arc would have no definite length, so the drag must leave
        // even the written text unchanged.
        drag(arc.get(), item.get(), arc->pointR1(), arc->pointR2());
        QCOMPARE(arc->toString(), before);
        // An end dragged inwards shrinks the circle and forces the width to fit it.
        drag(arc.get(), item.get(), arc->pointR1(), {140, 70}, 8);
        QVERIFY(arc->radius() < 50);
        // The width was 40 and has to shrink with the radius, keeping at least 1 between the inner
        // edge and the centre; the 1e-9 allows for rounding.
        QVERIFY(arc->width() <= arc->radius() - 1.0 + 1e-9);
        QVERIFY(std::isfinite(arc->startAngle()) && std::isfinite(arc->angleLength()));
        // A bend onto the chord leaves the arc as it was.
        const QString bent = arc->toString();
        // The middle of the chord lies on the line through both ends, and three points on one line
        // have no circle to bend to.
        const QPointF mid = (arc->pointR1() + arc->pointR2()) / 2;
        drag(arc.get(), item.get(), arc->pointA1(), mid);
        QCOMPARE(arc->toString(), bent);
    }

    // Radius 0, coincident points and zero-length lines paint and hit-test without trouble.
    void degenerateGeometry()
    {
        const QStringList texts{"circle:5,5|0", "ring:5,5|0|0|0|0", "arc:5,5|0|0|0|0", "line:5,5|5,5|25",
                                "lines:1|5,5|5,5|25", "rect:5,5|5,5|0", "polygon:5,5|5,5|5,5", "point:5,5"};
        QImage image(64, 64, QImage::Format_ARGB32);
        QPainter painter(&image);
        for (const QString &t : texts) {
            // Split at the first colon: the type before it, the shape's text after it.
            const QString type = t.section(':', 0, 0);
            auto s = made(type, t.section(':', 1));
            QVERIFY2(s, qPrintable(t));
            s->paint(&painter, true);
            s->paintLabel(&painter, "x");
            // The result does not matter here; these calls have to return although lengths and
            // radii are 0.
            s->hitTest({5, 5});
            s->hitTest({50, 50});
            const QJsonObject o = s->toLabelMeShape();
            // A division by a zero length would show up here as nan or infinity in the exported
            // points.
            for (const QJsonValue &p : o.value("points").toArray())
                QVERIFY(std::isfinite(p.toArray().at(0).toDouble()) && std::isfinite(p.toArray().at(1).toDouble()));
        }
    }

    // Labels start 15 right of and 5 below their point; a hidden shape draws nothing but is hit.
    void labelsAndHiddenShapes()
    {
        auto inked = [](const QImage &image, QRect *box) {
            int n = 0;
            QRect r;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 200) {
                        // Joining with an empty QRect gives the other one, so the box starts at
                        // the first dark pixel without a special case.
                        r |= QRect(x, y, 1, 1);
                        ++n;
                    }
            if (box)
                *box = r;
            return n;
        };
        auto point = made("point", "60,60");
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            point->paintLabel(&painter, "WWW");
        }
        QRect box;
        QVERIFY(inked(image, &box) > 0);
        // 60 + 15 = 75 for the left edge and 60 + 5 = 65 for the foot of the text. W has no part
        // below the baseline, so the lowest dark row lies close to it; the tolerances allow for
        // the font.
        QVERIFY2(qAbs(box.left() - 75) <= 2 && qAbs(box.bottom() - 65) <= 6, qPrintable(QStringLiteral("%1 %2").arg(box.left()).arg(box.bottom())));
        for (const QString &type : kTypes) {
            auto s = made(type, kTexts.value(type));
            s->setEnableShow(false);
            // Cleared for each type, so that ink would belong to the shape being painted.
            image.fill(Qt::white);
            QPainter painter(&image);
            s->paint(&painter, true);
            s->paintLabel(&painter, "label");
            painter.end();
            QCOMPARE(inked(image, nullptr), 0);
        }
        auto hidden = made("circle", "100,100|40");
        hidden->setEnableShow(false);
        // Hiding affects painting alone: the centre still answers as the body.
        QCOMPARE(hidden->hitTest({100, 100}), -33);
    }

    void copiesKeepIdentity()
    {
        auto s = made("polygon", kTexts.value("polygon"));
        // cloneROI() returns a plain pointer that the caller owns, hence the unique_ptr. The clone
        // keeps the uuid, as undo steps need in order to find the same shape again.
        std::unique_ptr<VXGraphicsROIBase> copy(VXGraphicsROIKit::cloneROI(s.get()));
        QCOMPARE(copy->roiUUID(), s->roiUUID());
        // An empty uuid is ignored, so a shape cannot lose its identity this way.
        copy->setROIUUID(QString());
        QCOMPARE(copy->roiUUID(), s->roiUUID());
        QCOMPARE(copy->toJson(), s->toJson());
        // A kind's style sets the fill; a new ROI keeps the faint one.
        auto fresh = shape("rect");
        QCOMPARE(fresh->fillBrush().color().alpha(), 20);
        // The outline of the test is the fill's opacity: 20 of 255 on a new shape and 128 once a
        // style is set.
        fresh->setShapeStyle(0);
        QCOMPARE(fresh->fillBrush().color().alpha(), 128);
    }
};

VX_TEST_MAIN(TestAnnotationShapes)
#include "tst_annotationshapes.moc"
