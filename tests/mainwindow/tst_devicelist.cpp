// The grouped device list: groups, heights and counts, filing in the three modes, order,
// network-group placeholders, search, selection, and the base-station box.
#include "../common/mainwindowtest.h"
#include "windowchecks.h"
#include "vxscreenaudit.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"
#include "labelex.h"
#include "vxdeviceconfigs.h"
#include "vxi18nutil.h"
#include "vxpixelcontrast.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>

namespace {
using mwtest::itemIds;

// No "Device Type", "Online" or group keys: a plain network device that counts as answering. Tests
// add the keys they need to the returned map.
VXDeviceInfoMap net(const QString &sn, const QString &ip, const QString &product = QStringLiteral("VXS-800"))
{
    return {{"Serial Number", sn}, {"Ip Address", ip}, {"Product Name", product}};
}

// Reads the layout, which is the order on screen, and not groups(). Layout entries that hold no
// widget, such as spacers, give null and are passed over.
QStringList groupOrder(WDeviceList &list)
{
    QStringList out;
    auto *lay = list.contentWidget()->layout();
    for (int i = 0; i < lay->count(); ++i)
        if (QWidget *w = lay->itemAt(i)->widget())
            out << w->objectName();
    return out;
}

// The parent "ID_DEVGROUP_VIRTUAL" has to come before its child, as a group with an unknown parent
// is refused. The last argument says whether the group starts expanded, so the two offline groups
// start collapsed.
void addAllDeviceGroups(WDeviceList &list)
{
    list.addGroup("ID_DEVGROUP_LOCAL", "Local", QString(), true);
    list.addGroup("ID_DEVGROUP_NETWORK", "Network", QString(), true);
    list.addGroup("ID_DEVGROUP_VIRTUAL", "Offline", QString(), false);
    list.addGroup("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT", "Fixed", "ID_DEVGROUP_VIRTUAL", false);
}
} // namespace

class TstDeviceList : public QObject
{
    Q_OBJECT
private slots:
    void groupsAndHeights();
    void networkGroupPlacement();
    void filingByMode_data();
    void filingByMode();
    void ipOrder();
    void masterPlaceholders();
    void refilingMovesAndDropsEmptyGroups();
    void searchAndCounts();
    void selection();
    void rowTexts();
    void rowButtonStates();
    void boxItem();
    void catalogueRejects();
    void greyMarksOnlyTheSilent();
};

void TstDeviceList::groupsAndHeights()
{
    WDeviceList list;
    addAllDeviceGroups(list);
    // Both refusals return false: an id that is already taken, and a parent that does not exist.
    QVERIFY(!list.addGroup("ID_DEVGROUP_LOCAL", "again", QString(), true));
    QVERIFY(!list.addGroup("X", "orphan", "NO_SUCH_PARENT", true));
    WDeviceGroupItem *local = list.findGroup("ID_DEVGROUP_LOCAL");
    // An empty group is as high as its title, 40.
    QCOMPARE(local->height(), 40);
    QCOMPARE(local->title()->countLabel()->text(), QString("(0)"));
    WDeviceGroupItem *fixed = list.findGroup("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT");
    QCOMPARE(fixed->level(), 1);
    // It shows further down, once it holds a device and its parent has been expanded.
    QVERIFY(fixed->isHidden());

    QVERIFY(list.updateDevice("ID_DEVGROUP_LOCAL", "usb1", {{"Device Type", "1"}, {"Serial Number", "L1"}}, false));
    QVERIFY(list.updateDevice("ID_DEVGROUP_LOCAL", "usb2", {{"Device Type", "1"}, {"Serial Number", "L2"}}, false));
    // Title plus two rows of 56, so 152, the height that has to come back after collapsing and
    // expanding.
    QCOMPARE(local->height(), 40 + 2 * 56);
    QCOMPARE(local->title()->countLabel()->text(), QString("(2)"));

    // Collapsing by the title: 40 high, items hidden; expanding shows the child group.
    QTest::mouseClick(local->title(), Qt::LeftButton);
    QCOMPARE(local->height(), 40);
    QTest::mouseClick(local->title(), Qt::LeftButton);
    QCOMPARE(local->height(), 152);
    QVERIFY(list.updateDevice("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT", "offLine_A", {{"offLine", "1"}, {"Product Name", "A"}}, true));
    // In the mode a new list starts with, an unknown group is not created and the update answers
    // false.
    QVERIFY(!list.updateDevice("NO_GROUP", "x", {}, true));
    // The device sits in the child group "Fixed", yet the parent's title counts it.
    QCOMPARE(list.findGroup("ID_DEVGROUP_VIRTUAL")->title()->countLabel()->text(), QString("(1)"));
    list.findGroup("ID_DEVGROUP_VIRTUAL")->setExpanded(true);
    QVERIFY(!fixed->isHidden());
}

// The groups are added in the order ungrouped, B, A and must stand as A, B, ungrouped: mode 1
// sorts them, and the ungrouped one goes last whatever its name.
void TstDeviceList::networkGroupPlacement()
{
    WDeviceList list;
    list.setObjectName("GROUP_DEVICE_LIST");
    list.setMode(1);
    list.addGroup("ID_DEVICEGROUP_UNGROUP", "Ungrouped", QString(), true);
    list.addGroup("B", "B", QString(), true);
    list.addGroup("A", "A", QString(), true);
    QCOMPARE(groupOrder(list), (QStringList{"A", "B", "ID_DEVICEGROUP_UNGROUP"}));
}

// "answer" is what updateDevice returns and "groupsAfter" the ids in the list afterwards. An empty
// "titleOfNew" means that no title is checked.
void TstDeviceList::filingByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("group");
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("groupsAfter");
    QTest::addColumn<QString>("titleOfNew");
    VXDeviceInfoMap plain = net("S1", "10.0.0.5");
    VXDeviceInfoMap silent = plain;
    silent["Online"] = "0";
    // Grouping is switched on but the role is 3, while the other tests use 1 for a master and 2
    // for a slave.
    VXDeviceInfoMap noRole = plain;
    noRole["Gr En"] = "1";
    noRole["Gr Role"] = "3";
    QTest::newRow("mode 0, missing group") << 0 << "Line1-123" << plain << false << QStringList{"EXIST"} << QString();
    QTest::newRow("mode 2, missing group") << 2 << "Line1-123" << plain << false << QStringList{"EXIST"} << QString();
    // The title is the id without its last dash and what follows: "Line1-123" gives "Line1".
    QTest::newRow("mode 1 creates the group") << 1 << "Line1-123" << plain << true
                                              << QStringList{"EXIST", "Line1-123"} << "Line1";
    // Only the last dash cuts, so "Line-A-S9" keeps the one inside the name and gives "Line-A".
    QTest::newRow("mode 1, name with a dash") << 1 << "Line-A-S9" << plain << true
                                              << QStringList{"EXIST", "Line-A-S9"} << "Line-A";
    QTest::newRow("mode 1 ungrouped title") << 1 << "ID_DEVICEGROUP_UNGROUP" << plain << true
                                            << QStringList{"EXIST", "ID_DEVICEGROUP_UNGROUP"} << "Ungrouped";
    // The answer is true although no row appears. Being left out on purpose is not the failure
    // that a missing group is in modes 0 and 2.
    QTest::newRow("mode 1, silent and ungrouped: not filed")
        << 1 << "EXIST" << silent << true << QStringList{"EXIST"} << QString();
    QTest::newRow("mode 1, unknown role: not filed")
        << 1 << "EXIST" << noRole << true << QStringList{"EXIST"} << QString();
}

void TstDeviceList::filingByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, group);
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(bool, answer);
    QFETCH(QStringList, groupsAfter);
    QFETCH(QString, titleOfNew);
    WDeviceList list;
    list.setMode(mode);
    list.addGroup("EXIST", "Exist", QString(), true);
    QCOMPARE(list.updateDevice(group, "dev", info, false), answer);
    QStringList groups;
    for (WDeviceGroupItem *g : list.groups())
        groups << g->objectName();
    // "EXIST" has to remain in every case, although it holds no device: filing elsewhere does not
    // drop a group that was empty before.
    QCOMPARE(groups, groupsAfter);
    if (!titleOfNew.isEmpty())
        QCOMPARE(list.findGroup(group)->title()->titleLabel()->toolTip(), titleOfNew);
    // The two cases that name this group are the ones in which the device must not be filed, so no
    // row may be in it.
    if (group == "EXIST")
        QVERIFY(list.findGroup("EXIST")->items().isEmpty());
}

void TstDeviceList::ipOrder()
{
    WDeviceList list;
    list.addGroup("ID_DEVGROUP_NETWORK", "Network", QString(), true);
    list.updateDevice("ID_DEVGROUP_NETWORK", "a", net("A", "10.0.0.10"), false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "b", net("B", "10.0.0.9"), false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "c", net("C", "no address"), false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "d", net("D", "10.0.0.2"), false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "e", net("E", ""), false);
    // Rows without a usable address follow those with one, and the empty address stands before "no
    // address" although it was added later.
    QCOMPARE(itemIds(list.findGroup("ID_DEVGROUP_NETWORK")), (QStringList{"d", "b", "a", "e", "c"}));
    // An update keeps the position even when the address changed.
    list.updateDevice("ID_DEVGROUP_NETWORK", "a", net("A", "10.0.0.1"), false);
    QCOMPARE(itemIds(list.findGroup("ID_DEVGROUP_NETWORK")), (QStringList{"d", "b", "a", "e", "c"}));
    // Later devices go before the first row with a higher address, the updated row counted
    // with its new one, also after a row before them went away.
    list.updateDevice("ID_DEVGROUP_NETWORK", "f", net("F", "10.0.0.5"), false);
    // The rows are d at .2, b at .9 and a, now at .1. For f at .5 the first higher one is b, so f
    // goes between d and b.
    QCOMPARE(itemIds(list.findGroup("ID_DEVGROUP_NETWORK")), (QStringList{"d", "f", "b", "a", "e", "c"}));
    QVERIFY(list.removeDevice("b", "ID_DEVGROUP_NETWORK"));
    list.updateDevice("ID_DEVGROUP_NETWORK", "g", net("G", "10.0.0.3"), false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "h", net("H", "10.0.0.0"), false);
    // With b gone, g at .3 goes before f at .5, and h at .0 before d at .2. Row a stays behind f
    // despite its .1, because updating it did not move it.
    QCOMPARE(itemIds(list.findGroup("ID_DEVGROUP_NETWORK")), (QStringList{"h", "d", "g", "f", "a", "e", "c"}));
}

// A master names its slaves in "Gr slave" as <address,MAC,serial number>. Slaves that have not
// reported get placeholder rows, with the MAC address as their id and some values taken from the
// master.
void TstDeviceList::masterPlaceholders()
{
    WDeviceList list;
    list.setMode(1);
    VXDeviceInfoMap master = net("S1", "10.0.0.1");
    // Of the four parts two are usable: "<broken>" has one field and the last has two.
    master.insert({{"Gr En", "1"}, {"Gr Role", "1"}, {"Gr Name", "Line1"}, {"Gr Max", "0"}, {"Gr ID", "300"},
                   {"Gr slave", "<10.0.0.2,AA-01,S2>,<broken>,<10.0.0.3,AA-02,S3>,<10.0.0.4,AA-03>"}});
    QVERIFY(list.updateDevice("Line1-S1", "m", master, false));
    WDeviceGroupItem *g = list.findGroup("Line1-S1");
    QVERIFY(g);
    // Parts without three fields describe no slave; placeholders count down from 256.
    QCOMPARE(itemIds(g), (QStringList{"AA-02", "AA-01", "m"}));
    // AA-01 is first in the text and gets 256, AA-02 gets 255. The rows stand by rising "Gr ID",
    // 255, 256 and then the master's 300, so the slaves appear in reverse.
    QCOMPARE(g->findItem("AA-01", true)->deviceInfos().value("Gr ID"), QString("256"));
    QCOMPARE(g->findItem("AA-02", true)->deviceInfos().value("Gr ID"), QString("255"));
    // "0" marks the slave as known but not heard from.
    QCOMPARE(g->findItem("AA-01", true)->deviceInfos().value("Online"), QString("0"));
    QCOMPARE(g->findItem("AA-01", true)->deviceInfos().value("Gr Name"), QString("Line1"));
    // The master's group size reaches its slaves under its own key.
    QCOMPARE(g->findItem("AA-01", true)->deviceInfos().value("Gr Max"), QString("0"));
    QVERIFY(!g->findItem("AA-01", true)->deviceInfos().contains("Gr Gr Max"));
    // The same report again must find the placeholders it made before: three rows remain, not
    // five.
    QVERIFY(list.updateDevice("Line1-S1", "m", master, false));
    QCOMPARE(g->items().size(), 3);
    // A size that is not a number must not disturb the numbering. The countdown begins anew with a
    // report, so the first slave named in this one gets 256 again.
    master["Gr Max"] = "x";
    master["Gr slave"] = "<10.0.0.9,AA-09,S9>";
    list.updateDevice("Line1-S1", "m", master, false);
    QCOMPARE(g->findItem("AA-09", true)->deviceInfos().value("Gr ID"), QString("256"));
}

void TstDeviceList::refilingMovesAndDropsEmptyGroups()
{
    WDeviceList list;
    list.setMode(1);
    list.updateDevice("ID_DEVICEGROUP_UNGROUP", "u", net("U", "10.0.0.7"), false);
    list.updateDevice("Line1-123", "d", net("D", "10.0.0.8"), false);
    // The same device id under another group is a move, not a second row. "Line1-123" loses its
    // last device by it and is removed.
    list.updateDevice("Line2-456", "d", net("D", "10.0.0.8"), false);
    QVERIFY(!list.findGroup("Line1-123"));
    QCOMPARE(itemIds(list.findGroup("Line2-456")), QStringList{"d"});
    // This empties the ungrouped group too, but that one stays in the list; clear() below removes
    // it with the rest.
    list.updateDevice("Line2-456", "u", net("U", "10.0.0.7"), false);
    QVERIFY(list.findGroup("ID_DEVICEGROUP_UNGROUP"));
    list.clear();
    QVERIFY(list.groups().isEmpty());
}

void TstDeviceList::searchAndCounts()
{
    WDeviceList list;
    addAllDeviceGroups(list);
    VXDeviceInfoMap a = net("S1", "10.0.0.5", "VXS-800");
    VXDeviceInfoMap b = net("S12", "10.0.0.6", "VXS-900");
    list.updateDevice("ID_DEVGROUP_NETWORK", "a", a, false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "b", b, false);
    list.updateDevice("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT", "offLine_S1x", {{"offLine", "1"}, {"Product Name", "S1x"}}, true);
    WDeviceGroupItem *network = list.findGroup("ID_DEVGROUP_NETWORK");
    WDeviceGroupItem *virt = list.findGroup("ID_DEVGROUP_VIRTUAL");
    // Case is ignored and a part is enough: "s1" finds the serial numbers S1 and S12, and in the
    // offline group the product name S1x.
    list.setFilter("s1");
    QCOMPARE(network->title()->countLabel()->text(), QString("(2)"));
    QCOMPARE(virt->title()->countLabel()->text(), QString("(1)"));
    // Found in the product name VXS-900, so device b alone remains.
    list.setFilter("900");
    QCOMPARE(network->title()->countLabel()->text(), QString("(1)"));
    // Rows that are filtered out take no height: the title and one row, 96.
    QCOMPARE(network->height(), 40 + 56);
    QVERIFY(network->findItem("a", false)->isHidden());
    // A collapsed group stays 40 high whatever matches.
    list.setFilter("S1x");
    QCOMPARE(list.findGroup("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT")->height(), 40);
    QCOMPARE(virt->title()->countLabel()->text(), QString("(1)"));
    // The serial number is searched only while there is no alias.
    list.updateAlias("S1", "Desk");
    list.setFilter("s1");
    // S1 now goes by "Desk" and is no longer found, which leaves S12. The alias was set by serial
    // number, not by device id.
    QCOMPARE(network->title()->countLabel()->text(), QString("(1)"));
    list.setFilter("desk");
    QCOMPARE(network->title()->countLabel()->text(), QString("(1)"));
    // An empty filter brings back every row.
    list.setFilter(QString());
    QCOMPARE(network->title()->countLabel()->text(), QString("(2)"));
}

void TstDeviceList::selection()
{
    WDeviceList list;
    addAllDeviceGroups(list);
    QSignalSpy changed(&list, &WDeviceList::deviceListChanged);
    QSignalSpy clicked(&list, &WDeviceList::deviceClicked);
    // With nothing selected the answer is false, and deviceListChanged is sent once.
    QVERIFY(!list.reselectCurrent());
    QCOMPARE(changed.size(), 1);
    list.updateDevice("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT", "offLine_A", {{"offLine", "1"}, {"Product Name", "A"}}, true);
    VXDeviceInfoMap info;
    // An offline device is no candidate with false as the second argument: the returned id is
    // empty and the row stays unselected.
    QCOMPARE(list.selectFirstDevice(info, false), QString());
    QVERIFY(!list.findGroup("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT")->items().first()->isSelected());
    list.updateDevice("ID_DEVGROUP_NETWORK", "b", net("B", "10.0.0.2"), false);
    // Added after b, but its lower address puts it first, so it is the one selectFirstDevice has
    // to find.
    list.updateDevice("ID_DEVGROUP_NETWORK", "a", net("A", "10.0.0.1"), false);
    QCOMPARE(list.selectFirstDevice(info, false), QString("a"));
    QCOMPARE(info.value("Serial Number"), QString("A"));
    QCOMPARE(list.currentDevice(), qMakePair(QString("ID_DEVGROUP_NETWORK"), QString("a")));
    // Selecting from code sends no deviceClicked; the press below does.
    QCOMPARE(clicked.size(), 0);

    // A press on a row selects it through its group.
    WBaseDeviceListItem *row = list.findGroup("ID_DEVGROUP_NETWORK")->findItem("b", false);
    // The press alone selects, without a release. The event goes straight to the row, so the list
    // need not be shown.
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.last(), (QList<QVariant>{"ID_DEVGROUP_NETWORK", "b"}));
    QCOMPARE(list.currentDevice().second, QString("b"));
    QSignalSpy dclicked(&list, &WDeviceList::deviceDClicked);
    QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(dclicked.size(), 1);

    // Counted afresh here, because mouseDClick sends ordinary presses as well and these may have
    // added clicks.
    const int clicks = clicked.size();
    QVERIFY(list.reselectCurrent());
    // Selecting the current device again reports it like a click, unlike selectFirstDevice.
    QCOMPARE(clicked.size(), clicks + 1);
    list.removeDevice("b");
    // Counted after the removal, so that a signal sent by the removal itself does not matter. Now
    // the current device is gone: the answer is false as at the start, but this time without
    // deviceListChanged.
    const int before = changed.size();
    QVERIFY(!list.reselectCurrent());
    QCOMPARE(changed.size(), before);
}

void TstDeviceList::rowTexts()
{
    WDeviceList list;
    addAllDeviceGroups(list);
    list.updateDevice("ID_DEVGROUP_NETWORK", "n", net("S1", "10.0.0.5"), false);
    auto *row = qobject_cast<WDeviceListItem *>(list.findGroup("ID_DEVGROUP_NETWORK")->findItem("n", false));
    // The serial number with the address in brackets; an alias, once there is one, takes the place
    // of the serial number.
    QCOMPARE(row->infoLabel()->fullText(), QString("S1(10.0.0.5)"));
    row->updateAlias("Desk");
    QCOMPARE(row->infoLabel()->fullText(), QString("Desk(10.0.0.5)"));
    VXDeviceInfoMap withDeviceAlias = net("S1", "10.0.0.5");
    // An alias reported by the device wins over "Desk", which was set on the row, and is stored
    // under "L Alias" as well.
    withDeviceAlias["P Alias"] = "Dock";
    row->setDeviceInfos(withDeviceAlias);
    QCOMPARE(row->infoLabel()->fullText(), QString("Dock(10.0.0.5)"));
    QCOMPARE(row->deviceInfos().value("L Alias"), QString("Dock"));
    // Device text is never taken as markup.
    QCOMPARE(row->infoLabel()->textFormat(), Qt::PlainText);
    // Buttons: network rows blink only when the device says so; offline rows never.
    QVERIFY(row->isButtonShown(WDeviceListItem::Alias));
    QVERIFY(!row->isButtonShown(WDeviceListItem::Blink));
    withDeviceAlias["Supp Blink Notify"] = "1";
    row->setDeviceInfos(withDeviceAlias);
    QVERIFY(row->isButtonShown(WDeviceListItem::Blink));
    // A local device shows both buttons without having to announce "Supp Blink Notify".
    list.updateDevice("ID_DEVGROUP_LOCAL", "l", {{"Device Type", "1"}, {"Serial Number", "L1"}}, false);
    auto *local = qobject_cast<WDeviceListItem *>(list.findGroup("ID_DEVGROUP_LOCAL")->findItem("l", false));
    QVERIFY(local->isButtonShown(WDeviceListItem::Blink) && local->isButtonShown(WDeviceListItem::Alias));
    list.updateDevice("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT", "o", {{"offLine", "1"}, {"Product Name", "A"}}, true);
    auto *offline = qobject_cast<WDeviceListItem *>(
        list.findGroup("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT")->findItem("o", false));
    QVERIFY(!offline->isButtonShown(WDeviceListItem::Blink) && !offline->isButtonShown(WDeviceListItem::Alias));
    // Rows of two lines put the name above the middle; a row without a second line (the
    // demo devices) centres its name beside the picture instead of leaving a gap below.
    const auto middle = [](const QWidget *w) { return w->geometry().center().y(); };
    // Label positions are relative to the parent, so they can be compared within a row. The name
    // must be more than 5 pixels above the picture's middle in a row of two lines; a centred name
    // may be 1 pixel off for rounding.
    QVERIFY(middle(row->nameLabel()) < middle(row->pictureLabel()) - 5);
    QVERIFY(qAbs(middle(offline->nameLabel()) - middle(offline->pictureLabel())) <= 1);
}

// The row's glyph buttons read as live in every row state; a disabled one (a blink still
// running) is plainly paler.
void TstDeviceList::rowButtonStates()
{
    WDeviceList list;
    addAllDeviceGroups(list);
    list.updateDevice("ID_DEVGROUP_LOCAL", "l", {{"Device Type", "1"}, {"Serial Number", "L1"}}, false);
    auto *row = qobject_cast<WDeviceListItem *>(list.findGroup("ID_DEVGROUP_LOCAL")->findItem("l", false));
    QVERIFY(row);
    // The list has to be on screen, since the test asks the buttons for isVisible() and measures
    // the drawn row.
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Grabs the whole row and not the button, so that the background the row draws behind the
    // glyph is in the picture. The rectangle is 2 pixels smaller on each side to keep the button's
    // edge out of the measurement.
    const auto glyphContrast = [row](WDeviceListItem::Button which) {
        QPushButton *b = row->button(which);
        const QImage shot = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = b->geometry().adjusted(2, 2, -2, -2);
        return vxtest::strongest(shot, r, vxtest::commonest(shot, r));
    };
    for (WDeviceListItem::Button which : {WDeviceListItem::Blink, WDeviceListItem::Alias}) {
        QPushButton *b = row->button(which);
        QVERIFY(b && b->isVisible());
        // Text ids begin with '#', as "#IDS_ProductOffline" does, so a tool tip with that start is
        // an id that was not translated.
        QVERIFY(!b->toolTip().isEmpty() && !b->toolTip().startsWith('#'));
        const QByteArray name = b->objectName().toLatin1();
        const double normal = glyphContrast(which);
        // A live glyph needs at least 3.0 and a disabled one may have 2.0 at most, so the two
        // ranges cannot meet.
        QVERIFY2(normal >= 3.0, name + " normal " + QByteArray::number(normal));
        b->setEnabled(false);
        const double disabled = glyphContrast(which);
        QVERIFY2(disabled <= 2.0, name + " disabled " + QByteArray::number(disabled));
        b->setEnabled(true);
        // Enter and Leave are sent by hand, which makes the hover state independent of where the
        // real pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(row, &enter);
        const double hover = glyphContrast(which);
        QVERIFY2(hover >= 3.0, name + " hover " + QByteArray::number(hover));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        row->setSelected(true, "l");
        const double selected = glyphContrast(which);
        QVERIFY2(selected >= 3.0, name + " selected " + QByteArray::number(selected));
        b->setEnabled(false);
        const double selectedDisabled = glyphContrast(which);
        // On the selected background the limit is relative: with 7.0 for the live glyph, the
        // disabled one may reach 3.5.
        QVERIFY2(selectedDisabled * 2 <= selected, name + " selected disabled " + QByteArray::number(selectedDisabled));
        // Enabled and deselected again, so that the next button is measured from the same starting
        // state.
        b->setEnabled(true);
        row->setSelected(false, "l");
    }
}

void TstDeviceList::boxItem()
{
    WDeviceList list;
    addAllDeviceGroups(list);
    VXDeviceInfoMap base = net("B1", "10.0.0.20", "VXS-BASE");
    // These keys describe a hand-held reader that comes with the base. The item then has two rows,
    // the second under the id in "sub_DEVICEID".
    base.insert({{"Base Som", "1"}, {"Gun Product Name", "VXS-GUN"}, {"Gun Serial Number", "G1"}, {"sub_DEVICEID", "gun1"}});
    list.updateDevice("ID_DEVGROUP_NETWORK", "base1", base, false);
    WDeviceGroupItem *g = list.findGroup("ID_DEVGROUP_NETWORK");
    auto *box = qobject_cast<WBoxDeviceListItem *>(g->findItem("base1", false));
    QVERIFY(box && box->secondRow());
    // Two rows of 56. The group adds its title of 40 and comes to 152, so it has to use the item's
    // real height and not count items.
    QCOMPARE(box->height(), 112);
    QCOMPARE(g->height(), 40 + 112);
    // With true as its second argument findItem also reaches the row inside the box.
    QCOMPARE(g->findItem("gun1", true), box->secondRow());
    QCOMPARE(box->secondRow()->deviceInfos().value("Serial Number"), QString("G1"));

    // Collapsing while the hand-held is selected moves the selection to the base.
    QSignalSpy clicked(&list, &WDeviceList::deviceClicked);
    box->setSelected(true, "gun1");
    // The hand-held's row is about to disappear, and a selection on it would no longer be seen.
    // The move to the base is reported once through deviceClicked, so listeners follow it.
    QTest::mouseClick(box->firstRow()->expandButton(), Qt::LeftButton);
    QCOMPARE(box->height(), 56);
    QCOMPARE(g->height(), 40 + 56);
    QVERIFY(box->firstRow()->isSelected() && !box->secondRow()->isSelected());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.last().at(1).toString(), QString("base1"));

    // The other hand-held keys are still in the map: without the product name there is no second
    // row.
    base.remove("Gun Product Name");
    list.updateDevice("ID_DEVGROUP_NETWORK", "base1", base, false);
    QVERIFY(!box->secondRow());
    QCOMPARE(box->height(), 56);
}

void TstDeviceList::catalogueRejects()
{
    // Once the catalogue is loaded, models it does not know are refused. It is shared state, so it
    // is released at the end and not left in place for the next slot.
    VXDeviceConfigs::initInstance();
    WDeviceList list;
    addAllDeviceGroups(list);
    WDeviceGroupItem *network = list.findGroup("ID_DEVGROUP_NETWORK");
    // The group refuses the model itself, not just the list that calls it, and neither way may
    // leave a row behind.
    QVERIFY(!network->addDevice("x", net("X", "10.0.0.1", "NO-SUCH-MODEL")));
    QVERIFY(!list.updateDevice("ID_DEVGROUP_NETWORK", "x", net("X", "10.0.0.1", "NO-SUCH-MODEL"), false));
    QVERIFY(network->items().isEmpty());
    // Known models are listed with or without the maker's prefix.
    QVERIFY(list.updateDevice("ID_DEVGROUP_NETWORK", "y", net("Y", "10.0.0.2", "FR100"), false));
    QCOMPARE(network->items().size(), 1);

    // A known master's slave that is not heard from has no product name of its own: it is
    // listed all the same, in grey, saying it is off line; the slave on line is not grey.
    list.setMode(1);
    VXDeviceInfoMap master = net("M1", "10.0.0.5", "VXS-FR100");
    master.insert({{"Gr En", "1"}, {"Gr Role", "1"}, {"Gr Name", "Line A"}, {"Gr Max", "0"}, {"Gr ID", "300"},
                   {"Gr slave", "<10.0.0.6,AA-04,S4>,<10.0.0.7,AA-05,S5>"}});
    // This slave reports before its master does. Its "MAC Address" matches the master's first
    // entry, so that entry must not add a second row.
    VXDeviceInfoMap slave = net("S4", "10.0.0.6", "VXS-FR100");
    slave.insert({{"Gr En", "1"}, {"Gr Role", "2"}, {"Gr Name", "Line A"}, {"Gr ID", "256"}, {"MAC Address", "AA-04"}});
    QVERIFY(list.updateDevice("Line A-M1", "AA-04", slave, false));
    QVERIFY(list.updateDevice("Line A-M1", "m1", master, false));
    WDeviceGroupItem *line = list.findGroup("Line A-M1");
    QVERIFY(line);
    // AA-05 is the second entry and counts down to 255, so it stands before AA-04 with 256 and the
    // master with 300.
    QCOMPARE(itemIds(line), (QStringList{"AA-05", "AA-04", "m1"}));
    auto *off = qobject_cast<WDeviceListItem *>(line->findItem("AA-05", true));
    auto *on = qobject_cast<WDeviceListItem *>(line->findItem("AA-04", true));
    QVERIFY(off && on);
    QVERIFY(off->isShownOffline());
    QVERIFY(!on->isShownOffline());
    // With no product name to show, the name line carries the translated offline text, while the
    // serial number from the master's entry still tells which reader it is.
    QCOMPARE(off->nameLabel()->fullText(), VXI18nUtil::translate("#IDS_ProductOffline"));
    QVERIFY(off->infoLabel()->fullText().contains("S5"));
    QVERIFY(off->nameLabel()->palette().color(QPalette::WindowText) != on->nameLabel()->palette().color(QPalette::WindowText));
    // The slave heard from later, under an id other than its MAC address, takes the
    // placeholder's place: one row per reader.
    VXDeviceInfoMap heard = net("S5", "10.0.0.7", "VXS-FR100");
    heard.insert({{"Gr En", "1"}, {"Gr Role", "2"}, {"Gr Name", "Line A"}, {"Gr ID", "255"}, {"MAC Address", "AA-05"}});
    QVERIFY(list.updateDevice("Line A-M1", "dev-5", heard, false));
    // The match is made by "MAC Address", since "dev-5" differs from the placeholder's id. Its "Gr
    // ID" of 255 keeps the row in the same place.
    QCOMPARE(itemIds(line), (QStringList{"dev-5", "AA-04", "m1"}));
    // The master still names AA-05 in its report. The row "dev-5" stands for that address, so no
    // placeholder may come back.
    QVERIFY(list.updateDevice("Line A-M1", "m1", master, false));
    QCOMPARE(itemIds(line), (QStringList{"dev-5", "AA-04", "m1"}));
    // An unknown master's slaves are not listed, as the master is not.
    VXDeviceInfoMap stranger = master;
    stranger["Product Name"] = "NO-SUCH-MODEL";
    stranger["Gr slave"] = "<10.0.0.9,AA-09,S9>";
    // The group exists and is in use, so the refusal comes from the model. It has to be decided
    // before the slaves are listed, or AA-09 would be left without a master.
    QVERIFY(!list.updateDevice("Line A-M1", "m9", stranger, false));
    QVERIFY(!line->findItem("AA-09", true));
    VXDeviceConfigs::release();
}

namespace {
// The darkest pixel of a row's name as drawn: the colour its text reads in.
int nameInk(WDeviceListItem *row)
{
    // qGray runs from 0 for black to 255 for white, so a paler name gives a higher result. An
    // image without pixels would give 255.
    const QImage image = row->nameLabel()->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}
} // namespace

// Rows of readers that answer read alike however they got there: never selected, selected and
// left, or a placeholder replaced by its reader's own report. Only a reader known but silent
// is drawn grey. The replaced placeholder takes the place its reader's position gives it.
void TstDeviceList::greyMarksOnlyTheSilent()
{
    VXDeviceConfigs::initInstance();
    WDeviceList list;
    addAllDeviceGroups(list);
    list.setMode(1);
    // Large enough for the rows of both groups, and shown, as the colours are measured on drawn
    // labels.
    list.resize(340, 700);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.updateDevice("ID_DEVGROUP_NETWORK", "fresh", net("F", "10.0.0.1", "VXS-FR100"), false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "left", net("L", "10.0.0.2", "VXS-FR100"), false);
    list.updateDevice("ID_DEVGROUP_NETWORK", "current", net("C", "10.0.0.3", "VXS-FR100"), false);
    WDeviceGroupItem *network = list.findGroup("ID_DEVGROUP_NETWORK");
    // "left" is selected and then loses the selection to "current". This is the case of a row that
    // must return to its normal colour; "fresh" is not touched.
    QTest::mousePress(network->findItem("left", false), Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mousePress(network->findItem("current", false), Qt::LeftButton, {}, QPoint(40, 20));
    // The master lists three slaves; two answer, each with its own place in the group.
    VXDeviceInfoMap master = net("M1", "10.0.0.5", "VXS-FR100");
    // The master's own "Gr ID" is 1, so it comes first. Its silent slaves count down from 256:
    // AA-01 gets 256, AA-05 255 and AA-04 254.
    master.insert({{"Gr En", "1"}, {"Gr Role", "1"}, {"Gr Name", "Line"}, {"Gr Max", "0"}, {"Gr ID", "1"},
                   {"Gr slave", "<10.0.0.6,AA-01,FR1>,<10.0.0.7,AA-05,FR5>,<10.0.0.8,AA-04,FR4>"}});
    QVERIFY(list.updateDevice("Line-M1", "m1", master, false));
    WDeviceGroupItem *line = list.findGroup("Line-M1");
    QVERIFY(line);
    const struct
    {
        const char *mac, *sn, *ip, *id;
    } slaves[] = {{"AA-01", "FR1", "10.0.0.6", "2"}, {"AA-04", "FR4", "10.0.0.8", "3"}};
    for (const auto &s : slaves) {
        VXDeviceInfoMap slave = net(s.sn, s.ip, "VXS-FR100");
        slave.insert({{"Gr En", "1"}, {"Gr Role", "2"}, {"Gr Name", "Line"}, {"Gr ID", s.id}, {"MAC Address", s.mac}});
        // The id equals the placeholder's, so the report reaches that very row, which must lose
        // its grey and move to its new position.
        QVERIFY(list.updateDevice("Line-M1", s.mac, slave, false));
    }
    // By the placeholder numbers AA-01 would be last with 256. Its own report says 2, which puts
    // it right behind the master; AA-04 follows with 3, and the silent AA-05 stays at 255.
    QCOMPARE(itemIds(line), (QStringList{"m1", "AA-01", "AA-04", "AA-05"}));
    // Moves the pointer to the lower right corner, away from the rows, so that none is drawn in
    // its hover state. processEvents lets the repaint happen before the colours are read.
    QTest::mouseMove(&list, QPoint(330, 690));
    QCoreApplication::processEvents();

    auto row = [](WDeviceGroupItem *g, const char *id) { return qobject_cast<WDeviceListItem *>(g->findItem(id, false)); };
    // The row that was never selected is the measure for the others.
    const int normal = nameInk(row(network, "fresh"));
    const struct
    {
        WDeviceListItem *item;
        bool grey;
    } cases[] = {{row(network, "left"), false}, {row(line, "AA-01"), false}, {row(line, "AA-04"), false},
                 {row(line, "m1"), false}, {row(line, "AA-05"), true}};
    for (const auto &c : cases) {
        QVERIFY(c.item);
        // Checks the flag first and the drawn colour after it: a row could report the right state
        // and still be painted in the wrong colour.
        QCOMPARE(c.item->isShownOffline(), c.grey);
        const int ink = nameInk(c.item);
        // 0x14 is 20 grey levels: if the normal name measures 30, the silent reader's must be 50
        // or more, while the others must lie between 26 and 34.
        if (c.grey)
            QVERIFY2(ink >= normal + 0x14, qPrintable(QString("%1 against %2").arg(ink).arg(normal)));
        else
            QVERIFY2(qAbs(ink - normal) <= 4, qPrintable(c.item->objectName() + QString(": %1 against %2").arg(ink).arg(normal)));
    }
    QVERIFY(vxtest::shootScreen(&list, "devicelist-grey-only-offline"));
    VXDeviceConfigs::release();
}

MW_TEST_MAIN(TstDeviceList)
#include "tst_devicelist.moc"
