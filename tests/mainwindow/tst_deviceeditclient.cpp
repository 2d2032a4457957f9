// The device edit panel: the frame class each edit mode gets, keeping or replacing a frame,
// the answers without a frame, the operations handed to the frame, and which live frame
// gives the current connector. Frames bind a device logged in on the fake reader over TCP.
#include "../common/mainwindowtest.h"
#include "../common/modalanswers.h"
#include "bcodeeditframe.h"
#include "devicefixture.h"
#include "deviceeditclient.h"
#include "rfideditframe.h"
#include "rfidsettingswidget.h"
#include "statisticseditframe.h"
#include "statisticseditwidget.h"
#include "visioneditframe.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxeditjournal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QRegularExpression>
#include <QStackedWidget>

class TstDeviceEditClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        m_camera.stop();
        m_device.stop();
    }
    void frameByMode_data();
    void frameByMode();
    void keepOrReplace();
    void withoutFrame_data();
    void withoutFrame();
    void forwarding();
    void frameDeletedWithPanel();

private:
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    DeviceFixture m_device;
    // The vision frame binds a camera: the offline demo camera.
    DeviceFixture m_camera;
};

void TstDeviceEditClient::initTestCase()
{
    QVERIFY(m_device.start(DeviceFixture::Tcp));
    QVERIFY(m_camera.startCamera(DeviceFixture::Offline));
}

void TstDeviceEditClient::frameByMode_data()
{
    QTest::addColumn<QVariant>("param");
    QTest::addColumn<QString>("frameClass");
    QTest::addColumn<int>("page");
    QTest::newRow("invalid param: quick settings") << QVariant() << "BCodeEditFrame" << 0;
    QTest::newRow("1 quick settings") << QVariant(1) << "BCodeEditFrame" << 0;
    QTest::newRow("2 advanced settings") << QVariant(2) << "BCodeEditFrame" << 1;
    QTest::newRow("3 vision") << QVariant(3) << "VisionEditFrame" << 0;
    QTest::newRow("4 rfid") << QVariant(4) << "RFIDEditFrame" << 0;
    QTest::newRow("5 statistics") << QVariant(5) << "StatisticsEditFrame" << 0;
    QTest::newRow("0 none") << QVariant(0) << QString() << -1;
    QTest::newRow("6 out of range") << QVariant(6) << QString() << -1;
    QTest::newRow("text") << QVariant("vision") << QString() << -1;
}

void TstDeviceEditClient::frameByMode()
{
    QFETCH(QVariant, param);
    QFETCH(QString, frameClass);
    QFETCH(int, page);
    DeviceEditClient panel;
    DeviceFixture &device = frameClass == "VisionEditFrame" ? m_camera : m_device;
    QVERIFY(panel.init(device.deviceId(), param));
    IPluginWidget *frame = panel.currentFrame();
    QCOMPARE(frame ? QString(frame->metaObject()->className()) : QString(), frameClass);
    if (!frame)
        return;
    QCOMPARE(frame->parentWidget(), panel.frameStack());
    QCOMPARE(panel.frameStack()->currentWidget(), frame);
    if (auto *bcode = qobject_cast<BCodeEditFrame *>(frame)) {
        QCOMPARE(bcode->connector().data(), m_device.connector());
        QCOMPARE(bcode->currentPage(), page);
        return;
    }
    if (auto *rfid = qobject_cast<RFIDEditFrame *>(frame)) {
        QCOMPARE(rfid->connector().data(), m_device.connector());
        QVERIFY(rfid->settingsPage() && rfid->settingsPage()->isVisibleTo(rfid));
        return;
    }
    if (frameClass == "StatisticsEditFrame")
        return;
    if (auto *vision = qobject_cast<VisionEditFrame *>(frame)) {
        QCOMPARE(vision->connector().data(), m_camera.connector());
        return;
    }
    QFAIL("no check for this frame class");
}

void TstDeviceEditClient::keepOrReplace()
{
    DeviceEditClient panel;
    panel.changeEditMode(DeviceEditMode_QuickSettings, m_device.deviceId());
    QPointer<IPluginWidget> first = panel.currentFrame();
    auto *bcode = qobject_cast<BCodeEditFrame *>(first.data());
    QVERIFY(bcode);
    QCOMPARE(bcode->currentPage(), 0);
    QVERIFY(bcode->toolBarButton("Id_Btn_QuickSettings")->isChecked());

    // The same class stays and shows the page of the new mode.
    panel.changeEditMode(DeviceEditMode_AdvancedSettings, m_device.deviceId());
    QCOMPARE(panel.currentFrame(), first.data());
    QCOMPARE(bcode->currentPage(), 1);
    QVERIFY(bcode->toolBarButton("Id_Btn_AdvancedSettings")->isChecked());
    QCOMPARE(panel.mode(), 2);

    // A mode outside 1 to 5 keeps the frame and hands it an invalid param: quick settings.
    panel.changeEditMode(DeviceEditMode(9), m_device.deviceId());
    QCOMPARE(panel.currentFrame(), first.data());
    QCOMPARE(bcode->currentPage(), 0);

    // Another class replaces it; the old one goes later, out of the stack at once.
    panel.changeEditMode(DeviceEditMode_Vision, m_camera.deviceId());
    QVERIFY(qobject_cast<VisionEditFrame *>(panel.currentFrame()));
    QCOMPARE(panel.frameStack()->count(), 1);
    QVERIFY(first);
    flushDeletes();
    QVERIFY(!first);
    QVERIFY(!VXOpenFrames::frame<BCodeEditFrame>());
    QCOMPARE(static_cast<QWidget *>(VXOpenFrames::frame<VisionEditFrame>()), static_cast<QWidget *>(panel.currentFrame()));
    QCOMPARE(panel.findChildren<VisionEditFrame *>(), QList<VisionEditFrame *>{qobject_cast<VisionEditFrame *>(panel.currentFrame())});
    QVERIFY(panel.isVisionFrame());

    // changeDevice re-inits the frame that is there.
    panel.changeDevice("not-logged-in");
    QCOMPARE(panel.deviceId(), QString("not-logged-in"));
    QVERIFY(qobject_cast<VisionEditFrame *>(panel.currentFrame()));
}

void TstDeviceEditClient::withoutFrame_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("never given a mode") << -1;
    QTest::newRow("mode 0") << 0;
    QTest::newRow("mode 7") << 7;
}

void TstDeviceEditClient::withoutFrame()
{
    QFETCH(int, mode);
    DeviceEditClient panel;
    if (mode >= 0)
        panel.changeEditMode(DeviceEditMode(mode), m_device.deviceId());
    QVERIFY(!panel.currentFrame());
    panel.changeDevice(m_device.deviceId());
    QVERIFY(!panel.currentFrame());
    QVERIFY(panel.canLeave() && panel.canClose() && !panel.isBusy() && panel.stopBusy());
    QVERIFY(panel.enter(QVariant(1)) && panel.leave(QVariant()) && panel.close(QVariant()));
    QVERIFY(!panel.isVisionFrame());
    QVERIFY(!panel.init(QPointer<VXDeviceConnector>(m_device.connector()), QVariant()));
    QCOMPARE(panel.panelId(), MainFramePanel_DeviceEdit);
}

void TstDeviceEditClient::forwarding()
{
    // enter reaches the frame with its param: the statistics frame has a card per device.
    {
        DeviceEditClient panel;
        panel.init(QString(), QVariant(int(DeviceEditMode_Statistics)));
        QList<QPair<QString, VXDeviceInfoMap>> devices{
            {"SN1", {{"Product Name", "VXS-FR100"}, {"Ip Address", "127.0.0.1"}}}};
        QVERIFY(panel.enter(QVariant::fromValue(devices)));
        auto *stats = qobject_cast<StatisticsEditFrame *>(panel.currentFrame());
        QVERIFY(stats);
        QCOMPARE(stats->cards().size(), 1);
    }
    // canLeave and canClose reach the barcode frame, whose save sequence asks about a pending edit.
    DeviceEditClient panel;
    panel.init(m_device.deviceId(), QVariant(1));
    VXDeviceCommand *model = m_device.command();
    QVERIFY(m_device.setAnswer("*", "BEPVOL", "1"));
    QVERIFY(m_device.resync());
    for (bool closing : {false, true}) {
        model->journal().addChangedCmd({"BEPVOL", "", "2", "1", 0});
        m_device.clearFrames();
        // The frame asks with its list; "do not save" takes the edit back.
        ModalAnswers answers({ModalAnswers::click("btnNotSave")});
        QVERIFY(closing ? panel.canClose() : panel.canLeave());
        QCOMPARE(answers.seen, QStringList{"ChangedCmdsListDlg"});
        QVERIFY(model->journal().changedCmds().isEmpty());
        QStringList sent;
        for (const DeviceFrame &f : m_device.frames())
            sent += f.commands;
        QVERIFY2(!sent.filter(QRegularExpression("^BEPVOL")).isEmpty(), qPrintable(sent.join(',')));
    }
    QVERIFY(!panel.isBusy() && panel.stopBusy());
}

void TstDeviceEditClient::frameDeletedWithPanel()
{
    auto *panel = new DeviceEditClient;
    panel->init(m_device.deviceId(), QVariant(1));
    QPointer<IPluginWidget> frame = panel->currentFrame();
    QVERIFY(frame);
    QVERIFY(VXOpenFrames::frame<BCodeEditFrame>());
    delete panel;
    // At once: no deferred delete has run.
    QVERIFY(!frame);
    QVERIFY(!VXOpenFrames::frame<BCodeEditFrame>());
}

MW_TEST_MAIN(TstDeviceEditClient)
#include "tst_deviceeditclient.moc"
#include "vxhostwindow.h"
