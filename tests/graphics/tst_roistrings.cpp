/*
 * Checks the text form of regions of interest in both directions, from single numbers up to whole
 * lists. The data-driven tests start with numbers and points, go on to the field layouts of the
 * shape types, and end with the splitting of entries. One worked example carries a rectangle and a
 * circle through writing, joining, splitting and reading. Where a read can fail, several tests
 * fill the outputs beforehand, so a reader that changes them on failure is caught.
 */
#include "vxroistrings.h"

#include "vxtestregistry.h"

#include <QtTest>
#include <cmath>

namespace {

// Compares each axis with an absolute tolerance, since rotation by sine and cosine leaves tiny
// rounding errors. A NaN coordinate makes the comparison false, so it can't pass unnoticed.
bool near(const QPointF &a, const QPointF &b) { return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9; }

} // namespace

class TestRoiStrings : public QObject
{
    Q_OBJECT
private slots:
    // Numbers keep six significant digits, while angles keep three decimals and lose their
    // trailing zeros.
    void numbersAndAngles_data()
    {
        QTest::addColumn<bool>("angle");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("six digits") << false << 1234.5678 << "1234.57";
        QTest::newRow("rounds to integer") << false << 654321.9 << "654322";
        // Seven digits before the point don't fit in six significant ones, so the text changes to
        // exponent form. The row above rounds to exactly six digits and stays plain.
        QTest::newRow("exponent large") << false << 7654321.0 << "7.65432e+06";
        QTest::newRow("exponent small") << false << 0.00001 << "1e-05";
        QTest::newRow("half") << false << 110.5 << "110.5";
        QTest::newRow("zero") << false << 0.0 << "0";
        QTest::newRow("negative") << false << -3.25 << "-3.25";
        QTest::newRow("angle integer") << true << 30.0 << "30";
        QTest::newRow("angle half") << true << 12.5 << "12.5";
        QTest::newRow("angle zero") << true << 0.0 << "0";
        // Dropping trailing zeros must stop at the decimal point, or 100 would shrink to 1.
        QTest::newRow("angle hundred") << true << 100.0 << "100";
        QTest::newRow("angle three decimals") << true << 12.3456 << "12.346";
        // Rounded to three decimals this is 0.000, which has to come out as a bare 0.
        QTest::newRow("angle below a thousandth") << true << 0.0004 << "0";
    }
    void numbersAndAngles()
    {
        QFETCH(bool, angle);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(angle ? roiAngleToString(value) : roiNumberToString(value), text);
        // What QString::arg writes for a double is the same text.
        if (!angle)
            QCOMPARE(QString("%1").arg(value), text);
    }

    void points_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("plain") << "5,6" << true << QPointF(5, 6);
        QTest::newRow("blanks") << " 5 , 6.5 " << true << QPointF(5, 6.5);
        QTest::newRow("exponent") << "7.65432e+06,-1e-05" << true << QPointF(7654320, -0.00001);
        // A part that is no number counts as 0 and the read still succeeds. The result therefore
        // tells whether there were exactly two parts, not whether they were numeric.
        QTest::newRow("not numbers read as 0") << "a,b" << true << QPointF(0, 0);
        QTest::newRow("empty parts") << "," << true << QPointF(0, 0);
        // The trailing comma makes a third, empty part, so the count is wrong. Failing rows expect
        // -1,-1, the value the test puts in beforehand.
        QTest::newRow("trailing comma") << "5,6," << false << QPointF(-1, -1);
        QTest::newRow("one number") << "5" << false << QPointF(-1, -1);
        QTest::newRow("empty") << "" << false << QPointF(-1, -1);
    }
    void points()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QPointF, point);
        QPointF out(-1, -1);
        QCOMPARE(roiStringToPoint(text, out), ok);
        QVERIFY2(near(out, point), qPrintable(QString("%1,%2").arg(out.x()).arg(out.y())));
        QString written;
        // Writing rounds each coordinate to six significant digits, so 1234.5678 doesn't survive a
        // round trip exactly.
        QVERIFY(roiPointToString(QPointF(1234.5678, -50), written));
        QCOMPARE(written, QString("1234.57,-50"));
    }

    void rotationTurnsClockwiseOnScreen()
    {
        // With y growing downwards, the point 10 to the right of the centre must land 10 below it.
        // The opposite sign would send it to 10,0.
        const QTransform t = roiRotationTransform(QPointF(10, 10), 90);
        QVERIFY(near(t.map(QPointF(20, 10)), QPointF(10, 20)));
        QVERIFY(near(t.map(QPointF(10, 10)), QPointF(10, 10)));
        const QTransform back = roiRotationTransform(QPointF(10, 10), -90);
        QVERIFY(near(back.map(t.map(QPointF(3, 7))), QPointF(3, 7)));
    }

    void workedExample()
    {
        VXRoiGeometry rect = roiGeometryForType("rect");
        // The shape holds 30, but the text carries 360 - 30 = 330, because the two count in
        // opposite directions. Reading subtracts from 360 again and returns 30.
        rect.rects << VXRoiRect{QRectF(QPointF(10, 20), QPointF(110.5, 80)), 30, true};
        VXRoiGeometry circle = roiGeometryForType("circle");
        circle.circles << VXRoiCircle{QPointF(1234.5678, 50), 12.25};

        const QString r1 = roiEntryString("r1", rect.typeName, roiGeometryToString(rect));
        const QString c1 = roiEntryString("c1", circle.typeName, roiGeometryToString(circle));
        QCOMPARE(r1, QString("r1#rect#10,20|110.5,80|330"));
        QCOMPARE(c1, QString("c1#circle#1234.57,50|12.25"));
        const QString list = roiJoinEntries({r1, c1});
        QCOMPARE(list, QString("r1#rect#10,20|110.5,80|330;c1#circle#1234.57,50|12.25"));

        // The separators nest: a semicolon between entries, a hash between id, type and
        // parameters, a bar between fields and a comma inside a point. Each level is split by its
        // own function, from the outside in.
        const QStringList entries = roiSplitEntries(list);
        QCOMPARE(entries.size(), 2);
        QString id, type, params;
        QVERIFY(roiSplitEntry(entries.first(), id, type, params));
        QCOMPARE(QStringList({id, type, params}), QStringList({"r1", "rect", "10,20|110.5,80|330"}));
        // The parameters don't name their type, so the shape has to be made from the entry's type
        // before they are read.
        VXRoiGeometry back = roiGeometryForType(type);
        QVERIFY(roiGeometryFromString(params, back));
        QCOMPARE(back.rects.size(), 1);
        QCOMPARE(back.rects.first().rect, QRectF(QPointF(10, 20), QPointF(110.5, 80)));
        QVERIFY(back.rotatable && back.rects.first().rotatable);
        QCOMPARE(back.rects.first().angle, 30.0);
    }

    // Each row reads text into a fresh shape of the type and writes it back.
    void readAndWrite_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("written");
        QTest::newRow("circle extra part ignored") << "circle" << "10,20|5|x" << true << "10,20|5";
        QTest::newRow("circle too short") << "circle" << "10,20" << false << "";
        QTest::newRow("circle centre not a point") << "circle" << "10|5" << false << "";
        QTest::newRow("circle rounded") << "circle" << "654321.9,7654321|1" << true << "654322,7.65432e+06|1";
        QTest::newRow("two circles") << "circle_circle" << "1,2|3|4,5|6" << true << "1,2|3|4,5|6";
        // Each circle takes two fields, a centre and a radius, so two circles need four and the
        // two given here are refused.
        QTest::newRow("two circles, one given") << "circle_circle" << "1,2|3" << false << "";
        QTest::newRow("point") << "point" << "5,5|3" << true << "5,5|3";
        QTest::newRow("line width 1 taken") << "line" << "0,0|10,0|1" << true << "0,0|10,0|1";
        // A width below 1 means no border, and that is written back as 0. Exactly 1 still counts
        // as a width, as the row above shows.
        QTest::newRow("line width below 1: no border") << "line" << "0,0|10,0|0.5" << true << "0,0|10,0|0";
        QTest::newRow("line width") << "line" << "0,0|10,0|7.5" << true << "0,0|10,0|7.5";
        QTest::newRow("line end not a point") << "line" << "0,0|10|3" << false << "";
        QTest::newRow("two lines") << "line_line" << "0,0|1,1|3|2,2|3,3|4" << true << "0,0|1,1|3|2,2|3,3|4";
        QTest::newRow("point and line") << "point_line" << "1,2|3|0,0|10,0|1" << true << "1,2|3|0,0|10,0|1";
        QTest::newRow("point and line thin") << "point_line" << "1,2|3|0,0|10,0|0.5" << true << "1,2|3|0,0|10,0|0";
        QTest::newRow("point and line short") << "point_line" << "1,2|3|0,0|10,0" << false << "";
        // The field without a comma is skipped, leaving two vertices, yet the read succeeds. The
        // next row has the same two points in only two fields and fails.
        QTest::newRow("polygon skips non-points") << "polygon" << "1,2|3,4|x" << true << "1,2|3,4";
        QTest::newRow("polygon of two") << "polygon" << "1,2|3,4" << false << "";
        QTest::newRow("polygon") << "polygon" << "0,0|10,0|10,10|0,10" << true << "0,0|10,0|10,10|0,10";
        QTest::newRow("rect rotatable") << "rect" << "10,20|110.5,80|330" << true << "10,20|110.5,80|330";
        QTest::newRow("rect fixed") << "rect" << "10,20|110.5,80" << true << "10,20|110.5,80";
        // An angle of 0 is still written, because the third field is what marks a rectangle as
        // rotatable. Dropping it would turn this into the fixed form of the row above.
        QTest::newRow("rect angle 0") << "rect" << "10,20|110.5,80|0" << true << "10,20|110.5,80|0";
        QTest::newRow("rect four fields") << "rect" << "1,2|3,4|5|6" << false << "";
        QTest::newRow("rect one field") << "rect" << "1,2" << false << "";
        QTest::newRow("rect corner not a point") << "rect" << "1,2|x|30" << false << "";
        // Only the centre and the two radii are taken; the last two fields come back as 0 whatever
        // they held.
        QTest::newRow("ring last fields not read") << "ring" << "5,5|10|20|7|9" << true << "5,5|10|20|0|0";
        QTest::newRow("ring short") << "ring" << "5,5|10|20" << false << "";
        QTest::newRow("sector has no shape") << "sector" << "1,2|3" << false << "";
        QTest::newRow("lines has no shape") << "lines" << "0,0|1,1|3" << false << "";
    }
    void readAndWrite()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, written);
        // The type selects the field layout. For a type without a shape, such as sector, the
        // result has an empty type name and reading into it fails.
        VXRoiGeometry g = roiGeometryForType(type);
        QCOMPARE(roiGeometryFromString(text, g), ok);
        if (ok)
            QCOMPARE(roiGeometryToString(g), written);
    }

    void readDetails()
    {
        // Starts as true so that the check below proves the reader cleared it.
        bool border = true;
        QVector<VXRoiLine> lines;
        QVERIFY(roiLinesFromString("0,0|10,0|0.5", 1, lines, border));
        QVERIFY(!border);
        QCOMPARE(lines.first().width, 25.0); // the default stays; only the border goes
        border = true;
        QVERIFY(roiLinesFromString("0,0|10,0|1", 1, lines, border));
        QVERIFY(border);
        QCOMPARE(lines.last().width, 1.0);
        QCOMPARE(lines.size(), 2); // appended

        VXRoiCircle point;
        VXRoiLine line;
        border = true;
        QVERIFY(roiPointLineFromString("1,2|3|0,0|10,0|1", point, line, border));
        QCOMPARE(line.width, 1.0);
        QVERIFY(border);

        VXRoiRing ring;
        QVERIFY(roiRingFromString("5,5|10|20|7|9", ring));
        QCOMPARE(ring.centre, QPointF(5, 5));
        QCOMPARE(ring.outer, 10.0);
        QCOMPARE(ring.inner, 20.0);

        QVector<VXRoiRect> rects;
        bool rotatable = true;
        QVERIFY(roiRectsFromString("10,20|110.5,80|0", 1, rects, rotatable));
        QCOMPARE(rects.first().angle, 0.0);
        // Two fields give a fixed rectangle and clear the shared flag, even though the flag was
        // true before the call. The rectangle is appended, so it is the last one.
        QVERIFY(roiRectsFromString("0,0|1,1", 1, rects, rotatable));
        QVERIFY(!rotatable && !rects.last().rotatable);

        // The polygon reader replaces its vertices, and leaves them on failure.
        QPolygonF polygon({QPointF(9, 9)});
        // Two points are too few, and the single old vertex must still be there afterwards.
        QVERIFY(!roiPolygonFromString("1,2|3,4", polygon));
        QCOMPARE(polygon.size(), 1);
        QVERIFY(roiPolygonFromString("1,2|3,4|5,6", polygon));
        QCOMPARE(polygon, QPolygonF({QPointF(1, 2), QPointF(3, 4), QPointF(5, 6)}));

        // A count below 1 reads nothing rather than dividing by it.
        QVector<VXRoiCircle> circles;
        QVERIFY(!roiCirclesFromString("", 0, circles));
        QVERIFY(!roiRectsFromString("1,2|3,4", 0, rects, rotatable));
    }

    void writeDetails()
    {
        // An internal angle of 0 writes 360, normalised to 0.
        QCOMPARE(roiRectsToString({VXRoiRect{QRectF(0, 0, 10, 10), 0, true}}), QString("0,0|10,10|0"));
        // 360 - (-90) is 450, which is brought back into one turn as 90.
        QCOMPARE(roiRectsToString({VXRoiRect{QRectF(0, 0, 10, 10), -90, true}}), QString("0,0|10,10|90"));
        // With the border off, the width of 12 is ignored and 0 is written.
        QCOMPARE(roiLinesToString({VXRoiLine{QLineF(0, 0, 3, 4), 12}}, false), QString("0,0|3,4|0"));
        // A point-and-line with either part missing writes nothing.
        const VXRoiCircle p;
        const VXRoiLine l;
        QCOMPARE(roiPointLineToString(&p, nullptr, true), QString());
        QCOMPARE(roiPointLineToString(nullptr, &l, true), QString());
        QCOMPARE(roiPolygonToString(QPolygonF()), QString());
        QCOMPARE(roiShapeCount("circle_circle"), 2);
        // A ring is a known type with a count of 0, whereas -1 stands for a type that has no
        // shape. Callers must tell the two apart.
        QCOMPARE(roiShapeCount("ring"), 0);
        QCOMPARE(roiShapeCount("sector"), -1);
        QVERIFY(roiGeometryForType("sector").typeName.isEmpty());
    }

    void entries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("ok");
        QTest::newRow("three parts") << "a#circle#1,2|3" << true;
        // Empty parts are accepted, since only the number of parts decides.
        QTest::newRow("empty parts") << "##" << true;
        QTest::newRow("two parts") << "a#circle" << false;
        QTest::newRow("four parts") << "a#circle#1,2|3#x" << false;
    }
    void entries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, ok);
        // A refused entry must leave all three strings alone, so they start with a value that can
        // be recognised.
        QString id = "keep", type = "keep", params = "keep";
        QCOMPARE(roiSplitEntry(entry, id, type, params), ok);
        if (ok)
            QCOMPARE(roiEntryString(id, type, params), entry);
        else
            QCOMPARE(id + type + params, QString("keepkeepkeep"));
    }
};

VX_TEST_GUILESS_MAIN(TestRoiStrings)
#include "tst_roistrings.moc"
