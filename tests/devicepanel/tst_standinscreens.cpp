// The stand-in edit frames and tool dialogs as a user reaches them: the vision camera's and
// the RFID reader's frames bound to a logged-in fake device, the statistics frame, the RFID
// frame's Tools menu and every tool dialog the home page and the frames open. Each is
// pictured and audited; the tool-bar pictures shown on a hovered or checked button stand out
// from that button's fill.
#include "devicecardwidget.h"
#include "devicefixture.h"
#include "fakedeviceudp.h"
#include "groupeditwidget.h"
#include "rfideditframe.h"
#include "toolstandins.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"
#include "vxpixelcontrast.h"
#include "vxresources.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QListWidget>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<QWidget *()>)

class TstStandInScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void checkedIcons_data();
    void checkedIcons();
    void deviceFrames_data();
    void deviceFrames();
    void statisticsFrame();
    void statisticsChoice();
    void groupEditor();
    void toolDialogs_data();
    void toolDialogs();
};

void TstStandInScreens::initTestCase()
{
    vxInitResources();
    DeviceFixture::prepareEnvironment();
}

void TstStandInScreens::checkedIcons_data()
{
    QTest::addColumn<QString>("path");
    // Every picture a tool-bar button shows hovered or checked, on the fill it has then.
    const QStringList checked = QDir(QStringLiteral(":/res/images")).entryList({QStringLiteral("*_checked.*")});
    QVERIFY(checked.size() >= 5);
    for (const QString &f : checked)
        QTest::newRow(qPrintable(f)) << QStringLiteral(":/res/images/") + f;
}

void TstStandInScreens::checkedIcons()
{
    QFETCH(QString, path);
    const QRgb fill = qRgb(0x0c, 0x34, 0x84);
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(fill);
    {
        QPainter p(&img);
        QIcon(path).paint(&p, img.rect());
    }
    const double c = vxtest::strongest(img, img.rect(), fill);
    QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("%1: contrast %2 on the checked fill").arg(path).arg(c)));
}

void TstStandInScreens::deviceFrames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("table");
    QTest::addColumn<VXDeviceInfoMap>("extra");
    QTest::newRow("RFID reader") << "standin-rfid" << QString(VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml")
                                 << VXDeviceInfoMap{{"rfid", "1"}};
}

void TstStandInScreens::deviceFrames()
{
    QFETCH(QString, name);
    QFETCH(QString, table);
    QFETCH(VXDeviceInfoMap, extra);
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp, table, extra));
    std::unique_ptr<EditFrameStandIn> frame(new RFIDEditFrame);
    QVERIFY(frame->init(device.deviceId(), QVariant()));
    frame->resize(1400, 900);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    // The card names the device the frame edits.
    const QString product = device.connector()->deviceInfoMap().value(QStringLiteral("Product Name"));
    QVERIFY(!product.isEmpty());
    bool named = false;
    for (QLabel *l : frame->card()->findChildren<QLabel *>())
        named = named || (l->isVisible() && l->text().contains(product));
    QVERIFY(named);
    QVERIFY(vxtest::shootScreen(frame.get(), name));

    // The RFID frame's Tools menu, as it drops down.
    auto *tools = qobject_cast<QToolButton *>(frame->toolBarButton(QStringLiteral("Id_Btn_Tools")));
    if (!tools)
        return;
    QVERIFY(tools->menu());
    bool shot = false;
    QTimer::singleShot(0, [&] {
        QMenu *menu = tools->menu();
        if (!QTest::qWaitForWindowExposed(menu))
            return;
        shot = vxtest::shootScreen(menu, name + QStringLiteral("-tools"));
        menu->close();
    });
    tools->showMenu();
    QVERIFY(shot);
}

void TstStandInScreens::statisticsFrame()
{
    StatisticsEditFrame frame;
    const QList<QPair<QString, VXDeviceInfoMap>> devices{
        {QStringLiteral("DEMO-FR1"),
         {{"Product Name", "VXS-FR100"}, {"Serial Number", "DEMO-FR1"}, {"Ip Address", "127.0.0.41"}}},
        {QStringLiteral("DEMO-RF1"),
         {{"Product Name", "VXS-RF10"}, {"Serial Number", "DEMO-RF1"}, {"Ip Address", "127.0.0.45"}}}};
    QVERIFY(frame.enter(QVariant::fromValue(devices)));
    frame.resize(1400, 900);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(vxtest::shootScreen(&frame, "standin-statistics"));
}

// The readers a discovery scan found, as the statistics mode offers them: barcode readers
// only, in address order, with a select-all box that follows the rows.
void TstStandInScreens::statisticsChoice()
{
    using vxtest::fakeDevice;
    const QJsonArray devices{
        fakeDevice("127.0.0.20", "ST-20", "02:00:00:00:00:20"),
        fakeDevice("127.0.0.3", "ST-03", "02:00:00:00:00:03"),
        fakeDevice("127.0.0.100", "ST-100", "02:00:00:00:01:00"),
        fakeDevice("127.0.0.4", "ST-CAM", "02:00:00:00:00:04", {{"ZQI SUPPORT", "1"}}),
        fakeDevice("127.0.0.5", "ST-RFID", "02:00:00:00:00:05", {{"rfid", "1"}}),
        fakeDevice("127.0.0.7", "ST-BASE", "02:00:00:00:00:07", {{"Base Ip Address", "127.0.0.6"}})};
    vxtest::FakeDeviceUdp fake;
    QVERIFY(fake.start(QJsonObject{{"devices", devices}}, 0));
    qputenv("VX_DISCOVERY_PORT", QByteArray::number(fake.port()));
    qputenv("VX_BROADCAST_ADDRESS", "127.0.0.1");
    auto found = [] {
        QMap<QString, VXDeviceInfoMap> all;
        VXDeviceKit::Instance()->getAllNetDevices(all);
        int n = 0;
        for (const VXDeviceInfoMap &info : qAsConst(all))
            n += info.value(QStringLiteral("Serial Number")).startsWith(QLatin1String("ST-"));
        return n;
    };
    QVERIFY(VXDeviceKit::Instance()->startDeviceScan(ScanNetwork, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(found(), 6, 15000);
    VXDeviceKit::Instance()->stopDeviceScan(ScanNetwork);

    StatisticsSettingWidget dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QStringList rows;
    for (int i = 0; i < dlg.deviceList()->count(); ++i)
        rows << dlg.deviceList()->item(i)->text().section(QStringLiteral("  "), 1, 1);
    QCOMPARE(rows, (QStringList{"ST-03", "ST-20", "ST-100"}));
    QVERIFY(vxtest::shootScreen(&dlg, "tool-statistics-devices"));

    QCheckBox *all = dlg.selectAllBox();
    QVERIFY(all && all->isVisible());
    QTest::mouseClick(all, Qt::LeftButton);
    QCOMPARE(dlg.getCheckedDevices().size(), 3);
    dlg.deviceList()->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!all->isChecked());
    QCOMPARE(dlg.getCheckedDevices().size(), 2);
    dlg.deviceList()->item(1)->setCheckState(Qt::Checked);
    QVERIFY(all->isChecked());
    // Handed on in serial-number order, whatever the rows' order.
    QStringList picked;
    for (const auto &d : dlg.getCheckedDevices())
        picked << d.first;
    QCOMPARE(picked, (QStringList{"ST-03", "ST-100", "ST-20"}));
    QTest::mouseClick(all, Qt::LeftButton);
    QVERIFY(dlg.getCheckedDevices().isEmpty());
}

// The network-group editor's stand-in beside the home page's ungrouped list: it names each
// group with its members (a group name such as "%2" is shown as it is).
void TstStandInScreens::groupEditor()
{
    auto record = [](const char *sn, const char *group) {
        return NetGroupAttr({{"Serial Number", sn}, {"Ip Address", "127.0.0.41"}, {"Gr Name", group},
                             {"Gr En", *group ? "1" : "0"}});
    };
    groupEditWidget editor;
    editor.setDeviceList({record("DEMO-FR1", "Line A"), record("DEMO-FR2", ""), record("DEMO-FR3", ""),
                          record("DEMO-FR4", "%2 line")});
    QList<int> ungrouped;
    connect(&editor, &groupEditWidget::refreshUngroupDevList, this,
            [&ungrouped](const QList<QMap<QString, QString>> &rows) { ungrouped << rows.size(); });
    editor.refreshGroupTree();
    QCOMPARE(ungrouped, QList<int>{2});
    auto *summary = editor.findChild<QLabel *>(QStringLiteral("labGroupSummary"));
    QVERIFY(summary);
    const QStringList lines = summary->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), VXI18nUtil::translate(QStringLiteral("#IDS_NotThereYet")));
    QVERIFY2(lines.contains(QStringLiteral("Line A (1): DEMO-FR1")), qPrintable(summary->text()));
    QVERIFY2(lines.contains(QStringLiteral("%2 line (1): DEMO-FR4")), qPrintable(summary->text()));
    QCOMPARE(summary->textFormat(), Qt::PlainText);
    editor.resize(960, 600);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(vxtest::shootScreen(&editor, "netgroups-editor"));
}

void TstStandInScreens::toolDialogs_data()
{
    using Make = std::function<QWidget *()>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("name");
    QTest::newRow("check update") << Make([] { return new CheckUpdateDlg; }) << "tool-checkupdate";
    QTest::newRow("local settings") << Make([] { return new VXLoaclSettingDlg; }) << "tool-localsettings";
    QTest::newRow("device log update") << Make([] { return new VXDeviceLogUpdateDlg; }) << "tool-logupdate";
    QTest::newRow("firmware") << Make([] { return new FirmwareUpgradeWidget(QPointer<VXDeviceConnector>(), false); })
                              << "tool-firmware";
    QTest::newRow("batch firmware") << Make([] { return new BatchFirmwareUpgradeWidget; }) << "tool-batchfirmware";
    QTest::newRow("setting codes") << Make([] { return new SetCodeDialog; }) << "tool-settingcodes";
    QTest::newRow("reader selection") << Make([] { return new VXQuickSelectionToolDialog; }) << "tool-readerselection";
    QTest::newRow("device data sync") << Make([] { return new VXSyncDlg; }) << "tool-sync";
    QTest::newRow("device log") << Make([] {
        auto *d = new VXDeviceLogDisplayDlg(QStringLiteral("DEMO-FR1"));
        d->setLevelOptions({QStringLiteral("Error"), QStringLiteral("Warning"), QStringLiteral("Debug")});
        return d;
    }) << "tool-devicelog";
    QTest::newRow("statistics devices") << Make([] { return new StatisticsSettingWidget; }) << "tool-statistics";
}

void TstStandInScreens::toolDialogs()
{
    QFETCH(std::function<QWidget *()>, make);
    QFETCH(QString, name);
    QPointer<QWidget> dlg = make();
    std::unique_ptr<QWidget> owner(dlg->testAttribute(Qt::WA_DeleteOnClose) ? nullptr : dlg.data());
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QVERIFY(vxtest::shootScreen(dlg, name));
    dlg->close();
}

VX_TEST_MAIN(TstStandInScreens)
#include "tst_standinscreens.moc"
