// The ROI kit on an offscreen scene: scripted mice for the multi-area tool and the single-area
// tools, the area limit, the whole-image default area, the order mode, the state read back per
// tool, the area menu's contents and entries, the grid, and painting.
#include "../common/barcodetest.h"
#include "roikittest.h"

#include "addroisettingdlg.h"
#include "devicefixture.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxsettings.h"
#include "vxuihelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QGraphicsSceneContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace roikittest;

namespace {
const char *const kDefault1000x500 = "0:0,0|999,499";

QStringList menuIds(BCodeROIKit *kit, QPointF at)
{
    std::unique_ptr<QMenu> menu(kit->createContextMenu(at));
    QStringList ids;
    for (QAction *a : menu->actions()) {
        ids.append(a->objectName());
        if (a->text().startsWith(QLatin1Char('#')))
            ids.append(QStringLiteral("untranslated ") + a->text());
    }
    return ids;
}

// Runs the menu entry as a click on it would.
void trigger(BCodeROIKit *kit, const char *id, QPointF at = QPointF())
{
    std::unique_ptr<QMenu> menu(kit->createContextMenu(at));
    QAction *action = menu->findChild<QAction *>(QLatin1String(id));
    QVERIFY2(action, id);
    action->trigger();
}

struct DecodeSetting
{
    explicit DecodeSetting(bool on) { VXSettings::instance()->setValue("decode", on, "default"); }
    ~DecodeSetting() { VXSettings::instance()->setValue("decode", false, "default"); }
};
} // namespace

class TstBCodeROIKit : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { VXUIHelper::setDialogHook(nullptr); }
    void toolChoice();
    void multiAreaToolDrawsAndReplacesTheDefault();
    void multiAreaToolEditsAndDeletes();
    void limitRefusesWithoutASignal();
    void reloadLetsGoOfOldShapes();
    void pointTool();
    void smallImageDefaultIsAnOrdinaryArea();
    void singleAreaToolsEditOnly();
    void gateClosed();
    void orderSequence();
    void stateByTool_data();
    void stateByTool();
    void menuContents_data();
    void menuContents();
    void menuEntries();
    void menuRunsAtTheClick();
    void decodeEntries();
    void grids_data();
    void grids();
    void gridThroughTheDialog();
    void dialogShowsTheReaderSize_data();
    void dialogShowsTheReaderSize();
    void paintsAreasAndHandles();
};

void TstBCodeROIKit::toolChoice()
{
    KitRig rig;
    QVERIFY(rig.kit->setRoiTool(QVariantMap{{"toolId", 3}, {"roiShape", "rect"}, {"enable", 1}, {"maxCount", 4}}));
    QCOMPARE(rig.kit->toolId(), QString("3"));
    QCOMPARE(rig.kit->maxCount(), 4);
    QVERIFY(rig.kit->isEnabled());
    // A map without a shape closes the tool; the areas are not touched.
    QVERIFY(rig.kit->setROIs("1S0I10L10T100R100B"));
    QVERIFY(!rig.kit->setRoiTool(QVariantMap{{"toolId", "3"}, {"enable", 1}}));
    QCOMPARE(rig.kit->toolId(), QString());
    QVERIFY(!rig.kit->isEnabled());
    QCOMPARE(rig.kit->maxCount(), 0);
    QCOMPARE(rig.areas(), QStringList{"0:10,10|100,100"});
    // Without "enable" the tool stays disabled.
    QVERIFY(rig.kit->setRoiTool(QVariantMap{{"toolId", "3"}, {"roiShape", "rect"}}));
    QVERIFY(!rig.kit->isEnabled());
    // Unreadable code areas leave none; an invalid value empties the kit and succeeds.
    QVERIFY(!rig.kit->setROIs("2s0I1L1T9R9B"));
    QVERIFY(rig.kit->areas().isEmpty());
    QVERIFY(rig.kit->setROIs("1S0I10L10T100R100B"));
    QVERIFY(rig.kit->setROIs(QVariant()));
    QVERIFY(rig.kit->areas().isEmpty());
    rig.tool("3");
    QVERIFY(rig.kit->setROIs("1S0I10L10T100R100B"));
    rig.kit->clearROIs();
    QVERIFY(rig.kit->areas().isEmpty());
    QCOMPARE(rig.kit->toolId(), QString());
}

void TstBCodeROIKit::multiAreaToolDrawsAndReplacesTheDefault()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 4));
    rig.kit->ensureDefaultArea();
    QCOMPARE(rig.areas(), QStringList{kDefault1000x500});
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);

    // A press inside the default area does not pick it: it starts a new area.
    QVERIFY(rig.press({100, 100}));
    QVERIFY(rig.kit->activeShape());
    QVERIFY(!rig.kit->areas().contains(rig.kit->activeShape()));
    QCOMPARE(rig.item->cursor().shape(), Qt::ArrowCursor);
    rig.move({200, 150});
    QVERIFY(rig.release({300, 200}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString("3"));
    QCOMPARE(changed.at(0).at(1), QVariant(QString()));
    QCOMPARE(rig.areas().size(), 1);
    QCOMPARE(rig.bounding(0), QRectF(QPointF(100, 100), QPointF(300, 200)));
    QVERIFY(!rig.kit->activeShape());
    QCOMPARE(rig.kit->roiInfos().toString(), QString("4S0I100L100T300R200B1I0L0T0R0B2I0L0T0R0B3I0L0T0R0B"));

    // A second area keeps the first; drawing past the border stops at the last pixel.
    QVERIFY(rig.drag({500, 300}, {1400, 900}));
    QCOMPARE(rig.bounding(1), QRectF(QPointF(500, 300), QPointF(999, 499)));
    QCOMPARE(changed.count(), 2);

    // Too small to be an area: it vanishes and nothing is sent.
    QVERIFY(rig.drag({700, 50}, {704, 54}));
    QCOMPARE(rig.areas().size(), 2);
    QCOMPARE(changed.count(), 2);

    // A right press gives up an area being drawn.
    QVERIFY(rig.press({700, 50}));
    rig.move({760, 90});
    QVERIFY(rig.press({760, 90}, Qt::RightButton));
    QVERIFY(!rig.kit->activeShape());
    QVERIFY(!rig.release({760, 90}));
    QCOMPARE(rig.areas().size(), 2);
    // Without a shape in hand a right press is left to the item.
    QVERIFY(!rig.press({760, 90}, Qt::RightButton));

    // Deleting both areas with the Delete key brings the whole image back.
    rig.kit->removeROIAt({150, 150});
    rig.kit->removeROIAt({600, 400});
    QCOMPARE(rig.areas(), QStringList{kDefault1000x500});
    QCOMPARE(changed.count(), 4);
    // A key press on the rotation handle's place or on free image deletes nothing.
    rig.kit->removeROIAt({-50, -50});
    QCOMPARE(changed.count(), 4);
}

void TstBCodeROIKit::multiAreaToolEditsAndDeletes()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 4));
    rig.kit->ensureDefaultArea();
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);

    // The default area resizes by its corner (and stays the only area).
    QVERIFY(rig.press({999, 499}));
    QCOMPARE(rig.item->cursor().shape(), Qt::SizeFDiagCursor);
    rig.move({900, 450});
    rig.move({800, 400});
    QVERIFY(rig.release({800, 400}));
    QCOMPARE(rig.areas(), QStringList{"0:0,0|800,400"});
    QCOMPARE(changed.count(), 1);

    // No longer the whole image: it moves, and an axis that would leave the image stays.
    QVERIFY(rig.drag({400, 200}, {350, 220}));
    QCOMPARE(rig.areas(), QStringList{"0:0,20|800,420"});
    QVERIFY(rig.drag({400, 200}, {500, 150}));
    QCOMPARE(rig.areas(), QStringList{"0:100,20|900,420"});
    QCOMPARE(changed.count(), 3);

    // Hover: the area under the cursor, its cursor, and a repaint; never consumed.
    QVERIFY(!rig.hover({500, 250}));
    QCOMPARE(rig.kit->hoveredShape(), rig.kit->areas().first());
    QCOMPARE(rig.item->cursor().shape(), Qt::SizeAllCursor);
    QVERIFY(!rig.hover({50, 480}));
    QVERIFY(!rig.kit->hoveredShape());
    QCOMPARE(rig.item->cursor().shape(), Qt::ArrowCursor);

    // A double click is consumed and changes nothing.
    QVERIFY(rig.mouse(QEvent::GraphicsSceneMouseDoubleClick, {500, 250}));
    QCOMPARE(rig.areas(), QStringList{"0:100,20|900,420"});

    // Shift+Delete: everything goes and the default comes back; with nothing left it is quiet.
    rig.hover({500, 250});
    rig.kit->removeAllROIs();
    QVERIFY(!rig.kit->hoveredShape());
    QCOMPARE(rig.areas(), QStringList{kDefault1000x500});
    QCOMPARE(changed.count(), 4);
    rig.kit->clearROIs();
    rig.kit->removeAllROIs();
    QCOMPARE(changed.count(), 4);
}

void TstBCodeROIKit::limitRefusesWithoutASignal()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 2));
    QVERIFY(rig.kit->setROIs("2S0I10L10T100R100B1I200L10T300R100B"));
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    QVERIFY(rig.drag({400, 200}, {600, 400}));
    QCOMPARE(rig.areas(), (QStringList{"0:10,10|100,100", "1:200,10|300,100"}));
    QVERIFY(!rig.kit->activeShape());
    QCOMPARE(changed.count(), 0);
    // Editing an existing area is still a change.
    QVERIFY(rig.drag({50, 50}, {60, 60}));
    QCOMPARE(changed.count(), 1);
}

void TstBCodeROIKit::reloadLetsGoOfOldShapes()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 4));
    const QString two = "2S0I10L10T100R100B1I200L10T300R100B";
    QVERIFY(rig.kit->setROIs(two));
    // The reader's areas arrive while a menu, a hover and a new area point at the old ones.
    std::unique_ptr<QMenu> menu(rig.kit->createContextMenu({50, 50}));
    rig.hover({250, 50});
    QVERIFY(rig.press({600, 300}));
    rig.move({700, 400});
    QVERIFY(rig.kit->setROIs(two));
    QVERIFY(!rig.kit->activeShape());
    QVERIFY(!rig.kit->hoveredShape());
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    // The delete entry of the old menu finds nothing to delete, whatever the new shapes' addresses.
    menu->findChild<QAction *>("ID_REMOVE_ROI")->trigger();
    QCOMPARE(rig.areas(), (QStringList{"0:10,10|100,100", "1:200,10|300,100"}));
    // The release of the dropped drawing adds nothing.
    QVERIFY(!rig.release({700, 400}));
    QCOMPARE(rig.areas().size(), 2);
    QCOMPARE(changed.count(), 0);
}

void TstBCodeROIKit::pointTool()
{
    KitRig rig;
    QVERIFY(rig.kit->setRoiTool(QVariantMap{{"toolId", "3"}, {"roiShape", "point"}, {"enable", 1}, {"maxCount", 2}}));
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    QVERIFY(rig.press({120, 80}));
    QVERIFY(rig.release({120, 80}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rig.kit->areas().size(), 1);
    QCOMPARE(rig.kit->areas().first()->typeName(), QString("point"));
    QCOMPARE(rig.kit->areas().first()->toString(), QString("120,80"));
    // A point moves by its circle; it has no corners, so the code-area text leaves it out.
    QVERIFY(rig.drag({122, 82}, {300, 200}));
    QCOMPARE(rig.kit->areas().first()->toString(), QString("300,200"));
    QCOMPARE(rig.kit->roiInfos().toString(), QString("2S1I0L0T0R0B"));
}

void TstBCodeROIKit::smallImageDefaultIsAnOrdinaryArea()
{
    // 79 x 59 of 80 x 60 is less than 0.99 of the image: it moves and a new area keeps it.
    KitRig rig(QSize(80, 60));
    QVERIFY(rig.tool("3", 4));
    rig.kit->ensureDefaultArea();
    QCOMPARE(rig.areas(), QStringList{"0:0,0|79,59"});
    QVERIFY(rig.press({40, 30}));
    QCOMPARE(rig.kit->activeShape(), rig.kit->areas().first());
    rig.release({40, 30});
    rig.kit->removeROIAt({40, 30});
    rig.kit->ensureDefaultArea();
    QVERIFY(rig.kit->setROIs("1S0I0L0T79R59B"));
    // Its inside is hit first, so a new area needs the free space a resize leaves.
    QVERIFY(rig.drag({79, 59}, {40, 30}));
    QVERIFY(rig.drag({50, 40}, {75, 55}));
    QCOMPARE(rig.areas(), (QStringList{"0:0,0|40,30", rig.kit->areas().at(1)->roiUUID() + ":50,40|75,55"}));
}

void TstBCodeROIKit::singleAreaToolsEditOnly()
{
    for (const QString id : {"1", "5"}) {
        KitRig rig;
        QVERIFY(rig.tool(id, 1));
        QVERIFY(rig.kit->setROIs("1S0I100L50T500R250B"));
        QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
        // Free image: no new area, the press is left to the item.
        QVERIFY(!rig.press({800, 400}));
        QVERIFY(!rig.release({850, 450}));
        QCOMPARE(rig.areas().size(), 1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(rig.drag({300, 150}, {310, 160}));
        QVERIFY(rig.drag({510, 260}, {610, 310}));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), id);
        if (id == "1")
            QCOMPARE(rig.kit->roiInfos(), QVariant(QRect(QPoint(11, 12), QPoint(61, 62))));
        else
            QCOMPARE(rig.kit->roiInfos(), QVariant(QRect(QPoint(110, 60), QSize(500, 250))));
    }
}

void TstBCodeROIKit::gateClosed()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 4, 0));
    QVERIFY(rig.kit->setROIs("1S0I100L50T500R250B"));
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    rig.item->setCursor(Qt::IBeamCursor);
    QVERIFY(!rig.press({300, 150}));
    QVERIFY(!rig.move({320, 170}));
    QVERIFY(!rig.release({320, 170}));
    QVERIFY(!rig.mouse(QEvent::GraphicsSceneMouseDoubleClick, {300, 150}));
    QVERIFY(!rig.hover({300, 150}));
    QCOMPARE(rig.item->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(rig.areas(), QStringList{"0:100,50|500,250"});
    // Not editable: presses are refused even with the tool open.
    QVERIFY(rig.tool("3", 4));
    rig.kit->setEditable(false);
    QVERIFY(!rig.press({300, 150}));
    QVERIFY(!rig.press({700, 400}));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rig.areas(), QStringList{"0:100,50|500,250"});
}

void TstBCodeROIKit::orderSequence()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 4));
    // P, Q, R at positions 0, 1, 2.
    QVERIFY(rig.kit->setROIs("3S0I10L10T100R100B1I200L10T300R100B2I400L10T500R100B"));
    auto order = [&rig] {
        QString s;
        for (const BCodeROIBase *a : rig.kit->areas())
            s += QChar('P' + a->roiUUID().toInt());
        return s;
    };
    trigger(rig.kit, "ID_SET_ROI_ORDER");
    QVERIFY(rig.kit->isOrderMode());
    QCOMPARE(rig.kit->nextOrder(), 0);
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    QVERIFY(!rig.press({450, 50})); // R
    QCOMPARE(order(), QString("RPQ"));
    QCOMPARE(rig.kit->nextOrder(), 1);
    QVERIFY(!rig.press({50, 50})); // P
    QCOMPARE(order(), QString("RPQ"));
    QCOMPARE(rig.kit->nextOrder(), 2);
    QVERIFY(!rig.press({250, 50})); // Q
    QCOMPARE(order(), QString("RPQ"));
    QCOMPARE(rig.kit->nextOrder(), 0);
    QCOMPARE(changed.count(), 3);
    // Free image, a right click (it opens the menu) and drawing all leave the areas alone.
    rig.press({700, 400});
    rig.press({250, 50}, Qt::RightButton);
    QVERIFY(!rig.drag({700, 400}, {800, 450}));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(rig.kit->areas().size(), 3);
    QCOMPARE(rig.kit->roiInfos().toString(),
             QString("4S0I400L10T500R100B1I10L10T100R100B2I200L10T300R100B3I0L0T0R0B"));
    trigger(rig.kit, "ID_SET_ROI_ORDER");
    QVERIFY(!rig.kit->isOrderMode());
    QVERIFY(rig.drag({50, 50}, {60, 60}));
    QCOMPARE(changed.count(), 4);
}

void TstBCodeROIKit::stateByTool_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<QString>("areas");
    QTest::addColumn<QVariant>("expected");
    const QString one = "1S0I100L50T500R250B", two = "2S0I10L20T110R220B1I6L7T51R61B";
    // 1000 x 500: tolerances 10 and 5 snap the area to the whole image.
    QTest::newRow("1 snaps to the border") << "1" << 1 << "1S0I5L3T996R498B" << QVariant(QRect(QPoint(0, 0), QPoint(100, 100)));
    QTest::newRow("1 in percent") << "1" << 1 << one << QVariant(QRect(QPoint(10, 10), QPoint(50, 50)));
    QTest::newRow("1 halves round up") << "1" << 1 << "1S0I105L52T505R252B" << QVariant(QRect(QPoint(11, 10), QPoint(51, 50)));
    QTest::newRow("1 with two areas") << "1" << 1 << two << QVariant();
    QTest::newRow("5 in pixels") << "5" << 1 << one << QVariant(QRect(100, 50, 400, 200));
    QTest::newRow("6 in pixels") << "6" << 1 << one << QVariant(QRect(100, 50, 400, 200));
    QTest::newRow("6 without an area") << "6" << 1 << "" << QVariant();
    QTest::newRow("3 up to the limit") << "3" << 3 << two << QVariant("3S0I10L20T110R220B1I6L7T51R61B2I0L0T0R0B");
    // Without a limit the header counts the areas, so the text reads back.
    QTest::newRow("3 without a limit") << "3" << 0 << two << QVariant("2S0I10L20T110R220B1I6L7T51R61B");
    QTest::newRow("other tool") << "7" << 1 << one << QVariant();
}

void TstBCodeROIKit::stateByTool()
{
    QFETCH(QString, tool);
    QFETCH(int, maxCount);
    QFETCH(QString, areas);
    QFETCH(QVariant, expected);
    KitRig rig;
    QVERIFY(rig.tool(tool, maxCount));
    rig.kit->setROIs(areas.isEmpty() ? QVariant() : QVariant(areas));
    QCOMPARE(rig.kit->roiInfos(), expected);
}

void TstBCodeROIKit::menuContents_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("orderMode");
    QTest::addColumn<bool>("decode");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QStringList>("ids");
    const QPointF onArea(50, 50), free(700, 400);
    QTest::newRow("3 on an area") << "3" << false << false << onArea
        << QStringList{"ID_REMOVE_ROI", "ID_CLEAR_ROI", "ID_ADD_ROI", "ID_SET_ROI_ORDER", "ID_SET_BARCODE_INFOFIELD"};
    QTest::newRow("3 on an edge") << "3" << false << false << QPointF(10, 55)
        << QStringList{"ID_REMOVE_ROI", "ID_CLEAR_ROI", "ID_ADD_ROI", "ID_SET_ROI_ORDER", "ID_SET_BARCODE_INFOFIELD"};
    QTest::newRow("3 on free image") << "3" << false << false << free
        << QStringList{"ID_CLEAR_ROI", "ID_ADD_ROI", "ID_SET_ROI_ORDER", "ID_SET_BARCODE_INFOFIELD"};
    QTest::newRow("3 in order mode") << "3" << true << false << onArea
        << QStringList{"ID_SET_ROI_ORDER", "ID_SET_BARCODE_INFOFIELD"};
    QTest::newRow("3 with decoding") << "3" << false << true << free
        << QStringList{"ID_CLEAR_ROI", "ID_ADD_ROI", "ID_SET_ROI_ORDER", "ID_LOAD_DECODE_IMAGE",
                       "ID_LOAD_DECODE_IMAGE_PATH", "ID_SET_BARCODE_INFOFIELD"};
    QTest::newRow("1") << "1" << false << false << onArea << QStringList{"ID_SET_BARCODE_INFOFIELD"};
    QTest::newRow("1 with decoding") << "1" << false << true << onArea
        << QStringList{"ID_LOAD_DECODE_IMAGE", "ID_LOAD_DECODE_IMAGE_PATH", "ID_SET_BARCODE_INFOFIELD"};
    QTest::newRow("no tool") << "" << false << false << onArea << QStringList{"ID_SET_BARCODE_INFOFIELD"};
}

void TstBCodeROIKit::menuContents()
{
    QFETCH(QString, tool);
    QFETCH(bool, orderMode);
    QFETCH(bool, decode);
    QFETCH(QPointF, at);
    QFETCH(QStringList, ids);
    DecodeSetting setting(decode);
    KitRig rig;
    QCOMPARE(rig.kit->hasDecodeMenu(), decode);
    if (!tool.isEmpty())
        QVERIFY(rig.tool(tool, 4, 0)); // the menu does not look at "enable"
    QVERIFY(rig.kit->setROIs("1S0I10L10T100R100B"));
    if (orderMode)
        trigger(rig.kit, "ID_SET_ROI_ORDER");
    QCOMPARE(menuIds(rig.kit, at), ids);
}

void TstBCodeROIKit::menuEntries()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 4));
    rig.kit->ensureDefaultArea();
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    QSignalSpy clicked(rig.kit, &BCodeROIKit::contextMenuClicked);

    // Deleting the whole-image area brings it straight back, with one signal.
    trigger(rig.kit, "ID_REMOVE_ROI", {500, 250});
    QCOMPARE(rig.areas(), QStringList{kDefault1000x500});
    QCOMPARE(changed.count(), 1);

    std::unique_ptr<QMenu> menu(rig.kit->createContextMenu({50, 50}));
    QCOMPARE(menu->actions().at(0)->text(), QString("Delete this area"));
    QCOMPARE(menu->actions().at(2)->text(), QString("Add multiple areas"));
    // The area chosen by the right click went away before the entry was taken: nothing.
    rig.kit->removeAllROIs();
    QCOMPARE(changed.count(), 2);
    menu->findChild<QAction *>("ID_REMOVE_ROI")->trigger();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(rig.areas(), QStringList{kDefault1000x500});

    QVERIFY(rig.kit->setROIs("2S0I10L10T100R100B1I200L10T300R100B"));
    trigger(rig.kit, "ID_REMOVE_ROI", {250, 50});
    QCOMPARE(rig.areas(), QStringList{"0:10,10|100,100"});
    trigger(rig.kit, "ID_CLEAR_ROI");
    QCOMPARE(rig.areas(), QStringList{kDefault1000x500});
    QCOMPARE(changed.count(), 4);

    trigger(rig.kit, "ID_SET_BARCODE_INFOFIELD");
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QString("ID_SET_BARCODE_INFOFIELD"));
    QCOMPARE(changed.count(), 4);
}

void TstBCodeROIKit::menuRunsAtTheClick()
{
    KitRig rig;
    QVERIFY(rig.tool("3", 4));
    QVERIFY(rig.kit->setROIs("1S0I10L10T100R100B"));
    QStringList shown;
    QPoint where;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        where = menu->pos();
        for (QAction *a : menu->actions())
            shown.append(a->text());
        menu->findChild<QAction *>("ID_SET_ROI_ORDER")->trigger();
        menu->close();
    });
    QGraphicsSceneContextMenuEvent e(QEvent::GraphicsSceneContextMenu);
    e.setPos({50, 50});
    e.setScreenPos({300, 200});
    QVERIFY(rig.kit->contextMenuEvent(&e));
    QCOMPARE(shown, (QStringList{"Delete this area", "Delete all areas", "Add multiple areas",
                                 "Set area order", "Result fields"}));
    QCOMPARE(where, QPoint(300, 200));
    QVERIFY(rig.kit->isOrderMode());
}

void TstBCodeROIKit::decodeEntries()
{
    DecodeSetting setting(true);
    KitRig rig;
    QSignalSpy decode(rig.kit, &BCodeROIKit::decodeImage);
    QStringList kinds, starts;
    QStringList answer;
    VXUIHelper::setDialogHook([&](const QString &kind, const QString &start) {
        kinds.append(kind);
        starts.append(start);
        return answer;
    });

    // One file: decoded; cancelled: nothing.
    answer = QStringList{"/tmp/one.bmp"};
    trigger(rig.kit, "ID_LOAD_DECODE_IMAGE");
    answer.clear();
    trigger(rig.kit, "ID_LOAD_DECODE_IMAGE");
    QCOMPARE(kinds, (QStringList{"openfile", "openfile"}));
    QCOMPARE(decode.count(), 1);
    QCOMPARE(decode.at(0).at(0).toStringList(), QStringList{"/tmp/one.bmp"});

    // A folder: its bitmap files by either spelling of the suffix, and it is remembered.
    QTemporaryDir dir;
    for (const char *name : {"a.bmp", "B.BMP", "c.png", "d.Bmp", "e.bmp.txt"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir("sub.bmp");
    // The folder remembered from last time (one that still exists: a gone one starts the
    // dialog in the documents folder instead).
    QTemporaryDir remembered;
    VXSettings::instance()->setValue("decodePath", remembered.path(), "default");
    kinds.clear();
    starts.clear();
    answer = QStringList{dir.path()};
    trigger(rig.kit, "ID_LOAD_DECODE_IMAGE_PATH");
    QCOMPARE(kinds, QStringList{"opendir"});
    QCOMPARE(starts, QStringList{remembered.path()});
    QCOMPARE(decode.count(), 2);
    QStringList files = decode.at(1).at(0).toStringList();
    files.sort();
    QCOMPARE(files, (QStringList{dir.filePath("B.BMP"), dir.filePath("a.bmp")}));
    QCOMPARE(VXSettings::instance()->value("decodePath", "default").toString(), dir.path());

    // Cancelled: still sent, with no files; the folder stays remembered.
    answer.clear();
    trigger(rig.kit, "ID_LOAD_DECODE_IMAGE_PATH");
    QCOMPARE(starts.last(), dir.path());
    QCOMPARE(decode.count(), 3);
    QCOMPARE(decode.at(2).at(0).toStringList(), QStringList());
}

void TstBCodeROIKit::grids_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QList<int>>("grid"); // col, row, col gap, row gap, left, right, top, bottom
    QTest::addColumn<QStringList>("expected"); // empty: only the fit is checked
    QTest::newRow("1000x600, 3x2, all 10") << QSize(1000, 600) << QList<int>{3, 2, 10, 10, 10, 10, 10, 10}
        << QStringList{"10,10|329,294", "340,10|659,294", "670,10|989,294",
                       "10,305|329,589", "340,305|659,589", "670,305|989,589"};
    QTest::newRow("1001 wide, 2x1, no gaps") << QSize(1001, 600) << QList<int>{2, 1, 0, 0, 0, 0, 0, 0}
        << QStringList{"0,0|499,599", "500,0|999,599"};
    QTest::newRow("1x1 whole image") << QSize(640, 480) << QList<int>{1, 1, 0, 0, 0, 0, 0, 0}
        << QStringList{"0,0|639,479"};
    QTest::newRow("100 wide, 8 columns") << QSize(100, 100) << QList<int>{8, 1, 10, 10, 10, 10, 10, 10} << QStringList();
    QTest::newRow("odd sizes") << QSize(1283, 967) << QList<int>{7, 5, 3, 4, 1, 2, 5, 6} << QStringList();
}

void TstBCodeROIKit::grids()
{
    QFETCH(QSize, image);
    QFETCH(QList<int>, grid);
    QFETCH(QStringList, expected);
    KitRig rig(image);
    QVERIFY(rig.tool("3", 64));
    QVERIFY(rig.kit->setROIs("1S0I1L1T20R20B"));
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    const char *keys[] = {"col", "row", "col_spacing", "row_spacing", "left_spacing", "right_spacing", "top_spacing", "bottom_spacing"};
    QVariantMap settings;
    for (int i = 0; i < 8; ++i)
        settings.insert(keys[i], grid.at(i));
    QVERIFY(AddROISettingDlg::gridFits(settings, image, 64));
    rig.kit->addGridAreas(settings, image);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rig.kit->areas().size(), grid.at(0) * grid.at(1));

    // Inclusive edges: inside the image, neighbours never share a pixel, row by row.
    QList<QRect> cells;
    QStringList geometry;
    for (const BCodeROIBase *a : rig.kit->areas()) {
        QCOMPARE(a->roiUUID().size(), 6);
        geometry.append(a->toString());
        const QRectF b = a->attribute("bounding").toRectF();
        cells.append(QRect(QPoint(int(b.left()), int(b.top())), QPoint(int(b.right()), int(b.bottom()))));
    }
    if (!expected.isEmpty())
        QCOMPARE(geometry, expected);
    for (int i = 0; i < cells.size(); ++i) {
        QVERIFY(QRect(QPoint(0, 0), image).contains(cells.at(i)));
        for (int j = i + 1; j < cells.size(); ++j)
            QVERIFY2(!cells.at(i).intersects(cells.at(j)), qPrintable(QString("%1 and %2").arg(i).arg(j)));
        if (i > 0 && i % grid.at(0))
            QVERIFY(cells.at(i).left() > cells.at(i - 1).right());
    }
    // The code-area string numbers them in grid order.
    const QString text = rig.kit->roiInfos().toString();
    QVERIFY(text.startsWith("64S0I"));
    if (image == QSize(1000, 600))
        QVERIFY(text.startsWith("64S0I10L10T329R294B1I340L10T659R294B2I670L10T989R294B3I10L305T329R589B"));
}

void TstBCodeROIKit::gridThroughTheDialog()
{
    KitRig rig(QSize(1000, 600));
    QVERIFY(rig.tool("3", 9));
    rig.kit->ensureDefaultArea();
    QSignalSpy changed(rig.kit, &BCodeROIKit::roiChanged);
    QString shownSize, shownMax;
    QList<int> counts;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<AddROISettingDlg *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        shownSize = dlg->findChild<QLabel *>("labelResolution")->text();
        shownMax = dlg->findChild<QLabel *>("labelMaxCount")->text();
        dlg->findChild<QSpinBox *>("spinXCount")->setValue(2);
        dlg->findChild<QSpinBox *>("spinYCount")->setValue(2);
        dlg->okButton()->click();
        counts.append(rig.kit->areas().size());
        // A second grid replaces the first; one over the limit is refused by the dialog.
        dlg->findChild<QSpinBox *>("spinXCount")->setValue(3);
        dlg->findChild<QSpinBox *>("spinYCount")->setValue(1);
        dlg->okButton()->click();
        counts.append(rig.kit->areas().size());
        dlg->findChild<QSpinBox *>("spinYCount")->setValue(4);
        dlg->okButton()->click();
        counts.append(rig.kit->areas().size());
        dlg->cancelButton()->click();
    });
    trigger(rig.kit, "ID_ADD_ROI");
    QCOMPARE(counts, (QList<int>{4, 3, 3}));
    // Without a reader the dialog shows the image's own size.
    QCOMPARE(shownSize, QString("1000 x 600"));
    QCOMPARE(shownMax, QString("9"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(rig.areas().size(), 3);
    QCOMPARE(rig.kit->areas().first()->toString(), QString("10,10|329,589"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TstBCodeROIKit::dialogShowsTheReaderSize_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("reader's size") << QByteArray("2592W1944H") << QString("2592 x 1944");
    // Without a usable size the image's own is shown.
    QTest::newRow("height missing") << QByteArray("2592W") << QString("640 x 480");
    QTest::newRow("not numbers") << QByteArray("xWyH") << QString("640 x 480");
}

void TstBCodeROIKit::dialogShowsTheReaderSize()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    QVERIFY(device.fake().control("set IMGGWH ^ " + answer));
    QVERIFY(device.resync());
    QCOMPARE(
        device.command()->values().getOriginalValueString("IMGGWH"), QString::fromLatin1(answer));
    KitRig rig(QSize(640, 480));
    QVERIFY(rig.tool("3", 4));
    rig.kit->setDeviceCommand(device.command());
    QString label;
    QTimer::singleShot(0, [&] {
        if (auto *dlg = qobject_cast<AddROISettingDlg *>(QApplication::activeModalWidget())) {
            label = dlg->findChild<QLabel *>("labelResolution")->text();
            // The limits are the shown image's, not the reader's.
            QCOMPARE(dlg->findChild<QSpinBox *>("spinXSpacing")->maximum(), 639);
            dlg->cancelButton()->click();
        }
    });
    trigger(rig.kit, "ID_ADD_ROI");
    QCOMPARE(label, shown);
    QVERIFY(rig.kit->areas().isEmpty());
}

void TstBCodeROIKit::paintsAreasAndHandles()
{
    KitRig rig(QSize(200, 100));
    QVERIFY(rig.tool("3", 4));
    QVERIFY(rig.kit->setROIs("2S0I20L20T100R80B1I120L20T180R80B"));
    auto render = [&rig] {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        rig.kit->paint(&p);
        return img;
    };
    auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    auto isCyan = [](QRgb c) { return qRed(c) < 60 && qGreen(c) > 200 && qBlue(c) > 200; };
    QImage img = render();
    QVERIFY(isRed(img.pixel(20, 50)));
    QVERIFY(isRed(img.pixel(180, 50)));
    QCOMPARE(img.pixel(60, 50), qRgb(255, 255, 255));
    QVERIFY(!isCyan(img.pixel(100, 80)));
    // The hovered area shows its handles.
    rig.hover({60, 50});
    img = render();
    QVERIFY(isCyan(img.pixel(100, 80)));
    QVERIFY(isCyan(img.pixel(60, 20)));
    QVERIFY(!isCyan(img.pixel(180, 80)));
    // Not editable: nothing at all.
    rig.kit->setEditable(false);
    img = render();
    QVERIFY(!isRed(img.pixel(20, 50)));
    QVERIFY(!isCyan(img.pixel(100, 80)));
}

VX_BARCODE_TEST_MAIN(TstBCodeROIKit)
#include "tst_bcoderoikit.moc"
