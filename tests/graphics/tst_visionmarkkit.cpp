// The vision mark kit: the camera's result JSON read into mark descriptions, marks made,
// kept by result id, painted in key order and filtered by the visible ids.

#include "visiongraphicsitem.h"
#include "visionmarkkit.h"
#include "visionresultreader.h"
#include "vxconfig.h"
#include "vxmarkcreator.h"
#include "vxtestregistry.h"
#include "vxvisionmarkbase.h"
#include "vxvisionelement.h"
#include "vxvisionmarks.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a result text with one position for each entry of the list. A null entry becomes an
// object without an "elements" key, so it still uses up an index: {list, null, list} gives
// elements at positions 0 and 2 only.
QByteArray positions(const QList<QJsonValue> &elementLists)
{
    QJsonArray array;
    for (const QJsonValue &v : elementLists)
        array.append(v.isNull() ? QJsonValue(QJsonObject()) : QJsonValue(QJsonObject{{"elements", v}}));
    return QJsonDocument(QJsonObject{{"position", array}}).toJson(QJsonDocument::Compact);
}

// A complete element list, not a single element, so the value can be handed straight to
// positions() or used as the "elements" of a position.
QJsonArray onePoint(double x, double y, const QString &colour)
{
    // The inner pair is wrapped in a QJsonValue because bare nested braces can be taken as a copy
    // of the inner array, which would give [x,y] where the reader needs [[x,y]].
    return QJsonArray{QJsonObject{{"type", "point"}, {"points", QJsonArray{QJsonValue(QJsonArray{x, y})}},
                                  {"style", QJsonObject{{"color", colour}}}}};
}

// One element of the given type at the points, labelled id.
QJsonObject element(const QString &type, const QString &id, const QList<QPointF> &points)
{
    QJsonArray xy;
    // Each pair is appended as one value, so the points stay nested: (100,200) and (160,230) give
    // [[100,200],[160,230]].
    for (const QPointF &p : points)
        xy.append(QJsonArray{p.x(), p.y()});
    return QJsonObject{{"type", type}, {"id", id}, {"points", xy}};
}

// The first difference between two readings, empty when they agree in every field a mark
// or a caller reads.
QString difference(const VXMarkInfoMap &a, const VXMarkInfoMap &b)
{
    // The ids are compared first, so the lookups in b below are made only for ids that both
    // readings hold.
    if (a.keys() != b.keys())
        return QStringLiteral("ids %1 / %2").arg(a.keys().join(','), b.keys().join(','));
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QVector<VXMarkInfo> &x = it.value(), &y = b.value(it.key());
        // Equal sizes have to be settled before the inner loop, which indexes both lists with the
        // same k.
        if (x.size() != y.size())
            return QStringLiteral("%1: %2 / %3 elements").arg(it.key()).arg(x.size()).arg(y.size());
        for (int k = 0; k < x.size(); ++k) {
            const VXMarkInfo &p = x.at(k), &q = y.at(k);
            // The message shows id, type and data but not the valid flag. When both printed sides
            // look the same, it is the flag that differs.
            if (p.id != q.id || p.type != q.type || p.data != q.data || p.valid != q.valid)
                return QStringLiteral("%1/%2: %3 %4 %5 / %6 %7 %8")
                    .arg(it.key()).arg(k).arg(p.id, p.type, QString::fromUtf8(p.data), q.id, q.type,
                                              QString::fromUtf8(q.data));
            // A description without an element counts as a difference, even when both sides lack
            // it. The null tests must stay in front, as the comparison dereferences both pointers.
            if (!p.element || !q.element || *p.element != *q.element)
                return QStringLiteral("%1/%2: the elements differ").arg(it.key()).arg(k);
        }
    }
    return QString();
}

} // namespace

// Tests of the path from result text to painted marks: parseResultElements() fills a map from
// position id to mark descriptions, addResultMarks() turns those into marks, and paint() draws
// them. QtTest runs initTestCase() first, and a slot with a matching _data() function once for
// each row. Each test builds its own maps and kit, so apart from the set-up they do not depend on
// each other.
class TestVisionMarkKit : public QObject
{
    Q_OBJECT
private:
    // A member rather than a local of initTestCase(), because QTemporaryDir deletes its directory
    // when destroyed and the path has to exist for as long as the tests run.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Set before init(), so that whatever looks up the data path from there on finds the
        // temporary directory and not a real installation's.
        qputenv("VX_DATA_PATH", m_dir.path().toUtf8());
        VXConfig::instance()->init();
        // Marks are made by type name and a description of an unknown type is skipped, so the
        // types must be registered before any test adds marks.
        VXMarkCreator::registerDefaultMarks();
        registerVisionMarks();
    }

    void sampleResult()
    {
        QFile f(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/result.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(f.readAll(), infos);
        // The positions of the sample are kept under their indexes, as text.
        QCOMPARE(infos.keys(), QStringList({"0", "1", "2"}));
        // "text" is the vision text mark; elements without a type are left out.
        QCOMPARE(infos.value("0").at(3).type, QString("zqkit_text"));
        QCOMPARE(infos.value("2").size(), 4);
        QCOMPARE(infos.value("0").first().id, QString("hole-left"));
        // A description carries the element's JSON text itself, not values taken out of it.
        QVERIFY(infos.value("0").first().data.startsWith("{\""));
    }

    void missingElementsAndBadInput()
    {
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(positions({onePoint(1, 1, "red"), QJsonValue(), onePoint(2, 2, "red")}), infos);
        // The missing list leaves a gap instead of moving the later positions down, so an id still
        // tells which position of the result it came from.
        QCOMPARE(infos.keys(), QStringList({"0", "2"}));
        // A position that names its node is kept under the node's uuid; an empty or
        // non-text one falls back to the index.
        const QJsonArray named{QJsonObject{{"uuid", "wf1n3"}, {"elements", onePoint(1, 1, "red")}},
                               QJsonObject{{"uuid", ""}, {"elements", onePoint(2, 2, "red")}},
                               QJsonObject{{"uuid", 7}, {"elements", onePoint(3, 3, "red")}}};
        VXMarkInfoMap byNode;
        VisionMarkKit::parseResultElements(QJsonDocument(QJsonObject{{"position", named}}).toJson(), byNode);
        // Position 0 goes under its uuid, so there is no "0" here. The empty uuid and the number 7
        // fall back to indexes 1 and 2. The keys come in string order, digits before letters.
        QCOMPARE(byNode.keys(), QStringList({"1", "2", "wf1n3"}));
        // In turn: no text, text that is not JSON, a root that is a list, and a "position" that is
        // an object instead of a list. None may leave an entry in the map.
        for (const QByteArray &bad : {QByteArray(), QByteArray("not json"), QByteArray("[1,2]"),
                                      QByteArray(R"({"position":{"elements":[]}})")}) {
            VXMarkInfoMap none;
            VisionMarkKit::parseResultElements(bad, none);
            QVERIFY(none.isEmpty());
        }
        // More than the bound: the whole result is refused.
        QJsonArray many;
        // This local hides the helper function element() for the rest of the method.
        const QJsonObject element{{"type", "point"}, {"points", QJsonArray{QJsonValue(QJsonArray{1, 1})}}};
        // The loop runs up to and including the bound, which makes kMaxElements + 1 elements, the
        // smallest number that must be refused.
        for (int i = 0; i <= VisionMarkKit::kMaxElements; ++i)
            many.append(element);
        VXMarkInfoMap refused;
        VisionMarkKit::parseResultElements(positions({many}), refused);
        // Going over the bound gives an empty map, not the first kMaxElements elements.
        QVERIFY(refused.isEmpty());
    }

    // Each description carries the element's bytes as the camera sent them, and they read
    // back as the element the whole result holds; where the short reader cannot follow the
    // text (escaped or repeated keys), the bytes are written anew and still read back the same.
    void elementBytesMatchTheResult_data()
    {
        // Plain literals: moc does not follow raw strings holding escaped quotes.
        QTest::addColumn<QByteArray>("text");
        // True where the description's bytes must be found unchanged in the result text; false
        // where they may be written anew and only have to read back equal.
        QTest::addColumn<bool>("verbatim");
        const QByteArray a = "{\"type\":\"point\",\"id\":\"a\",\"points\":[[1,2]],\"style\":{\"color\":\"red\"}}";
        // Brackets, braces, a comma and an escaped quote stand inside the strings. A reader that
        // counts brackets without keeping track of strings would end this element too early.
        const QByteArray b = "{ \"type\" : \"text\", \"id\" : \"b]\\\"}{\", \"text\" : \"x,y]}\", \"points\" : [ [ 3 , 4 ] ] }";
        QTest::newRow("compact") << QByteArray("{\"position\":[{\"elements\":[" + a + "," + b + "]}]}") << true;
        // A nested value comes before "elements" and has to be stepped over, and the second
        // position is the number 5. That one gives no marks but keeps its index, so the ids are
        // "0" and "2".
        QTest::newRow("spaced") << QByteArray("{\n \"position\" : [ { \"x\":[1,{\"y\":2}], \"elements\" : [\n  " + a
                                              + " ,\r\n\t" + b + " ] } , 5, {\"elements\":[" + a + "]} ] }\n")
                                << true;
        // Entries that are not objects are dropped without leaving a gap, so the point is element
        // 0 of its position although it is entry 3 of the list.
        QTest::newRow("not objects") << QByteArray("{\"position\":[{\"elements\":[1,\"s\",null," + a + "]}]}") << true;
        QTest::newRow("escaped key") << QByteArray("{\"pos\\u0069tion\":[{\"elements\":[" + a + "]}]}") << false;
        // Elements a and b differ, so taking the wrong one of two equal keys shows. Which one
        // counts is decided by Qt's reading of the whole text, from which the test takes its
        // expected values.
        QTest::newRow("repeated elements")
            << QByteArray("{\"position\":[{\"elements\":[" + b + "],\"elements\":[" + a + "]}]}") << false;
        QTest::newRow("repeated position")
            << QByteArray("{\"position\":[{\"elements\":[" + b + "]}],\"position\":[{\"elements\":[" + a + "]}]}")
            << false;
    }
    void elementBytesMatchTheResult()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, verbatim);
        const QJsonDocument whole = QJsonDocument::fromJson(text);
        QVERIFY(whole.isObject());
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(text, infos);
        // The loop below walks over what was read, so an empty map would pass without checking
        // anything.
        QVERIFY(!infos.isEmpty());
        const QJsonArray positions = whole.object().value("position").toArray();
        for (auto it = infos.cbegin(); it != infos.cend(); ++it) {
            QJsonArray expected;
            // The key can be turned back into an index because no row here names a uuid. The
            // filter repeats the rule that only objects become descriptions, which keeps k in step
            // on both sides.
            for (const QJsonValue &v : positions.at(it.key().toInt()).toObject().value("elements").toArray())
                if (v.isObject())
                    expected.append(v);
            QCOMPARE(it.value().size(), expected.size());
            for (int k = 0; k < expected.size(); ++k) {
                const VXMarkInfo &info = it.value().at(k);
                // Compared as parsed objects, since spacing and key order may differ when the
                // bytes were written anew.
                QCOMPARE(QJsonDocument::fromJson(info.data).object(), expected.at(k).toObject());
                QVERIFY(info.element);
                QVERIFY(*info.element == VXVisionElement::fromJson(expected.at(k).toObject()));
                if (verbatim)
                    QVERIFY2(text.contains(info.data) && info.data.startsWith('{') && info.data.endsWith('}'),
                             info.data.constData());
            }
        }
    }

    // The fast reader gives what Qt's reader gives, to the byte and the coordinate; what it
    // does not settle alone it leaves to Qt's, so broken or odd text reads as before.
    void fastReaderAgreesWithQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("fast"); // the fast reader settles it
        const QByteArray p = "{\"type\":\"point\",\"id\":\"p\",\"points\":[[1.5,2]]}";
        // Puts elements into a single position and appends extra after the position list, at the
        // root. in(p, ",\"x\":-.5") gives {"position":[{"elements":[p]}],"x":-.5}, so the odd
        // value sits where no mark reads it.
        const auto in = [](const QByteArray &elements, const QByteArray &extra = QByteArray()) {
            return QByteArray("{\"position\":[{\"elements\":[" + elements + "]}]" + extra + "}");
        };
        QFile f(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/result.json"));
        f.open(QIODevice::ReadOnly);
        QTest::newRow("sample") << f.readAll() << true;
        QTest::newRow("every field") << in("{\"type\":\"circle\",\"id\":\"c\",\"points\":[[10,20]],\"radius\":5.25,"
                                           "\"style\":{\"color\":\"#ff0000\",\"alpha\":128,\"filled\":true,\"w\":[1,{\"a\":null}],\"\":1}}")
                                     << true;
        // Well-formed JSON with values of the wrong kind, which the fast reader must settle as Qt
        // does without giving up. The last two numbers are the edges of a double: the smallest one
        // above zero and the largest finite one.
        QTest::newRow("odd values") << in("{\"type\":7,\"id\":1e2,\"points\":[[1],[1,2,3],5,[\"a\",true],[-0,-0.0e0]],\"radius\":\"5\"},"
                                          "{\"type\":true,\"id\":null},{\"type\":[\"line\"],\"id\":{}},{\"type\":\"\"},{},"
                                          "{\"type\":\"rect\",\"points\":{},\"style\":[1]},{\"type\":\"text\",\"id\":\"\\u00e9\\n\"},"
                                          "{\"type\":\"line\",\"points\":[[4.9e-324,1.7976931348623157e308]]}")
                                    << true;
        // Keys repeated inside an element are settled by the fast reader; repeated "position" or
        // "elements" keys, further down, are not.
        QTest::newRow("repeated element keys") << in("{\"type\":\"point\",\"type\":\"circle\",\"points\":[[1,1]],\"points\":[[2,2]],"
                                                     "\"radius\":1,\"radius\":\"x\",\"style\":{\"a\":1},\"style\":{\"a\":2,\"a\":3}}")
                                               << true;
        // Mixes uuids used by two positions, a uuid that is a number, a position that is not an
        // object and a repeated uuid key. Both readers must sort the elements under the same ids.
        QTest::newRow("uuids") << QByteArray("{\"position\":[{\"uuid\":\"n1\",\"elements\":[" + p + "]},{\"uuid\":5,\"elements\":[" + p
                                             + "]},3,{\"uuid\":\"n1\",\"uuid\":\"n2\",\"elements\":[" + p + "]},{\"uuid\":\"n2\",\"elements\":[]}]}")
                               << true;
        QTest::newRow("blanks") << QByteArray(" \r\n{ \"position\" :\t[ { \"elements\" : [ " + p + " ,\n" + p + "\t] } ] }\n ") << true;
        // Settled does not mean that marks were found. In this row and the next the fast reader
        // reports success with an empty map, as the text is sound JSON without a position list.
        QTest::newRow("no object") << QByteArray("[" + p + "]") << true;
        QTest::newRow("position not a list") << QByteArray("{\"position\":{\"elements\":[" + p + "]}}") << true;
        // Left to Qt's reader.
        QTest::newRow("escaped key") << QByteArray("{\"pos\\u0069tion\":[{\"elements\":[" + p + "]}]}") << false;
        QTest::newRow("repeated position") << QByteArray("{\"position\":[],\"position\":[{\"elements\":[" + p + "]}]}") << false;
        QTest::newRow("repeated elements") << QByteArray("{\"position\":[{\"elements\":[],\"elements\":[" + p + "]}]}") << false;
        // Too small for a double, so it would turn into zero. Even outside the elements such a
        // number hands the whole text to Qt's reader.
        QTest::newRow("underflow elsewhere") << in(p, ",\"x\":[1e-400]") << false;
        // Lies below half of the smallest double, about 2.47e-324, so it rounds to zero, unlike
        // the 4.9e-324 in the odd values above.
        QTest::newRow("underflow in a point") << in("{\"type\":\"point\",\"points\":[[2e-324,1]]}") << false;
        // JSON wants a digit before the decimal point.
        QTest::newRow("number Qt reads") << in(p, ",\"x\":-.5") << false;
        QTest::newRow("huge number") << in(p, ",\"x\":1e999") << false;
        // The string holds a real tab byte, which JSON allows only in escaped form.
        QTest::newRow("tab in a string") << in("{\"type\":\"point\",\"id\":\"a\tb\",\"points\":[[1,1]]}") << false;
        QTest::newRow("lone surrogate") << in("{\"type\":\"point\",\"id\":\"\\ud800\",\"points\":[[1,1]]}") << false;
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf" + in(p)) << false;
        // Nothing needs this value for a mark, yet it cannot be skipped unchecked: a fault
        // anywhere makes Qt refuse the whole text, and the two readings have to agree.
        QTest::newRow("bad atom skipped") << in(p, ",\"x\":[tru]") << false;
        QTest::newRow("bad escape skipped") << in(p, ",\"x\":\"\\q\"") << false;
        QTest::newRow("bad utf-8") << in("{\"type\":\"point\",\"id\":\"\xff\",\"points\":[[1,1]]}") << false;
        // Forty bytes end inside the type string, right after the letters of point: 26 bytes of
        // wrapping and 14 of the element.
        QTest::newRow("cut short") << in(p).left(40) << false;
        QTest::newRow("trailing text") << QByteArray(in(p) + " x") << false;
        QTest::newRow("trailing comma") << in(p + ",") << false;
        // The root object adds one level, so these depths make 1023, 1024 and 1025 levels, on both
        // sides of Qt's nesting limit of 1024.
        for (int depth : {1022, 1023, 1024}) {
            const QByteArray deep = QByteArray(depth, '[') + QByteArray(depth, ']');
            QTest::newRow(qPrintable(QStringLiteral("nested %1").arg(depth))) << in(p, ",\"x\":" + deep) << false;
        }
    }
    void fastReaderAgreesWithQt()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, fast);
        VXMarkInfoMap byQt, byFast, read;
        // Starts at -1, which no reader can count, so a count that was not set shows up in the
        // comparison.
        int qtCount = -1, fastCount = -1;
        VisionResultReader::readWithQt(text, byQt, qtCount, VisionMarkKit::kMaxElements);
        QCOMPARE(VisionResultReader::readFast(text, byFast, fastCount), fast);
        if (fast) {
            QCOMPARE(fastCount, qtCount);
            QCOMPARE(difference(byFast, byQt), QString());
        } else {
            // A reader that gives up must leave the map empty, or its half-read entries would mix
            // with those Qt's reader adds.
            QVERIFY(byFast.isEmpty());
        }
        // The entry point callers use must match Qt's reading in both cases, whichever reader did
        // the work.
        VisionMarkKit::parseResultElements(text, read);
        QCOMPARE(difference(read, byQt), QString());
    }

    // Labels of marks close together (a small view draws them large against the picture)
    // keep apart within a paint pass; outside one a label goes where it is asked.
    void pointLabelsKeepApart()
    {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QFont font = p.font();
        // A pixel size keeps the labels equally large on screens of any resolution. At 20 pixels,
        // labels asked for 4 pixels apart would overlap if they were not moved.
        font.setPixelSize(20);
        p.setFont(font);
        {
            // The pass lasts as long as this object, so the inner block decides which labels know
            // of each other.
            VXLabelPass pass(&p);
            const QRectF a = drawLabelAtPoint(&p, {10, 50}, "hole");
            const QRectF b = drawLabelAtPoint(&p, {14, 54}, "centre");
            const QRectF c = drawLabelAtPoint(&p, {14, 56}, "third");
            const QRectF far = drawLabelAtPoint(&p, {150, 50}, "far");
            QVERIFY(!a.intersects(b) && !a.intersects(c) && !b.intersects(c));
            // Labels give way downwards and in the order they are drawn, while the first one
            // stays.
            QVERIFY(b.top() > a.top() && c.top() > b.top());
            // Both were asked for at y = 50; the far one has room, so it is not moved.
            QCOMPARE(far.top(), a.top());
        }
        const QRectF again = drawLabelAtPoint(&p, {14, 54}, "centre");
        // The pass has ended, so the same request that was moved as b now gives the plain text box
        // at (14,54).
        QCOMPARE(again, QFontMetricsF(font).boundingRect("centre").translated(14, 54));
    }

    // Every kind of label of a result at 640 x 480 (the camera's own size, where a 36 px font
    // is large against the marks) keeps off the others, off the verdict badge and within the
    // picture; a label with room stays where its mark puts it.
    void labelsKeepApartOffTheBadgeWithinTheImage_data()
    {
        QTest::addColumn<QJsonArray>("elements");
        QTest::addColumn<bool>("verdict");
        QTest::addColumn<QRectF>("lone"); // where the first label must stay, if it has room
        QFont font; // the painter's, at the settings' size
        // The expected places are measured with this font, so its size must equal the one the
        // marks draw with.
        font.setPixelSize(36);
        const QFontMetricsF fm(font);
        // Where a rect mark puts its label: in the top-left corner, wrapped only when the text is
        // wider than the rect. "left_roi" is too wide for 60 pixels, "roi" fits into 200.
        const auto inRect = [&](const QRectF &r, const QString &text) {
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip
                              | (fm.horizontalAdvance(text) > r.width() ? Qt::TextWordWrap : 0);
            return fm.boundingRect(r, flags, text);
        };
        // The point is the left end of the baseline, so the text stands above it.
        const auto at = [&](const QPointF &p, const QString &text) { return fm.boundingRect(text).translated(p); };
        // The rects are only 10 pixels apart while the first label is wider than its rect, so
        // without moving the second label the two would overlap.
        QTest::newRow("rect+rect") << QJsonArray{element("rect", "left_roi", {{100, 200}, {160, 230}}),
                                                 element("rect", "right_roi", {{170, 200}, {260, 230}})}
                                   << false << inRect(QRectF(100, 200, 60, 30), "left_roi");
        QTest::newRow("rect+text") << QJsonArray{element("rect", "inspection area", {{300, 100}, {600, 200}}),
                                                 element("text", "count 12", {{310, 140}})}
                                   << false << inRect(QRectF(300, 100, 300, 100), "inspection area");
        // The text is asked for inside the badge's area and must move. The null rectangle in the
        // last column says that no fixed place is expected.
        QTest::newRow("text near the badge") << QJsonArray{element("text", "lot 7", {{20, 60}})} << true << QRectF();
        QTest::newRow("point+rect") << QJsonArray{element("point", "pin", {{400, 330}}),
                                                  element("rect", "socket", {{390, 300}, {600, 400}})}
                                    << false << at({400, 330}, "pin");
        // The first points of the three elements lie within 10 pixels of each other, so their
        // labels compete for the same spot.
        QTest::newRow("circle+line+polygon") << QJsonArray{element("line", "edge", {{250, 300}, {400, 300}}),
                                                           element("polygon", "blob", {{260, 305}, {300, 340}, {240, 350}}),
                                                           element("points", "dots", {{255, 310}, {270, 320}})}
                                             << true << at({250, 300}, "edge");
        // This kind takes its text from "info" and has no points.
        QTest::newRow("string+point") << QJsonArray{QJsonObject{{"type", "string"}, {"info", "Batch 12"}},
                                                    element("point", "p1", {{560, 24}})}
                                      << false << QRectF();
        // Only 40 pixels remain to the right edge at 640, too few for this text, so the label has
        // to move left.
        QTest::newRow("label at the right edge") << QJsonArray{element("point", "edge_label", {{600, 240}})} << false
                                                 << QRectF();
        // With the baseline at y = 4, nearly the whole text would stand above the picture.
        QTest::newRow("label at the top edge") << QJsonArray{element("point", "top", {{300, 4}})} << false << QRectF();
        // Only 4 and 2 pixels remain below the baselines, so the second label cannot give way
        // downwards as it would elsewhere.
        QTest::newRow("labels at the foot") << QJsonArray{element("point", "low", {{300, 476}}),
                                                          element("point", "lower", {{304, 478}})}
                                            << false << QRectF();
        QJsonObject circle = element("circle", "hole", {{90, 90}});
        circle.insert("radius", 20);
        QTest::newRow("circle under the badge") << QJsonArray{circle, element("text", "lot 7", {{20, 60}})} << true
                                                << QRectF();
        QTest::newRow("lone rect") << QJsonArray{element("rect", "roi", {{300, 300}, {500, 400}})} << true
                                   << inRect(QRectF(300, 300, 200, 100), "roi");
        QTest::newRow("lone text") << QJsonArray{element("text", "count 12", {{300, 200}})} << true
                                   << at({300, 200}, "count 12");
    }
    void labelsKeepApartOffTheBadgeWithinTheImage()
    {
        QFETCH(QJsonArray, elements);
        QFETCH(bool, verdict);
        QFETCH(QRectF, lone);
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(positions({elements}), infos);
        // The badge has an id of its own that sorts behind the position's "0". Labels must keep
        // off it although it comes later in key order.
        if (verdict)
            infos.insert("9999", {VXMarkInfo{"judgment", "judgment", "1", true}});
        const QRectF picture(0, 0, 640, 480);
        VisionMarkKit kit(nullptr);
        kit.addResultMarks(picture, infos);
        QImage image(640, 480, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        kit.paint(&p);
        p.end();
        // Read after painting, because labels are kept apart within a paint pass.
        const QVector<QRectF> labels = kit.labelRects();
        // One label for each element; the judgment adds none.
        QCOMPARE(labels.size(), elements.size());
        const QRectF badge(0, 0, 180, 150);
        for (int i = 0; i < labels.size(); ++i) {
            const QRectF &a = labels.at(i);
            QVERIFY2(picture.contains(a), qPrintable(QStringLiteral("label %1 leaves the picture").arg(i)));
            QVERIFY2(!verdict || !a.intersects(badge), qPrintable(QStringLiteral("label %1 on the badge").arg(i)));
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!a.intersects(labels.at(j)), qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(j)));
        }
        if (!lone.isNull())
            QCOMPARE(labels.first(), lone);
    }

    void keyOrderVisibleIdsAndReplacement()
    {
        VisionGraphicsItem item;
        item.setPixmap(QPixmap(100, 100), QSize(100, 100));
        VisionMarkKit *kit = item.markKit();
        QList<QJsonValue> lists;
        // Twelve positions are needed to tell string order from number order. The points stand at
        // x = 4, 12, 20 up to 92, so they fit the 100 pixels, and only the one at x = 12 is green.
        for (int i = 0; i < 12; ++i)
            lists << onePoint(4 + 8 * i, 50, i == 1 ? "#00ff00" : "#ff0000");
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(positions(lists), infos);
        infos.insert("9999", {VXMarkInfo{"judgment", "judgment", "0", true}});
        infos["3"].append(VXMarkInfo{"x", "no-such-type", "{}", true});
        infos["4"].append(VXMarkInfo{"y", "point", R"({"points":[[1,1]]})", false});
        // Descriptions that cannot be used do not make the call fail; they are left out one by
        // one.
        QVERIFY(kit->addResultMarks(item.boundingRect(), infos));
        const QStringList order = kit->marks().keys();
        // Keys are strings, so "10" and "11" come before "2".
        QCOMPARE(order.mid(0, 5), QStringList({"0", "1", "10", "11", "2"}));
        QCOMPARE(order.last(), QString("9999"));
        QCOMPARE(kit->marks().value("3").size(), 1); // the unknown type was skipped
        QCOMPARE(kit->marks().value("4").size(), 1); // the invalid description too

        const auto paint = [&] {
            QImage image(100, 100, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            kit->paint(&p);
            p.end();
            return image;
        };
        kit->setVisibleMarkIds({"1"});
        QImage only = paint();
        QCOMPARE(only.pixelColor(12, 50), QColor(0, 255, 0));
        QCOMPARE(qAlpha(only.pixel(4, 50)), 0);    // position 0 hidden
        QCOMPARE(qAlpha(only.pixel(170 / 2, 5)), 0); // no judgment frame either
        // An empty list lifts the filter: everything is shown, not nothing.
        kit->setVisibleMarkIds({});
        QImage all = paint();
        QVERIFY(qAlpha(all.pixel(4, 50)) > 0);
        QVERIFY(qAlpha(all.pixel(50, 1)) > 0); // the judgment's frame
        // A mark under the NG badge in the corner is drawn over it, not hidden by it.
        QVERIFY(all.pixelColor(5, 5).red() > 200); // the badge
        // This point lies within the 180 by 150 badge area, and the judgment's key sorts last.
        // Painting strictly in key order would put the badge on top and tint the green.
        QCOMPARE(all.pixelColor(12, 50), QColor(0, 255, 0));

        // A new result removes the old marks, also when it brings none.
        kit->addResultMarks(item.boundingRect(), VXMarkInfoMap());
        QVERIFY(kit->marks().isEmpty());
        QCOMPARE(kit->visibleMarkIds(), QStringList());
    }
};

VX_TEST_MAIN(TestVisionMarkKit)
#include "tst_visionmarkkit.moc"
