// Pictures of the studio for review (build/screenshots/): the main window as it starts, the
// home page with a virtual device selected, the network-group view of the device list, the
// device panel with the barcode frame and the offline reader's settings, and (on a screen
// large enough for the picture) the information panel of the fake reader. The page controls
// are registered as main registers them: without them every page would be drawn empty.
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "deviceeditclient.h"
#include "devicefixture.h"
#include "deviceinfowidget.h"
#include "devicelistwidget.h"
#include "../common/homeselect.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "../common/mainwindowtest.h"
#include "quicksettingswidget.h"
#include "toolbuttonex.h"
#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxdeviceconfigs.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"
#include "vxpixelcontrast.h"
#include "vxscreenaudit.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QAbstractButton>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

// Drives real main windows through the states worth picturing and checks each state before its
// picture is taken. Each test builds and shows a MainFrame of its own, brings it to the wanted
// state by clicks, direct calls or deviceUpdated signals emitted on the shared VXDeviceKit, and
// hands it to vxtest::shootScreen. The kit, the VXDeviceConfigs catalogue and the control registry
// are process-wide, so the tests share them although their frames are separate. Qt Test runs the
// slots in the order declared here; devicePictures stands last and ends by releasing the
// catalogue, so no other slot runs after that release.
class TstScreenshots : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test slot, so both sets of controls are registered
    // before any test builds its frame.
    void initTestCase()
    {
        VXControlsMnt::instance()->registerDefaultControls();
        registerDataFormatControls();
    }
    void mainWindowAndHomePage();
    void deviceListGroups();
    void deviceListUnknownModels();
    void devicePanel();
    void deviceInfo();
    void activeNavigationIcon();
    void devicePictures();

private:
    // VX_BINARY_DIR must be a quoted literal, since the compiler joins it to the text after it.
    // mkpath also creates missing parents and accepts a directory that already exists, so this may
    // be called at every use.
    static QString dir()
    {
        const QString d = QStringLiteral(VX_BINARY_DIR "/screenshots");
        QDir().mkpath(d);
        return d;
    }
    // No key left untranslated on screen.
    static bool hasUntranslated(QWidget *root);
};

// Translation keys start with '#', as in "#IDS_SerialNumber", so a shown text that still starts
// with one was never translated. The search covers all descendants of root but not root itself.
// Root must not be null and must already be on screen: in a window not yet shown isVisible() is
// false for every child, and the answer would be false whatever the texts say.
bool TstScreenshots::hasUntranslated(QWidget *root)
{
    // The comma operator makes one statement of the warning and the result: the message is
    // written, then true is returned. The search stops at the first hit, so one run names one
    // widget.
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisible() && l->text().startsWith(QLatin1Char('#')))
            return qWarning() << "untranslated" << l->objectName() << l->text(), true;
    // Button texts are trimmed first, so padding before the text does not hide the '#'.
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().trimmed().startsWith(QLatin1Char('#')))
            return qWarning() << "untranslated" << b->objectName() << b->text(), true;
    return false;
}

// Only readers of a model the catalogue does not list answer: the list is empty but says why.
void TstScreenshots::deviceListUnknownModels()
{
    // A model is unknown only against a loaded catalogue, so the test ends here if loading fails.
    QVERIFY(VXDeviceConfigs::instance()->init());
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    DeviceListWidget *panel = frame.homePage()->deviceList();
    // Emitting the kit's own signal stands in for discovery; no reader has to be on the network.
    emit VXDeviceKit::Instance()->deviceUpdated("shot-u1", {{"Product Name", "ZZ-9000"}, {"Serial Number", "U1"}, {"Ip Address", "127.0.0.61"}});
    emit VXDeviceKit::Instance()->deviceUpdated("shot-u2", {{"Product Name", "ZZ-9001"}, {"Serial Number", "U2"}, {"Ip Address", "127.0.0.62"}});
    // No event loop runs between the signals and this check, so the panel has to update the label
    // while the signals are being delivered. isVisible() also needs every parent to be shown,
    // which proves that the list itself is on screen.
    QVERIFY(panel->unknownModelsLabel()->isVisible());
    QTest::qWait(100);
    QVERIFY(!hasUntranslated(panel));
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("devicelist-unknownmodels")));
}

void TstScreenshots::deviceListGroups()
{
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    DeviceListWidget *panel = frame.homePage()->deviceList();
    VXDeviceKit *kit = VXDeviceKit::Instance();
    // The entries all five readers share. None of the keys inserted below repeats one of these, so
    // they reach every reader unchanged.
    const VXDeviceInfoMap base{{"Product Name", "VXS-FR100"}, {"Supp Gr", "1"}, {"Supp Blink Notify", "1"}};
    // As the demo's readers announce themselves: "Line A" with an online and an offline slave,
    // a second group with a Chinese name, two ungrouped readers.
    VXDeviceInfoMap master = base, slave = base, lineB = base, spare1 = base, spare2 = base;
    // The master names itself as master: "Gr Mst SN" equals its own serial number. "Gr slave"
    // holds one <IP,MAC,serial> entry for each slave. DEMO-FR4 is announced below as shot-4, while
    // DEMO-FR5 is never announced, which makes it the offline slave of the picture.
    master.insert({{"Serial Number", "DEMO-FR1"}, {"MAC Address", "02:51:00:00:00:41"}, {"Ip Address", "127.0.0.41"},
                   {"Gr En", "1"}, {"Gr Role", "1"}, {"Gr ID", "1"}, {"Gr Max", "4"}, {"Gr Name", "Line A"},
                   {"Gr Mst SN", "DEMO-FR1"}, {"Gr Mst MAC", "02:51:00:00:00:41"}, {"Gr Mst IP", "127.0.0.41"},
                   {"Gr slave", "<127.0.0.46,02:51:00:00:00:46,DEMO-FR4>,<127.0.0.47,02:51:00:00:00:47,DEMO-FR5>"}});
    // The slave points back to its master: serial number, MAC and IP under "Gr Mst" are those of
    // DEMO-FR1, and its own address is the first entry of the master's slave list. Change one side
    // and the other must follow.
    slave.insert({{"Serial Number", "DEMO-FR4"}, {"MAC Address", "02:51:00:00:00:46"}, {"Ip Address", "127.0.0.46"},
                  {"Gr En", "1"}, {"Gr Role", "2"}, {"Gr ID", "2"}, {"Gr Name", "Line A"}, {"Gr Mst SN", "DEMO-FR1"},
                  {"Gr Mst MAC", "02:51:00:00:00:41"}, {"Gr Mst IP", "127.0.0.41"}});
    lineB.insert({{"Serial Number", "DEMO-FR6"}, {"MAC Address", "02:51:00:00:00:48"}, {"Ip Address", "127.0.0.48"},
                  {"Gr En", "1"}, {"Gr Role", "1"}, {"Gr ID", "1"}, {"Gr Name", QString::fromUtf8("包装线 B")},
                  {"Gr Mst SN", "DEMO-FR6"}, {"Gr Mst MAC", "02:51:00:00:00:48"}, {"Gr slave", ""}});
    spare1.insert({{"Serial Number", "DEMO-FR2"}, {"Ip Address", "127.0.0.42"}, {"Gr En", "0"}});
    spare2.insert({{"Serial Number", "DEMO-FR3"}, {"Ip Address", "127.0.0.43"}, {"Gr En", "0"}});
    emit kit->deviceUpdated("shot-1", master);
    emit kit->deviceUpdated("shot-4", slave);
    emit kit->deviceUpdated("shot-6", lineB);
    emit kit->deviceUpdated("shot-2", spare1);
    emit kit->deviceUpdated("shot-3", spare2);
    panel->groupButton()->click();
    QCOMPARE(panel->currentList(), panel->groupDevicesList());
    // Five readers give three groups: "Line A" with DEMO-FR1 and DEMO-FR4, the second line with
    // DEMO-FR6, and one for the ungrouped DEMO-FR2 and DEMO-FR3. The count is exact, so one more
    // group in this list fails the test.
    QCOMPARE(panel->groupDevicesList()->groups().size(), 3);
    // qWait keeps the event loop running, so pending layout and paint events are handled before
    // the picture is taken.
    QTest::qWait(200);
    QVERIFY(!hasUntranslated(panel));
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("devicelist-groups")));
}

void TstScreenshots::devicePanel()
{
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    MainPageClient *home = frame.homePage();
    mwtest::selectListedDevice(home, QStringLiteral("offLine_VXS-HR20"));
    home->actionButton(QStringLiteral("Id_Btn_QuickSettings"))->click();
    // The page may change only after the click has returned, so this retries with the event loop
    // running until the panel is current or the time is up.
    QTRY_COMPARE(frame.getCurPanelId(), MainFramePanel_DeviceEdit);
    auto *panel = qobject_cast<DeviceEditClient *>(frame.pages()->currentWidget());
    // A failed cast gives null and is passed on, so the one check of bcode below covers the panel
    // as well.
    auto *bcode = qobject_cast<BCodeEditFrame *>(panel ? panel->currentFrame() : nullptr);
    QVERIFY(bcode);
    // The offline reader's own exposure settings, each a control on the first tab.
    QuickSettingsWidget *quick = bcode->quickPage();
    // Controls on a tab in the background are not visible, so the loop below can only pass while
    // this tab is the current one.
    QCOMPARE(quick->propertyTabs()->currentWidget(), quick->currentSettingsContainer());
    for (const char *cmd : {"IMGEXP", "IMGGAN", "ILLENA"}) {
        VXControlBase *control = quick->currentSettingsPage()->findControl(cmd);
        QVERIFY2(control && control->widget() && control->widget()->isVisible(), cmd);
    }
    QTest::qWait(200);
    QVERIFY(!hasUntranslated(panel));
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("devicepanel")));
    frame.showPanel(MainFramePanel_Home);
}

void TstScreenshots::deviceInfo()
{
    // Offscreen's 800 x 600 screen leaves the picture out; the X server run takes it.
    if (!MainFrame::isScreenLargerThan(1024, 768))
        QSKIP("the information panel shows its picture on larger screens only");
    // Declared before the frame and therefore destroyed after it: the window is gone before the
    // fixture it shows.
    DeviceFixture device;
    QVERIFY(device.connect(DeviceFixture::Tcp));
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    MainFrame frame;
    frame.resize(1500, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.homePage()->OnDeviceClicked(device.deviceId(), info);
    QTest::qWait(300);
    QVERIFY(!hasUntranslated(frame.homePage()));
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("deviceinfo")));

    // A network reader as discovery reports it: its versions are rows of their own.
    const VXDeviceInfoMap reader{{"Product Name", "VXS-FR100"}, {"Serial Number", "DEMO-FR1"},
                                 {"Firmware Version", "2.03.1"}, {"Hardware Version", "B1"},
                                 {"Decoder Version", "5.2.0"}, {"kernel Version", "4.19.94"},
                                 {"MAC Address", "02:51:00:00:00:41"}, {"Ip Address", "127.0.0.41"},
                                 {"SubNetmask", "255.0.0.0"}, {"Gateway Address", "127.0.0.1"}, {"Use DHCP", "0"}};
    // The reader is announced first and then clicked under the same id and with the same map, as
    // if its entry in the list had been chosen.
    emit VXDeviceKit::Instance()->deviceUpdated(QStringLiteral("02:51:00:00:00:41"), reader);
    frame.homePage()->OnDeviceClicked(QStringLiteral("02:51:00:00:00:41"), reader);
    QTest::qWait(300);
    // Only rows in use and on screen count. The lists are compared with their order, so eight
    // labels must appear exactly in the sequence below; the subnet mask, gateway and DHCP entries
    // sent above must add no visible row of their own.
    QStringList keys;
    for (const DeviceInfoWidget::Row &r : frame.homePage()->deviceInfo()->rows())
        if (r.used && r.key->isVisible())
            keys << r.key->text();
    QStringList expected;
    for (const char *key : {"#IDS_ProductName", "#IDS_FirmwareVersion", "#IDS_DecodeVersion", "#IDS_HardwareVersion",
                            "#IDS_SerialNumber", "#IDS_KernelVersion"})
        expected << VXI18nUtil::translate(QLatin1String(key)) + ':';
    expected << "IP:" << "MAC:";
    QCOMPARE(keys, expected);
    QVERIFY(!hasUntranslated(frame.homePage()));
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("deviceinfo-network")));
}

void TstScreenshots::mainWindowAndHomePage()
{
    const QString dir = TstScreenshots::dir();
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(200);
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("mainwindow")));

    WDeviceList *list = frame.homePage()->deviceList()->allDevicesList();
    WDeviceGroupItem *virt = list->findGroup(QStringLiteral("ID_DEVGROUP_VIRTUAL"));
    WDeviceGroupItem *fixed = list->findGroup(QStringLiteral("ID_DEVICEGROUP_VIRTUAL_FIXED_MOUNT"));
    // The item list is checked here because first() below must not be called on an empty list.
    QVERIFY(virt && fixed && !fixed->items().isEmpty());
    // The outer group is opened first, since the fixed-mount group lies inside it.
    QTest::mouseClick(virt->title(), Qt::LeftButton);
    QTest::mouseClick(fixed->title(), Qt::LeftButton);
    QTest::qWait(50);
    // Only the press is sent, without a release, and the page is compared at once: selection has
    // to happen on the press itself. The point is relative to the item's top left corner.
    QTest::mousePress(fixed->items().first(), Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(frame.homePage()->infoStack()->currentWidget()->objectName(), QString("pageDeviceInfo"));
    QTest::qWait(200);
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("homepage")));

    // The README names the home page's groups as the list shows them.
    QFile readme(QStringLiteral(VX_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // simplified() turns line breaks and runs of spaces into single spaces, so a name wrapped in
    // the README still matches: "under A /", a line break and "B" become "under A / B".
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    for (const char *key : {"#IDS_DeviceGroup_Local", "#IDS_DeviceGroup_Network", "#IDS_DeviceGroup_Offline",
                            "#ID_STRING_HAND_HELD", "#ID_STRING_FIXED_MOUNT", "#ID_STRING_OEM_ENGINE"}) {
        // The names come from the translation in use, so rewording one of them there means
        // changing the README too.
        const QString shown = VXI18nUtil::translate(QLatin1String(key));
        QVERIFY2(text.contains(shown), qPrintable(shown));
    }
    QCOMPARE(virt->title()->titleLabel()->text(), VXI18nUtil::translate(QStringLiteral("#IDS_DeviceGroup_Offline")));
    QVERIFY(text.contains(QStringLiteral("under %1 / %2").arg(VXI18nUtil::translate(QStringLiteral("#IDS_DeviceGroup_Offline")),
                                                            VXI18nUtil::translate(QStringLiteral("#ID_STRING_FIXED_MOUNT")))));
}

// The macro needs only the class declaration, so the last two slots can be defined after it.
MW_TEST_MAIN(TstScreenshots)
// The checked entry of the navigation bar is navy: its icon must be drawn light on it.
void TstScreenshots::activeNavigationIcon()
{
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto *home = frame.homePage()->findChild<ToolButtonEx *>(QStringLiteral("Id_Btn_MainPage"));
    QVERIFY(home && home->isVisible() && home->isChecked());
    QTest::qWait(100);
    const QImage shot = home->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(dir() + QStringLiteral("/navigation-home-active.png"));
    // The background is measured from the button's own pixels, so the check holds for another
    // shade of the bar too.
    const QRgb background = vxtest::commonest(shot, shot.rect());
    // The icon sits left of the text, within the first icon width after the padding, and
    // clear of the rounded corners.
    const QSize iconSize = home->iconSize();
    // The strip starts at the left edge and is centred vertically. With a button 40 high and a 24
    // x 24 icon, it starts at y = (40 - 24) / 2 = 8 and is 32 wide and 24 high.
    const QRect icon(0, (shot.height() - iconSize.height()) / 2, iconSize.width() + 8, iconSize.height());
    const double c = vxtest::strongest(shot, icon, background);
    QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("icon contrast %1 on %2").arg(c).arg(QColor(background).name())));
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("mainwindow-navigation")));
}

// The smart camera and the UHF reader have drawings of their own at the size of the others,
// shown in the device list.
void TstScreenshots::devicePictures()
{
    VXDeviceConfigs::initInstance();
    VXDeviceConfigs *configs = VXDeviceConfigs::instance();
    // What the catalogue answers for a model it does not know. A path that differs from this one
    // shows that the model has a picture of its own.
    const QString unknown = configs->devicePicture(QStringLiteral("no such model"), QString());
    const QSize size = QPixmap(configs->devicePicture(QStringLiteral("VXS-FR100"), QString())).size();
    // A pixmap that fails to load has size 0 x 0, so the size checks here and in the loop also
    // catch a path whose file is missing or unreadable.
    QCOMPARE(size, QSize(128, 128));
    QVERIFY(configs->devicePicture(QStringLiteral("VXS-FR100"), QString()) != unknown);
    for (const char *model : {"VXS-VC200", "VXS-RF10"}) {
        const QString path = configs->devicePicture(QLatin1String(model), QString());
        QVERIFY2(path != unknown, model);
        QCOMPARE(QPixmap(path).size(), size);
    }
    MainFrame frame;
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    VXDeviceKit *kit = VXDeviceKit::Instance();
    emit kit->deviceUpdated("pic-1", {{"Product Name", "VXS-VC200"}, {"Serial Number", "DEMO-VC1"},
                                      {"Ip Address", "127.0.0.51"}});
    emit kit->deviceUpdated("pic-2", {{"Product Name", "VXS-RF10"}, {"Serial Number", "DEMO-RF1"},
                                      {"Ip Address", "127.0.0.52"}});
    QTest::qWait(200);
    QVERIFY(!hasUntranslated(frame.homePage()->deviceList()));
    QVERIFY(vxtest::shootScreen(&frame, QStringLiteral("devicelist-pictures")));
    VXDeviceConfigs::release();
}

#include "tst_screenshots.moc"
