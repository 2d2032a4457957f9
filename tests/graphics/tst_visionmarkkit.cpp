// The vision mark kit: the camera's result JSON read into mark descriptions, marks made,
// kept by result id, painted in key order and filtered by the visible ids.

#include "visiongraphicsitem.h"
#include "visionmarkkit.h"
#include "vxconfig.h"
#include "vxmarkcreator.h"
#include "vxtestregistry.h"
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

QByteArray positions(const QList<QJsonValue> &elementLists)
{
    QJsonArray array;
    for (const QJsonValue &v : elementLists)
        array.append(v.isNull() ? QJsonValue(QJsonObject()) : QJsonValue(QJsonObject{{"elements", v}}));
    return QJsonDocument(QJsonObject{{"position", array}}).toJson(QJsonDocument::Compact);
}

QJsonArray onePoint(double x, double y, const QString &colour)
{
    return QJsonArray{QJsonObject{{"type", "point"}, {"points", QJsonArray{QJsonValue(QJsonArray{x, y})}},
                                  {"style", QJsonObject{{"color", colour}}}}};
}

} // namespace

class TestVisionMarkKit : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        qputenv("VX_DATA_PATH", m_dir.path().toUtf8());
        VXConfig::instance()->init();
        VXMarkCreator::registerDefaultMarks();
        registerVisionMarks();
    }

    void sampleResult()
    {
        QFile f(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/result.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(f.readAll(), infos);
        QCOMPARE(infos.keys(), QStringList({"0", "1", "2"}));
        // "text" is the vision text mark; elements without a type are left out.
        QCOMPARE(infos.value("0").at(3).type, QString("zqkit_text"));
        QCOMPARE(infos.value("2").size(), 4);
        QCOMPARE(infos.value("0").first().id, QString("hole-left"));
        QVERIFY(infos.value("0").first().data.startsWith("{\""));
    }

    void missingElementsAndBadInput()
    {
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(positions({onePoint(1, 1, "red"), QJsonValue(), onePoint(2, 2, "red")}), infos);
        QCOMPARE(infos.keys(), QStringList({"0", "2"}));
        // A position that names its node is kept under the node's uuid; an empty or
        // non-text one falls back to the index.
        const QJsonArray named{QJsonObject{{"uuid", "wf1n3"}, {"elements", onePoint(1, 1, "red")}},
                               QJsonObject{{"uuid", ""}, {"elements", onePoint(2, 2, "red")}},
                               QJsonObject{{"uuid", 7}, {"elements", onePoint(3, 3, "red")}}};
        VXMarkInfoMap byNode;
        VisionMarkKit::parseResultElements(QJsonDocument(QJsonObject{{"position", named}}).toJson(), byNode);
        QCOMPARE(byNode.keys(), QStringList({"1", "2", "wf1n3"}));
        for (const QByteArray &bad : {QByteArray(), QByteArray("not json"), QByteArray("[1,2]"),
                                      QByteArray(R"({"position":{"elements":[]}})")}) {
            VXMarkInfoMap none;
            VisionMarkKit::parseResultElements(bad, none);
            QVERIFY(none.isEmpty());
        }
        // More than the bound: the whole result is refused.
        QJsonArray many;
        const QJsonObject element{{"type", "point"}, {"points", QJsonArray{QJsonValue(QJsonArray{1, 1})}}};
        for (int i = 0; i <= VisionMarkKit::kMaxElements; ++i)
            many.append(element);
        VXMarkInfoMap refused;
        VisionMarkKit::parseResultElements(positions({many}), refused);
        QVERIFY(refused.isEmpty());
    }

    // Each description carries the element's bytes as the camera sent them, and they read
    // back as the element the whole result holds; where the short reader cannot follow the
    // text (escaped or repeated keys), the bytes are written anew and still read back the same.
    void elementBytesMatchTheResult_data()
    {
        // Plain literals: moc does not follow raw strings holding escaped quotes.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("verbatim");
        const QByteArray a = "{\"type\":\"point\",\"id\":\"a\",\"points\":[[1,2]],\"style\":{\"color\":\"red\"}}";
        const QByteArray b = "{ \"type\" : \"text\", \"id\" : \"b]\\\"}{\", \"text\" : \"x,y]}\", \"points\" : [ [ 3 , 4 ] ] }";
        QTest::newRow("compact") << QByteArray("{\"position\":[{\"elements\":[" + a + "," + b + "]}]}") << true;
        QTest::newRow("spaced") << QByteArray("{\n \"position\" : [ { \"x\":[1,{\"y\":2}], \"elements\" : [\n  " + a
                                              + " ,\r\n\t" + b + " ] } , 5, {\"elements\":[" + a + "]} ] }\n")
                                << true;
        QTest::newRow("not objects") << QByteArray("{\"position\":[{\"elements\":[1,\"s\",null," + a + "]}]}") << true;
        QTest::newRow("escaped key") << QByteArray("{\"pos\\u0069tion\":[{\"elements\":[" + a + "]}]}") << false;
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
        QVERIFY(!infos.isEmpty());
        const QJsonArray positions = whole.object().value("position").toArray();
        for (auto it = infos.cbegin(); it != infos.cend(); ++it) {
            QJsonArray expected;
            for (const QJsonValue &v : positions.at(it.key().toInt()).toObject().value("elements").toArray())
                if (v.isObject())
                    expected.append(v);
            QCOMPARE(it.value().size(), expected.size());
            for (int k = 0; k < expected.size(); ++k) {
                const VXMarkInfo &info = it.value().at(k);
                QCOMPARE(QJsonDocument::fromJson(info.data).object(), expected.at(k).toObject());
                QCOMPARE(info.element, expected.at(k).toObject());
                if (verbatim)
                    QVERIFY2(text.contains(info.data) && info.data.startsWith('{') && info.data.endsWith('}'),
                             info.data.constData());
            }
        }
    }

    void keyOrderVisibleIdsAndReplacement()
    {
        VisionGraphicsItem item;
        item.setPixmap(QPixmap(100, 100), QSize(100, 100));
        VisionMarkKit *kit = item.markKit();
        QList<QJsonValue> lists;
        for (int i = 0; i < 12; ++i)
            lists << onePoint(4 + 8 * i, 50, i == 1 ? "#00ff00" : "#ff0000");
        VXMarkInfoMap infos;
        VisionMarkKit::parseResultElements(positions(lists), infos);
        infos.insert("9999", {VXMarkInfo{"judgment", "judgment", "1", true}});
        infos["3"].append(VXMarkInfo{"x", "no-such-type", "{}", true});
        infos["4"].append(VXMarkInfo{"y", "point", R"({"points":[[1,1]]})", false});
        QVERIFY(kit->addResultMarks(item.boundingRect(), infos));
        const QStringList order = kit->marks().keys();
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
        kit->setVisibleMarkIds({});
        QImage all = paint();
        QVERIFY(qAlpha(all.pixel(4, 50)) > 0);
        QVERIFY(qAlpha(all.pixel(50, 1)) > 0); // the judgment's frame

        // A new result removes the old marks, also when it brings none.
        kit->addResultMarks(item.boundingRect(), VXMarkInfoMap());
        QVERIFY(kit->marks().isEmpty());
        QCOMPARE(kit->visibleMarkIds(), QStringList());
    }
};

VX_TEST_MAIN(TestVisionMarkKit)
#include "tst_visionmarkkit.moc"
