// The ROI kit of the vision image, driven with mouse events on the view's viewport: drawing,
// editing, the count and mutual-exclusion rules, cancelling, panning over regions, the remove
// menu, inherited regions, the node snapshot, and the ROIs XML read back with xmllint.

#include "visionroibase.h"
#include "visionroikit.h"
#include "visiontest.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace visiontest;

namespace {

QVariantMap arm(const QString &type, const QString &shape, const QVariantMap &extra = {})
{
    QVariantMap m{{"changedId", "roiItem"}, {"roiType", type}, {"roiShape", shape}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// A picture of 800 x 600 in a widget of that size: picture and scene pixels are one to one.
struct Screen
{
    VisionImageWidget w;
    VisionROIKit *kit = nullptr;
    Screen()
    {
        w.resize(800, 600);
        w.show();
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(QColor(60, 60, 60));
        w.setImage(picture);
        kit = w.item()->roiKit();
        w.loadROIs("wf1", QVariant());
        w.setNode("n1");
    }
    QStringList texts(const QString &type = "ROI", const QString &node = "n1") const
    {
        QStringList out;
        for (const VisionROIBase *s : kit->shapes(type, node))
            out << s->typeName() + ":" + s->toString();
        return out;
    }
    QColor pixel(const QPointF &image)
    {
        w.item()->update();
        return w.grab().toImage().pixelColor(w.view()->mapTo(&w, toViewport(&w, image)));
    }
};


} // namespace

class TestVisionRoiKit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(visiontest::loadStudioTexts());
    }

    void drawAndEditARectangle()
    {
        Screen s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        QSignalSpy changed(&s.w, &VisionImageWidget::roiChanged);
        QSignalSpy messages(&s.w, &VisionImageWidget::msgNotified);
        QVERIFY(s.w.setROIAttributes(arm("ROI", "rect")));
        QCOMPARE(messages.last().at(0).toInt(), 2);
        QVERIFY(!messages.last().at(1).toString().isEmpty());
        drag(&s.w, QPointF(100, 100), QPointF(300, 200));
        QCOMPARE(s.texts(), QStringList({"rect:100,100|300,200|0"}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toString(), QString("n1"));
        QCOMPARE(changed.first().at(1).toString(), QString("roiItem"));

        // Its bottom-right handle resizes it; the info text follows the drag.
        drag(&s.w, QPointF(300, 200), QPointF(360, 260));
        QCOMPARE(s.texts(), QStringList({"rect:100,100|360,260|0"}));
        QCOMPARE(changed.count(), 2);
        bool sawInfo = false;
        for (const auto &m : messages)
            sawInfo |= m.at(0).toInt() == 11 && m.at(1).toString().startsWith("L:100  T:100  W:260");
        QVERIFY(sawInfo);
        // The body moves it; the rotation handle turns it.
        drag(&s.w, QPointF(200, 200), QPointF(220, 210));
        QCOMPARE(s.texts(), QStringList({"rect:120,110|380,270|0"}));
        drag(&s.w, QPointF(250, 110 - 36), QPointF(250 + 160, 190));
        QCOMPARE(s.texts(), QStringList({"rect:120,110|380,270|270"}));

        // A drag too small to make a rectangle leaves nothing behind.
        drag(&s.w, QPointF(600, 500), QPointF(603, 503));
        QCOMPARE(s.kit->shapes("ROI", "n1").size(), 1);
        QVERIFY(!s.kit->activeShape());
    }

    void countAndMutualExclusion()
    {
        Screen s;
        s.w.setROIAttributes(arm("ROI", "rect", {{"maxCount", 1}}));
        drag(&s.w, QPointF(50, 50), QPointF(150, 150));
        drag(&s.w, QPointF(400, 50), QPointF(500, 150));
        QCOMPARE(s.texts(), QStringList({"rect:400,50|500,150|0"}));

        s.w.setROIAttributes(arm("ROI", "rect", {{"maxCount", 2}}));
        drag(&s.w, QPointF(50, 300), QPointF(150, 400));
        drag(&s.w, QPointF(400, 300), QPointF(500, 400));
        QCOMPARE(s.texts(), QStringList({"rect:50,300|150,400|0", "rect:400,300|500,400|0"}));

        // A circle among rectangles: with mutual exclusion the rectangles go.
        s.w.setROIAttributes(arm("ROI", "circle", {{"roiMutex", false}}));
        drag(&s.w, QPointF(650, 500), QPointF(690, 500));
        QCOMPARE(s.kit->shapes("ROI", "n1").size(), 3);
        s.w.setROIAttributes(arm("ROI", "circle"));
        drag(&s.w, QPointF(650, 200), QPointF(680, 200));
        QCOMPARE(s.texts(), QStringList({"circle:650,200|30"}));

        // "#" takes the node's regions of that type away and arms nothing.
        QSignalSpy messages(&s.w, &VisionImageWidget::msgNotified);
        QVERIFY(s.w.setROIAttributes(arm("ROI", "#")));
        QVERIFY(s.kit->shapes("ROI", "n1").isEmpty());
        QCOMPARE(messages.last().at(1).toString(), QString());
        // Neither does "sector": a press pans.
        s.w.setROIAttributes(arm("ROI", "sector"));
        const QPointF before = s.w.item()->pos();
        dragViewport(&s.w, toViewport(&s.w, QPointF(100, 100)), toViewport(&s.w, QPointF(140, 100)));
        QCOMPARE(s.w.item()->pos(), before + QPointF(40, 0));
    }

    void cancelPanAndDisabledEditing()
    {
        Screen s;
        s.w.setROIAttributes(arm("ROI", "polygon"));
        click(&s.w, QPointF(100, 100));
        click(&s.w, QPointF(200, 100));
        QVERIFY(s.kit->activeShape());
        press(&s.w, QPointF(150, 150), Qt::RightButton);
        release(&s.w, QPointF(150, 150), Qt::RightButton);
        QVERIFY(!s.kit->activeShape());
        QVERIFY(s.kit->shapes("ROI", "n1").isEmpty());

        // A polygon closes on the double click at its third vertex.
        click(&s.w, QPointF(100, 100));
        click(&s.w, QPointF(200, 100));
        hover(&s.w, QPointF(200, 200));
        doubleClick(&s.w, QPointF(200, 200));
        QCOMPARE(s.texts(), QStringList({"polygon:100,100|200,100|200,200"}));
        // A right press on a finished shape changes nothing.
        press(&s.w, QPointF(180, 130), Qt::RightButton);
        QCOMPARE(s.kit->shapes("ROI", "n1").size(), 1);

        // Ctrl over a region pans instead of moving it.
        const QPointF before = s.w.item()->pos();
        dragViewport(&s.w, toViewport(&s.w, QPointF(180, 130)), toViewport(&s.w, QPointF(230, 150)), 4,
                     Qt::ControlModifier);
        QCOMPARE(s.w.item()->pos(), before + QPointF(50, 20));
        QCOMPARE(s.texts(), QStringList({"polygon:100,100|200,100|200,200"}));

        // Editing off: drags pan, no region is drawn, no menu comes.
        s.w.zoom(0);
        s.w.setROIEditEnabled(false);
        s.w.setROIAttributes(arm("ROI", "rect"));
        const QPointF fitted = s.w.item()->pos();
        dragViewport(&s.w, toViewport(&s.w, QPointF(400, 400)), toViewport(&s.w, QPointF(500, 450)));
        QCOMPARE(s.w.item()->pos(), fitted + QPointF(100, 50));
        QCOMPARE(s.texts(), QStringList({"polygon:100,100|200,100|200,200"}));
        QVERIFY(contextMenu(&s.w, QPointF(180, 130) + QPointF(100, 50)).isEmpty());
    }

    void removeMenu()
    {
        Screen s;
        QSignalSpy changed(&s.w, &VisionImageWidget::roiChanged);
        s.w.setROIAttributes(arm("ROI", "rect"));
        drag(&s.w, QPointF(100, 100), QPointF(300, 300));
        changed.clear();
        QCOMPARE(contextMenu(&s.w, QPointF(300, 300)), QStringList()); // a handle: no menu
        const QStringList offered = contextMenu(&s.w, QPointF(200, 200), "Remove");
        QCOMPARE(offered, QStringList({"Remove"}));
        QVERIFY(s.kit->shapes("ROI", "n1").isEmpty());
        QCOMPARE(changed.count(), 1);
        // The emptied node is written as an empty Node element.
        QString xml;
        QVERIFY(s.w.roisXml(xml));
        QVERIFY(xml.contains("<Node/>"));
    }

    void inheritedRegionsAndLabels()
    {
        Screen s;
        QVERIFY(s.w.loadROIs("wf1", "<ROIs><ROI><Node Uuid=\"n2\">o1#rect#500,100|700,300</Node>"
                                     "<Node Uuid=\"n1\">m1#rect#100,100|300,300;m2#rect#100,400|300,550</Node>"
                                     "</ROI></ROIs>"));
        s.w.setNode("n1");
        const QPointF outline(600, 100);
        QCOMPARE(s.pixel(outline), QColor(60, 60, 60)); // another node's: not drawn
        QVariantMap inherit{{"roiInherit", QVariantMap{{"n2#o1", "Locate"}}}, {"inheritVisible", true}};
        s.w.setROIAttributes(arm("ROI", "#", inherit));
        QCOMPARE(s.pixel(outline), QColor(Qt::gray));
        inherit.insert("roiSelected", QStringList{"n2#o1"});
        s.w.setROIAttributes(arm("ROI", "#", inherit));
        QCOMPARE(s.pixel(outline), QColor(Qt::red));
        // "#" took n1's own regions away.
        QVERIFY(s.kit->shapes("ROI", "n1").isEmpty());

        // "#Index#" numbers the node's regions in list order.
        QVERIFY(s.w.loadROIs("wf1", "<ROIs><ROI><Node Uuid=\"n1\">m1#rect#100,100|300,300;m2#rect#100,400|300,550</Node>"
                                     "</ROI></ROIs>"));
        s.w.setNode("n1");
        const QImage plain = s.w.grab().toImage();
        s.w.setROIAttributes(arm("ROI", "rect", {{"roiText", "#Index#"}}));
        const QImage labelled = s.w.grab().toImage();
        const QPoint label = s.w.view()->mapTo(&s.w, toViewport(&s.w, QPointF(118, 135)));
        QVERIFY(plain.pixelColor(label) != labelled.pixelColor(label));
        QMap<QString, QString> info;
        QVERIFY(s.w.roiInfo("n1", info));
        QCOMPARE(info, (QMap<QString, QString>{{"m1", "1"}, {"m2", "2"}}));
    }

    void snapshotRestore()
    {
        Screen s;
        QVERIFY(s.w.loadROIs("wf1", "<ROIs><ROI><Node Uuid=\"n1\">k1#circle#200,200|50</Node></ROI></ROIs>"));
        QVERIFY(s.w.setNode("n1"));
        s.w.setROIAttributes(arm("ROI", "rect"));
        drag(&s.w, QPointF(400, 100), QPointF(500, 200));
        QCOMPARE(s.kit->shapes("ROI", "n1").size(), 1); // the circle went: mutual exclusion
        QVERIFY(!s.w.restoreNodeState("n9"));
        QVERIFY(s.w.restoreNodeState("n1"));
        QCOMPARE(s.texts(), QStringList({"circle:200,200|50"}));
        QCOMPARE(s.kit->shapes("ROI", "n1").first()->id(), QString("k1"));
    }

    void roisXmlThroughXmllint()
    {
        QFile sample(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/rois.xml"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        VisionImageWidget w;
        QImage picture(1280, 960, QImage::Format_Grayscale8);
        picture.fill(128);
        w.setImage(picture);
        QVERIFY(w.loadROIs("wf", QString::fromUtf8(sample.readAll())));
        QString xml;
        QVERIFY(w.roisXml(xml));
        QVERIFY(!xml.startsWith("<?xml"));
        const QString file = xml;
        QCOMPARE(xpath(file, "count(/ROIs/*)"), QString("3"));
        QCOMPARE(xpath(file, "count(/ROIs/ROI/Node)"), QString("2"));
        QCOMPARE(xpath(file, "string(/ROIs/TOI/Node/@Uuid)"), QString("nodeC3d4"));
        QCOMPARE(xpath(file, "string(/ROIs/TOI/Node)"), QString("t1#rect#820,600|1010,640"));
        const QString a = xpath(file, "string(/ROIs/ROI/Node[@Uuid='nodeA1b2'])");
        QCOMPARE(a.split(';').size(), 8); // every shape of the sample
        QVERIFY(a.startsWith("r1#rect#400,200|800,420|330;c1#circle#360,330|70;g1#ring#"));
        QVERIFY(a.contains("pl1#point_line#913,328|40|820,700|1010,700|15"));

        // Repeated ids keep every region in document order; the repeat gets an id of its own.
        QVERIFY(w.loadROIs("wf", "<ROIs><ROI><Node Uuid=\"n\">b1#rect#1,1|20,20;a1#circle#50,50|10;"
                                  "b1#point#5,5|3;bad#circle#x;zz#sector#1,1|2</Node></ROI></ROIs>"));
        const VisionROIKit::ShapeList list = w.item()->roiKit()->shapes("ROI", "n");
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0)->id(), QString("b1"));
        QCOMPARE(list.at(1)->id(), QString("a1"));
        QVERIFY(list.at(2)->id() != "b1" && list.at(2)->id().size() == 6);
        QVERIFY(w.roisXml(xml));
        QVERIFY(xml.contains(QString("b1#rect#1,1|20,20;a1#circle#50,50|10;%1#point#5,5|3").arg(list.at(2)->id())));

        // Malformed: false, nothing kept, the group is still set.
        QVERIFY(!w.loadROIs("wf2", "<ROIs><ROI>"));
        QVERIFY(!w.roisXml(xml));
        QCOMPARE(w.item()->roiKit()->groupId(), QString("wf2"));
        QVERIFY(!w.loadROIs("wf3", "<Other/>"));
        QVERIFY(!w.loadROIs("wf3", "<ROIs><ROI><Node Uuid=\"n\"></Node></ROI></ROIs>"));
    }

    // Every loadable shape of the sample, the hovered one with its handles, and another
    // node's region inherited in gray.
    void screenshot()
    {
        QFile sample(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/rois.xml"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        VisionImageWidget w;
        w.setObjectName("vision_rois");
        w.resize(960, 720);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setImage(QImage(QStringLiteral(VX_SOURCE_DIR "/data/samples/vision/picture.png")));
        QVERIFY(w.loadROIs("wf", QString::fromUtf8(sample.readAll())));
        QVERIFY(w.setNode("nodeA1b2"));
        w.setROIAttributes(arm("ROI", "rect", {{"roiText", "#Index#"},
                                               {"roiInherit", QVariantMap{{"nodeC3d4#q1", "Locate label"}}},
                                               {"inheritVisible", true}}));
        hover(&w, QPointF(600, 260)); // inside the turned rectangle
        QVERIFY(w.item()->roiKit()->hoveredShape());
        QCOMPARE(w.item()->roiKit()->hoveredShape()->id(), QString("r1"));
        QCoreApplication::processEvents();
        const QImage shot = w.grab().toImage();
        const auto at = [&](const QPointF &p) { return shot.pixelColor(w.view()->mapTo(&w, toViewport(&w, p))); };
        QCOMPARE(at(QPointF(258, 677)), QColor(Qt::gray)); // the inherited label rectangle's edge
        QCOMPARE(at(QPointF(840, 330)), QColor(Qt::yellow)); // the search region's left edge
        QVERIFY(vxtest::shootScreen(&w, "vision_rois"));
    }
};

VX_TEST_MAIN(TestVisionRoiKit)
#include "tst_visionroikit.moc"
