// The network settings dialog: the NETDEN texts, the checks before anything is sent, the
// address probe through the ping program (real ping on loopback, fake ones in PATH), and the
// change sent to a fake network reader over UDP with its answer matched.
#include "../common/mainwindowtest.h"
#include "fakeudpreader.h"
#include "changenetworksettingdlg.h"
#include "ipeditwidget.h"
#include "mainframe.h"
#include "os/pingprobe.h"
#include "toastlabel.h"
#include "togglebutton.h"
#include "vxdevicekit.h"
#include "vxi18nutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>

#include <algorithm>

namespace {
// A "ping" first in PATH that records its arguments and exits with the given code.
class FakePing
{
public:
    explicit FakePing(int exitCode)
        : m_oldPath(qgetenv("PATH"))
    {
        // Only %1 and %2 are filled in by arg(); the shell's own '%s\n' passes through. "$*" joins
        // the arguments with spaces, so each run adds exactly one line to calls, and the tests can
        // compare the whole line or count the newlines.
        coretest::writeFile(m_dir.path() + "/ping",
                            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1/calls'\necho 'fake ping'\nexit %2\n")
                                .arg(m_dir.path())
                                .arg(exitCode)
                                .toUtf8());
        // PATH lookup needs the execute bit, and the shell has to read the script it runs, so both
        // rights are set.
        QFile::setPermissions(m_dir.path() + "/ping", QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        // The fake's directory goes in front and the old PATH stays behind it, so only ping is
        // replaced. The change holds for the whole process until the destructor runs.
        qputenv("PATH", m_dir.path().toUtf8() + ":" + m_oldPath);
    }
    // This body runs before m_dir is destroyed, so PATH no longer names the directory when it is
    // removed. Two fakes alive at once must end in reverse order, or the wrong PATH is put back.
    ~FakePing() { qputenv("PATH", m_oldPath); }
    // The calls file exists only once the fake has run, so the tests take an empty text as "no
    // probe was made".
    QString calls() const { return QString::fromUtf8(coretest::readFile(m_dir.path() + "/calls")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// The state the dialogs start from. changeOverUdp() expects the mask, gateway and MAC to come back
// unchanged in the request, so its fake reader must carry the same serial number and MAC.
const QMap<QString, QString> kNetwork{{"Serial Number", "S1"}, {"MAC Address", "00:11:22:33:44:55"},
                                      {"Ip Address", "127.0.0.2"}, {"SubNetmask", "255.0.0.0"},
                                      {"Gateway Address", "127.0.0.1"}, {"Use DHCP", "0"}};
} // namespace

class TstNetworkSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void netdenTexts();
    void checksBeforeSending();
    void pingProbe();
    void changeOverUdp_data();
    void changeOverUdp();

private:
    MainFrame *m_frame = nullptr;
};

void TstNetworkSettings::initTestCase()
{
    m_frame = new MainFrame;
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void TstNetworkSettings::netdenTexts()
{
    QMap<QString, QString> m{{"Ip Address", "192.168.1.50"}, {"SubNetmask", "255.255.255.0"},
                             {"Gateway Address", "192.168.1.1"}, {"Use DHCP", "0"}};
    QCOMPARE(ChangeNetworkSettingDlg::netdenCommand(m), QString("@NETDEN0,LPA192.168.1.50,SMK255.255.255.0,GIP192.168.1.1"));
    // The map still holds all three addresses; with DHCP on, the command leaves them out.
    m["Use DHCP"] = "1";
    QCOMPARE(ChangeNetworkSettingDlg::netdenCommand(m), QString("@NETDEN1"));
}

void TstNetworkSettings::checksBeforeSending()
{
    // Exit code 1 means the address is free, so a probe made by mistake would not refuse anything;
    // it shows up only in calls().
    FakePing ping(1);
    ChangeNetworkSettingDlg dlg;
    dlg.setDeviceInfo(kNetwork, "S1", {});
    dlg.show();
    QCOMPARE(dlg.addressEdit()->text(), QString("127.0.0.2"));
    QVERIFY(dlg.addressEdit()->field(0)->isEnabled());
    // One empty octet is enough to make the whole mask invalid. onOk() also returns false when a
    // request does start, as in changeOverUdp(), so the toast is what proves the refusal.
    dlg.maskEdit()->field(3)->clear();
    QVERIFY(!dlg.maskEdit()->isValid());
    QVERIFY(!dlg.onOk());
    QVERIFY(mwtest::toastShown(&dlg, "#IDS_NetworkFormat_Error"));
    dlg.maskEdit()->setText("255.255.0.0");
    QVERIFY(dlg.maskEdit()->isValid());
    // One of this PC's own addresses is refused before any probe.
    if (dlg.localAddressList()->count() > 1) {
        dlg.addressEdit()->setText(dlg.localAddressList()->item(1)->text());
        QCOMPARE(dlg.addressEdit()->text(), dlg.localAddressList()->item(1)->text());
        QVERIFY(!dlg.onOk());
        QVERIFY(mwtest::toastShown(&dlg, "#ID_TEXT_IP_ERROR"));
        // An address that answers the probe gives the same toast, so only the empty call record
        // shows that this refusal came first.
        QVERIFY(ping.calls().isEmpty());
    }
    QCOMPARE(dlg.localAddressList()->item(0)->flags(), Qt::NoItemFlags);
    // DHCP on: nothing is checked or probed, the addresses stay as filled.
    dlg.addressEdit()->setText("1.2");
    dlg.dhcpSwitch()->setChecked(true);
    // The signal is emitted by hand so that the dialog's reaction does not depend on setChecked()
    // emitting it.
    emit dlg.dhcpSwitch()->checkedChanged(true);
    QVERIFY(!dlg.addressEdit()->field(0)->isEnabled());
    QVERIFY(!dlg.onOk());
    QCOMPARE(dlg.networkMap().value("Use DHCP"), QString("1"));
    QVERIFY(ping.calls().isEmpty());
    dlg.reject();
}

void TstNetworkSettings::pingProbe()
{
    {
        FakePing free(1);
        QCOMPARE(PingProbe::probe("10.1.2.3"), PingProbe::Free);
        QCOMPARE(free.calls().trimmed(), QString("-n -c 1 -W 1 10.1.2.3"));
        // A text that is more than an address must not reach the program at all: the count below
        // stays at the one line of the first probe.
        QCOMPARE(PingProbe::probe("10.1.2.3; touch /tmp/x"), PingProbe::Skipped);
        QCOMPARE(free.calls().count('\n'), 1);
    }
    {
        // Any verdict needs a clear exit code: 1 gives Free and 0 gives InUse, while 2 says
        // nothing about the address and gives Skipped.
        FakePing notPermitted(2);
        QCOMPARE(PingProbe::probe("10.1.2.3"), PingProbe::Skipped);
    }
    {
        // An unchanged address is never probed; a changed one is, and an answer refuses it.
        FakePing inUse(0);
        ChangeNetworkSettingDlg dlg;
        dlg.setDeviceInfo(kNetwork, "S1", {});
        dlg.addressEdit()->setText("127.0.0.9");
        QVERIFY(!dlg.onOk());
        QVERIFY(mwtest::toastShown(&dlg, "#ID_TEXT_IP_ERROR"));
        QCOMPARE(inUse.calls().trimmed(), QString("-n -c 1 -W 1 127.0.0.9"));
    }
    // The fakes' scopes have ended, so PATH is restored and this runs the system's own ping.
    const PingProbe::Result real = PingProbe::probe("127.0.0.1");
    if (real == PingProbe::Skipped)
        QSKIP("ping may not ask here (ICMP not permitted)");
    QCOMPARE(real, PingProbe::InUse);
}

void TstNetworkSettings::changeOverUdp_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("taken") << "0" << QString() << true;
    QTest::newRow("refused") << "1" << QString() << false;
    // The result code alone would mean success; the answer must also carry the MAC of the reader
    // that was asked.
    QTest::newRow("foreign MAC") << "0" << "66:66:66:66:66:66" << false;
}

void TstNetworkSettings::changeOverUdp()
{
    QFETCH(QString, result);
    QFETCH(QString, mac);
    QFETCH(bool, accepted);
    QJsonObject device{{"Product Name", "VXS-FR100"}, {"Serial Number", "S1"}, {"MAC Address", "00:11:22:33:44:55"},
                       {"Ip Address", "127.0.0.2"}, {"_result", QJsonObject{{"network", result}}}};
    if (!mac.isEmpty())
        device["_resultMac"] = mac;
    mwtest::FakeUdpReader fake;
    QVERIFY(fake.start(device));
    VXDeviceKit *kit = VXDeviceKit::Instance();
    // The spy is set up before the scan starts, so its count covers every announcement; the
    // foreign MAC case relies on that.
    QSignalSpy found(kit, &VXDeviceKit::deviceUpdated);
    QVERIFY(kit->startDeviceScan(ScanNetwork, 500));
    QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty(), 5000);

    FakePing freeAddress(1);
    ChangeNetworkSettingDlg dlg;
    QSignalSpy done(&dlg, &QDialog::accepted);
    dlg.setDeviceInfo(kNetwork, "S1", {});
    dlg.show();
    dlg.addressEdit()->setText("127.0.0.3");
    // False here means only that the dialog stays open: the request is under way, and accepted()
    // follows when a matching answer arrives.
    QVERIFY(!dlg.onOk());
    QVERIFY(dlg.isWaiting());
    QVERIFY(!dlg.okButton()->isEnabled() && !dlg.dhcpSwitch()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(fake.answered("1011"), 5000);
    if (accepted) {
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    } else if (result != "0") {
        QTRY_VERIFY_WITH_TIMEOUT(mwtest::toastShown(&dlg, "#IDS_SetNetworkFail_Tips"), 5000);
    } else {
        // A result no request asked for is dropped. Answers are taken in the order they
        // come, so once a scan answer sent after it is announced, it has been seen.
        const auto scanAnswerAfterResult = [&fake] {
            // With 1031, 1011, 1031 the indexes compare as 2 > 1 and the wait ends; with 1031,
            // 1011 it is 0 > 1 and goes on. The earlier wait for 1011 matters: a missing entry
            // would give -1 and pass at once.
            const QStringList sent = fake.answers();
            return sent.lastIndexOf("1031") > sent.indexOf("1011");
        };
        const auto announced = [&found] {
            return std::count_if(found.cbegin(), found.cend(), [](const QList<QVariant> &args) {
                return args.value(0).toString() == kNetwork.value("MAC Address");
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(scanAnswerAfterResult(), 5000);
        // The count is taken once, since scan answers may keep coming. It includes the one after
        // the result, so once as many announcements are in, the result has been handled too.
        const int scanAnswers = fake.answers().count("1031");
        QTRY_VERIFY_WITH_TIMEOUT(announced() >= scanAnswers, 5000);
    }
    const QJsonObject request = fake.request("1010");
    QCOMPARE(request.value("Serial Number").toString(), QString("S1"));
    QCOMPARE(request.value("MAC Address").toString(), QString("00:11:22:33:44:55"));
    QCOMPARE(request.value("Device Use DHCP").toString(), QString("0"));
    QCOMPARE(request.value("Device IP Address").toString(), QString("127.0.0.3"));
    QCOMPARE(request.value("Device SubNetmask").toString(), QString("255.0.0.0"));
    QCOMPARE(request.value("Device Gateway Address").toString(), QString("127.0.0.1"));
    QVERIFY(request.contains("Answer Port"));
    // The answer reaches the dialog some time after the fake has sent it; under load that
    // can be well past a fixed pause.
    if (accepted)
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    else
        QCOMPARE(done.size(), 0);
    if (result != "0") {
        QTRY_VERIFY_WITH_TIMEOUT(mwtest::toastShown(&dlg, "#IDS_SetNetworkFail_Tips"), 5000);
        QVERIFY(dlg.okButton()->isEnabled() && !dlg.isWaiting());
    }
    // The foreign answer neither closes the dialog nor ends its wait.
    if (!mac.isEmpty())
        QVERIFY(dlg.isWaiting());
    dlg.reject();
    // The kit is shared by all rows, so a scan left running would reach into the next one.
    kit->stopDeviceScan(ScanNetwork);
}

MW_TEST_MAIN(TstNetworkSettings)
#include "tst_networksettings.moc"
