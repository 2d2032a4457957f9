// The vision ROI shapes: their parameter strings both ways, hit codes, edits by handle and
// body with the picture's limits, and the mouse gestures that make each shape.

#include "visiongraphicsitem.h"
#include "visionroicircle.h"
#include "visionroikit.h"
#include "visionroiline.h"
#include "visionroipoint.h"
#include "visionroipointline.h"
#include "visionroipolygon.h"
#include "visionroirectex.h"
#include "visionroiring.h"
#include "vxroistrings.h"
#include "vxtestregistry.h"

#include <QPainter>
#include <QPixmap>
#include <QScopedPointer>
#include <QtTest>

namespace {

// A picture of 1000 x 800: the limits every gesture and edit is held to.
struct Fixture
{
    // The kit below is fetched from this item, and members are initialised in the order they are
    // declared, so the item has to stay first.
    VisionGraphicsItem item;
    VisionROIKit *kit = item.roiKit();
    Fixture() { item.setPixmap(QPixmap(1000, 800), QSize(1000, 800)); }
    // The two-circle type is given its code 6 directly, while other names go through
    // shapeTypeCode. The tests put the result in a QScopedPointer declared after the fixture, so a
    // shape is deleted before the item and kit it was made with.
    VisionROIBase *make(const QString &type) { return kit->createShape(type == "circle_circle" ? 6 : VisionROIKit::shapeTypeCode(type)); }
    // Press, move to each point, release at the last.
    void drag(VisionROIBase *s, const QPointF &from, const QVector<QPointF> &moves, int code = -1)
    {
        // The code says what was grabbed: the edit tests pass the one hitTest gives for the press
        // point, while the creation tests leave it at -1.
        s->mousePress(&item, from, code);
        for (const QPointF &p : moves)
            s->mouseMove(&item, p);
        // With no moves the release falls on the press point, which makes the gesture a plain
        // click.
        s->mouseRelease(&item, moves.isEmpty() ? from : moves.last());
    }
};

} // namespace

// Each test builds its own Fixture, so no shape or picture state passes from one to the next.
// Shapes are set up either by fromString or by gestures through drag, then checked by the text,
// hit code, read-out or colour they give back.
class TestRoiShapes : public QObject
{
    Q_OBJECT
private slots:
    // The texts are already in the form toString writes, because the test compares the output with
    // the input itself. Numbers therefore have at most six significant digits, as in 1234.57.
    void canonicalTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("rect rotatable") << "rect" << "10,20|110.5,80|330";
        // Without the third field the rectangle has no angle, and none may appear when it is
        // written back.
        QTest::newRow("rect fixed") << "rect" << "10,20|110.5,80";
        QTest::newRow("circle") << "circle" << "1234.57,50|12.25";
        QTest::newRow("circle_circle") << "circle_circle" << "10,10|5|20,20|6";
        QTest::newRow("ring") << "ring" << "5,5|10|20|0|0";
        QTest::newRow("polygon") << "polygon" << "1,2|3,4|5,6|0,9";
        QTest::newRow("line") << "line" << "0,0|100,0|25";
        QTest::newRow("line_line") << "line_line" << "0,0|100,0|25|0,10|100,10|30";
        QTest::newRow("point") << "point" << "5,6|7";
        QTest::newRow("point_line") << "point_line" << "5,6|7|0,0|10,10|1";
    }
    void canonicalTextsRoundTrip()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        Fixture f;
        QScopedPointer<VisionROIBase> s(f.make(type));
        QVERIFY(s);
        QVERIFY(s->fromString(&f.item, text));
        QVERIFY(s->isValid());
        QCOMPARE(s->toString(), text);
        // The entry puts the id and type name before the parameters, joined by #. Since | and the
        // comma divide only the parameters, the text can be carried unchanged.
        QCOMPARE(s->entryString(), s->id() + "#" + type + "#" + text);
    }

    // The forms the Parts single out, and those that must fail.
    void edgeCasesAndFailingForms_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // The expected text is compared only when parsing succeeds, so failing rows leave it
        // empty.
        QTest::addColumn<QString>("written");
        QTest::newRow("trailing comma") << "circle" << "5,6,|3" << false << "";
        QTest::newRow("no comma") << "point" << "5|3" << false << "";
        QTest::newRow("3-part circle") << "circle" << "10,20|5|x" << true << "10,20|5";
        // A field that is not a point is skipped, yet this text is accepted with two vertices
        // left, while the next row with just two fields is refused.
        QTest::newRow("polygon with a non-point") << "polygon" << "1,2|3,4|x" << true << "1,2|3,4";
        QTest::newRow("polygon of two") << "polygon" << "1,2|3,4" << false << "";
        // The last two fields must be present in the text but their values are dropped: 7 and 9
        // come back as 0 and 0.
        QTest::newRow("ring tail not read") << "ring" << "5,5|10|20|7|9" << true << "5,5|10|20|0|0";
        QTest::newRow("line width 1 taken") << "line" << "0,0|10,0|1" << true << "0,0|10,0|1";
        // A width below 1 counts as no border and is written as 0, whereas the row above shows
        // that exactly 1 is kept.
        QTest::newRow("line width 0.5 border off") << "line" << "0,0|10,0|0.5" << true << "0,0|10,0|0";
        QTest::newRow("line width 25") << "line" << "0,0|10,0|25" << true << "0,0|10,0|25";
        QTest::newRow("angle 0") << "rect" << "0,0|10,10|0" << true << "0,0|10,10|0";
        // Output is rounded to six significant digits, so 654321.9 becomes 654322. A seventh digit
        // before the point, as in the next row, switches to exponent form and loses the last
        // digit.
        QTest::newRow("six digits") << "circle" << "654321.9,1|2" << true << "654322,1|2";
        QTest::newRow("seven digits") << "point" << "7654321,1|2" << true << "7.65432e+06,1|2";
        QTest::newRow("rect of four fields") << "rect" << "0,0|1,1|2|3" << false << "";
        QTest::newRow("nan") << "circle" << "nan,1|2" << false << "";
        QTest::newRow("inf") << "ring" << "1,1|inf|2|0|0" << false << "";
        // 1e400 is beyond the range of a double, so it must be refused like the written nan and
        // inf, even though the first two points are good.
        QTest::newRow("1e400") << "polygon" << "1,1|2,2|1e400,3" << false << "";
        QTest::newRow("line_line short") << "line_line" << "0,0|1,1|2" << false << "";
    }
    void edgeCasesAndFailingForms()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, written);
        Fixture f;
        QScopedPointer<VisionROIBase> s(f.make(type));
        QCOMPARE(s->fromString(&f.item, text), ok);
        // Validity has to agree with the parse result: a new shape that was given a bad text stays
        // invalid.
        QCOMPARE(s->isValid(), ok);
        if (ok)
            QCOMPARE(s->toString(), written);
    }

    void polygonVertexBound()
    {
        Fixture f;
        QStringList parts;
        // The <= makes one point more than the limit. Removing the last one then leaves exactly
        // kMaxVertices, so both sides of the bound are tried.
        for (int i = 0; i <= VisionROIPolygon::kMaxVertices; ++i)
            parts << QStringLiteral("%1,1").arg(i);
        QScopedPointer<VisionROIBase> s(f.make("polygon"));
        QVERIFY(!s->fromString(&f.item, parts.join('|')));
        parts.removeLast();
        // The same shape is used again, which also shows that a refused text does not stop a later
        // good one from being taken.
        QVERIFY(s->fromString(&f.item, parts.join('|')));
    }

    void rotatedRectangleHitsMatchItsTransform()
    {
        Fixture f;
        QScopedPointer<VisionROIBase> s(f.make("rect"));
        // 360 - 330: a clockwise screen angle of 30 degrees.
        QVERIFY(s->fromString(&f.item, "300,300|500,400|330"));
        const QRectF r(300, 300, 200, 100);
        // The expected points are turned about the rectangle's centre (400, 350) with the helper,
        // so the rows can be written in the unrotated frame.
        const QTransform t = roiRotationTransform(r.center(), 30);
        const struct
        {
            QPointF p;
            // Corners run clockwise from the top left as -50 to -47, then the left, right, top and
            // bottom edge middles as -46 to -43. The turning handle, 36 above the top edge, is
            // -42, the body -39 and a miss -100. For (495, 305), turning back by 30 degrees gives
            // a point about 86 above the centre, beyond the half height of 50.
            int code;
        } rows[] = {
            {t.map(r.topLeft()), -50},
            {t.map(r.topRight()), -49},
            {t.map(r.bottomRight()), -48},
            {t.map(r.bottomLeft()), -47},
            {t.map(QPointF(r.left(), r.center().y())), -46},
            {t.map(QPointF(r.right(), r.center().y())), -45},
            {t.map(QPointF(r.center().x(), r.top())), -44},
            {t.map(QPointF(r.center().x(), r.bottom())), -43},
            {t.map(QPointF(r.center().x(), r.top() - 36)), -42},
            {t.map(QPointF(r.left() + 30, r.center().y())) + QPointF(3, 3), -39},
            // Inside the unrotated rectangle, outside the turned one.
            {QPointF(495, 305), -100},
            {QPointF(900, 700), -100},
        };
        for (const auto &row : rows)
            QCOMPARE(s->hitTest(row.p), row.code);
        // The read-out shows the clockwise screen angle, 30, and not the 330 held in the parameter
        // text.
        QVERIFY(s->infoText().endsWith(QStringLiteral("\u03b8:30\u00b0")));
    }

    void otherShapesHitCodes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("code");
        QTest::newRow("circle left") << "circle" << "200,200|50" << QPointF(150, 200) << -46;
        // The handle sits at (250, 200), so a press 6 right and 3 below it still has to take hold
        // of it.
        QTest::newRow("circle right") << "circle" << "200,200|50" << QPointF(256, 203) << -45;
        QTest::newRow("circle top") << "circle" << "200,200|50" << QPointF(200, 150) << -44;
        QTest::newRow("circle bottom") << "circle" << "200,200|50" << QPointF(200, 250) << -43;
        QTest::newRow("circle body") << "circle" << "200,200|50" << QPointF(210, 190) << -39;
        // The point lies inside the circle's bounding square but about 56.6 from the centre, more
        // than the radius of 50, so the body test has to go by distance.
        QTest::newRow("circle outside") << "circle" << "200,200|50" << QPointF(240, 240) << -100;
        QTest::newRow("ring outer") << "ring" << "300,300|100|40|0|0" << QPointF(400, 300) << -41;
        QTest::newRow("ring inner") << "ring" << "300,300|100|40|0|0" << QPointF(340, 300) << -40;
        QTest::newRow("ring band") << "ring" << "300,300|100|40|0|0" << QPointF(300, 230) << -39;
        // Only the band between the radii is the body: 10 from the centre is within the inner
        // radius 40 and misses, while 70 in the row above hits.
        QTest::newRow("ring hole") << "ring" << "300,300|100|40|0|0" << QPointF(300, 310) << -100;
        QTest::newRow("line start") << "line" << "100,100|300,100|20" << QPointF(100, 100) << 1;
        QTest::newRow("line end") << "line" << "100,100|300,100|20" << QPointF(300, 100) << 2;
        // The width handle stands off the end point by the full width value: 100 - 20 gives y =
        // 80.
        QTest::newRow("line width handle") << "line" << "100,100|300,100|20" << QPointF(300, 80) << 3;
        // The width is measured to each side of the line, so 20 reaches 15 away but not the 25 of
        // the next row.
        QTest::newRow("line band") << "line" << "100,100|300,100|20" << QPointF(200, 115) << -39;
        QTest::newRow("line beyond band") << "line" << "100,100|300,100|20" << QPointF(200, 125) << -100;
        QTest::newRow("bare line") << "line" << "100,100|300,100|0" << QPointF(200, 115) << -100;
        // A vertex code is its index from 0, so the third vertex gives 2. The press is 2 off in
        // both directions and still counts.
        QTest::newRow("polygon vertex") << "polygon" << "100,100|300,100|300,300" << QPointF(298, 298) << 2;
        QTest::newRow("polygon body") << "polygon" << "100,100|300,100|300,300" << QPointF(250, 150) << -39;
        // The line starts at the point's centre, inside its radius of 40, so both could answer.
        // The line is asked first and gives its start code 1 rather than the point's body.
        QTest::newRow("point_line line first") << "point_line" << "100,100|40|100,100|300,100|10" << QPointF(100, 100) << 1;
        QTest::newRow("point_line point") << "point_line" << "100,300|40|100,100|300,100|10" << QPointF(60, 300) << -46;
    }
    void otherShapesHitCodes()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QPointF, at);
        QFETCH(int, code);
        Fixture f;
        QScopedPointer<VisionROIBase> s(f.make(type));
        QVERIFY(s->fromString(&f.item, text));
        QCOMPARE(s->hitTest(at), code);
    }

    void editsHoldTheirLimits()
    {
        Fixture f;
        // Circle: a radius below 16 keeps the old one; one leaving the picture too.
        QScopedPointer<VisionROIBase> c(f.make("circle"));
        QVERIFY(c->fromString(&f.item, "200,200|50"));
        QCOMPARE(c->hitTest(QPointF(250, 200)), -45);
        // The right handle sets the radius to its distance from the centre: x = 210 would give 10,
        // which is under 16. Later, 230 gives 30 and is taken, and 500 would give 300, past the
        // left edge of the picture.
        f.drag(c.data(), QPointF(250, 200), {QPointF(210, 200)}, -45);
        QCOMPARE(c->toString(), QString("200,200|50"));
        f.drag(c.data(), QPointF(250, 200), {QPointF(230, 200)}, -45);
        QCOMPARE(c->toString(), QString("200,200|30"));
        QCOMPARE(c->hitTest(QPointF(230, 200)), -45);
        f.drag(c.data(), QPointF(230, 200), {QPointF(500, 200)}, -45);
        QCOMPARE(c->toString(), QString("200,200|30"));

        // Rectangle against the right edge: a diagonal drag still moves it down.
        QScopedPointer<VisionROIBase> r(f.make("rect"));
        QVERIFY(r->fromString(&f.item, "900,100|1000,200|0"));
        QCOMPARE(r->hitTest(QPointF(950, 150)), -39);
        // The move is (30, 30), but the right side already stands at 1000. The axes are limited
        // separately, so x stays and y goes from 100 to 130.
        f.drag(r.data(), QPointF(950, 150), {QPointF(980, 180)}, -39);
        QCOMPARE(r->toString(), QString("900,130|1000,230|0"));

        // Turning it until a corner leaves the picture puts it back exactly.
        QCOMPARE(r->hitTest(QPointF(950, 130 - 36)), -42);
        // From the centre (950, 180) the new direction is about 32 degrees clockwise. The turned
        // square would reach about 69 to the right, to x = 1019, so the whole turn is refused.
        f.drag(r.data(), QPointF(950, 94), {QPointF(1000, 100)}, -42);
        QCOMPARE(r->toString(), QString("900,130|1000,230|0"));

        // A corner drag in the turned frame: the far corner stays where it was.
        QScopedPointer<VisionROIBase> t(f.make("rect"));
        QVERIFY(t->fromString(&f.item, "300,300|500,400|270")); // 90 degrees clockwise
        const QRectF before(300, 300, 200, 100);
        const QTransform turn = roiRotationTransform(before.center(), 90);
        const QPointF far = turn.map(before.topLeft());
        const QPointF handle = turn.map(before.bottomRight());
        QCOMPARE(t->hitTest(handle), -48);
        f.drag(t.data(), handle, {handle + QPointF(-20, 30)}, -48);
        const auto *rect = static_cast<VisionROIRectEx *>(t.data());
        // This is a copy, so its corners still hold the values from after this drag when they are
        // used to start the next one.
        const VisionROIRectEx::Box box = rect->boxes().first();
        // Turned back by 90 degrees, the drag (-20, 30) becomes (30, 20) in the rectangle's own
        // frame, so 200 x 100 grows to 230 x 120.
        QCOMPARE(box.rect.size(), QSizeF(230, 120));
        // A new size also moves the centre the rectangle turns about, so the position must be
        // corrected to hold the opposite corner at (450, 250). The tolerance allows for rounding
        // in the rotation.
        QVERIFY(QLineF(box.corners[0], far).length() < 1e-6);
        // Below 16 px the size is refused.
        f.drag(t.data(), box.corners[2], {box.corners[2] + QPointF(200, -300)}, -48);
        // In the turned frame this drag is (-300, -200), more than the whole width and height, so
        // the size from the drag before must remain.
        QCOMPARE(rect->boxes().first().rect.size(), QSizeF(230, 120));

        // Ring handles stop at each other, the outer never below 16.
        QScopedPointer<VisionROIBase> g(f.make("ring"));
        QVERIFY(g->fromString(&f.item, "500,500|100|40|0|0"));
        f.drag(g.data(), QPointF(540, 500), {QPointF(700, 500)}, -40);
        QCOMPARE(g->toString(), QString("500,500|100|100|0|0"));
        // Parsing again puts the radii back to 100 and 40, so the outer handle is tested apart
        // from the inner one's result.
        QVERIFY(g->fromString(&f.item, "500,500|100|40|0|0"));
        f.drag(g.data(), QPointF(600, 500), {QPointF(510, 500)}, -41);
        QCOMPARE(g->toString(), QString("500,500|40|40|0|0"));
        QVERIFY(g->fromString(&f.item, "500,500|100|0|0|0"));
        f.drag(g.data(), QPointF(600, 500), {QPointF(505, 500)}, -41);
        // With an inner radius of 0 nothing else stops the outer handle: the drag asks for 5 and
        // is held at 16.
        QCOMPARE(g->toString(), QString("500,500|16|0|0|0"));
    }

    void creationGestures()
    {
        Fixture f;
        // A circle of radius 5 is not made; one of 6 is.
        QScopedPointer<VisionROIBase> small(f.make("circle"));
        f.drag(small.data(), QPointF(100, 100), {QPointF(105, 100)});
        QVERIFY(!small->isValid());
        // A circle is finished by one drag. The two-circle shape below answers false because it
        // needs two gestures.
        QVERIFY(small->createdByDrag());
        QScopedPointer<VisionROIBase> c(f.make("circle"));
        f.drag(c.data(), QPointF(100, 100), {QPointF(106, 100)});
        // Creation accepts radii from 6 although an edit refuses those below 16, so a new circle
        // may be smaller than a resize could make it.
        QCOMPARE(c->toString(), QString("100,100|6"));
        // One that would leave the picture takes the last radius that fitted.
        QScopedPointer<VisionROIBase> edge(f.make("circle"));
        f.drag(edge.data(), QPointF(100, 100), {QPointF(150, 100), QPointF(400, 100)});
        QCOMPARE(edge->toString(), QString("100,100|50"));

        // Two circles, two gestures, numbered 1 and 2.
        QScopedPointer<VisionROIBase> two(f.make("circle_circle"));
        QVERIFY(!two->createdByDrag());
        f.drag(two.data(), QPointF(100, 100), {QPointF(130, 100)});
        QVERIFY(!two->isValid());
        f.drag(two.data(), QPointF(300, 300), {QPointF(300, 340)});
        QVERIFY(two->isValid());
        QCOMPARE(two->toString(), QString("100,100|30|300,300|40"));
        QVERIFY(two->infoText().isEmpty());

        // A rectangle of 5 x 5 is dropped; 6 wide is enough.
        QScopedPointer<VisionROIBase> r(f.make("rect"));
        f.drag(r.data(), QPointF(50, 50), {QPointF(55, 55)});
        QVERIFY(!r->isValid());
        QScopedPointer<VisionROIBase> r2(f.make("rect"));
        f.drag(r2.data(), QPointF(60, 50), {QPointF(54, 52)});
        // Dragging left gives x = 54 as the left side, so the corners are written in order
        // whichever way the drag went. The height of 2 does not matter once the width reaches 6.
        QCOMPARE(r2->toString(), QString("54,50|60,52|0"));

        // Polygon: closed only with three vertices, a repeated vertex not added.
        QScopedPointer<VisionROIBase> p(f.make("polygon"));
        f.drag(p.data(), QPointF(10, 10), {});
        f.drag(p.data(), QPointF(10, 10), {});
        f.drag(p.data(), QPointF(100, 10), {});
        // Three clicks have left only two different vertices, so finishing is refused. The drawing
        // stays open, and the next click can still add the third.
        p->finishCreate(&f.item, QPointF(100, 10));
        QVERIFY(!p->isValid());
        f.drag(p.data(), QPointF(100, 100), {});
        p->finishCreate(&f.item, QPointF(100, 100));
        QCOMPARE(p->toString(), QString("10,10|100,10|100,100"));

        // Line: first press the start, second release the end.
        QScopedPointer<VisionROIBase> l(f.make("line"));
        f.drag(l.data(), QPointF(10, 10), {});
        QVERIFY(!l->isValid());
        f.drag(l.data(), QPointF(50, 50), {QPointF(200, 10)});
        // The end comes from the release at (200, 10), not from the second press at (50, 50). The
        // width was never given and starts at 25.
        QCOMPARE(l->toString(), QString("10,10|200,10|25"));

        // Ring from a click alone: complete, outer radius 0.
        QScopedPointer<VisionROIBase> g(f.make("ring"));
        f.drag(g.data(), QPointF(400, 400), {});
        QCOMPARE(g->toString(), QString("400,400|0|0|0|0"));

        // Point and line: a click without drag keeps the radius 25.
        QScopedPointer<VisionROIBase> pl(f.make("point_line"));
        f.drag(pl.data(), QPointF(300, 300), {});
        f.drag(pl.data(), QPointF(100, 100), {});
        // The first click placed the point and the second the start of the line, so the shape is
        // still incomplete until a third gesture gives the end.
        QVERIFY(!pl->isValid());
        f.drag(pl.data(), QPointF(120, 120), {QPointF(200, 100)});
        QCOMPARE(pl->toString(), QString("300,300|25|100,100|200,100|25"));
    }

    void attributes()
    {
        Fixture f;
        QScopedPointer<VisionROIBase> l(f.make("line"));
        QVERIFY(l->fromString(&f.item, "0,0|10,0|0"));
        QVERIFY(!l->hasBorder());
        l->setAttribute("HASBORDER", QPointF(1, 1)); // not a bool: nothing
        QVERIFY(!l->hasBorder());
        l->setAttribute("HASBORDER", true);
        // The attribute was set as HASBORDER and is read as hasBorder, so names are matched
        // without regard to case.
        QCOMPARE(l->attribute("hasBorder"), QVariant(true));
        // Turning the border on when the width is 0 brings in the default width of 25, otherwise
        // the text would still say there is none.
        QCOMPARE(l->toString(), QString("0,0|10,0|25"));
        QVERIFY(!l->attribute("Rotatable").isValid());

        QScopedPointer<VisionROIBase> r(f.make("rect"));
        // The text "0" converts to false, unlike the QPointF above, which has no conversion to
        // bool and is ignored. Set before the shape is drawn, it makes the written form end after
        // the two corners.
        r->setAttribute("rotatable", "0");
        QVERIFY(!r->hasOrientation());
        f.drag(r.data(), QPointF(10, 10), {QPointF(100, 50)});
        QCOMPARE(r->toString(), QString("10,10|100,50"));
        QCOMPARE(r->infoText(), QString("L:10  T:10  W:90  H:40"));
    }

    // Finite but far outside any picture: the read-out holds at the int range.
    void outsideCoordinatesInReadOut()
    {
        Fixture f;
        QScopedPointer<VisionROIBase> c(f.make("circle"));
        QVERIFY(c->fromString(&f.item, "1e30,-1e30|1e30"));
        QCOMPARE(c->infoText(), QString("X:2147483647  Y:-2147483648  R:2147483647"));
        QScopedPointer<VisionROIBase> r(f.make("rect"));
        QVERIFY(r->fromString(&f.item, "-3e40,5|9e40,7"));
        // The edges are held to the int range first and the width is taken from them: 2147483647 +
        // 2147483648 = 4294967295. That does not fit in a 32-bit int, so the difference needs a
        // wider type.
        QCOMPARE(r->infoText(), QString("L:-2147483648  T:5  W:4294967295  H:2"));
        QImage canvas(32, 32, QImage::Format_ARGB32);
        QPainter p(&canvas);
        // No pixels are compared here: the drawing calls only have to cope with such coordinates
        // and return.
        c->paint(&p, true);
        c->paintLabel(&p, "1");
        r->paintLabel(&p, "2");
    }

    void colourAndDisplayStates()
    {
        Fixture f;
        QScopedPointer<VisionROIBase> s(f.make("circle"));
        QCOMPARE(s->outlineColor(), QColor(Qt::red));
        s->setColorState(1);
        QCOMPARE(s->outlineColor(), QColor(Qt::yellow));
        s->setDisplayState(1);
        // Display state 1 shows gray over the colour state without losing it: at display state 2
        // the yellow set earlier is back.
        QCOMPARE(s->outlineColor(), QColor(Qt::gray));
        s->setDisplayState(2);
        QCOMPARE(s->outlineColor(), QColor(Qt::yellow));
        s->setColorState(2);
        QCOMPARE(s->outlineColor(), QColor(Qt::blue));
    }
};

VX_TEST_MAIN(TestRoiShapes)
#include "tst_roishapes.moc"
