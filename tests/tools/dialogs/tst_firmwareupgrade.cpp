// The single-device firmware dialog: its texts, the package checks at choice and start, and
// whole upgrades through the real kit to the boot-loader simulator on a pty, with the
// device's refusal and the user's answer to a retry.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

#include "fakereaderfixture.h"
#include "firmwaretest.h"
#include "identityfixture.h"
#include "ptypair.h"
#include "firmwarechooser.h"
#include "firmwareupgradewidget.h"
#include "modalanswers.h"
#include "toolstest.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxtestregistry.h"
#include "vxuihelper.h"

using toolstest::text;

namespace {
const QByteArray kBin
    = R"({"kind":"bin","images":[{"code":"kern","size":3000},{"code":"appl","size":700}]})";
// Every answer of the simulator waits, so the 100 ms poll sees each step.
const QByteArray kSlow = R"({"queries":{"PRNQRY":"HW-BIN"},"delay_ms":0})";
// The reader's own check refuses a ".pak" it cannot match (code 218 in mode 1).
const QByteArray kRefusing = R"({"queries":{"PRNQRY":"HW-BIN","INTERF*":"1"}})";
const QString kSimId = QStringLiteral("sim:COM7");
} // namespace

class TstFirmwareUpgrade : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_serial = 0;

    QString package(const QByteArray &description, const char *suffix, QJsonObject *expect = nullptr)
    {
        const QString path = m_dir.filePath(QString("pkg%1.%2").arg(++m_serial).arg(suffix));
        const QJsonObject e = vxtest::makePackage(description, path);
        if (expect)
            *expect = e;
        return path;
    }

    // The simulator's pty as a connected device, held by the opener as the console holds it.
    static bool connectSim(VXDeviceConnector &connector)
    {
        if (!VXDeviceKit::Instance()->connectToDevice(kSimId, 7, 115200, 8, 0, 0))
            return false;
        connector.updateDeviceInfo(kSimId, { { "Product Name", "X1" }, { "COM", "7" } });
        return true;
    }

    static QStringList logLines(FirmwareUpgradeWidget &dlg)
    {
        return dlg.progressLog()->toPlainText().split('\n');
    }

    static void runToEnd(FirmwareUpgradeWidget &dlg)
    {
        dlg.findChild<QPushButton *>("btn_upgrade")->click();
        QVERIFY(dlg.isRunning());
        QVERIFY(!dlg.contentWidget()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isRunning(), 30000);
    }

private slots:
    void initTestCase()
    {
        vxtest::useFastSettings(m_dir);
    }
    void cleanup()
    {
        VXUIHelper::setDialogHook({});
        VXNotifier::clearToastCalls();
    }

    void texts_data()
    {
        QTest::addColumn<char>("table");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("key"); // empty: an empty text
        QTest::newRow("block boot") << 'b' << 1 << "#IDS_UpgradeBlock_Boot";
        QTest::newRow("block appl") << 'b' << 4 << "#IDS_UpgradeBlock_Appl";
        QTest::newRow("block 0") << 'b' << 0 << "#IDS_UpgradeBlock_Other";
        QTest::newRow("block 5") << 'b' << 5 << "#IDS_UpgradeBlock_Other";
        QTest::newRow("step 0") << 's' << 0 << "#IDS_UpgradeProgress_SendCmd";
        QTest::newRow("step 3") << 's' << 3 << "#IDS_UpgradeProgress_WaitFinish";
        QTest::newRow("step 4") << 's' << 4 << "";
        QTest::newRow("step -1") << 's' << -1 << "";
        QTest::newRow("error 1") << 'e' << 1 << "#IDS_UpgradeError_JSON";
        QTest::newRow("error 11") << 'e' << 11 << "#IDS_UpgradeError_MCU_MISMATCH";
        QTest::newRow("error 201") << 'e' << 201 << "#ID_DEVICE_ERROR_UNKOWN";
        QTest::newRow("error 214") << 'e' << 214 << "#ID_DEVICE_ERROR_NO_UPDATE_OBJECT";
        QTest::newRow("error 217") << 'e' << 217 << "#ID_DEVICE_ERROR_RESUFE";
        QTest::newRow("error 218") << 'e' << 218 << "#ID_DEVICE_ERROR_RESUFE";
        QTest::newRow("error 609") << 'e' << 609 << "#IDS_UpgradeError_CONNECT";
        QTest::newRow("error 610") << 'e' << 610 << "#ID_UPGRADE_ERROR_FIRMWARE";
        for (int code : { 0, -1, 12, 200, 215, 216, 600, 611 })
            QTest::addRow("error %d", code) << 'e' << code << "#IDS_UpgradeError_Unkonw";
    }

    // Every number has its text; the keys all have English texts.
    void texts()
    {
        QFETCH(char, table);
        QFETCH(int, value);
        QFETCH(QString, key);
        const QString text = table == 'b' ? FirmwareUpgradeWidget::upgradeBlockText(value)
            : table == 's'                ? FirmwareUpgradeWidget::upgradeStepText(value)
                                          : FirmwareUpgradeWidget::upgradeErrorText(value);
        if (key.isEmpty()) {
            QVERIFY(text.isEmpty());
            return;
        }
        bool found = false;
        QCOMPARE(text, VXI18nUtil::translate(key, QString(), &found));
        QVERIFY2(found, qPrintable(key));
    }

    // The file choice takes only packages the kit can read; an ".ifp" in any case goes in
    // unchecked (it is unpacked at the start), and the folder is remembered either way.
    void fileChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: a real package
        QTest::addColumn<bool>("taken");
        QTest::newRow("package") << "good.bin" << QByteArray() << true;
        QTest::newRow("not a package") << "junk.bin" << QByteArray(4000, 'x') << false;
        QTest::newRow("no suffix, not a package") << "junk" << QByteArray(4000, 'y') << false;
        QTest::newRow("upper-case IFP, unchecked") << "some.IFP" << QByteArray("zz") << true;
    }
    void fileChoice()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (bytes.isEmpty()) {
            vxtest::makePackage(kBin, path);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QStringList kinds;
        VXUIHelper::setDialogHook([&](const QString &kind, const QString &) {
            kinds << kind;
            return QStringList { path };
        });
        FirmwareUpgradeWidget dlg(nullptr, false);
        dlg.filePathEdit()->setText("before");
        dlg.findChild<QPushButton *>("btn_file")->click();
        QCOMPARE(kinds, QStringList { "openfile" });
        QCOMPARE(dlg.filePathEdit()->text(), taken ? path : QString("before"));
        QCOMPARE(toolstest::toastTexts().contains(text("#IDS_InvalidFirmwareFile")), !taken);
        QCOMPARE(VXSettings::instance()->value("dir", "firmware_update").toString(),
                 QFileInfo(folder.path()).canonicalFilePath());
    }

    // A start that fails its checks sends nothing and leaves the dialog idle.
    void startRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // written to the path; empty: no path
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("toastKey");
        QTest::newRow("empty path") << QByteArray() << "" << "#IDS_FileIsEmpty_Tips";
        QTest::newRow("unreadable header") << QByteArray(2000, 'q') << "pak" << "#IDS_InvalidFirmwareFile";
        QTest::newRow("ifp not a zip") << QByteArray("not a zip") << "ifp" << "#IDS_InvalidFirmwareFile";
        // chosen, then deleted before the start: the toast names the missing file
        QTest::newRow("package gone") << QByteArray("gone") << "pak" << "#IDS_FirmwareFileMissing";
        QTest::newRow("ifp gone") << QByteArray("gone") << "ifp" << "#IDS_FirmwareFileMissing";
    }
    void startRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, suffix);
        QFETCH(QString, toastKey);
        vxtest::BootSim sim;
        QVERIFY(sim.start(false, kSlow));
        VXDeviceConnector connector;
        QVERIFY(connectSim(connector));
        FirmwareUpgradeWidget dlg(&connector, true);
        QString path;
        if (!bytes.isEmpty()) {
            path = m_dir.filePath("refused." + suffix);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            dlg.filePathEdit()->setText(path);
            if (bytes == "gone")
                QVERIFY(QFile::remove(path));
        }
        dlg.findChild<QPushButton *>("btn_upgrade")->click();
        QVERIFY(!dlg.isRunning());
        QVERIFY(dlg.contentWidget()->isEnabled());
        QCOMPARE(toolstest::toastTexts(), QStringList { text(qPrintable(toastKey)).replace("%1", path) });
        QVERIFY(dlg.progressLog()->toPlainText().isEmpty());
        QVERIFY(!dlg.needsDeviceRefresh());
        QTest::qWait(100);
        QVERIFY(sim.lines().filter("RX switch").isEmpty());
        VXDeviceKit::Instance()->disconnectFromDevice(kSimId, CommandPort);
    }

    // Two upgrades in one dialog over the pty: each image arrives whole, each log begins with
    // its first block's name, the bar hides again, the device is let go after each.
    void upgradeTwice()
    {
        QJsonObject expect;
        const QString path = package(kBin, "bin", &expect);
        vxtest::BootSim sim;
        QVERIFY(sim.start(false, kSlow));
        VXDeviceConnector connector;
        QVERIFY(connectSim(connector));
        FirmwareUpgradeWidget dlg(&connector, true);
        dlg.show();
        QVERIFY(dlg.deviceInfoView()->isHidden());
        dlg.filePathEdit()->setText(path);
        runToEnd(dlg);
        QVERIFY(dlg.needsDeviceRefresh());
        QVERIFY(dlg.progressBar()->isHidden());
        QVERIFY(dlg.contentWidget()->isEnabled());
        QVERIFY(!VXDeviceKit::Instance()->isConnected(kSimId));
        QStringList lines = logLines(dlg);
        // A block name opens the log; steps follow indented.
        const QString first = lines.value(0);
        QVERIFY2(!first.isEmpty() && !first.startsWith('\t'), qPrintable(first));
        QVERIFY(lines.value(1).startsWith('\t'));
        QCOMPARE(lines.mid(lines.size() - 2),
                 (QStringList { text("#IDS_UpgradeSuccess"), text("#IDS_UpgradeSuccess_Warm") }));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(sim.image(i).toHex(), expect["images"].toArray()[i].toString().toLatin1());

        // The opener connects again; the second run logs from its own first block.
        QVERIFY(connectSim(connector));
        const int before = lines.size();
        runToEnd(dlg);
        lines = logLines(dlg);
        // Polls see what the machine lets them see; the block's name always opens a run's log.
        QVERIFY2(!lines.value(before).isEmpty() && !lines.value(before).startsWith('\t'), qPrintable(lines.value(before)));
        QCOMPARE(lines.last(), text("#IDS_UpgradeSuccess_Warm"));
        QVERIFY(!VXDeviceKit::Instance()->isConnected(kSimId));
    }

    // Two runs of a four-block package fill more than the log shows. The user read the first
    // run's lines scrolled up; the second run's lines are in sight all the same (the dialog is
    // disabled while it runs, so the user cannot scroll down to them).
    void logFollows()
    {
        const QString path = package(R"({"kind":"bin","images":[{"code":"kern","size":2000},{"code":"appl","size":700},)"
                                     R"({"code":"flah","size":600},{"code":"boot","size":500}]})", "bin");
        vxtest::BootSim sim;
        QVERIFY(sim.start(false, R"({"queries":{"PRNQRY":"HW-BIN"},"delay_ms":15})"));
        VXDeviceConnector connector;
        FirmwareUpgradeWidget dlg(&connector, true);
        dlg.show();
        dlg.filePathEdit()->setText(path);
        QScrollBar *bar = dlg.progressLog()->verticalScrollBar();
        for (int run = 0; run < 2; ++run) {
            QVERIFY(connectSim(connector));
            runToEnd(dlg);
            QCOMPARE(logLines(dlg).last(), text("#IDS_UpgradeSuccess_Warm"));
            QCoreApplication::processEvents();
            QVERIFY2(run == 0 || bar->maximum() > 0, "the log never filled its box");
            // The end of the last line is inside the box, not below it.
            QTextCursor end(dlg.progressLog()->document());
            end.movePosition(QTextCursor::End);
            const QRect at = dlg.progressLog()->cursorRect(end);
            QVERIFY2(dlg.progressLog()->viewport()->rect().contains(at),
                     qPrintable(QString("end at %1,%2 in a box of height %3").arg(at.x()).arg(at.bottom())
                                    .arg(dlg.progressLog()->viewport()->height())));
            bar->setValue(0);
        }
    }

    // A serial reader the studio found, as the home page opens it: the package is made for
    // other hardware, the user accepts that once, and the reader's own check refusing the
    // package (218) is then retried without a second question. The question names the device,
    // its buttons are translated, and the reader gets the image.
    void mismatchAskedOnce()
    {
        PtyPair pty;
        QVERIFY(pty.start());
        QTemporaryDir dir;
        IdentityAnswers answers;
        answers.serial = "SNB";
        answers.product = "VXS-FR100";
        FakeReader identity;
        QVERIFY(identity.start({ "--pty", pty.peer(), "--answer-ping" }, writeIdentityTable(dir.filePath("id.json"), answers)));
        qputenv("VX_EXTRA_SERIAL_PORTS", pty.dut().toLocal8Bit());
        VXDeviceKit *kit = VXDeviceKit::Instance();
        QSignalSpy updated(kit, &VXDeviceKit::deviceUpdated);
        QVERIFY(kit->refreshDeviceScan(ScanLocal));
        QString id;
        VXDeviceInfoMap info;
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (const QList<QVariant> &u : updated)
                if (u.at(0).toString().startsWith("SNB:COM")) {
                    id = u.at(0).toString();
                    info = u.at(1).value<VXDeviceInfoMap>();
                }
            return !id.isEmpty();
        }(), 20000);
        qunsetenv("VX_EXTRA_SERIAL_PORTS");
        // The identified reader is now the boot-loader simulator on the same line.
        QProcess sim;
        const QString log = dir.filePath("sim.log");
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start("python3", { VX_SOURCE_DIR "/tests/peers/bootloader_sim.py", "--pty", pty.peer(), "--scenario",
                               R"({"queries":{"PRNQRY":"VXS-FR100","INTERF*":"0"}})", "--log", log, "--images", dir.path() });
        QVERIFY(sim.waitForReadyRead(20000));
        identity.stop();

        QJsonObject expect;
        const QString path = package(
            R"({"kind":"pak","images":[{"code":"kern","size":3000}],"texts":{"productMod":"VXS-OTHER","hardwareVersion":"HW-OTHER"}})",
            "pak", &expect);
        VXDeviceConnector connector;
        connector.updateDeviceInfo(id, info);
        FirmwareUpgradeWidget dlg(&connector, false);
        dlg.show();
        const QString name = FirmwareUpgradeWidget::deviceName(info);
        QVERIFY2(name.startsWith("VXS-FR100 SNB COM"), qPrintable(name));
        QVERIFY(dlg.windowTitle().endsWith(name));
        dlg.filePathEdit()->setText(path);
        QString asked;
        bool clean = false;
        ModalAnswers modal({ [&](QWidget *box) {
            for (QLabel *l : box->findChildren<QLabel *>())
                asked += l->text();
            clean = vxtest::shootScreen(box, "firmware_mismatch_serial");
            ModalAnswers::first()(box);
        } });
        dlg.findChild<QPushButton *>("btn_upgrade")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isRunning(), 60000);
        QFile simLog(log);
        QVERIFY(simLog.open(QIODevice::ReadOnly));
        const QString wire = QString::fromLatin1(simLog.readAll());
        QVERIFY2(toolstest::toastTexts().isEmpty(), qPrintable(toolstest::toastTexts().join('|')));
        QCOMPARE(modal.seen, QStringList { "WMessageBox" });
        QVERIFY(clean);
        QVERIFY2(asked.contains(text("#IDS_UpgradeUnmatch_Tips")) && asked.contains(name), qPrintable(asked));
        QVERIFY2(logLines(dlg).last() == text("#IDS_UpgradeSuccess_Warm"), qPrintable(dlg.progressLog()->toPlainText() + "\n" + wire));
        // The reader's check ran (and refused) before the transfer that wrote the image.
        QVERIFY2(wire.contains("RX query INTERF*") && wire.indexOf("RX query INTERF*") < wire.indexOf("RX switch"), qPrintable(wire));
        QFile image(dir.filePath("image0.bin"));
        QVERIFY(image.open(QIODevice::ReadOnly));
        QCOMPARE(image.readAll().toHex(), expect["images"].toArray()[0].toString().toLatin1());
        sim.write("quit\n");
        sim.waitForFinished(3000);
    }

    // A transfer that finds no connection says so; no failure ends as "Unknown error".
    void failureNamesItsCause()
    {
        const QString path = package(kBin, "bin");
        VXDeviceConnector connector;
        connector.updateDeviceInfo("sim:COM9", { { "Product Name", "X1" }, { "COM", "9" } });
        FirmwareUpgradeWidget dlg(&connector, true);
        dlg.filePathEdit()->setText(path);
        runToEnd(dlg);
        const QStringList lines = logLines(dlg);
        QCOMPARE(lines.mid(lines.size() - 2),
                 (QStringList { text("#ID_DEVICE_ERROR_NOT_OPEN"), text("#IDS_UpgradeFail") }));
    }

    // The device refuses under its own check: the user is asked whether to send it again
    // without it; OK retries in mode 0, Cancel ends with the refusal's text.
    void refusalRetry_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry accepted") << true;
        QTest::newRow("retry declined") << false;
    }
    void refusalRetry()
    {
        QFETCH(bool, retry);
        QJsonObject expect;
        const QString path = package(R"({"kind":"pak","images":[{"code":"kern","size":3000}]})", "pak", &expect);
        vxtest::BootSim sim;
        QVERIFY(sim.start(false, kRefusing));
        VXDeviceConnector connector;
        QVERIFY(connectSim(connector));
        FirmwareUpgradeWidget dlg(&connector, true);
        dlg.filePathEdit()->setText(path);
        QString asked;
        ModalAnswers answers({ [&](QWidget *box) {
            for (QLabel *l : box->findChildren<QLabel *>())
                asked += l->text();
            (retry ? ModalAnswers::first() : ModalAnswers::second())(box);
        } });
        runToEnd(dlg);
        QCOMPARE(answers.seen, QStringList { "WMessageBox" });
        QVERIFY2(asked.contains(text("#IDS_UpgradeRefused_Retry_Tips")), qPrintable(asked));
        const QStringList lines = logLines(dlg);
        if (retry) {
            QCOMPARE(lines.last(), text("#IDS_UpgradeSuccess_Warm"));
            QCOMPARE(sim.image(0).toHex(), expect["images"].toArray()[0].toString().toLatin1());
        } else {
            QCOMPARE(lines.mid(lines.size() - 2),
                     (QStringList { text("#ID_DEVICE_ERROR_RESUFE"), text("#IDS_UpgradeFail") }));
            QVERIFY(sim.lines().filter("RX switch").isEmpty());
        }
    }

    // The demo's package is what mkpackage.py makes of its description, and the kit reads it.
    void demoPackage()
    {
        QFile json(VX_SOURCE_DIR "/data/samples/firmware/demo.json");
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QString made = m_dir.filePath("demo-again.pak");
        vxtest::makePackage(json.readAll().trimmed(), made);
        QFile a(made), b(VX_SOURCE_DIR "/data/samples/firmware/demo.pak");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
        QString key;
        QVERIFY(FirmwareChooser::validatePackage(b.fileName(), &key));
        QVERIFY(!key.isEmpty());
    }

    // Closing is refused while the transfer runs: the task reports to the dialog.
    void noCloseWhileRunning()
    {
        const QString path = package(kBin, "bin");
        vxtest::BootSim sim;
        QVERIFY(sim.start(false, kSlow));
        VXDeviceConnector connector;
        QVERIFY(connectSim(connector));
        FirmwareUpgradeWidget dlg(&connector, true);
        dlg.show();
        dlg.filePathEdit()->setText(path);
        dlg.findChild<QPushButton *>("btn_upgrade")->click();
        QVERIFY(!dlg.close());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isRunning(), 30000);
        QVERIFY(dlg.close());
    }
};

TOOLS_TEST_MAIN(TstFirmwareUpgrade)
#include "tst_firmwareupgrade.moc"
