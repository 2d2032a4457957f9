// The device panel as a user reaches it: the home page opens the offline demo reader and the
// fake reader over TCP into the barcode frame, and the fake RFID reader into the RFID frame; its tool bar opens the compare dialog and the
// console, and the way back returns to the home page with the device's connection released.
#include "../common/mainwindowtest.h"
#include "bcodeeditframe.h"
#include "devicecardwidget.h"
#include "devicefixture.h"
#include "deviceeditclient.h"
#include "devicelistwidget.h"
#include "labelex.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "rfideditframe.h"
#include "rfidsettingswidget.h"
#include "vxdevicekit.h"
#include "vxdeviceconnector.h"
#include "vxdevicecontext.h"
#include "vxhostwindow.h"
#include "vxlogineddevicesmanage.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

class TstDevicePanel : public QObject
{
    Q_OBJECT
private slots:
    void openUseAndLeave_data();
    void openUseAndLeave();

private:
    // Runs action while a timer closes the first modal dialog it opens; returns its class.
    static QString closeModalOf(const std::function<void()> &action);
};

QString TstDevicePanel::closeModalOf(const std::function<void()> &action)
{
    QString seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            seen = QString::fromLatin1(w->metaObject()->className());
            w->close();
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

void TstDevicePanel::openUseAndLeave_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("table");
    QTest::addColumn<VXDeviceInfoMap>("extra");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("frameClass");
    QTest::newRow("offline demo reader") << true << QString() << VXDeviceInfoMap{} << "Id_Btn_QuickSettings"
                                         << "BCodeEditFrame";
    QTest::newRow("fake reader over TCP") << false << FakeReaderProcess::sampleTable() << VXDeviceInfoMap{}
                                          << "Id_Btn_QuickSettings" << "BCodeEditFrame";
    QTest::newRow("fake RFID reader") << false << QString(VX_SOURCE_DIR "/tests/peers/models/rfidreader.xml")
                                      << VXDeviceInfoMap{{"rfid", "1"}} << "Id_Btn_AdvancedSettings"
                                      << "RFIDEditFrame";
}

void TstDevicePanel::openUseAndLeave()
{
    QFETCH(bool, offline);
    QFETCH(QString, table);
    QFETCH(VXDeviceInfoMap, extra);
    QFETCH(QString, button);
    QFETCH(QString, frameClass);
    DeviceFixture device;
    QString id = QStringLiteral("offLine_VXS-HR20");
    VXDeviceInfoMap info;

    MainFrame frame;
    frame.resize(1400, 900);
    // The device list starts its scan shortly after it is made, and the scan drops every
    // network record without an open connection: the fixture files its reader after that,
    // as discovery would, however slowly the frame came up.
    QSignalSpy scanned(VXDeviceKit::Instance(), &VXDeviceKit::serialPortDeviceEnumEnd);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTRY_VERIFY_WITH_TIMEOUT(!scanned.isEmpty(), 20000);
    if (!offline) {
        QVERIFY(device.connect(DeviceFixture::Tcp, table, extra));
        info = device.connector()->deviceInfoMap();
        id = device.deviceId();
        device.connector()->disconnectDevice(true);
        QTRY_VERIFY(!device.connector()->isConnected());
    }
    MainPageClient *home = frame.homePage();
    if (offline) {
        for (WDeviceGroupItem *g : home->deviceList()->allDevicesList()->groups())
            if (WBaseDeviceListItem *row = g->findItem(id, true))
                info = row->deviceInfos();
        QVERIFY(!info.isEmpty());
    }
    home->OnDeviceClicked(id, info);
    QTest::mouseClick(home->actionButton(button), Qt::LeftButton);
    // Generous for a loaded machine; met at once otherwise.
    QTRY_COMPARE_WITH_TIMEOUT(frame.getCurPanelId(), MainFramePanel_DeviceEdit, 20000);
    auto *panel = qobject_cast<DeviceEditClient *>(frame.pages()->currentWidget());
    QVERIFY(panel);
    IPluginWidget *shown = panel->currentFrame();
    QVERIFY(shown);
    QCOMPARE(QString(shown->metaObject()->className()), frameClass);
    auto *bcode = qobject_cast<BCodeEditFrame *>(shown);
    auto *rfid = qobject_cast<RFIDEditFrame *>(shown);
    if (rfid)
        QCOMPARE(VXOpenFrames::frame<RFIDEditFrame>(), rfid);
    else
        QCOMPARE(VXOpenFrames::frame<BCodeEditFrame>(), bcode);
    QVERIFY(bcode || rfid);
    auto barButton = [&](const char *name) {
        return bcode ? bcode->toolBarButton(name) : rfid->toolBarButton(name);
    };
    QPointer<VXDeviceConnector> connector = VXDeviceContext::of(shown)->connector();
    QVERIFY(connector && connector->isConnected());
    QCOMPARE(connector->deviceId(), id);
    QVERIFY(shown->isVisible());
    if (bcode)
        QCOMPARE(bcode->currentPage(), 0);
    else
        QVERIFY(rfid->settingsPage() && rfid->settingsPage()->isVisible());
    // The card of the shown page.
    DeviceCardWidget *card = nullptr;
    for (DeviceCardWidget *c : shown->findChildren<DeviceCardWidget *>())
        if (c->isVisible())
            card = c;
    QVERIFY(card);
    QCOMPARE(card->nameLabel()->fullText(), connector->productName());
    QVERIFY(card->serialLabel()->fullText().startsWith("SN:"));

    // The device answers on the open connection (the console's own sends come with it).
    if (bcode) {
        QByteArray value;
        int code = 0;
        QCOMPARE(connector->sendCommand(DataProtocolShort, "QRYSYS", value, QByteArray(), &code, 3000),
                 DataResultAck);
        QVERIFY(!value.isEmpty());
    }
    // The console: on the tools bar of a connected reader (online only).
    if (rfid || !offline) {
        // Buttons made under a shown page are shown on the next turn of the event loop.
        auto visibleConsole = [&]() -> QAbstractButton * {
            for (QAbstractButton *b : shown->findChildren<QAbstractButton *>("Id_Btn_SendCmd"))
                if (b->isVisible())
                    return b;
            return nullptr;
        };
        QTRY_VERIFY(visibleConsole());
        QAbstractButton *console = visibleConsole();
        QCOMPARE(closeModalOf([&] { console->click(); }), QString("SendCmdDlg"));
    }

    // Tools -> compare.
    auto *tools = qobject_cast<QToolButton *>(barButton("Id_Btn_Tools"));
    QVERIFY(tools && tools->menu());
    QAction *compare = tools->menu()->findChild<QAction *>("menu_compare");
    QVERIFY(compare);
    QVERIFY(!closeModalOf([&] { compare->trigger(); }).isEmpty());

    // Settings: every frame's menu opens the host window's local and FTP settings, in order.
    auto *settings = qobject_cast<QToolButton *>(barButton("Id_Btn_Settings"));
    QVERIFY(settings && settings->menu());
    QCOMPARE(settings->popupMode(), QToolButton::InstantPopup);
    const QList<QAction *> settingsEntries = settings->menu()->actions();
    QCOMPARE(settingsEntries.size(), 2);
    const QStringList settingsDialogs{"VXLoaclSettingDlg", "FtpSettingDialog"};
    for (int i = 0; i < settingsEntries.size(); ++i) {
        QVERIFY(!settingsEntries[i]->text().isEmpty() && !settingsEntries[i]->text().startsWith('#'));
        QCOMPARE(closeModalOf([&] { settingsEntries[i]->trigger(); }), settingsDialogs[i]);
    }

    // Advanced page and back to quick settings through the tool bar.
    if (bcode) {
        bcode->toolBarButton("Id_Btn_AdvancedSettings")->click();
        QCOMPARE(bcode->currentPage(), 1);
        bcode->toolBarButton("Id_Btn_QuickSettings")->click();
        QCOMPARE(bcode->currentPage(), 0);
    }

    QTest::mouseClick(barButton("Id_Btn_MainPage"), Qt::LeftButton);
    QCOMPARE(frame.getCurPanelId(), MainFramePanel_Home);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!VXOpenFrames::frame<BCodeEditFrame>() && !VXOpenFrames::frame<RFIDEditFrame>());
    QTRY_VERIFY(!connector || !connector->isConnected());
    QVERIFY(!VXLoginedDevicesManage::instance()->getConnector(id)
            || !VXLoginedDevicesManage::instance()->getConnector(id)->isConnected());
}

MW_TEST_MAIN(TstDevicePanel)
#include "tst_devicepanel.moc"
