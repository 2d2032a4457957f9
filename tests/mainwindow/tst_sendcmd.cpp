// The command console against the fake reader over TCP: what goes on the wire, how the log
// shows it, the history file, the command-line mode, the learning time-out and the saved log.
#include "../common/mainwindowtest.h"
#include "devicefixture.h"
#include "lazyplaintextedit.h"
#include "mainframe.h"
#include "sendcmddlg.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxsettings.h"
#include "vxuihelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Filled by captureLog, which the two secrecy tests install. It is a global because a Qt message
// handler is a plain function with no object to write to. Each of those tests clears it first, so
// lines from an earlier test do not count.
QList<QByteArray> g_log;
QtMessageHandler g_previous = nullptr;

// Keeps a UTF-8 copy of the message text and hands the message on, so the normal test output still
// appears while the capture runs.
void captureLog(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    g_log.append(msg.toUtf8());
    // The handler is already active while qInstallMessageHandler returns, before its result is
    // stored here, so a message can arrive with this pointer still null.
    if (g_previous)
        g_previous(type, ctx, msg);
}

// Builds the expected wire form of a framed command: 7E 01, four '0' characters, the body, ';' and
// 03. frame("@QRYSYS") is 2 + 4 + 7 + 2 = 15 bytes. The caller supplies the leading '@' or '#'.
QByteArray frame(const QByteArray &body)
{
    // The literal is split because a hex escape takes as many hex digits as follow it; joined, the
    // zeros would be read as part of \x01.
    return QByteArray("\x7e\x01" "0000") + body + QByteArray(";\x03");
}

} // namespace

// Qt Test runs the slots in the order they are declared, with init() and cleanup() around each
// test and each data row. The tests share one reader connection but open a dialog of their own, so
// whatever they change on the connector or in the settings has to be put back.
class TstSendCmd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void wireBytes_data();
    void wireBytes();
    void hexPaddingOnFocusOut_data();
    void hexPaddingOnFocusOut();
    void emptyCommandSendsNothing();
    void historyOrderAndFile();
    void typingAfterSendStartsAfresh();
    void historyRecalledWhereTheKeysArrive();
    void historyFileLimits();
    void credentialsStayOut();
    void tagPasswordsMasked_data();
    void tagPasswordsMasked();
    void tagPasswordKeptOutOfLogAndHistory();
    void recordCapAndDisplayFlags();
    void pushedBurstReachesView();
    void rebootMarksDisconnection();
    void commandLineMode();
    void learningTimeout();
    void learningTimeoutRestoredAtClose();
    void savedLogReadBack();
    void noDeviceSendsNothing();

private:
    SendCmdDlg *open();
    void send(SendCmdDlg *dlg, const QString &text);
    QStringList lines(SendCmdDlg *dlg) const;
    // Lives from initTestCase() to cleanupTestCase(). Its list of frames grows across tests unless
    // it is cleared.
    DeviceFixture *m_device = nullptr;
    // The directory savedLogReadBack() saves into; it is removed together with this object.
    QTemporaryDir m_tmp;
};

void TstSendCmd::initTestCase()
{
    m_device = new DeviceFixture;
    // A failure here makes Qt Test skip all the tests, which could not run without the reader.
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

// The fixture owns the fake reader process and the connection; a leak check sees both.
void TstSendCmd::cleanupTestCase()
{
    delete m_device;
    m_device = nullptr;
}

// Gives each test and data row an empty history, an empty frame list and no reboot mark. The
// history file must go before a dialog is opened, because the dialog loads it.
void TstSendCmd::init()
{
    QFile::remove(VXConfig::instance()->dataSubDir(QString()) + "/history.cache");
    m_device->clearFrames();
    // Setting an invalid QVariant removes a dynamic property, which is what the isValid() check in
    // rebootMarksDisconnection() relies on.
    qApp->setProperty("SendRebootCmd", QVariant());
}

// Runs even when a check has ended the test early. The hooks in savedLogReadBack() capture local
// variables by reference, so they must not outlive that test.
void TstSendCmd::cleanup()
{
    VXUIHelper::setDialogHook({});
}

// The caller owns the dialog and deletes it; where a test calls close() instead, the dialog
// deletes itself. Several tests delete it midway to see what closing writes or restores.
SendCmdDlg *TstSendCmd::open()
{
    auto *dlg = new SendCmdDlg(QPointer<VXDeviceConnector>(m_device->connector()));
    dlg->show();
    return dlg;
}

// Sets the whole text at once and clicks the button, so nothing left in the field can mix with the
// command. Tests about typing use key clicks instead.
void TstSendCmd::send(SendCmdDlg *dlg, const QString &text)
{
    dlg->commandBox()->setEditText(text);
    QTest::mouseClick(dlg->findChild<QPushButton *>("btnSend"), Qt::LeftButton);
}

// Empty parts are skipped, so the line end after the last entry does not count as another line.
// Index i matches record i as long as every record gives one line and none has been dropped.
QStringList TstSendCmd::lines(SendCmdDlg *dlg) const
{
    return dlg->logView()->allText().split("\r\n", Qt::SkipEmptyParts);
}

// "wire" is the exact byte string, "line" the first log line. A framed command without a prefix
// gains '@', and the log shows neither frame nor '@': "QRYSYS" goes out as frame("@QRYSYS") and is
// shown as "QRYSYS;".
void TstSendCmd::wireBytes_data()
{
    QTest::addColumn<bool>("packet");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("fakeSaw"); // command named by the fake's RX line, "" = none
    QTest::addColumn<QString>("line");
    QTest::newRow("text, framed") << true << false << "QRYSYS" << frame("@QRYSYS") << "QRYSYS" << "QRYSYS;";
    QTest::newRow("'#' kept") << true << false << "#BEPVOL1" << frame("#BEPVOL1") << "BEPVOL" << "#BEPVOL1;";
    // The frame brings its own ';', so a typed one is dropped; otherwise the wire would carry two.
    QTest::newRow("one ';' dropped") << true << false << "BEPVOL*;" << frame("@BEPVOL*") << "BEPVOL" << "BEPVOL*;";
    QTest::newRow("unframed") << false << false << "QRYSYS" << QByteArray("QRYSYS") << "" << "QRYSYS";
    // The spaces are ignored and the digits give a complete frame, 7E 01 30 30 30 30 40 ... 3B 03.
    // The reader therefore answers although framing is off, and the log strips the frame as usual.
    QTest::newRow("hex frame, unframed") << false << true << "7e0130303030 40 42455056 4f4c2a3b03"
                                         << frame("@BEPVOL*") << "BEPVOL" << "BEPVOL*;";
    // "7E1" has three digits and becomes "7E10", that is 7E 10. The log shows 7E as '~' and the
    // control byte 10 by its name.
    QTest::newRow("hex, odd digit padded at the end") << false << true << "7E1" << QByteArray("\x7e\x10") << ""
                                                      << "~<DLE>";
}

void TstSendCmd::wireBytes()
{
    QFETCH(bool, packet);
    QFETCH(bool, hex);
    QFETCH(QString, typed);
    QFETCH(QByteArray, wire);
    QFETCH(QString, fakeSaw);
    QFETCH(QString, line);
    SendCmdDlg *dlg = open();
    QCheckBox *packetBox = nullptr, *hexBox = nullptr;
    // The boxes are found by label, so the test does not depend on their order here.
    for (QCheckBox *c : dlg->findChildren<QCheckBox *>()) {
        if (c->text() == "Data packet")
            packetBox = c;
        if (c->text() == "Hex send")
            hexBox = c;
    }
    QVERIFY(packetBox && hexBox);
    // A new dialog starts with framing on and hex off, so a box is clicked just when the row wants
    // the other state.
    if (!packet)
        packetBox->click();
    if (hex)
        hexBox->click();
    send(dlg, typed);
    // The request must be recorded as soon as send() returns. The answer is waited for further
    // down, so the count has only a lower bound here.
    QCOMPARE(dlg->records().size() >= 1, true);
    QCOMPARE(dlg->records().first().wire, wire);
    QCOMPARE(lines(dlg).value(0), line);
    if (!fakeSaw.isEmpty()) {
        // Record types are 1 for a request, 2 for the answer and -1 for data the reader pushed.
        QTRY_COMPARE(dlg->records().size(), 2);
        QCOMPARE(dlg->records().at(1).type, 2);
        bool seen = false;
        // Kind 1 marks a framed command in the reader's own list; kind 0 is a command-line entry,
        // as commandLineMode() shows. The list is searched because its order is of no interest
        // here.
        for (const DeviceFrame &f : m_device->frames())
            seen = seen || (f.kind == 1 && f.commands.value(0) == fakeSaw);
        QVERIFY(seen);
        QVERIFY(lines(dlg).value(1).startsWith(fakeSaw));
    } else {
        // Nothing the fake could read: no answer, only the request line.
        QTest::qWait(200);
        // That nothing comes cannot be polled for, hence the fixed wait before this check.
        QCOMPARE(dlg->records().size(), 1);
    }
    delete dlg;
}

// The same three digits end in different bytes. With input type "0" leaving the field puts the
// zero before the last digit, 7E1 to 7E 01; with "1" the padding waits for sending and goes to the
// end, 7E 10.
void TstSendCmd::hexPaddingOnFocusOut_data()
{
    QTest::addColumn<QString>("inputType");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("padded before the last digit") << "0" << QByteArray("\x7e\x01");
    QTest::newRow("other input type: padded at send") << "1" << QByteArray("\x7e\x10");
}

void TstSendCmd::hexPaddingOnFocusOut()
{
    QFETCH(QString, inputType);
    QFETCH(QByteArray, wire);
    // Published before the dialog is opened, so the row's input type is in force from the start.
    VXSettings::publishLocalSetting("cmdInputType", inputType);
    SendCmdDlg *dlg = open();
    dlg->findChildren<QCheckBox *>().at(0)->click(); // framing off
    // Switches the field to hex input, which is what makes it refuse the letters typed below.
    dlg->changeInputType(true);
    QApplication::setActiveWindow(dlg);
    dlg->commandEdit()->setFocus();
    QTest::keyClicks(dlg->commandEdit(), "7E1");
    // Letters outside 0-9/A-F never get in.
    QTest::keyClicks(dlg->commandEdit(), "xz");
    QCOMPARE(dlg->commandEdit()->text(), QString("7E1"));
    // The event is sent by hand, and sendEvent() delivers it before returning, so the padding does
    // not depend on the window system moving the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dlg->commandEdit(), &out);
    // The slot is called directly because a mouse click on the button could move the focus once
    // more.
    dlg->OnBtnSendClicked();
    QCOMPARE(dlg->records().value(0).wire, wire);
    delete dlg;
    // The setting outlives the dialog, so it goes back to "0" for the tests that follow.
    VXSettings::publishLocalSetting("cmdInputType", "0");
}

// Three blanks count as no command: no record and no history entry. The text is left selected, so
// the next key typed replaces it.
void TstSendCmd::emptyCommandSendsNothing()
{
    SendCmdDlg *dlg = open();
    send(dlg, "   ");
    QVERIFY(dlg->records().isEmpty());
    QVERIFY(dlg->history().isEmpty());
    QCOMPARE(dlg->commandEdit()->selectedText(), QString("   "));
    delete dlg;
}

void TstSendCmd::historyOrderAndFile()
{
    SendCmdDlg *dlg = open();
    // Sends eleven different commands: i = 0 to 9 give #BEPVOL0 to #BEPVOL9, and i = 10 gives 10 %
    // 10 = 0 plus an extra "0", #BEPVOL00. That fills the history exactly.
    for (int i = 0; i < 11; ++i)
        send(dlg, QString("#BEPVOL%1").arg(i % 10) + (i == 10 ? "0" : ""));
    QCOMPARE(dlg->history().size(), 11);
    send(dlg, "QRYSYS");
    // The twelfth command leaves the size at 11. contains() below compares whole entries, so
    // #BEPVOL00 does not pass for the dropped #BEPVOL0.
    QCOMPARE(dlg->history().size(), 11);
    QCOMPARE(dlg->history().first(), QString("QRYSYS"));
    QVERIFY(!dlg->history().contains("#BEPVOL0")); // the oldest went
    // A command already there moves to the front, once, in the list and the drop-down.
    send(dlg, "#BEPVOL5");
    QCOMPARE(dlg->history().first(), QString("#BEPVOL5"));
    QCOMPARE(dlg->history().count("#BEPVOL5"), 1);
    QCOMPARE(dlg->commandBox()->itemText(0), QString("#BEPVOL5"));
    // Each comparison adds 1 or 0, which counts the entry in the drop-down. The list and the
    // drop-down are separate stores and must stay the same length and order.
    int inBox = 0;
    for (int i = 0; i < dlg->commandBox()->count(); ++i)
        inBox += dlg->commandBox()->itemText(i) == "#BEPVOL5";
    QCOMPARE(inBox, 1);
    QCOMPARE(dlg->commandBox()->count(), dlg->history().size());
    // The list and the path are copied because both are needed after the dialog is gone.
    const QStringList kept = dlg->history();
    const QString path = dlg->historyPath();
    delete dlg;

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One command per line in UTF-8, newest first, in the same order as the list in memory.
    QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts), kept);
    // The mask keeps the group and other bits named here, so an empty result means others can
    // neither read nor write the file and the group cannot read it.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    dlg = open();
    QCOMPARE(dlg->history(), kept);
    QCOMPARE(dlg->commandBox()->itemText(0), QString("#BEPVOL5"));
    delete dlg;
}

void TstSendCmd::typingAfterSendStartsAfresh()
{
    // Typed and sent with Return as a user does: the second command reaches the reader alone,
    // and Up / Down walk the history, newest first, down to an empty field.
    SendCmdDlg *dlg = open();
    // Key presses and focus need a window that is really shown and active, unlike the text set by
    // send().
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    dlg->activateWindow();
    dlg->commandEdit()->setFocus();
    QTest::keyClicks(dlg->commandEdit(), "QRYSYS");
    QTest::keyClick(dlg->commandEdit(), Qt::Key_Return);
    QCOMPARE(dlg->commandEdit()->text(), QString());
    // Waiting for the answer fixes the indexes: 0 and 1 are the first request and its answer, so
    // the second request is record 2.
    QTRY_COMPARE(dlg->records().size(), 2);
    QTest::keyClicks(dlg->commandEdit(), "BEPVOL*");
    QTest::keyClick(dlg->commandEdit(), Qt::Key_Return);
    QCOMPARE(dlg->records().at(2).wire, frame("@BEPVOL*"));
    QTRY_COMPARE(dlg->records().size(), 4);
    QStringList seen;
    for (const DeviceFrame &f : m_device->frames())
        if (f.kind == 1)
            seen += f.commands;
    // init() cleared the frame list, so it holds this test's commands alone. Had the first text
    // stayed in the field, the second entry would not be a plain BEPVOL.
    QCOMPARE(seen, (QStringList{"QRYSYS", "BEPVOL"}));
    QCOMPARE(lines(dlg).value(2), QString("BEPVOL*;"));

    // The history is BEPVOL*, QRYSYS. Up stops at the oldest entry, so the third Up still shows
    // QRYSYS. Down past the newest empties the field and stays there, and the next Up begins with
    // the newest again.
    const QList<QPair<Qt::Key, QString>> walk{{Qt::Key_Up, "BEPVOL*"}, {Qt::Key_Up, "QRYSYS"},
                                               {Qt::Key_Up, "QRYSYS"},  {Qt::Key_Down, "BEPVOL*"},
                                               {Qt::Key_Down, ""},      {Qt::Key_Down, ""},
                                               {Qt::Key_Up, "BEPVOL*"}};
    for (const auto &step : walk) {
        QTest::keyClick(dlg->commandEdit(), step.first);
        QCOMPARE(dlg->commandEdit()->text(), step.second);
    }
    // A recalled command is sent as it stands and the field is empty again.
    QTest::keyClick(dlg->commandEdit(), Qt::Key_Return);
    QCOMPARE(dlg->records().at(4).wire, frame("@BEPVOL*"));
    QCOMPARE(dlg->commandEdit()->text(), QString());
    // Sending the recalled command adds no second entry; it was already at the front.
    QCOMPARE(dlg->history(), (QStringList{"BEPVOL*", "QRYSYS"}));
    delete dlg;
}

void TstSendCmd::historyRecalledWhereTheKeysArrive()
{
    // The window gives its focus to the command box, not to the field inside it: the keys a
    // user presses arrive there. From an empty field Up brings the last command sent.
    SendCmdDlg *dlg = open();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    send(dlg, "QRYSYS");
    send(dlg, "BEPVOL*");
    // Two requests and two answers. The walk starts after them, so the records of the final send
    // begin at index 4.
    QTRY_COMPARE(dlg->records().size(), 4);
    QCOMPARE(dlg->commandEdit()->text(), QString());
    const QList<QPair<Qt::Key, QString>> walk{{Qt::Key_Up, "BEPVOL*"}, {Qt::Key_Up, "QRYSYS"},
                                               {Qt::Key_Down, "BEPVOL*"}, {Qt::Key_Down, ""}};
    // The walk ends on an empty field, so the second pass, with the keys going to the field
    // itself, starts from the same state as the first.
    for (QWidget *target : {static_cast<QWidget *>(dlg->commandBox()), static_cast<QWidget *>(dlg->commandEdit())})
        for (const auto &step : walk) {
            QTest::keyClick(target, step.first);
            QCOMPARE(dlg->commandEdit()->text(), step.second);
        }
    // Return where the keys arrive sends the recalled command, once.
    QTest::keyClick(dlg->commandBox(), Qt::Key_Up);
    QTest::keyClick(dlg->commandBox(), Qt::Key_Return);
    // Four records were there before, so one send brings the request at index 4 and its answer at
    // index 5.
    QTRY_COMPARE(dlg->records().size(), 6);
    QCOMPARE(dlg->records().at(4).wire, frame("@BEPVOL*"));
    QCOMPARE(dlg->commandEdit()->text(), QString());
    delete dlg;
}

void TstSendCmd::historyFileLimits()
{
    const QString path = VXConfig::instance()->dataSubDir(QString()) + "/history.cache";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Of the six lines three survive loading: the blank one, the one of 5000 characters and the
    // login are dropped. The last line is UTF-8 text beyond ASCII and must come back unchanged,
    // and the order of the rest is kept.
    file.write("QRYSYS\n   \n" + QByteArray(5000, 'A') + "\n#BEPVOL2\nUSRLGI{\"usrPwd\":\"x\"}\n\xe6\xb5\x8b\xe8\xaf\x95\n");
    // Closing flushes the data to disk before the dialog reads the file.
    file.close();
    SendCmdDlg *dlg = open();
    QCOMPARE(dlg->history(), (QStringList{"QRYSYS", "#BEPVOL2", QString::fromUtf8("\xe6\xb5\x8b\xe8\xaf\x95")}));
    delete dlg;
}

// A login goes out with its real password, while the log view shows it masked and the history
// leaves it out altogether, both in memory and in the file.
void TstSendCmd::credentialsStayOut()
{
    const QString secret = "Pw-4711";
    const QString cmd = QString("USRLGI{\"usrName\":\"admin\",\"usrPwd\":\"%1\"}").arg(secret);
    g_log.clear();
    // Turns on debug output for every category, existing ones included, so that messages normally
    // silent are searched for the password too.
    const QLoggingCategory::CategoryFilter oldFilter = QLoggingCategory::installFilter(
        [](QLoggingCategory *c) { c->setEnabled(QtDebugMsg, true); });
    g_previous = qInstallMessageHandler(captureLog);
    SendCmdDlg *dlg = open();
    send(dlg, cmd);
    // The capture runs until the answer is in, so messages about the whole exchange are covered.
    QTRY_COMPARE(dlg->records().size(), 2);
    // Handler and filter go back before the checks below, since a failing check returns from the
    // function at once.
    qInstallMessageHandler(g_previous);
    QLoggingCategory::installFilter(oldFilter);
    // Without this the loop below would pass on an empty capture and prove nothing.
    QVERIFY(!g_log.isEmpty());
    QVERIFY(dlg->history().isEmpty());
    QCOMPARE(lines(dlg).value(0), QString("USRLGI***;"));
    for (const QByteArray &l : qAsConst(g_log))
        QVERIFY2(!l.contains(secret.toUtf8()), l.constData());
    // The device got the real value.
    QCOMPARE(dlg->records().first().wire, frame("@" + cmd.toUtf8()));
    const QString path = dlg->historyPath();
    delete dlg;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("USRLGI"));
}

// Each row gives a line and its masked form. The digits right after the command name become eight
// stars whatever their number, so the length does not show either: AB12 and 99 both turn into
// eight. The rest of the command stays readable.
void TstSendCmd::tagPasswordsMasked_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("masked");
    QTest::newRow("write") << QByteArray("@URFTWR1A2B3C01W1M32P96LE200V3X0Y0000Z1000T1N")
                           << QByteArray("@URFTWR********W1M32P96LE200V3X0Y0000Z1000T1N");
    QTest::newRow("kill, lower case") << QByteArray("urftkl5e6f7001K1M") << QByteArray("urftkl********K1M");
    QTest::newRow("lock and read in one line")
        << QByteArray("URFTLKAB12W1M;URFTRD99W1M") << QByteArray("URFTLK********W1M;URFTRD********W1M");
    QTest::newRow("no password is no secret") << QByteArray("@URFTWR00000000W1M") << QByteArray("@URFTWR00000000W1M");
    QTest::newRow("empty password") << QByteArray("@URFTRDW1M") << QByteArray("@URFTRDW1M");
    QTest::newRow("other commands") << QByteArray("URFAED1A;QRYSYS") << QByteArray("URFAED1A;QRYSYS");
    // Both kinds of masking in one frame: the login loses everything after its name, the tag
    // command just its password, and the frame bytes and separators stay.
    QTest::newRow("framed, with a login")
        << QByteArray("~\x01" "0000@USRLGI{\"usrPwd\":\"x\"};URFTWR0BADF00DW1M;\x03")
        << QByteArray("~\x01" "0000@USRLGI***;URFTWR********W1M;\x03");
}

void TstSendCmd::tagPasswordsMasked()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, masked);
    QCOMPARE(SendCmdDlg::maskCredentials(typed), masked);
    // Masking twice must change nothing, because history lines that were stored masked pass
    // through the dialog again when the file is read.
    QCOMPARE(SendCmdDlg::maskCredentials(masked), masked);
}

// A tag command typed in the console reaches the reader whole; the studio's log, the console's
// view, its history and the history file kept across runs show the password masked, and a
// file written before is cleaned as it is read.
void TstSendCmd::tagPasswordKeptOutOfLogAndHistory()
{
    const QString secret = "1A2B3C01";
    const QString cmd = "URFTWR" + secret + "W1N26N60WM1873915S1H9G2271U5227P1C";
    const QString path = VXConfig::instance()->dataSubDir(QString()) + "/history.cache";
    {
        // The inner block closes the file at its end, so its content is on disk before the dialog
        // loads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QRYSYS\nURFTKL5E6F7001K1M\n");
    }
    g_log.clear();
    const QLoggingCategory::CategoryFilter oldFilter = QLoggingCategory::installFilter(
        [](QLoggingCategory *c) { c->setEnabled(QtDebugMsg, true); });
    g_previous = qInstallMessageHandler(captureLog);
    SendCmdDlg *dlg = open();
    // The line written with a plain password is masked on loading and stays usable as a history
    // entry, whereas a login line is dropped.
    QCOMPARE(dlg->history(), (QStringList{"QRYSYS", "URFTKL********K1M"}));
    send(dlg, cmd);
    QTRY_COMPARE(dlg->records().size(), 2);
    qInstallMessageHandler(g_previous);
    QLoggingCategory::installFilter(oldFilter);
    QCOMPARE(dlg->records().first().wire, frame("@" + cmd.toUtf8()));
    QVERIFY(!g_log.isEmpty());
    // Both passwords are looked for: the one typed and the one that came from the old file, which
    // loading could have logged.
    for (const QByteArray &l : qAsConst(g_log))
        QVERIFY2(!l.contains(secret.toUtf8()) && !l.contains("5E6F7001"), l.constData());
    const QString masked = "URFTWR********W1N26N60WM1873915S1H9G2271U5227P1C";
    QCOMPARE(dlg->history().value(0), masked);
    QCOMPARE(lines(dlg).value(0), masked + ";");
    delete dlg;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read after the dialog is gone. The masked command must be there and neither password may be,
    // so the old file content has been replaced and not just added to.
    const QByteArray kept = file.readAll();
    QVERIFY2(kept.contains(masked.toUtf8()) && !kept.contains(secret.toUtf8()) && !kept.contains("5E6F7001"),
             kept.constData());
}

void TstSendCmd::recordCapAndDisplayFlags()
{
    SendCmdDlg *dlg = open();
    // The length is given explicitly because the NUL byte would otherwise end the text after "AB".
    // The view shows that byte as a blank, "AB C".
    CmdLogRecord pushed{-1, {}, QByteArray("AB\0C", 4)};
    dlg->addRecord(pushed);
    for (int i = 0; i < 51; ++i)
        dlg->addRecord(CmdLogRecord{1, "QRYSYS", frame("@QRYSYS")});
    // 1 + 51 records were added and the limit is 51, so the oldest, the pushed one, has fallen out
    // and a request is first.
    QCOMPARE(dlg->records().size(), SendCmdDlg::MaxRecords);
    QCOMPARE(dlg->records().first().type, 1);
    // Lines of dropped records stay until the view is rebuilt.
    QCOMPARE(lines(dlg).size(), 52);
    QCOMPARE(lines(dlg).first(), QString("AB C"));
    // Boxes are taken by their place among the dialog's children: 2 is tags, 3 head and tail, 4
    // hex display. Each click rebuilds the view from the records, so the line of the dropped
    // record disappears and 51 are left.
    dlg->findChildren<QCheckBox *>().at(3)->click(); // head and tail
    QCOMPARE(lines(dlg).size(), 51);
    QCOMPARE(lines(dlg).first(), QString("~<SOH>0000@QRYSYS;<ETX>"));
    dlg->findChildren<QCheckBox *>().at(2)->click(); // tags
    QCOMPARE(lines(dlg).first(), QString("Request: ~<SOH>0000@QRYSYS;<ETX>"));
    dlg->findChildren<QCheckBox *>().at(4)->click(); // hex
    // Hex display works on the whole frame, 15 bytes here, each followed by a blank, so the line
    // ends in one.
    QCOMPARE(lines(dlg).first(), QString("Request: 7E 01 30 30 30 30 40 51 52 59 53 59 53 3B 03 "));
    dlg->findChildren<QCheckBox *>().at(3)->click();
    dlg->findChildren<QCheckBox *>().at(4)->click();
    QCOMPARE(lines(dlg).first(), QString("Request: QRYSYS;"));
    dlg->findChild<QPushButton *>("btnClear")->click();
    QVERIFY(dlg->records().isEmpty() && lines(dlg).isEmpty());
    delete dlg;
}

void TstSendCmd::pushedBurstReachesView()
{
    // A burst across a chunk of the view, a request among it: once the events have run, the
    // view holds every line in order and shows the newest. A rebuild while lines of a burst
    // are still on their way shows each record once.
    SendCmdDlg *dlg = open();
    auto *view = dlg->findChild<LazyPlainTextEdit *>("textLog");
    QVERIFY(view);
    QStringList expected;
    // Gives 1500 codes and one request, 1501 lines. The request is added directly after CODE-700
    // and must neither overtake codes still waiting for the view nor fall behind later ones.
    for (int i = 0; i < 1500; ++i) {
        const QByteArray code = "CODE-" + QByteArray::number(i);
        dlg->OnBarcodeReceived(code);
        expected << QString::fromLatin1(code);
        if (i == 700) {
            dlg->addRecord(CmdLogRecord{1, "QRYSYS", frame("@QRYSYS")});
            expected << "QRYSYS;";
        }
    }
    // The lines of pushed codes reach the view through the event loop, so it has to run before the
    // text is compared. All 1501 lines are expected although far fewer records are kept.
    QCoreApplication::processEvents();
    QCOMPARE(view->allText().split("\r\n", Qt::SkipEmptyParts), expected);
    QCOMPARE(view->document()->lastBlock().text(), expected.last());
    QTRY_COMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    // With a maximum of 0 the comparison above would hold without any scrolling.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    // Looks up the text a few pixels above the lower edge, to prove that the newest line is really
    // visible and not just that the scroll bar says so.
    QCOMPARE(view->cursorForPosition(QPoint(5, view->viewport()->height() - 8)).block().text(),
             expected.last());

    // No events run between these codes and the click, so their lines are still pending when the
    // view is rebuilt from the records. They must not be appended again afterwards.
    for (int i = 0; i < 60; ++i)
        dlg->OnBarcodeReceived("LATE-" + QByteArray::number(i));
    dlg->findChildren<QCheckBox *>().at(3)->click(); // head and tail: the view is rebuilt
    QCoreApplication::processEvents();
    const QStringList shown = view->allText().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(shown.size(), SendCmdDlg::MaxRecords);
    // 60 codes and 51 records kept: 60 - 51 = 9, so LATE-9 is the oldest left.
    QCOMPARE(shown.first(), QString("LATE-9"));
    QCOMPARE(shown.last(), QString("LATE-59"));
    delete dlg;
}

void TstSendCmd::rebootMarksDisconnection()
{
    m_device->fake().control("mute REBOOT");
    SendCmdDlg *dlg = open();
    send(dlg, "QRYSYS");
    // An ordinary command must leave the mark unset. The reboot command sets it by the time send()
    // returns, and typing it in lower case makes no difference.
    QVERIFY(!qApp->property("SendRebootCmd").isValid());
    send(dlg, "#reboot");
    QCOMPARE(qApp->property("SendRebootCmd").toInt(), 1);
    delete dlg;
    qApp->setProperty("SendRebootCmd", QVariant());
}

void TstSendCmd::commandLineMode()
{
    SendCmdDlg *dlg = open();
    // Fetched once, so the same boxes can be checked when the mode hides them and when it brings
    // them back.
    const QList<QCheckBox *> boxes = dlg->findChildren<QCheckBox *>();
    send(dlg, "CLIENA1");
    // Entering the mode is waited for; leaving it with "exit" below takes effect before send()
    // returns.
    QTRY_VERIFY(dlg->isCliMode());
    for (QCheckBox *c : boxes)
        QVERIFY(c->isHidden());
    m_device->clearFrames();
    send(dlg, "show version");
    send(dlg, "exit");
    QVERIFY(!dlg->isCliMode());
    for (QCheckBox *c : boxes)
        QVERIFY(!c->isHidden());
    // In this mode a command goes out bare, without '@' or frame, and ends in a carriage return.
    QCOMPARE(dlg->records().last().wire, QByteArray("exit\r"));
    QTRY_COMPARE(m_device->frames().size(), 2);
    QCOMPARE(m_device->frames().at(0).kind, 0);
    QCOMPARE(m_device->frames().at(0).commands, QStringList{"show"});
    // "show version" has 12 characters, so the reader's length leaves out the carriage return; its
    // command name is the first word.
    QCOMPARE(m_device->frames().at(0).length, 12);
    QCOMPARE(m_device->frames().at(1).commands, QStringList{"exit"});
    // Frames again afterwards; nothing is sent at close in device mode.
    send(dlg, "QRYSYS");
    // The answer must be in before the frame list is cleared, or the list could still change for
    // reasons other than the close.
    QTRY_COMPARE(dlg->records().last().type, 2);
    m_device->clearFrames();
    delete dlg;
    QTest::qWait(100);
    QVERIFY(m_device->frames().isEmpty());
}

void TstSendCmd::learningTimeout()
{
    VXDeviceConnector *c = m_device->connector();
    // An argument of 0 reads the current time-out without changing it. The connector is shared, so
    // the value found here must be in force again at the end.
    const int original = c->setTimeOut7E01(0);
    QVERIFY(original > 0);
    // Queues one delayed answer for each of the two commands sent below.
    QVERIFY(m_device->script("ATLSTA", {"delay:300", "delay:300"}));
    SendCmdDlg *dlg = open();
    send(dlg, "ATLSTA");
    // The second command goes out while the time-out is already raised. The value to restore must
    // still be the original and not the raised one.
    send(dlg, "ATLSTA");
    QCOMPARE(c->setTimeOut7E01(0), SendCmdDlg::LearnTimeoutMs);
    // Both answers arrive, late.
    QTRY_COMPARE(dlg->records().size(), 4);
    // The next command that is not a learning one puts the time-out back, and deleting the dialog
    // afterwards must not change it again.
    send(dlg, "QRYSYS");
    QCOMPARE(c->setTimeOut7E01(0), original);
    delete dlg;
    QCOMPARE(c->setTimeOut7E01(0), original);
}

void TstSendCmd::learningTimeoutRestoredAtClose()
{
    VXDeviceConnector *c = m_device->connector();
    const int original = c->setTimeOut7E01(0);
    SendCmdDlg *dlg = open();
    send(dlg, "ATLSTA");
    QCOMPARE(c->setTimeOut7E01(0), SendCmdDlg::LearnTimeoutMs);
    // With the answer in and no other command sent, closing the dialog is what has to restore the
    // time-out.
    QTRY_COMPARE(dlg->records().size(), 2);
    dlg->close(); // deletes itself
    // Polled, because the value need not be back yet when close() returns.
    QTRY_COMPARE(c->setTimeOut7E01(0), original);
}

void TstSendCmd::savedLogReadBack()
{
    const QString path = m_tmp.path() + "/console";
    QString kind;
    // Takes the place of the file dialog: it notes which kind was asked for and returns the path,
    // so no window waits for a user.
    VXUIHelper::setDialogHook([&](const QString &k, const QString &) {
        kind = k;
        return QStringList{path};
    });
    SendCmdDlg *dlg = open();
    send(dlg, "QRYSYS");
    QTRY_COMPARE(dlg->records().size(), 2);
    send(dlg, "USRLGI{\"usrPwd\":\"geheim\"}");
    QTRY_COMPARE(dlg->records().size(), 4);
    // Three UTF-8 bytes that form one character, to show that pushed data keeps its text in the
    // file.
    dlg->addRecord(CmdLogRecord{-1, {}, QByteArray("\xe4\xb8\xad", 3)});
    dlg->findChild<QPushButton *>("btnSave")->click();
    QCOMPARE(kind, QString("savefile"));
    // The path chosen had no suffix; saving adds ".txt".
    QFile file(path + ".txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList saved = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    QCOMPARE(saved.value(0), QString("QRYSYS;"));
    QCOMPARE(saved.value(2), QString("USRLGI***;"));
    QCOMPARE(saved.value(4), QString::fromUtf8("\xe4\xb8\xad"));
    QVERIFY(!bytes.contains("geheim"));
    // The directory of the last save is remembered. The canonical path is compared because the
    // temporary directory may lie behind a symbolic link.
    QCOMPARE(VXSettings::instance()->value("dir", "send_cmd").toString(), QFileInfo(m_tmp.path()).canonicalFilePath());
    delete dlg;

    // An unwritable place: nothing written, the failure told.
    VXUIHelper::setDialogHook([&](const QString &, const QString &) { return QStringList{"/proc/none/x.txt"}; });
    // Cleared so that entry 0 below belongs to this failed save.
    MainFrame::clearToastCalls();
    dlg = open();
    dlg->findChild<QPushButton *>("btnSave")->click();
    QCOMPARE(MainFrame::toastCalls().value(0).text, QString("Failed to save the file"));
    delete dlg;
}

void TstSendCmd::noDeviceSendsNothing()
{
    // A null connector is passed explicitly, which is a console without a device. The constructor
    // without arguments gives the console with its own port list.
    auto *dlg = new SendCmdDlg(QPointer<VXDeviceConnector>());
    send(dlg, "QRYSYS");
    QVERIFY(dlg->records().isEmpty());
    delete dlg;
}

// The generated moc code is included after this line because a class with Q_OBJECT defined in a
// .cpp file must be visible to it.
MW_TEST_MAIN(TstSendCmd)
#include "tst_sendcmd.moc"
