// The home page's device list panel: how reported devices are filed into the three lists,
// refresh, the two views, network-group editing, search, a device going silent, the log
// port registry, one round of real discovery against the fake network readers, and the demo's
// peers still listed after more output than a pipe holds.
#include "../common/mainwindowtest.h"
#include "devicealiasdlg.h"
#include "devicelistwidget.h"
#include "vxdevicelogconnectmanager.h"
#include "usbdevicemanager.h"
#include "vxdeviceconfigs.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"
#include "wdialogex.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

namespace {
// Filled by keepLog() while that handler is installed. It outlives a single test, so whoever
// counts entries clears it first.
QStringList g_logged;
// Takes the handler that qInstallMessageHandler() returns. keepLog() calls it without a null
// check, so it has to be set whenever keepLog() is the active handler.
QtMessageHandler g_previous = nullptr;
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Only the main window's logging category is recorded, so warnings from Qt or other modules
    // can't change the counts a test makes.
    if (qstrcmp(context.category, "vx.mainwindow") == 0)
        g_logged << text;
    // Every message is passed on, recorded or not, so the test's normal output stays complete.
    g_previous(type, context, text);
}

// Every (group id, device id) of a list, as "group/device".
QStringList filed(WDeviceList *list)
{
    QStringList out;
    for (WDeviceGroupItem *g : list->groups())
        for (WBaseDeviceListItem *item : g->items())
            out << g->objectName() + "/" + item->objectName();
    return out;
}
// The group id is the part before the first slash: "ID_DEVGROUP_NETWORK/g1" gives
// "ID_DEVGROUP_NETWORK". Rows in virtual groups are dropped, which leaves the reported devices.
QStringList discovered(WDeviceList *list)
{
    QStringList out;
    for (const QString &s : filed(list))
        if (!WDeviceList::isVirtualGroup(s.section('/', 0, 0)))
            out << s;
    return out;
}
} // namespace

// Each test builds its own panel and mostly plays the readers itself by emitting the signals of
// the VXDeviceKit singleton. The log registry, the USB manager, the configuration and the
// environment are shared by the whole process, so a test that depends on their state sets it
// first. Qt Test runs the slots in the order declared here.
class TstDeviceListPanel : public QObject
{
    Q_OBJECT
private slots:
    void filing_data();
    void filing();
    void editingFreezesGroupLists();
    void refreshAndLogRegistry();
    void views();
    void groupEditing();
    void search();
    void selectedDeviceGoesSilent();
    void realDiscovery();
    void demoPeersListedAfterMuchOutput();
    // This test loads the model catalogue into a singleton, which keeps it after the test. A test
    // declared after this one would start with that catalogue in place.
    void unknownModelsCountedAndLoggedOnce();
};

// Each row gives the reported values and the rows expected in the all, group and edit lists. The
// device id is "d" throughout.
void TstDeviceListPanel::filing_data()
{
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::addColumn<QStringList>("all");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("edit");
    const VXDeviceInfoMap base{{"Serial Number", "S1"}, {"Product Name", "VXS-FR100"}, {"Ip Address", "127.0.0.9"}};
    // Works on a copy, so the keys one row adds don't leak into the next.
    auto with = [&](std::initializer_list<std::pair<const char *, const char *>> extra) {
        VXDeviceInfoMap m = base;
        for (const auto &e : extra)
            m.insert(e.first, e.second);
        return m;
    };
    // "Device Type" 1 makes the device local. That outweighs "Supp Gr" and "Gr En", both 1 here:
    // neither group list gets a row.
    QTest::newRow("local with group keys and a log port")
        << with({{"Device Type", "1"}, {"Supp Gr", "1"}, {"Gr En", "1"}, {"Log Port", "9"}})
        << QStringList{"ID_DEVGROUP_LOCAL/d"} << QStringList{} << QStringList{};
    QTest::newRow("network, no group support") << base << QStringList{"ID_DEVGROUP_NETWORK/d"} << QStringList{}
                                               << QStringList{};
    // Only "Supp Gr" exactly 1 opens the group lists. With 2, or with text as in the next row, a
    // "Gr En" of 0 has no effect.
    QTest::newRow("Supp Gr 2") << with({{"Supp Gr", "2"}, {"Gr En", "0"}}) << QStringList{"ID_DEVGROUP_NETWORK/d"}
                               << QStringList{} << QStringList{};
    QTest::newRow("Supp Gr text") << with({{"Supp Gr", "yes"}, {"Gr En", "0"}})
                                  << QStringList{"ID_DEVGROUP_NETWORK/d"} << QStringList{} << QStringList{};
    // The group id joins name and master serial: "Line-A" and "M9" give "Line-A-M9". The name has
    // a dash of its own, so the id can't be split back at the first dash. A grouped device stays
    // out of the edit list, which takes ungrouped ones.
    QTest::newRow("grouped: Gr Name-Gr Mst SN")
        << with({{"Supp Gr", "1"}, {"Gr En", "1"}, {"Gr Role", "2"}, {"Gr Name", "Line-A"}, {"Gr Mst SN", "M9"}})
        << QStringList{"ID_DEVGROUP_NETWORK/d"} << QStringList{"Line-A-M9/d"} << QStringList{};
    QTest::newRow("ungrouped") << with({{"Supp Gr", "1"}, {"Gr En", "0"}}) << QStringList{"ID_DEVGROUP_NETWORK/d"}
                               << QStringList{"ID_DEVICEGROUP_UNGROUP/d"} << QStringList{"ID_DEVICEGROUP_UNGROUP/d"};
    QTest::newRow("missing Gr En counts as 0")
        << with({{"Supp Gr", "1"}}) << QStringList{"ID_DEVGROUP_NETWORK/d"}
        << QStringList{"ID_DEVICEGROUP_UNGROUP/d"} << QStringList{"ID_DEVICEGROUP_UNGROUP/d"};
    // 3 is neither ungrouped (0) nor grouped (1), so the device shows in the list of all devices
    // only.
    QTest::newRow("Gr En 3") << with({{"Supp Gr", "1"}, {"Gr En", "3"}}) << QStringList{"ID_DEVGROUP_NETWORK/d"}
                             << QStringList{} << QStringList{};
}

void TstDeviceListPanel::filing()
{
    QFETCH(VXDeviceInfoMap, info);
    QFETCH(QStringList, all);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, edit);
    DeviceListWidget panel;
    // The registry outlives the panel. Without this, an entry "d" from elsewhere could fail the
    // contains() check below.
    VXDeviceLogConnectManager::instance()->clear();
    // The lists are compared straight after this emit, with no event loop in between, so the panel
    // has to file the device within the signal call.
    emit VXDeviceKit::Instance()->deviceUpdated("d", info);
    // filter("/d") keeps only rows whose text contains "/d", so other rows in the lists don't
    // disturb the comparison.
    QCOMPARE(discovered(panel.allDevicesList()).filter("/d"), all);
    QCOMPARE(filed(panel.groupDevicesList()).filter("/d"), groups);
    QCOMPARE(filed(panel.editGroupList()).filter("/d"), edit);
    // A local device's "Log Port" is not registered.
    QVERIFY(!VXDeviceLogConnectManager::instance()->contains("d"));
    // Only the grouped data row gets here. The title shows the group name alone, although the id
    // "Line-A-M9" also carries the master's serial.
    if (!groups.isEmpty() && groups.first().startsWith("Line"))
        QCOMPARE(panel.groupDevicesList()->findGroup("Line-A-M9")->title()->titleLabel()->text(), QString("Line-A"));
}

void TstDeviceListPanel::editingFreezesGroupLists()
{
    DeviceListWidget panel;
    VXDeviceKit *kit = VXDeviceKit::Instance();
    // Editing has to start before the devices are reported, because the test is about reports that
    // arrive during it.
    panel.OnGroupEditBtnClicked();
    QVERIFY(panel.isEditingNetGroup());
    // Outside editing, g1 would go to the ungrouped group of both group lists and g2 to a group
    // "A-M". Here both may reach the list of all devices only.
    emit kit->deviceUpdated("g1", {{"Serial Number", "G1"}, {"Supp Gr", "1"}, {"Gr En", "0"}});
    emit kit->deviceUpdated("g2", {{"Serial Number", "G2"}, {"Supp Gr", "1"}, {"Gr En", "1"},
                                   {"Gr Name", "A"}, {"Gr Mst SN", "M"}});
    QVERIFY(discovered(panel.allDevicesList()).contains("ID_DEVGROUP_NETWORK/g1"));
    QVERIFY(discovered(panel.allDevicesList()).contains("ID_DEVGROUP_NETWORK/g2"));
    QVERIFY(filed(panel.groupDevicesList()).isEmpty());
    QVERIFY(filed(panel.editGroupList()).isEmpty());
    // Only the host's refresh fills the edit list: maps with "Gr En" exactly "0", by serial.
    panel.editNetGroupListRefresh({{{"Serial Number", "G1"}, {"Gr En", "0"}},
                                   {{"Serial Number", "G2"}, {"Gr En", "1"}},
                                   {{"Serial Number", "G3"}},
                                   {{"Serial Number", "G4"}, {"Gr En", "00"}}});
    // Of the four maps only G1 passes. G3 lacks the key and G4's "00" is not the text "0". This is
    // stricter than filing by deviceUpdated, where a missing "Gr En" counts as 0.
    QCOMPARE(filed(panel.editGroupList()), QStringList{"ID_DEVICEGROUP_UNGROUP/G1"});
    // An empty refresh removes the rows, but the ungrouped group itself has to remain.
    panel.editNetGroupListRefresh({});
    QVERIFY(filed(panel.editGroupList()).isEmpty());
    QVERIFY(panel.editGroupList()->findGroup("ID_DEVICEGROUP_UNGROUP"));
    // Ends the editing. groupEditing() shows that the shared USBDeviceManager is disabled during
    // editing and enabled again by this call.
    panel.RebackDeviceListWidget();
}

void TstDeviceListPanel::refreshAndLogRegistry()
{
    DeviceListWidget panel;
    VXDeviceKit *kit = VXDeviceKit::Instance();
    VXDeviceLogConnectManager *logs = VXDeviceLogConnectManager::instance();
    logs->clear();
    // Neither device has a "Device Type", so both are filed as network devices. Only n1 enters the
    // log registry: n2's "Log Port" is empty.
    emit kit->deviceUpdated("n1", {{"Serial Number", "N1"}, {"Log Port", "36600"}, {"Supp Gr", "1"}, {"Gr En", "0"}});
    emit kit->deviceUpdated("n2", {{"Serial Number", "N2"}, {"Log Port", ""}, {"Supp Gr", "1"}, {"Gr En", "1"},
                                   {"Gr Name", "A"}, {"Gr Mst SN", "M"}});
    QVERIFY(logs->contains("n1"));
    QVERIFY(!logs->contains("n2"));
    // The two groups are the ungrouped one with n1 and "A-M" with n2.
    QCOMPARE(panel.groupDevicesList()->groups().size(), 2);

    // A virtual hand-held entry that no reader reports. It shows below that refreshing and ageing
    // out leave virtual rows alone.
    QVERIFY(panel.allDevicesList()->updateDevice("ID_DEVICEGROUP_VIRTUAL_HAND_HELD", "offLine_X",
                                                 {{"offLine", "1"}, {"Product Name", "X"}}, true));
    // filed() counts all rows and discovered() leaves out the virtual ones, so the difference is
    // the number of virtual rows.
    const int virtuals = filed(panel.allDevicesList()).size() - discovered(panel.allDevicesList()).size();
    QVERIFY(virtuals > 0);
    QSignalSpy changed(&panel, &DeviceListWidget::deviceListChanged);
    // Two log dialogs hold the registry; it is cleared only once both let go.
    VXDeviceLogConnectManager::holdRegistry();
    VXDeviceLogConnectManager::holdRegistry();
    // The first pass leaves one holder, so the refresh keeps n1. The second leaves none, and the
    // refresh clears the registry.
    for (bool keepLogs : {true, false}) {
        VXDeviceLogConnectManager::releaseRegistry();
        panel.OnBtnRefreshClicked();
        QCOMPARE(logs->contains("n1"), keepLogs);
    }
    // With the last holder gone, the application property has to read as false again.
    QVERIFY(!qApp->property("LOG_CONN_NO_FRESH").toBool());
    QCOMPARE(changed.size(), 2);
    // The rows stay while the readers answer again (none does here).
    QVERIFY(!discovered(panel.allDevicesList()).isEmpty());
    // Unlike the list of all devices, the group lists are emptied at once by a refresh. The edit
    // list keeps its ungrouped group, now without rows.
    QVERIFY(panel.groupDevicesList()->groups().isEmpty());
    QVERIFY(filed(panel.editGroupList()).isEmpty());
    QVERIFY(panel.editGroupList()->findGroup("ID_DEVICEGROUP_UNGROUP"));
    // A USB change refreshes as well.
    panel.OnDeviceChange(false, true, "/dev/x", 0);
    QCOMPARE(changed.size(), 3);
    // Once they had their time, the silent readers' rows go; the virtual ones stay.
    QTRY_VERIFY_WITH_TIMEOUT(discovered(panel.allDevicesList()).isEmpty(), 10000);
    // The total has to equal the number taken before the refreshes, so no virtual row was lost or
    // added.
    QCOMPARE(filed(panel.allDevicesList()).size(), virtuals);
}

void TstDeviceListPanel::views()
{
    DeviceListWidget panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    VXDeviceKit *kit = VXDeviceKit::Instance();
    emit kit->deviceUpdated("v1", {{"Serial Number", "V1"}, {"Supp Gr", "1"}, {"Gr En", "0"}});
    QCOMPARE(panel.currentList(), panel.allDevicesList());
    // The button of the current view is disabled and the other one enabled, so exactly one switch
    // is possible at a time.
    QVERIFY(!panel.listButton()->isEnabled() && panel.groupButton()->isEnabled());
    // Editing groups belongs to the group view and searching to the list view, so one of the two
    // controls is hidden in each view.
    QVERIFY(panel.groupEditButton()->isHidden() && !panel.searchEdit()->isHidden());

    QSignalSpy clicked(&panel, &DeviceListWidget::deviceClicked);
    QTest::mouseClick(panel.groupButton(), Qt::LeftButton);
    QCOMPARE(panel.currentList(), panel.groupDevicesList());
    QCOMPARE(panel.listStack()->currentWidget(), panel.groupDevicesList());
    QVERIFY(panel.listButton()->isEnabled() && !panel.groupButton()->isEnabled());
    QVERIFY(!panel.groupEditButton()->isHidden() && panel.searchEdit()->isHidden());
    // Nothing has been selected yet, so switching views must not announce a device.
    QVERIFY(clicked.isEmpty());
    // A row of the group list is found and announced as well.
    emit panel.groupDevicesList()->deviceClicked("ID_DEVICEGROUP_UNGROUP", "v1");
    QCOMPARE(clicked.size(), 1);
    // The selection is stored in the panel rather than in one list, which is why the list view can
    // announce it after the switch below.
    QCOMPARE(panel.selectedDeviceId(), QString("v1"));

    QTest::mouseClick(panel.listButton(), Qt::LeftButton);
    QCOMPARE(panel.currentList(), panel.allDevicesList());
    QVERIFY(panel.groupEditButton()->isHidden() && !panel.searchEdit()->isHidden());
    // The list view announces the stored selection.
    QCOMPARE(clicked.last().at(0).toString(), QString("v1"));
}

void TstDeviceListPanel::groupEditing()
{
    DeviceListWidget panel;
    VXDeviceKit *kit = VXDeviceKit::Instance();
    emit kit->deviceUpdated("e1", {{"Serial Number", "E1"}, {"Supp Gr", "1"}, {"Gr En", "0"}});
    emit kit->deviceUpdated("e2", {{"Serial Number", "E2"}, {"Supp Gr", "1"}, {"Gr En", "1"}, {"Gr Role", "2"},
                                   {"Gr Name", "B"}, {"Gr Mst SN", "M"}});
    QTest::mouseClick(panel.groupButton(), Qt::LeftButton);
    // QSignalSpy can store the signal's argument only if its type is registered under the name
    // used in the signal's signature.
    qRegisterMetaType<QList<VXDeviceInfoMap>>("QList<VXDeviceInfoMap>");
    QSignalSpy ready(&panel, &DeviceListWidget::readyToEditNetGroup);
    QSignalSpy finish(&panel, &DeviceListWidget::finishEditNetGroup);
    QTest::mouseClick(panel.groupEditButton(), Qt::LeftButton);
    QVERIFY(panel.isEditingNetGroup());
    // USB handling is suspended for as long as the editing lasts, and it must be enabled again
    // when the editing ends.
    QVERIFY(!USBDeviceManager::instance()->isEnabled());
    // Page 1 of the header holds the controls for editing, page 0 the normal ones.
    QCOMPARE(panel.headerStack()->currentIndex(), 1);
    QCOMPARE(panel.listStack()->currentWidget(), panel.editGroupList());
    QCOMPARE(ready.size(), 1);
    QStringList serials;
    // The host receives the full maps of grouped and ungrouped devices alike. They are sorted by
    // serial because their order is not part of the check.
    for (const VXDeviceInfoMap &m : ready.first().first().value<QList<VXDeviceInfoMap>>())
        serials << m.value("Serial Number");
    serials.sort();
    QCOMPARE(serials, (QStringList{"E1", "E2"}));
    // The edit list hands a device over to the host.
    QSignalSpy add(&panel, &DeviceListWidget::addDevToNetGroup);
    emit panel.editGroupList()->addDevToNetGroup({{"Serial Number", "E1"}});
    QCOMPARE(add.size(), 1);
    // The button only asks the host to finish, by way of finishEditNetGroup.
    // RebackDeviceListWidget() does the actual leaving.
    panel.headerStack()->widget(1)->findChild<QPushButton *>("btnReback")->click();
    QCOMPARE(finish.size(), 1);
    QVERIFY(panel.isEditingNetGroup()); // the host ends the editing

    QSignalSpy changed(&panel, &DeviceListWidget::deviceListChanged);
    panel.RebackDeviceListWidget();
    QVERIFY(!panel.isEditingNetGroup());
    QVERIFY(USBDeviceManager::instance()->isEnabled());
    QCOMPARE(panel.headerStack()->currentIndex(), 0);
    // Back to the view that was current, refreshed.
    QCOMPARE(panel.currentList(), panel.groupDevicesList());
    QCOMPARE(panel.listStack()->currentWidget(), panel.groupDevicesList());
    QVERIFY(!changed.isEmpty());
    // No reader answers for e1 and e2, so the refresh that ended the editing finally removes their
    // rows.
    QTRY_VERIFY_WITH_TIMEOUT(discovered(panel.allDevicesList()).isEmpty(), 10000);
}

void TstDeviceListPanel::search()
{
    DeviceListWidget panel;
    VXDeviceKit *kit = VXDeviceKit::Instance();
    emit kit->deviceUpdated("s1", {{"Serial Number", "ALPHA1"}, {"Product Name", "VXS-FR100"}});
    emit kit->deviceUpdated("s2", {{"Serial Number", "BETA2"}, {"P Alias", "Dock"}, {"Product Name", "VXS-FR100"}});
    emit kit->deviceUpdated("s3", {{"Serial Number", "GAMMA3"}, {"Ip Address", "127.0.0.77"}, {"Product Name", "X"}});
    // Reads each row's match flag instead of its visibility, since this panel is never shown.
    const auto visible = [&] {
        QStringList out;
        for (WBaseDeviceListItem *item : panel.allDevicesList()->findGroup("ID_DEVGROUP_NETWORK")->items())
            if (item->isMatched())
                out << item->objectName();
        out.sort();
        return out;
    };
    struct Case {
        const char *text;
        QStringList rows;
    };
    const Case cases[] = {
        {"", {"s1", "s2", "s3"}},
        {"alpha", {"s1"}},
        {"beta", {}}, // a serial number is searched only in rows without alias
        {"dock", {"s2"}},
        {".0.77", {"s3"}},
        {"vxs-fr", {"s1", "s2"}},
    };
    QSignalSpy clicked(&panel, &DeviceListWidget::deviceClicked);
    for (const Case &c : cases) {
        // The rows are compared right after the text is set, so filtering has to happen without a
        // delay.
        panel.searchEdit()->setText(c.text);
        QCOMPARE(visible(), c.rows);
    }
    // Searching also announces a device through deviceClicked, at least once over these cases.
    QVERIFY(!clicked.isEmpty());
}

void TstDeviceListPanel::selectedDeviceGoesSilent()
{
    DeviceListWidget panel;
    VXDeviceKit *kit = VXDeviceKit::Instance();
    emit kit->deviceUpdated("o1", {{"Serial Number", "O1"}, {"Supp Gr", "1"}, {"Gr En", "0"}});
    emit kit->deviceUpdated("o2", {{"Serial Number", "O2"}});
    QSignalSpy clicked(&panel, &DeviceListWidget::deviceClicked);
    QSignalSpy changed(&panel, &DeviceListWidget::deviceListChanged);
    // A click on the row (the list's own handling, which remembers it).
    QVERIFY(QMetaObject::invokeMethod(panel.allDevicesList(), "OnDeviceClicked",
                                      Q_ARG(QString, "ID_DEVGROUP_NETWORK"), Q_ARG(QString, "o1")));
    QCOMPARE(clicked.last().at(0).toString(), QString("o1"));
    // The selected row leaves the list of all devices, and the panel announces the remaining
    // device o2 in its place.
    emit kit->deviceOffLine("o1");
    QCOMPARE(clicked.last().at(0).toString(), QString("o2"));
    // The group list keeps its row; the stored selection stays.
    QVERIFY(filed(panel.groupDevicesList()).contains("ID_DEVICEGROUP_UNGROUP/o1"));
    QCOMPARE(panel.selectedDeviceId(), QString("o1"));
    // A device that was not selected goes without a word.
    const int before = clicked.size();
    emit kit->deviceOffLine("nobody");
    QCOMPARE(clicked.size(), before);
    emit kit->deviceOffLine("o2");
    // The spy has been counting since before the click, so the three silent devices together cause
    // a single deviceListChanged.
    QCOMPARE(changed.size(), 1);
}

void TstDeviceListPanel::realDiscovery()
{
    // A failed check returns before the "quit" at the end. The destructor of QProcess then kills
    // the process.
    QProcess fake;
    // Errors go straight to the test's own output, so only the peer's standard output has to be
    // searched for the READY line.
    fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // On a port of its own, which this process's discovery is pointed at.
    fake.start("python3", {VX_SOURCE_DIR "/tests/peers/fakedevice_udp.py", "--scenario",
                           VX_SOURCE_DIR "/tests/mainwindow/data/discovery_groups.json", "--port", "0"});
    QByteArray ready;
    // Output may arrive in pieces, so only whole lines are read. The loop ends at READY, or with
    // an empty result after 20 seconds of silence or when the process exits.
    while (ready.isEmpty() && fake.waitForReadyRead(20000))
        while (ready.isEmpty() && fake.canReadLine()) {
            const QByteArray line = fake.readLine().trimmed();
            if (line.startsWith("READY"))
                ready = line;
        }
    // The port is whatever follows the last colon. An empty or unreadable line gives 0, which the
    // next check reports as a failure.
    const quint16 port = ready.mid(ready.lastIndexOf(':') + 1).toUShort();
    QVERIFY2(port != 0, ready.constData());
    // Set before the panel is created, so that its discovery already finds the port.
    qputenv("VX_DISCOVERY_PORT", QByteArray::number(port));
    VXDeviceLogConnectManager::instance()->clear();
    {
        DeviceListWidget panel;
        QTRY_VERIFY_WITH_TIMEOUT(discovered(panel.allDevicesList()).size() >= 3, 8000);
        // The ids come from discovery and are not known beforehand, so rows are looked up by
        // serial number. An empty result means the device is not listed.
        const auto idOf = [&](const QString &sn) {
            for (WDeviceGroupItem *g : panel.allDevicesList()->groups())
                for (WBaseDeviceListItem *item : g->items())
                    if (item->deviceInfos().value("Serial Number") == sn)
                        return item->objectName();
            return QString();
        };
        const QString master = idOf("GM1"), ungrouped = idOf("GU1"), plain = idOf("NG1");
        QVERIFY(!master.isEmpty() && !ungrouped.isEmpty() && !plain.isEmpty());
        // The master's own serial completes the group id: name "Line A" and serial GM1 give "Line
        // A-GM1".
        QTRY_VERIFY(filed(panel.groupDevicesList()).contains("Line A-GM1/" + master));
        QVERIFY(filed(panel.groupDevicesList()).contains("ID_DEVICEGROUP_UNGROUP/" + ungrouped));
        QVERIFY(filed(panel.editGroupList()).contains("ID_DEVICEGROUP_UNGROUP/" + ungrouped));
        QVERIFY(filed(panel.groupDevicesList()).filter(plain).isEmpty());
        QVERIFY(VXDeviceLogConnectManager::instance()->contains(master));

        // An alias set on the device shows in all three lists.
        QTimer::singleShot(0, [&] {
            // Runs inside the modal dialog's own event loop. The emit below comes back only when
            // the dialog closes, so this timer has to be queued before it.
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DeviceAliasEditDlg *>(QApplication::activeModalWidget()), 3000);
            auto *dlg = qobject_cast<DeviceAliasEditDlg *>(QApplication::activeModalWidget());
            dlg->aliasEdit()->setText("Dock 7");
            dlg->okButton()->click();
        });
        // When this returns, the dialog has been confirmed and the new alias has to be in all
        // three lists.
        emit panel.allDevicesList()->editAlias(ungrouped);
        for (WDeviceList *list : {panel.allDevicesList(), panel.groupDevicesList(), panel.editGroupList()}) {
            VXDeviceInfoMap info;
            QVERIFY(list->deviceInfos(ungrouped, info));
            QCOMPARE(info.value("L Alias"), QString("Dock 7"));
        }
    }
    fake.write("quit\n");
    if (!fake.waitForFinished(2000))
        fake.kill();
}

void TstDeviceListPanel::demoPeersListedAfterMuchOutput()
{
    // The demo's launcher with its peers, on a discovery port of their own.
    QProcess demo;
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.start("python3", {VX_SOURCE_DIR "/scripts/demo_peers.py", "--hold", "--discovery-port", "0"});
    // Settings announced by the launcher as lines of the form "ENV NAME=value". They are applied
    // to this process later and removed again by the guard.
    QMap<QByteArray, QByteArray> env;
    QByteArray reader;
    // Stays at -1 until a READY line gives the count. A READY with 0 also ends the loop but fails
    // the check further down.
    int peers = -1;
    while (peers < 0 && demo.waitForReadyRead(20000))
        while (peers < 0 && demo.canReadLine()) {
            const QByteArray line = demo.readLine().trimmed();
            // The value starts after the first equals sign, so it may contain more of them. The
            // name is the text between "ENV " and that sign.
            if (line.startsWith("ENV "))
                env.insert(line.mid(4).split('=').value(0), line.mid(line.indexOf('=') + 1));
            else if (line.startsWith("PEER spare-reader-2 "))
                reader = line;
            else if (line.startsWith("READY "))
                peers = line.mid(6).toInt();
        }
    // Stopped by its own word whatever the outcome: a killed launcher leaves its folder behind.
    const auto stop = qScopeGuard([&] {
        // The guard works on env itself, so it removes whatever was collected, even when a check
        // fails halfway.
        for (auto it = env.cbegin(); it != env.cend(); ++it)
            qunsetenv(it.key().constData());
        demo.write("quit\n");
        demo.waitForFinished(10000);
    });
    QVERIFY2(peers > 0 && !reader.isEmpty(), reader.constData());
    // The environment has to be in place before the panel below is built, or its discovery would
    // not use the demo's port.
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        qputenv(it.key().constData(), it.value());
    const quint16 udpPort = env.value("VX_DISCOVERY_PORT").toUShort();
    // Takes the word after " tcp ", which is five characters long with its spaces. It has the form
    // host:port and is split at the last colon below.
    const QByteArray tcp = reader.mid(reader.indexOf(" tcp ") + 5).split(' ').value(0);
    const QString host = QString::fromLatin1(tcp.left(tcp.lastIndexOf(':')));
    const quint16 tcpPort = tcp.mid(tcp.lastIndexOf(':') + 1).toUShort();
    // The announced readers of data/demo/peers.json, the boot-loader reader among them.
    const int networkReaders = 9;
    // Reads the number shown to the user, such as "(9)". Without a network group the result is
    // empty and the comparison fails.
    const auto networkCount = [](WDeviceList *list) {
        for (WDeviceGroupItem *g : list->groups())
            if (g->objectName() == "ID_DEVGROUP_NETWORK")
                return g->title()->countLabel()->text();
        return QString();
    };
    {
        DeviceListWidget panel;
        QTRY_COMPARE_WITH_TIMEOUT(discovered(panel.allDevicesList()).size(), networkReaders, 10000);
        QCOMPARE(networkCount(panel.allDevicesList()), QString("(%1)").arg(networkReaders));

        // Every scan and request is a line of a peer's output, far more than a pipe's 64 KiB.
        QUdpSocket scans;
        // Port 0 lets the system pick a free port. That port goes into the scan's body, which
        // tells the peers where to answer.
        QVERIFY(scans.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const QByteArray body = "Answer Port=" + QByteArray::number(scans.localPort()) + ";";
        // Eight fixed bytes, four bytes for the length, then the body. The length is given
        // explicitly, and the four zero bytes only reserve space until the next line fills them.
        QByteArray scan = QByteArray("VXSCAN\x10\x30", 8) + QByteArray(4, '\0') + body;
        // Writes the body's length, most significant byte first, at offset 8. "Answer Port=40000;"
        // has 18 characters and gives 00 00 00 12 in hexadecimal.
        qToBigEndian<quint32>(quint32(body.size()), scan.data() + 8);
        // A peer stuck on its output goes silent here; what the user sees is checked below.
        for (int i = 0; i < 60; ++i) {
            scans.writeDatagram(scan, QHostAddress::LocalHost, udpPort);
            if (!scans.waitForReadyRead(3000))
                break;
            // Several peers may answer one scan, so everything waiting is taken out before the
            // next one is sent.
            while (scans.hasPendingDatagrams())
                scans.receiveDatagram();
        }
        QTcpSocket sock;
        sock.connectToHost(host, tcpPort);
        QVERIFY(sock.waitForConnected(3000));
        int answered = 0;
        // Stops at the first request without a proper answer. If request 10 fails, answered stays
        // at 10 while i moves on to 11, and the loop ends instead of waiting for thousands more.
        for (int i = 0; i < 4000 && answered == i; ++i) {
            // The literal is split in two on purpose: a hexadecimal escape takes in every hex
            // digit that follows, so joined up, \x01 would swallow the zeros.
            sock.write(QByteArray("\x7e\x01" "0000@QRYSYS;\x03"));
            QByteArray reply;
            // An answer can arrive in several pieces. It is complete at the closing byte 3; three
            // seconds of silence end the wait as well.
            while (!reply.endsWith('\x03') && sock.waitForReadyRead(3000))
                reply += sock.readAll();
            answered += reply.startsWith("\x02\x01") ? 1 : 0;
        }
        sock.close();

        // Refresh as the user does: every reader is found again.
        panel.findChild<QPushButton *>("btnRefresh")->click();
        QTRY_COMPARE_WITH_TIMEOUT(discovered(panel.allDevicesList()).size(), networkReaders, 10000);
        QCOMPARE(networkCount(panel.allDevicesList()), QString("(%1)").arg(networkReaders));
        // Checked last, so a stuck peer is reported first by what the user would see, the device
        // list.
        QCOMPARE(answered, 4000);
    }
}

// A model the catalogue does not list is not shown, but the user learns how many answering
// devices that hides, and the log names each such device once with its product name.
void TstDeviceListPanel::unknownModelsCountedAndLoggedOnce()
{
    // The studio's own catalogue, which lists only the models it knows.
    QVERIFY(VXDeviceConfigs::instance()->init());
    // Without an active filter the unknown models would simply be listed, and the rest of the test
    // would mean nothing.
    QVERIFY(VXDeviceConfigs::instance()->modelFilter());
    DeviceListWidget panel;
    QLabel *hint = panel.unknownModelsLabel();
    QVERIFY(hint->isHidden());
    g_logged.clear();
    g_previous = qInstallMessageHandler(keepLog);
    // Restores the handler however the test ends, including a failed comparison, which returns at
    // once.
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_previous); });
    const VXDeviceInfoMap unknown{{"Serial Number", "U1"}, {"Product Name", "ZZ-9000"}, {"Ip Address", "127.0.0.9"}};
    const VXDeviceInfoMap known{{"Serial Number", "K1"}, {"Product Name", "VXS-FR100"}, {"Ip Address", "127.0.0.8"}};
    // Same product name, different serial, and a device id of its own below. This shows that
    // counting and logging go by device, not by model.
    VXDeviceInfoMap other = unknown;
    other["Serial Number"] = "U2";
    // Readers answer repeatedly. Three rounds must still give a count of 2, not 6, and one log
    // line for each unknown device.
    for (int round = 0; round < 3; ++round) {
        emit VXDeviceKit::Instance()->deviceUpdated("u1", unknown);
        emit VXDeviceKit::Instance()->deviceUpdated("u2", other);
        emit VXDeviceKit::Instance()->deviceUpdated("k1", known);
    }
    QCOMPARE(discovered(panel.allDevicesList()), QStringList{"ID_DEVGROUP_NETWORK/k1"});
    QVERIFY(!hint->isHidden());
    QCOMPARE(hint->text(), VXI18nUtil::translate("#IDS_DeviceList_UnknownModels").arg(2));
    QVERIFY(hint->text().contains("2"));
    const QStringList named = g_logged.filter("ZZ-9000");
    QCOMPARE(named.size(), 2);
    // The filter is case-sensitive, so it finds the device id "u1" and not the serial "U1".
    QCOMPARE(named.filter("u1").size(), 1);
    QCOMPARE(named.filter("u2").size(), 1);
    // Gone silent: no longer counted. A refresh starts the count afresh, without a second log.
    emit VXDeviceKit::Instance()->deviceOffLine("u1");
    QCOMPARE(hint->text(), VXI18nUtil::translate("#IDS_DeviceList_UnknownModels").arg(1));
    panel.OnBtnRefreshClicked();
    QVERIFY(hint->isHidden());
    emit VXDeviceKit::Instance()->deviceUpdated("u2", other);
    QVERIFY(!hint->isHidden());
    // u2 is counted again after the refresh but not logged again, so the record of logged devices
    // has to survive a refresh although the count does not.
    QCOMPARE(g_logged.filter("ZZ-9000").size(), 2);
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file, not in a header.
MW_TEST_MAIN(TstDeviceListPanel)
#include "tst_devicelistpanel.moc"
