// The console on a port of its own: the port list, the line settings by port kind, opening a
// socat pty served by the fake reader, sending, closing, a lost link, and "exit" at close in
// the command-line mode.
#include "../common/mainwindowtest.h"
#include "devicefixture.h"
#include "lazyplaintextedit.h"
#include "mainframe.h"
#include "sendcmddlg.h"
#include "toastlabel.h"
#include "vxdeviceconnector.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The port number startPeer() gives to the pseudo terminal, so that a device path has a number
// like a COM name.
constexpr int kCom = 41;
// The port list asks serialList() and channelList() for its names, and these return whatever the
// globals hold. A test can therefore change the ports between two refreshes.
QStringList g_serial;
QStringList g_channels;
QStringList serialList() { return g_serial; }
QStringList channelList() { return g_channels; }

// What should happen while the upgrade is running. It is empty except in
// lossIgnoredWhileUpgrading().
std::function<void()> g_duringUpgrade;
void upgradeRunner(QPointer<VXDeviceConnector>)
{
    // Calling an empty std::function throws, hence the check.
    if (g_duringUpgrade)
        g_duringUpgrade();
}

QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Two groups of tests: some feed made-up names to the port list and need no device, the others
// call startPeer() for a pseudo terminal with the fake reader at its far end.
class TstSendCmdPort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listOrder();
    void reselection();
    void settingsByKind();
    void kitListsThePty();
    void openSendClose();
    void openFailure();
    void lostConnection();
    void lossIgnoredWhileUpgrading();
    void exitSentAtCloseInCommandLineMode();

private:
    bool startPeer();
    SendCmdDlg *openPort();
    // Members are destroyed in reverse order, so the reader goes before the terminal it uses, as
    // in cleanup().
    SocatPtyPair m_pty;
    FakeReaderProcess m_fake;
};

void TstSendCmdPort::initTestCase()
{
    // Installed once for the whole run; cleanup() leaves it in place.
    SendCmdDlg::setUpgradeRunner(&upgradeRunner);
}

void TstSendCmdPort::init()
{
    MainFrame::clearToastCalls();
    g_serial.clear();
    g_channels.clear();
}

// Resets the sources, so tests using startPeer() get their ports from the environment and not from
// the lists above. The reader stops before its terminal, and the variables go so that the next
// test does not list a dead device.
void TstSendCmdPort::cleanup()
{
    VXComboBoxCOM::setSerialPortSource(nullptr);
    VXComboBoxCOM::setChannelSource(nullptr);
    m_fake.stop();
    m_pty.stop();
    qunsetenv("VX_SERIAL_PORTS");
    qunsetenv("VX_EXTRA_SERIAL_PORTS");
}

// The terminal comes first because the reader is started on its peer end. The variables must be
// set before a dialog is built, since it fills its port list then. Callers check the result.
bool TstSendCmdPort::startPeer()
{
    if (!m_pty.start() || !m_fake.start({"--pty", m_pty.peer()}))
        return false;
    qputenv("VX_EXTRA_SERIAL_PORTS", m_pty.dut().toUtf8());
    // The form is number=path, here 41= followed by the device end of the pair.
    qputenv("VX_SERIAL_PORTS", QByteArray::number(kCom) + '=' + m_pty.dut().toUtf8());
    return true;
}

// Returns the dialog even when the port is not listed or does not open, so callers check
// isPortOpen() before going on. They also delete it.
SendCmdDlg *TstSendCmdPort::openPort()
{
    auto *dlg = new SendCmdDlg;
    dlg->show();
    const int i = dlg->portBox()->findText(m_pty.dut());
    if (i < 0)
        return dlg;
    dlg->portBox()->setCurrentIndex(i);
    dlg->openButton()->click();
    return dlg;
}

// COMx and COMy both count as 0 and the first one stays; the second COM3 is dropped. Sorting 0, 1,
// 3, 10 by number puts COM10 last, where sorting by text would put it before COM3.
void TstSendCmdPort::listOrder()
{
    g_serial = QStringList{"COM10", "COM3", "COMx", "COMy", "COM3", "COM1"};
    g_channels = QStringList{"USB HID 2", "USB HID 1"};
    VXComboBoxCOM::setSerialPortSource(&serialList);
    VXComboBoxCOM::setChannelSource(&channelList);
    SendCmdDlg dlg;
    // By number (a name without one counts 0, a repeated number once), then the channels as given.
    QCOMPARE(items(dlg.portBox()), (QStringList{"COMx", "COM1", "COM3", "COM10", "USB HID 2", "USB HID 1"}));
    // A serial port carries its name as item data while a channel carries none, which tells the
    // two kinds apart.
    QCOMPARE(dlg.portBox()->itemData(3).toString(), QString("COM10"));
    QCOMPARE(dlg.portBox()->itemData(4).toString(), QString());
    // Closed: nothing to send, save or clear.
    QVERIFY(!dlg.findChild<QPushButton *>("btnSend")->isEnabled());
    QVERIFY(!dlg.findChild<QPushButton *>("btnSave")->isEnabled());
    QVERIFY(dlg.firmwareButton()->isHidden());
    // Linux has no one and a half stop bits.
    QCOMPARE(items(dlg.settingBoxes().at(3)), (QStringList{"1", "2"}));
    // The setting boxes are reached by index: 0 is the speed, 1 the data bits, 3 the stop bits.
    QCOMPARE(dlg.settingBoxes().at(0)->currentText(), QString("115200"));
    QCOMPARE(dlg.settingBoxes().at(0)->count(), 20);
    QCOMPARE(dlg.settingBoxes().at(1)->currentText(), QString("8"));
}

void TstSendCmdPort::reselection()
{
    g_serial = QStringList{"COM3", "COM10"};
    VXComboBoxCOM::setSerialPortSource(&serialList);
    VXComboBoxCOM::setChannelSource(&channelList);
    SendCmdDlg dlg;
    // Selects COM10, the second of the sorted entries.
    dlg.portBox()->setCurrentIndex(1);
    g_serial = QStringList{"COM10", "COM2"};
    dlg.portBox()->refreshPorts();
    // COM10 is still offered after the refresh and stays selected. Once it is gone, the selection
    // moves to COM2, the one entry left.
    QCOMPARE(dlg.portBox()->currentText(), QString("COM10"));
    g_serial = QStringList{"COM2"};
    dlg.portBox()->refreshPorts();
    QCOMPARE(dlg.portBox()->currentText(), QString("COM2"));
}

void TstSendCmdPort::settingsByKind()
{
    g_serial = QStringList{"COM3"};
    g_channels = QStringList{"USB 1"};
    VXComboBoxCOM::setSerialPortSource(&serialList);
    VXComboBoxCOM::setChannelSource(&channelList);
    SendCmdDlg dlg;
    for (ComboBoxEx *b : dlg.settingBoxes())
        QVERIFY(b->isEnabled());
    // Entry 1 is the channel. Line settings mean nothing there, so they are disabled, and going
    // back to the serial port enables them again.
    dlg.portBox()->setCurrentIndex(1);
    for (ComboBoxEx *b : dlg.settingBoxes())
        QVERIFY(!b->isEnabled());
    dlg.portBox()->setCurrentIndex(0);
    for (ComboBoxEx *b : dlg.settingBoxes())
        QVERIFY(b->isEnabled());
}

void TstSendCmdPort::kitListsThePty()
{
    QVERIFY(startPeer());
    SendCmdDlg dlg;
    // The list names the device node, once; no made-up "COM" name stands for it.
    const QStringList listed = items(dlg.portBox());
    // Both environment variables name the device, yet it may be listed just once.
    QCOMPARE(listed.count(m_pty.dut()), 1);
    QVERIFY2(!listed.contains(QString("COM%1").arg(kCom)), qPrintable(listed.join(',')));
    // The number comes from the mapping in VX_SERIAL_PORTS, since the path is not a COM name.
    QCOMPARE(VXComboBoxCOM::portNumber(m_pty.dut()), kCom);
    QCOMPARE(dlg.portBox()->itemData(listed.indexOf(m_pty.dut())).toString(), m_pty.dut());
}

void TstSendCmdPort::openSendClose()
{
    QVERIFY(startPeer());
    SendCmdDlg *dlg = openPort();
    QVERIFY(dlg->isPortOpen());
    QVERIFY(dlg->connector());
    QCOMPARE(dlg->openButton()->text(), QString("Close port"));
    // The widget around the port box is what gets disabled, so the port cannot be changed while it
    // is open.
    QVERIFY(!dlg->portBox()->parentWidget()->isEnabled());
    for (ComboBoxEx *b : dlg->settingBoxes())
        QVERIFY(!b->isEnabled());
    QVERIFY(!dlg->firmwareButton()->isHidden());
    QVERIFY(dlg->findChild<QPushButton *>("btnSend")->isEnabled());
    dlg->commandBox()->setEditText("QRYSYS");
    dlg->OnBtnSendClicked();
    QTRY_COMPARE(dlg->records().size(), 2);
    QVERIFY(dlg->logView()->allText().contains("QRYSYS"));
    bool seen = false;
    for (const DeviceFrame &f : m_fake.frames())
        seen = seen || f.commands.contains("QRYSYS");
    QVERIFY(seen);
    // The pointer turns null when the connector is destroyed. It is waited for below because the
    // object may go later than the click that closes the port.
    QPointer<VXDeviceConnector> connector = dlg->connector();
    dlg->openButton()->click();
    QVERIFY(!dlg->isPortOpen());
    QTRY_VERIFY(!connector);
    QCOMPARE(dlg->openButton()->text(), QString("Open port"));
    QVERIFY(!dlg->findChild<QPushButton *>("btnSend")->isEnabled());
    QVERIFY(dlg->firmwareButton()->isHidden());
    for (ComboBoxEx *b : dlg->settingBoxes())
        QVERIFY(b->isEnabled());
    delete dlg;
}

void TstSendCmdPort::openFailure()
{
    // A name with no device behind it, so opening has to fail.
    g_serial = QStringList{"COM250"};
    VXComboBoxCOM::setSerialPortSource(&serialList);
    SendCmdDlg dlg;
    dlg.show();
    dlg.openButton()->click();
    QVERIFY(!dlg.isPortOpen());
    QVERIFY(!dlg.connector());
    // This message is a label inside the dialog itself; a lost connection is reported through the
    // main frame instead.
    QVERIFY(dlg.findChild<ToastLabel *>());
    QCOMPARE(dlg.findChild<ToastLabel *>()->text(), QString("The port could not be opened"));
    QCOMPARE(dlg.openButton()->text(), QString("Open port"));
}

void TstSendCmdPort::lostConnection()
{
    QVERIFY(startPeer());
    SendCmdDlg *dlg = openPort();
    QVERIFY(dlg->isPortOpen());
    // Takes the terminal away under the open port. The loss is noticed some time later, so the
    // wait below is longer than the usual one.
    m_pty.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->isPortOpen(), 10000);
    QVERIFY(!dlg->connector());
    QCOMPARE(MainFrame::toastCalls().value(0).text, QString("The device could not be connected"));
    QCOMPARE(dlg->openButton()->text(), QString("Open port"));
    delete dlg;
}

void TstSendCmdPort::lossIgnoredWhileUpgrading()
{
    QVERIFY(startPeer());
    SendCmdDlg *dlg = openPort();
    QVERIFY(dlg->isPortOpen());
    // Runs inside the click on the firmware button, since the runner is called from there. A
    // failed check in here leaves just the lambda, but the test still counts as failed.
    g_duringUpgrade = [this, dlg] {
        m_pty.stop();
        // Longer than the line watch needs to see the loss.
        QTest::qWait(800);
        QVERIFY(dlg->isPortOpen());
    };
    dlg->firmwareButton()->click();
    // The function holds a pointer to the dialog, which is deleted below.
    g_duringUpgrade = nullptr;
    QVERIFY(!dlg->isUpgrading());
    QVERIFY(dlg->isPortOpen());
    // The loss during the upgrade was neither acted on nor reported.
    QVERIFY(MainFrame::toastCalls().isEmpty());
    // Once the upgrade dialog is gone the loss counts.
    QTRY_VERIFY(!dlg->isPortOpen());
    delete dlg;
}

void TstSendCmdPort::exitSentAtCloseInCommandLineMode()
{
    QVERIFY(startPeer());
    SendCmdDlg *dlg = openPort();
    QVERIFY(dlg->isPortOpen());
    dlg->commandBox()->setEditText("CLIENA1");
    dlg->OnBtnSendClicked();
    QTRY_VERIFY(dlg->isCliMode());
    // Drops the frames of the earlier command, so the first one seen below is what closing sends.
    m_fake.clearFrames();
    // Deleting the dialog while its port is open in command-line mode must still get "exit" to the
    // reader before the connection goes.
    delete dlg;
    QTRY_VERIFY(!m_fake.frames().isEmpty());
    QCOMPARE(m_fake.frames().first().kind, 0);
    QCOMPARE(m_fake.frames().first().commands, QStringList{"exit"});
    // The four characters of "exit"; the line end is not counted.
    QCOMPARE(m_fake.frames().first().length, 4);
}

MW_TEST_MAIN(TstSendCmdPort)
#include "tst_sendcmdport.moc"
