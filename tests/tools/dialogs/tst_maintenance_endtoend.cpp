// The maintenance tools through the running studio's own objects: two fake readers and a
// boot-loader simulator announced over loopback UDP. Statistics mode on both readers (cards
// at "96.00%", the readers asked "@DBGCNT", a reset sends "@DBGCNC", home asks nothing), the
// simulator upgraded from the home page, and the stored logs of both readers fetched.
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItem>
#include <QtTest>

#include "deviceeditclient.h"
#include "devicelistwidget.h"
#include "devicefixture.h"
#include "discoveryfixture.h"
#include "firmwaretest.h"
#include "firmwarechooser.h"
#include "firmwareupgradewidget.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "statisticsdeviceitem.h"
#include "statisticsdevicelist.h"
#include "statisticseditframe.h"
#include "statisticseditwidget.h"
#include "statisticssettingwidget.h"
#include "toolstest.h"
#include "vxdevicekit.h"
#include "vxdevicelogconnectmanager.h"
#include "vxdevicelogupdatedlg.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxtestregistry.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"
#include "wmessagebox.h"

using toolstest::text;

namespace {
// Runs fn on the next modal dialog of class T while the caller's own modal run goes on.
template<typename T> void onModal(std::function<void(T *)> fn)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, fn] {
        auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        fn(d);
    });
    poll->start(20);
}

// Once the dialog's upgrade is over (and no question of it is open), keeps its log and closes it;
// with a shot name it writes (and audits) the dialog as it ended first.
void closeWhenDone(FirmwareUpgradeWidget *dlg, QString &log, const QString &shot = QString(), bool *clean = nullptr)
{
    auto *wait = new QTimer(dlg);
    QObject::connect(wait, &QTimer::timeout, dlg, [dlg, wait, &log, shot, clean] {
        if (dlg->isRunning() || qobject_cast<WMessageBox *>(QApplication::activeModalWidget()))
            return;
        wait->stop();
        log = dlg->progressLog()->toPlainText();
        if (clean)
            *clean = vxtest::shootScreen(dlg, shot);
        dlg->close();
    });
    wait->start(50);
}

// The boot-loader reader of the demo, as data/demo/peers.json starts it.
QByteArray demoBootScenario()
{
    QFile f(VX_SOURCE_DIR "/data/demo/peers.json");
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QJsonValue &peer : QJsonDocument::fromJson(f.readAll()).object().value("peers").toArray()) {
        const QJsonArray args = peer.toObject().value("args").toArray();
        if (peer.toObject().value("program").toString() != "bootloader_sim.py")
            continue;
        for (int i = 0; i + 1 < args.size(); ++i)
            if (args[i].toString() == "--scenario")
                return args[i + 1].toString().toUtf8();
    }
    return QByteArray();
}

// The ids of the rows the home page lists, visible or not, and the selected one.
QStringList listedIds(MainPageClient *home)
{
    QStringList ids;
    for (WDeviceGroupItem *g : home->deviceList()->allDevicesList()->groups())
        for (WBaseDeviceListItem *row : g->items())
            if (!row->isHidden())
                ids << row->objectName();
    return ids;
}

QString idOfSerial(const QString &serial)
{
    QMap<QString, VXDeviceInfoMap> all;
    VXDeviceKit::Instance()->getAllNetDevices(all);
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.value().value("Serial Number") == serial)
            return it.key();
    return QString();
}
} // namespace

class TstMaintenanceEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // The demo's package to the demo's boot-loader reader from the home page, as a user does it:
    // the dialog names the reader, the mismatch is asked once (the package is made for other
    // hardware), both images arrive byte for byte, and the refresh after it keeps every row
    // and the selection where they were.
    void demoUpgrade()
    {
        VX_REQUIRE_LOOPBACK();
        QTemporaryDir dir;
        vxtest::useFastSettings(dir);
        const QByteArray scenario = demoBootScenario();
        QVERIFY(!scenario.isEmpty());
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, scenario));
        FakeReaderProcess other;
        QVERIFY(other.start({ "--tcp", "127.0.0.1:0" }));
        FakeUdpDevices udp;
        QVERIFY(udp.start({ fakeDevice(4, { { "Ip Address", "127.0.0.1" }, { "Tcp Port Number", QString::number(sim.port) },
                                            { "Product Name", "VXS-FR100" }, { "Serial Number", "DEMO-BOOT1" } }),
                            fakeDevice(5, { { "Ip Address", "127.0.0.1" }, { "Tcp Port Number", QString::number(other.tcpPort) },
                                            { "Product Name", "VXS-FR100" } }) }));
        MainFrame main;
        main.resize(1500, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        MainPageClient *home = main.homePage();
        QTRY_VERIFY_WITH_TIMEOUT(!idOfSerial("DEMO-BOOT1").isEmpty() && !idOfSerial("SN5").isEmpty(), 20000);
        const QString boot = idOfSerial("DEMO-BOOT1"), second = idOfSerial("SN5");
        QTRY_VERIFY_WITH_TIMEOUT(listedIds(home).contains(boot) && listedIds(home).contains(second), 10000);
        auto *bootRow = home->deviceList()->allDevicesList()->findChild<WBaseDeviceListItem *>(boot);
        QVERIFY(bootRow);
        QTest::mouseClick(bootRow, Qt::LeftButton, {}, QPoint(bootRow->width() / 2, 20));
        QTRY_COMPARE(home->deviceList()->allDevicesList()->currentDevice().second, boot);

        QFile json(VX_SOURCE_DIR "/data/samples/firmware/demo.json");
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QJsonArray images = vxtest::makePackage(json.readAll().trimmed(), dir.filePath("again.pak"))["images"].toArray();
        QString title, asked, log;
        int questions = 0;
        bool questionClean = false, logClean = false;
        onModal<FirmwareUpgradeWidget>([&](FirmwareUpgradeWidget *dlg) {
            title = dlg->windowTitle();
            onModal<WMessageBox>([&](WMessageBox *box) {
                ++questions;
                asked = box->messageLabel()->text();
                questionClean = vxtest::shootScreen(box, "firmware_mismatch_question");
                box->okButton()->click();
            });
            dlg->filePathEdit()->setText(VX_SOURCE_DIR "/data/samples/firmware/demo.pak");
            dlg->findChild<QPushButton *>("btn_upgrade")->click();
            closeWhenDone(dlg, log, "firmware_demo_log", &logClean);
        });
        home->findChild<QAbstractButton *>("Id_Btn_FirmwareUpgrade")->click();
        QVERIFY(logClean);
        // The refresh has begun: no row left the list, the selection stayed.
        QVERIFY(listedIds(home).contains(boot) && listedIds(home).contains(second));
        QCOMPARE(home->deviceList()->allDevicesList()->currentDevice().second, boot);

        QVERIFY2(title.contains("VXS-FR100 DEMO-BOOT1 127.0.0.1"), qPrintable(title));
        QCOMPARE(questions, 1);
        QVERIFY(questionClean);
        QVERIFY2(asked.contains(text("#IDS_UpgradeUnmatch_Tips")) && asked.contains("DEMO-BOOT1"), qPrintable(asked));
        QVERIFY2(log.endsWith(text("#IDS_UpgradeSuccess_Warm")), qPrintable(log + "\n" + sim.lines().join('\n')));
        // Each block the reader got and each of its steps is in the log, however fast the
        // reader answered the 100 ms poll.
        QStringList steps;
        for (const char *step : {"#IDS_UpgradeProgress_SendCmd", "#IDS_UpgradeProgress_SetParam",
                                 "#IDS_UpgradeProgress_SendData", "#IDS_UpgradeProgress_WaitFinish"})
            steps << "\t" + text(step);
        const QStringList wanted = QStringList { text("#IDS_UpgradeBlock_Kernel") } + steps
            + QStringList { text("#IDS_UpgradeBlock_Config") } + steps
            + QStringList { text("#IDS_UpgradeSuccess"), text("#IDS_UpgradeSuccess_Warm") };
        QCOMPARE(log.split('\n'), wanted);
        QVERIFY2(asked.contains(FirmwareChooser::mismatchText("HW-PAK", true, "VXS-FR100").toHtmlEscaped()), qPrintable(asked));
        // What reached the reader: the kernel, then the flash image, whole.
        QVERIFY(sim.lines().contains("RX switch upDate ack"));
        QCOMPARE(sim.image(0).toHex(), images[0].toString().toLatin1());
        QCOMPARE(sim.image(1).toHex(), images[1].toString().toLatin1());
        // Once the readers answered again both rows are there and the selection with them.
        QTest::qWait(4500);
        QTRY_VERIFY_WITH_TIMEOUT(listedIds(home).contains(boot) && listedIds(home).contains(second), 10000);
        QCOMPARE(home->deviceList()->allDevicesList()->currentDevice().second, boot);
        VXDeviceKit::Instance()->stopDeviceScan(ScanNetwork);
    }

    void endToEnd()
    {
        VX_REQUIRE_LOOPBACK();
        QTemporaryDir dir;
        vxtest::useFastSettings(dir);
        FakeReaderProcess r1, r2;
        QVERIFY(r1.start({ "--tcp", "127.0.0.1:0", "--log-port", "0" }));
        QVERIFY(r2.start({ "--tcp", "127.0.0.1:0", "--log-port", "0" }));
        QVERIFY(r1.control("counters 1250 1200 36000"));
        QVERIFY(r2.control("counters 1250 1200 36000"));
        vxtest::BootSim sim;
        QVERIFY(sim.start(true, R"({"queries":{"PRNQRY":"FX3"}})"));
        auto reader = [](int n, const FakeReaderProcess &r) {
            return fakeDevice(n, { { "Ip Address", "127.0.0.1" }, { "Tcp Port Number", QString::number(r.tcpPort) },
                                   { "Log Port", QString::number(r.logPort) }, { "Product Name", "VXS-FR100" } });
        };
        FakeUdpDevices udp;
        QVERIFY(udp.start({ reader(1, r1), reader(2, r2),
                            fakeDevice(3, { { "Ip Address", "127.0.0.1" }, { "Tcp Port Number", QString::number(sim.port) } }) }));

        MainFrame main;
        main.resize(1500, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        MainPageClient *home = main.homePage();
        QTRY_VERIFY_WITH_TIMEOUT(!idOfSerial("SN1").isEmpty() && !idOfSerial("SN2").isEmpty() && !idOfSerial("SN3").isEmpty(),
                                 20000);
        QMap<QString, VXDeviceInfoMap> all;
        VXDeviceKit::Instance()->getAllNetDevices(all);
        const QString id1 = idOfSerial("SN1"), id2 = idOfSerial("SN2"), id3 = idOfSerial("SN3");

        // Statistics: both readers ticked in the selection, a card each at 96.00%.
        home->OnDeviceClicked(id1, all.value(id1));
        bool picked = false;
        onModal<StatisticsSettingWidget>([&](StatisticsSettingWidget *dlg) {
            for (const QString &id : { id1, id2 })
                if (StatisticsDeviceItem *row = dlg->deviceList()->item(id))
                    row->checkBox()->setChecked(true);
            picked = dlg->getCheckedDevices().size() == 2;
            dlg->findChild<QPushButton *>("btnOk")->click();
        });
        home->connectToEdit(DeviceEditMode_Statistics);
        QVERIFY(picked);
        auto *edit = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
        QVERIFY(edit);
        auto *frame = qobject_cast<StatisticsEditFrame *>(edit->currentFrame());
        QVERIFY(frame);
        QCOMPARE(frame->cards().size(), 2);
        for (StatisticsEditWidget *card : frame->cards())
            QTRY_COMPARE_WITH_TIMEOUT(card->currentLine(), QString("1250,1200,96.00%,30.00"), 20000);
        QVERIFY(DeviceFixture::waitFor([&] {
            return r1.frames().size() > 0 && r2.frames().size() > 0;
        }));
        auto asked = [](FakeReaderProcess &r, const char *cmd) {
            for (const DeviceFrame &f : r.frames())
                if (f.commands.contains(QLatin1String(cmd)))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked(r1, "DBGCNT") && asked(r2, "DBGCNT"), 5000);
        frame->cards().first()->onBtnClickedReset();
        QTRY_VERIFY_WITH_TIMEOUT(asked(r1, "DBGCNC") || asked(r2, "DBGCNC"), 5000);
        // Unlocked: home asks nothing.
        frame->findChild<QAbstractButton *>("Id_Btn_MainPage")->click();
        QTRY_COMPARE_WITH_TIMEOUT(main.getCurPanelId(), MainFramePanel_Home, 10000);

        // Firmware: the simulator's row, its package's image arrives whole.
        const QString pkg = dir.filePath("fw.bin");
        const QJsonObject expect = vxtest::makePackage(
            R"({"kind":"bin","images":[{"code":"kern","size":4000}],"texts":{"productInfo":"FX3"}})", pkg);
        VXDeviceKit::Instance()->getAllNetDevices(all);
        home->OnDeviceClicked(id3, all.value(id3));
        QString log;
        onModal<FirmwareUpgradeWidget>([&](FirmwareUpgradeWidget *dlg) {
            dlg->filePathEdit()->setText(pkg);
            dlg->findChild<QPushButton *>("btn_upgrade")->click();
            closeWhenDone(dlg, log);
        });
        home->findChild<QAbstractButton *>("Id_Btn_FirmwareUpgrade")->click();
        QVERIFY2(log.endsWith(text("#IDS_UpgradeSuccess_Warm")), qPrintable(log));
        QCOMPARE(sim.image(0).toHex(), expect["images"].toArray()[0].toString().toLatin1());

        // Device logs: every reader ticked, the files hold what each reader sent. The upgrade's
        // refresh emptied the log registry; the readers are listed again as they answer.
        QTRY_VERIFY_WITH_TIMEOUT(VXDeviceLogConnectManager::instance()->contains(id1)
                                     && VXDeviceLogConnectManager::instance()->contains(id2),
                                 20000);
        const QString sha1 = r1.query("logqry-size 5000 1", "LOGQRY").section(' ', 1, 1);
        const QString sha2 = r2.query("logqry-size 7000 2", "LOGQRY").section(' ', 1, 1);
        QTemporaryDir logs;
        VXSettings::instance()->setValue("dir", logs.path(), "logUpdate");
        bool ran = false;
        onModal<VXDeviceLogUpdateDlg>([&](VXDeviceLogUpdateDlg *dlg) {
            dlg->allItem()->setCheckState(Qt::Checked);
            dlg->findChild<QPushButton *>("btnStart")->click();
            auto *wait = new QTimer(dlg);
            QObject::connect(wait, &QTimer::timeout, dlg, [dlg, wait, &ran] {
                if (dlg->isRunning())
                    return;
                wait->stop();
                ran = true;
                dlg->close();
            });
            wait->start(50);
        });
        main.logUpdate();
        QVERIFY(ran);
        QStringList sums;
        for (const QString &f : QDir(logs.path()).entryList({ "*.VXlog" }, QDir::Files)) {
            QFile file(logs.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            sums << QString(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        QVERIFY2(sums.contains(sha1) && sums.contains(sha2), qPrintable(sums.join(' ')));
        VXDeviceKit::Instance()->stopDeviceScan(ScanNetwork);
    }
};

TOOLS_TEST_MAIN(TstMaintenanceEndToEnd)
#include "tst_maintenance_endtoend.moc"
