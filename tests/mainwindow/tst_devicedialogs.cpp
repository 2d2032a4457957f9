// The device list's dialogs against real peers: the alias written to a fake network reader
// over UDP on loopback, the local alias rules, and the add-device checks against a closed
// and a listening TCP port.
#include "../common/mainwindowtest.h"
#include "fakeudpreader.h"
#include "aboutdlg.h"
#include "adddevicedlg.h"
#include "devicealiasdlg.h"
#include "ipeditwidget.h"
#include "mainframe.h"
#include "toastlabel.h"
#include "vxscreenaudit.h"
#include "vxdevicealias.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {
const QJsonObject kReader{{"Product Name", "VXS-FR100"}, {"Serial Number", "S1"},
                          {"MAC Address", "00:11:22:33:44:55"}, {"Ip Address", "127.0.0.2"},
                          {"P Alias", "Dock"}};
} // namespace

class TstDeviceDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aliasRefusesBroadcastSeparators_data();
    void aliasRefusesBroadcastSeparators();
    void localAliasRules();
    void deviceAliasOutsideTheCodePage();
    void deviceAliasOverUdp_data();
    void deviceAliasOverUdp();
    void addDeviceChecks();
    void aboutOpensAndCloses();

private:
    MainFrame *m_frame = nullptr;
};

void TstDeviceDialogs::initTestCase()
{
    m_frame = new MainFrame;
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void TstDeviceDialogs::aliasRefusesBroadcastSeparators_data()
{
    QTest::addColumn<VXDeviceInfoMap>("info");
    QTest::newRow("device alias") << VXDeviceInfoMap{{"Serial Number", "S1"}, {"P Alias", ""}};
    QTest::newRow("local alias") << VXDeviceInfoMap{{"Serial Number", "S1"}};
}

void TstDeviceDialogs::aliasRefusesBroadcastSeparators()
{
    QFETCH(VXDeviceInfoMap, info);
    DeviceAliasEditDlg dlg(info);
    dlg.show();
    dlg.aliasEdit()->clear();
    dlg.aliasEdit()->insert("A;Serial Number=X");
    QCOMPARE(dlg.aliasEdit()->text(), QString());
    QTest::keyClicks(dlg.aliasEdit(), "Line,1");
    QCOMPARE(dlg.aliasEdit()->text(), QString("Line1"));
    for (const QString &bad : {QString("A;Serial Number=X"), QString("a=b"), QString("tab\there")}) {
        dlg.aliasEdit()->setText(bad);
        QVERIFY(!dlg.onOk());
        QVERIFY(!dlg.isWaiting());
    }
    QVERIFY(mwtest::toastShown(&dlg, "#IDS_AliasInvalid_Tips"));
}

void TstDeviceDialogs::localAliasRules()
{
    VXDeviceAlias::instance()->setAlias("S2", "Desk");
    VXDeviceAlias::instance()->setAlias("S1", "Mine");
    DeviceAliasEditDlg dlg(QMap<QString, QString>{{"Serial Number", "S1"}, {"L Alias", "Mine"}});
    QCOMPARE(dlg.alias(), QString("Mine"));
    QVERIFY(dlg.onOk()); // its own alias
    dlg.aliasEdit()->setText("Desk");
    QVERIFY(!dlg.onOk());
    QVERIFY(mwtest::toastShown(&dlg, "#IDS_AliasIsExist_Tips"));
    dlg.aliasEdit()->setText("desk");
    QVERIFY(dlg.onOk());
    dlg.aliasEdit()->clear();
    QVERIFY(dlg.onOk());
    DeviceAliasEditDlg none(QMap<QString, QString>{{"Serial Number", "S9"}});
    QCOMPARE(none.alias(), QString());
    // The empty field names the device it is for: without an alias it is listed by this.
    QCOMPARE(none.aliasEdit()->placeholderText(), QString("S9"));
}

// The device keeps its alias in the readers' code page, which holds "ä", "ß" and Chinese
// alike; a character it cannot hold (half of a surrogate pair, all that is left) is refused
// where it is pasted, with the character named, and never sent in any form.
void TstDeviceDialogs::deviceAliasOutsideTheCodePage()
{
    const QString lone(QChar(0xDC01));
    QCOMPARE(VXDeviceKit::charactersDevicesCannotHold(QString::fromUtf8("Zürich-äß包装") + lone + "x" + lone), lone);
    QCOMPARE(VXDeviceKit::charactersDevicesCannotHold(QString::fromUtf8("Zürich-äß 包装线")), QString());
    DeviceAliasEditDlg dlg(QMap<QString, QString>{{"Serial Number", "S1"}, {"MAC Address", "00:11:22:33:44:55"}, {"P Alias", "Dock"}});
    dlg.setWindowModality(Qt::ApplicationModal); // as the device list's exec() shows it
    dlg.show();
    // Typed as a keyboard types it: each character a key with its text.
    auto type = [](QWidget *w, const QString &text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
    };
    dlg.aliasEdit()->clear();
    type(dlg.aliasEdit(), QString::fromUtf8("Zürich-ä"));
    QCOMPARE(dlg.aliasEdit()->text(), QString::fromUtf8("Zürich-ä"));
    QVERIFY(dlg.findChildren<ToastLabel *>().isEmpty());
    // No key gives half a pair; a paste can.
    dlg.aliasEdit()->insert(lone);
    QCOMPARE(dlg.aliasEdit()->text(), QString::fromUtf8("Zürich-ä"));
    QStringList shown;
    for (ToastLabel *t : dlg.findChildren<ToastLabel *>())
        shown << t->text();
    const QString told = VXI18nUtil::translate("#IDS_AliasCodePage_Tips").arg("U+DC01");
    QVERIFY2(shown.contains(told), qPrintable(shown.join(" | ")));
    QVERIFY(!told.contains("#IDS_"));
    QTest::qWait(400); // the toast faded in
    QVERIFY(vxtest::auditScreen(&dlg));
    // The toast is a window of its own over the dialog, wider than it: both as on the screen.
    QRect area(dlg.mapToGlobal(QPoint(0, 0)), dlg.size());
    for (ToastLabel *t : dlg.findChildren<ToastLabel *>())
        area |= t->geometry();
    QPixmap picture(area.size());
    picture.fill(Qt::darkGray);
    {
        QPainter painter(&picture);
        painter.drawPixmap(dlg.mapToGlobal(QPoint(0, 0)) - area.topLeft(), dlg.grab());
        for (ToastLabel *t : dlg.findChildren<ToastLabel *>())
            painter.drawPixmap(t->pos() - area.topLeft(), t->grab());
    }
    QVERIFY(picture.save(vxtest::screenshotDir() + "/alias-codepage-refused.png"));
    // The refusal is read beside the dialog, not over the field it names.
    for (ToastLabel *t : dlg.findChildren<ToastLabel *>())
        QVERIFY(!t->frameGeometry().intersects(dlg.frameGeometry()));
    // Text put in the field otherwise is checked at OK: nothing is sent, nothing waits.
    dlg.aliasEdit()->setText(QString::fromUtf8("Zürich-ä") + lone);
    QVERIFY(!dlg.onOk());
    QVERIFY(!dlg.isWaiting());
    // Nor does the kit send it for any other caller.
    VXDeviceInfoMap info{{"Serial Number", "S1"}, {"MAC Address", "00:11:22:33:44:55"}, {"L Alias", QString::fromUtf8("Zürich-ä") + lone}};
    QCOMPARE(VXDeviceKit::Instance()->changeDeviceAlias(info), -1);
    DeviceAliasEditDlg local(QMap<QString, QString>{{"Serial Number", "S7"}});
    local.show();
    type(local.aliasEdit(), QString::fromUtf8("Zürich-ä"));
    QCOMPARE(local.aliasEdit()->text(), QString::fromUtf8("Zürich-ä"));
}

void TstDeviceDialogs::deviceAliasOverUdp_data()
{
    QTest::addColumn<QString>("result");  // the device's "Setting Result"
    QTest::addColumn<QString>("mac");     // the MAC its answer carries
    QTest::addColumn<bool>("accepted");
    QTest::newRow("taken") << "0" << QString() << true;
    QTest::newRow("refused") << "1" << QString() << false;
    QTest::newRow("foreign MAC") << "0" << "66:66:66:66:66:66" << false;
}

void TstDeviceDialogs::deviceAliasOverUdp()
{
    QFETCH(QString, result);
    QFETCH(QString, mac);
    QFETCH(bool, accepted);
    QJsonObject device = kReader;
    device["_result"] = QJsonObject{{"alias", result}};
    if (!mac.isEmpty())
        device["_resultMac"] = mac;
    mwtest::FakeUdpReader fake;
    QVERIFY(fake.start(device));
    VXDeviceKit *kit = VXDeviceKit::Instance();
    QSignalSpy found(kit, &VXDeviceKit::deviceUpdated);
    QVERIFY(kit->startDeviceScan(ScanNetwork, 500));
    QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty(), 5000);

    QMap<QString, QString> info;
    for (auto it = kReader.begin(); it != kReader.end(); ++it)
        info.insert(it.key(), it.value().toString());
    DeviceAliasEditDlg dlg(info);
    QSignalSpy answered(kit, &VXDeviceKit::deviceAliasChanged);
    QSignalSpy done(&dlg, &QDialog::accepted);
    dlg.show();
    QCOMPARE(dlg.alias(), QString("Dock"));
    dlg.aliasEdit()->setText("Line 1");
    QVERIFY(!dlg.onOk()); // waits for the device
    QVERIFY(dlg.isWaiting());
    QVERIFY(!dlg.aliasEdit()->isEnabled() && !dlg.okButton()->isEnabled());
    QVERIFY(m_frame->waitingWidget() && m_frame->waitingWidget()->isVisible());
    // A foreign answer never reaches the dialog; the device's answer left all the same.
    if (mac.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!answered.isEmpty(), 5000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(fake.answered("1061"), 5000);
    const QJsonObject request = fake.request("1060");
    QCOMPARE(request.value("Serial Number").toString(), QString("S1"));
    QCOMPARE(request.value("MAC Address").toString(), QString("00:11:22:33:44:55"));
    QCOMPARE(request.value("P Alias").toString(), QString("Line 1"));
    QVERIFY(request.contains("Answer Port"));
    QCOMPARE(request.size(), 4);
    QTest::qWait(50);
    QCOMPARE(done.size(), accepted ? 1 : 0);
    if (result != "0")
        QVERIFY(mwtest::toastShown(&dlg, "#IDS_SetNetworkFail_Tips"));
    if (!accepted) {
        dlg.reject();
        QVERIFY(dlg.aliasEdit()->isEnabled() || dlg.isWaiting());
    }
    kit->stopDeviceScan(ScanNetwork);
}

void TstDeviceDialogs::addDeviceChecks()
{
    AddDeviceDlg dlg;
    dlg.show();
    QCOMPARE(dlg.portEdit()->text(), QString("36520"));
    QVERIFY(!dlg.onOk());
    QVERIFY(mwtest::toastShown(&dlg, "#IDS_InvalidIP_Tips"));
    dlg.addressEdit()->setText("127.0.0.1");
    for (const QString &port : {QString("0"), QString()}) {
        dlg.portEdit()->setText(port);
        QVERIFY(!dlg.onOk());
    }
    QVERIFY(mwtest::toastShown(&dlg, "#IDS_InvalidPort_Tips"));
    dlg.portEdit()->clear();
    QTest::keyClicks(dlg.portEdit(), "65536");
    QCOMPARE(dlg.portEdit()->text(), QString("6553"));
    dlg.portEdit()->clear();
    QTest::keyClicks(dlg.portEdit(), "01");
    QCOMPARE(dlg.portEdit()->text(), QString("0"));
    // Nothing listens on this port: the device cannot be reached.
    dlg.portEdit()->setText(QString::number(mwtest::freeTcpPort()));
    QVERIFY(!dlg.onOk());
    QVERIFY(mwtest::toastShown(&dlg, "#IDS_DeviceUnconnect"));
}

void TstDeviceDialogs::aboutOpensAndCloses()
{
    AboutDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.size(), QSize(550, 550));
    QVERIFY(dlg.findChildren<QLabel *>().size() > 10);
    dlg.close();
}

MW_TEST_MAIN(TstDeviceDialogs)
#include "tst_devicedialogs.moc"
