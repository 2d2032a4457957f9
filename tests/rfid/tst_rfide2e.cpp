// The RFID reader as a user works with it, through the main window: the fake reader (20 tags)
// opened from the home page, an inventory into the tag table, a tag read, written, refused
// with a wrong password and killed from the forms of its page, the table exported and read
// back with openpyxl, and no password in the studio's log or the fake's output; then the
// offline VXS-RF10 from the demo list.
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "rfidtest.h"

#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "resultoutputtableviewmodel.h"
#include "rfidtagtable.h"
#include "vxhexedit.h"
#include "vxi18nutil.h"
#include "vxsettings.h"
#include "vxtagaccessform.h"
#include "wmessagebox.h"

#include "comboboxex.h"
#include "spinboxex.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMutex>
#include <QProcess>
#include <QSpinBox>
#include <QTextDocumentFragment>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// Drives the main window through two sessions, one with the fake reader and one with an offline
// device. The helpers wait for the device panel, switch pages and run an inventory; BoxCatcher
// deals with message boxes that open on top of a form. The long test is one chain in which each
// step needs the one before: the inventory fills the table, the selected row supplies the tag to
// the forms, and the kill leaves 19 rows to export. Meanwhile a message handler gathers the whole
// log, which is searched for the two passwords at the end.
const QString kE2eAccess = "1A2B3C01";
const QString kE2eKill = "5E6F7001";

// Guards the list below, because Qt calls a message handler on the thread that logs.
QMutex g_e2eLogLock;
QStringList g_e2eLog;
QtMessageHandler g_e2ePrevious = nullptr;
// Keeps every message for the search at the end, but passes on only those above debug level, so
// the test output is not flooded.
void e2eKeepLog(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    {
        // The lock covers only the append. It is released before the previous handler runs, which
        // therefore never executes with the log locked.
        QMutexLocker lock(&g_e2eLogLock);
        g_e2eLog << msg;
    }
    if (type != QtDebugMsg)
        g_e2ePrevious(type, ctx, msg);
}

// Waits up to 20 seconds for the device panel and returns its frame. A null result means that the
// panel never came or that it shows another kind of frame, so callers check it before use.
RFIDEditFrame *e2eFrame(MainFrame &main)
{
    if (!DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000))
        return nullptr;
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    return panel ? qobject_cast<RFIDEditFrame *>(panel->currentFrame()) : nullptr;
}

// Clicks the navigation button whose object name is the page id and returns the page then on top.
// The page is read straight after the click, so the switch has to happen within it. Null if no
// button has that id or the page is of another class.
RfidPropertyWidget *e2eNavigate(RFIDEditFrame *frame, const QString &id)
{
    for (ToolButtonEx *b : frame->settingsPage()->navButtons())
        if (b->objectName() == id) {
            b->click();
            return qobject_cast<RfidPropertyWidget *>(frame->settingsPage()->pageStack()->currentWidget());
        }
    return nullptr;
}

// Runs one inventory of the given length in milliseconds and waits for its end. The wait ends as
// soon as the page says it is not running, so the click itself has to set that state. False means
// it was still running after 15 seconds.
bool e2eInventory(RFIDSettingsWidget *page, int ms)
{
    page->findChild<QSpinBox *>("spinBox_Syn")->setValue(ms);
    page->findChild<QPushButton *>("pushButton_Syn")->click();
    return DeviceFixture::waitFor([&] { return !page->inventoryRunning(); }, 15000);
}

// The label may hold HTML, so the text is turned into plain text first; a line break then reads as
// "\n", as the expected texts have it. Gives an empty string for a widget that is not a message
// box.
QString e2eBoxText(QWidget *box)
{
    auto *b = qobject_cast<WMessageBox *>(box);
    return b ? QTextDocumentFragment::fromHtml(b->messageLabel()->text()).toPlainText() : QString();
}

// Answers every message box that comes up (and nothing else) with its close, keeping its text;
// a question (OK and Cancel) is answered with OK and kept in the questions.
class BoxCatcher
{
public:
    // Polls with a timer because a message box runs its own event loop inside the click that
    // raised it, and timers still fire there. Both lists are the caller's and have to outlive the
    // catcher.
    explicit BoxCatcher(QStringList &texts, QStringList *questions = nullptr) : m_texts(texts), m_questions(questions)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<WMessageBox *>(QApplication::activeModalWidget());
            // A box can stay the active modal widget for several polls, and m_last keeps it from
            // being answered and recorded twice.
            if (!box || !box->isVisible() || box == m_last)
                return;
            // Set before the box is answered, because the click or close below may let the timer
            // fire again.
            m_last = box;
            auto *cancel = box->findChild<QAbstractButton *>("IDD_CANCEL");
            // A visible Cancel button is what marks a question. Its text goes to the other list,
            // so a caller that waits for a number of result boxes does not count it.
            if (cancel && cancel->isVisible()) {
                if (m_questions)
                    *m_questions << e2eBoxText(box);
                box->findChild<QAbstractButton *>("IDD_OK")->click();
                return;
            }
            m_texts << e2eBoxText(box);
            box->close();
        });
        m_poll.start(15);
    }

private:
    QStringList &m_texts;
    QStringList *m_questions = nullptr;
    // A guarded pointer: it turns null when the box is destroyed, so a later box at the same
    // address is not taken for the old one.
    QPointer<QWidget> m_last;
    // Destroyed with the catcher, which ends the connection whose lambda uses this object.
    QTimer m_poll;
};

} // namespace

class TstRfidEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        rfidtest::registerControls();
        // Debug messages are switched on so that the password search covers them as well.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // The handler returned here is the one e2eKeepLog forwards to, and the one put back after
        // the last test.
        g_e2ePrevious = qInstallMessageHandler(e2eKeepLog);
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(g_e2ePrevious);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    }
    void fakeReaderAsAUser();
    void offlineReaderAsAUser();
};

void TstRfidEndToEnd::fakeReaderAsAUser()
{
    DeviceFixture device;
    // Set before connect(), so that the fake starts with its tag file and with a known rate of 200
    // reads a second.
    device.setFakeArgs({"--rfid-tags", rfidtest::tagsFile(), "--inventory-rate", "200"});
    QVERIFY(device.connect(DeviceFixture::Tcp, rfidtest::table(), {{"rfid", "1"}, {"Product Name", "VXS-RF10"}}));
    const VXDeviceInfoMap info = studiopath::releaseFake(device);
    QVERIFY(!info.isEmpty());
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    // The home page has to be scanning before the device announces itself.
    QVERIFY(DeviceFixture::waitFor([&] { return main.homePage()->deviceList()->isScanStarted(); }, 20000));
    QVERIFY(device.announce());
    main.homePage()->OnDeviceClicked(device.deviceId(), info);
    QTest::mouseClick(main.homePage()->actionButton("Id_Btn_AdvancedSettings"), Qt::LeftButton);
    RFIDEditFrame *frame = e2eFrame(main);
    QVERIFY(frame);
    RFIDSettingsWidget *page = frame->settingsPage();
    QVERIFY(page && page->isVisible());

    // One second at 200 reads a second: every tag, every read counted. The rows come while the
    // run goes on, with no busy overlay over them.
    page->findChild<QSpinBox *>("spinBox_Syn")->setValue(1000);
    page->findChild<QPushButton *>("pushButton_Syn")->click();
    // Also ends when the run is over, so that the next line can tell rows that came during the run
    // from rows that appeared only at its end.
    QTRY_VERIFY(page->tagModel()->rowCount() > 0 || !page->inventoryRunning());
    QVERIFY(page->inventoryRunning());
    QVERIFY(!main.waitingWidget());
    QVERIFY(DeviceFixture::waitFor([&] { return !page->inventoryRunning(); }, 15000));
    QTRY_COMPARE(page->tagModel()->rowCount(), 20);
    // The table's total is compared with the fake's own count, so a read lost or counted twice on
    // the way shows up.
    QTRY_COMPARE(page->tagTable().readCount(), qint64(rfidtest::tagStats(device).value("reads").toInt()));
    // One second at 200 a second is nominally 200 reads; 150 leaves room for a slow start.
    QVERIFY(page->tagTable().readCount() >= 150);
    // The tag is looked up by its EPC in column 0, because the order of the rows is not assumed.
    int row = -1;
    for (int r = 0; r < 20 && row < 0; ++r) {
        QVariant epc;
        page->tagModel()->cellData(r, 0, epc);
        if (epc.toString() == rfidtest::kTag1)
            row = r;
    }
    QVERIFY(row >= 0);
    page->tagView()->selectRow(row);

    // The read form from the tag page: the selected tag is the match data.
    RfidPropertyWidget *tagPage = e2eNavigate(frame, "Tag");
    QVERIFY(tagPage);
    // Shared by the three dialogs that follow and never cleared: the read result is entry 0, the
    // write 1, the refusal 2 and the kill 3. The waits for a size of 1 to 4 rely on that order.
    QStringList boxes;
    QString readData;
    QString userAfterWrite;
    QString userAfterRefusal;
    QStringList questions;
    {
        ModalAnswers answers({[&](QWidget *d) {
                                  auto *form = d->findChild<VXTagAccessForm *>();
                                  // Closing the dialog ends its modal loop, so a wrong form leads
                                  // to a failed comparison below instead of a test that hangs.
                                  if (!form || form->matchField()->hexText() != rfidtest::kTag1) {
                                      d->close();
                                      return;
                                  }
                                  QTest::keyClicks(form->passwordField()->lineEdit(), kE2eAccess);
                                  form->areaBox()->setCurrentIndex(3);
                                  form->startBox()->setValue(0);
                                  // The count is in 16-bit words: four words are the 16 hex digits
                                  // expected below.
                                  form->countBox()->setValue(4);
                                  // The result box comes up inside this dialog's loop: a poll of its own.
                                  BoxCatcher inner(boxes);
                                  form->sendButton()->click();
                                  DeviceFixture::waitFor([&] { return boxes.size() == 1; });
                                  readData = form->resultEdit()->toPlainText();
                                  d->close();
                              }});
        rfidtest::buttonOf(tagPage, "URFTRD")->click();
        QCOMPARE(answers.seen, QStringList({"VXRfidFormDialog"}));
    }
    // value() gives an empty string when the box never came, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(boxes.value(0), VXI18nUtil::translate("#ID_READ_TAG_OK"));
    QCOMPARE(readData, QString("51554F5242495820"));
    {
        // Write CAFE, then the same with a wrong password: refused, the memory as it was.
        ModalAnswers answers({[&](QWidget *d) {
                                  auto *form = d->findChild<VXTagAccessForm *>();
                                  if (!form) {
                                      d->close();
                                      return;
                                  }
                                  // Each dialog starts without a password.
                                  if (!form->passwordField()->hexText().isEmpty()) {
                                      d->close();
                                      return;
                                  }
                                  QTest::keyClicks(form->passwordField()->lineEdit(), kE2eAccess);
                                  form->dataField()->setText("CAFE", true);
                                  BoxCatcher inner(boxes);
                                  form->sendButton()->click();
                                  DeviceFixture::waitFor([&] { return boxes.size() == 2; });
                                  // Taken from the fake's own memory and not from the form, so it
                                  // shows what was really written. The selected tag has to be the
                                  // first in the fake's list.
                                  userAfterWrite = rfidtest::tags(device).at(0).toObject().value("user").toString();
                                  form->passwordField()->setText("00000001", true);
                                  // Different data from the first write; with CAFE again, a write
                                  // that wrongly went through would leave the memory looking the
                                  // same.
                                  form->dataField()->setText("BEEF", true);
                                  form->sendButton()->click();
                                  DeviceFixture::waitFor([&] { return boxes.size() == 3; });
                                  userAfterRefusal = rfidtest::tags(device).at(0).toObject().value("user").toString();
                                  d->close();
                              }});
        rfidtest::buttonOf(tagPage, "URFTWR")->click();
        QCOMPARE(answers.seen, QStringList({"VXRfidFormDialog"}));
    }
    QCOMPARE(boxes.value(1), VXI18nUtil::translate("#ID_WRITE_TAG_OK"));
    QVERIFY2(userAfterWrite.startsWith("CAFE", Qt::CaseInsensitive), qPrintable(userAfterWrite));
    // A refusal names its cause on a second line, here the password.
    QCOMPARE(boxes.value(2), VXI18nUtil::translate("#ID_WRITE_TAG_ERROR") + "\n"
                                 + VXI18nUtil::translate("#ID_TAG_CAUSE_PASSWORD"));
    QCOMPARE(userAfterRefusal, userAfterWrite);
    {
        ModalAnswers answers({[&](QWidget *d) {
                                  auto *form = d->findChild<VXTagAccessForm *>();
                                  if (!form) {
                                      d->close();
                                      return;
                                  }
                                  QTest::keyClicks(form->passwordField()->lineEdit(), kE2eKill);
                                  // Only this catcher is given the question list, as the kill asks
                                  // before it sends.
                                  BoxCatcher inner(boxes, &questions);
                                  form->sendButton()->click();
                                  // The question went to the other list, so the fourth entry is
                                  // the result of the kill.
                                  DeviceFixture::waitFor([&] { return boxes.size() == 4; });
                                  d->close();
                              }});
        rfidtest::buttonOf(tagPage, "URFTKL")->click();
        QCOMPARE(answers.seen, QStringList({"VXRfidFormDialog"}));
    }
    QCOMPARE(boxes.value(3), VXI18nUtil::translate("#ID_KILL_TAG_OK"));
    // The kill was asked first, naming the tag.
    QCOMPARE(questions, QStringList{VXI18nUtil::translate("#ID_KILL_TAG_CONFIRM").arg(rfidtest::namedTag(rfidtest::kTag1))});
    // The killed tag is gone from the next inventory.
    QVERIFY(e2eInventory(page, 500));
    QTRY_COMPARE(page->tagModel()->rowCount(), 19);
    for (int r = 0; r < 19; ++r) {
        QVariant epc;
        page->tagModel()->cellData(r, 0, epc);
        QVERIFY(epc.toString() != rfidtest::kTag1);
    }

    // The export, read back by openpyxl: the headers, then the rows in table order.
    QTemporaryDir out;
    const QString target = out.filePath("tags.xlsx");
    // The dialog opens in the remembered export folder.
    VXSettings::instance()->setValue("dir", out.path(), "output_export");
    ModalAnswers save({[&](QWidget *d) {
        auto *dlg = qobject_cast<QFileDialog *>(d);
        if (!dlg) {
            d->close();
            return;
        }
        // The name typed into the dialog's name line, as a user does.
        if (auto *name = dlg->findChild<QLineEdit *>("fileNameEdit"))
            name->setText(target);
        else
            dlg->selectFile(target);
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class. It is virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dlg)->accept();
    }});
    page->findChild<QAbstractButton *>("toolButton_Export")->click();
    QCOMPARE(save.seen, QStringList{"QFileDialog"});
    // The file may appear a little after the dialog has closed, hence the wait.
    QTRY_VERIFY(QFileInfo(target).isFile());
    QProcess python;
    // Prints the active sheet as a JSON array of rows. Empty cells become empty strings, and
    // values JSON cannot hold are printed as text.
    python.start("python3", {"-c",
                             "import sys, json, openpyxl\n"
                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                             "print(json.dumps([[('' if c is None else c) for c in r] for r in ws.iter_rows(values_only=True)], default=str))\n",
                             target});
    QVERIFY(python.waitForFinished(20000));
    const QJsonArray sheet = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    const QByteArray errors = python.readAllStandardError();
    // One header row and 19 tags. If Python fails, its output does not parse and the array is
    // empty; the message then shows Python's own error text.
    QVERIFY2(sheet.size() == 20, errors.constData());
    const QJsonArray headers = sheet.at(0).toArray();
    QCOMPARE(headers.size(), 10);
    QCOMPARE(headers.at(0).toString(), VXI18nUtil::translate("#ID_TAG_RESULT1"));
    // Reads, RSSI, antenna, frequency and time are numbers in the sheet: they sort and sum.
    qint64 readsInSheet = 0;
    for (int r = 0; r < 19; ++r) {
        QVariant epc;
        page->tagModel()->cellData(r, 0, epc);
        // Row 0 of the sheet holds the headers, so table row r is sheet row r + 1.
        const QJsonArray line = sheet.at(r + 1).toArray();
        QCOMPARE(line.at(0).toString(), epc.toString());
        // isDouble is true only for a JSON number; a figure exported as text would arrive as a
        // string and fail.
        for (int c = 1; c <= 5; ++c)
            QVERIFY2(line.at(c).isDouble(), qPrintable(QString("row %1 column %2").arg(r).arg(c)));
        // RSSI values are negative, so a lost sign or a swapped column is caught here.
        QVERIFY(line.at(2).toDouble() < 0);
        readsInSheet += qint64(line.at(1).toDouble());
        // The PC word as users read it.
        QCOMPARE(line.at(6).toString(), QString("3000"));
    }
    qint64 readsInTable = 0;
    for (int r = 0; r < 19; ++r) {
        QVariant reads;
        page->tagModel()->cellData(r, 1, reads);
        readsInTable += reads.toString().toLongLong();
    }
    // The sums agree only if the read counts reached the sheet in full.
    QCOMPARE(readsInSheet, readsInTable);
    QVERIFY(rfidtest::toastTexts().contains(VXI18nUtil::translate("#IDS_ExportExcel_Success")));

    // Neither password in the studio's log or in what the fake printed.
    QStringList fakeOutput;
    for (const DeviceFrame &f : device.frames())
        fakeOutput << f.commands;
    fakeOutput << rfidtest::seen(device);
    const QString all = fakeOutput.join('\n');
    // Held until the function returns. The mutex is not recursive, so logging from this thread
    // after this point would block for ever.
    QMutexLocker lock(&g_e2eLogLock);
    const QString log = g_e2eLog.join('\n');
    // Shows that the log did record the tag commands; without it, an empty log would pass the
    // checks below.
    QVERIFY(log.contains("URFTRD"));
    for (const QString &secret : {kE2eAccess, kE2eKill}) {
        // Case is ignored because hex digits could be logged in either case.
        QVERIFY2(!log.contains(secret, Qt::CaseInsensitive), qPrintable(secret));
        QVERIFY2(!all.contains(secret, Qt::CaseInsensitive), qPrintable(secret));
    }
}

void TstRfidEndToEnd::offlineReaderAsAUser()
{
    MainFrame main;
    QVERIFY(studiopath::showMain(main));
    const QString id = QStringLiteral("offLine_VXS-RF10 UHF Reader");
    const VXDeviceInfoMap info = studiopath::listedDevice(main, id);
    QVERIFY(!info.isEmpty());
    // Marks the listed device as an RFID reader.
    QCOMPARE(info.value("rfid"), QString("1"));
    main.homePage()->OnDeviceClicked(id, info);
    QTest::mouseClick(main.homePage()->actionButton("Id_Btn_QuickSettings"), Qt::LeftButton);
    RFIDEditFrame *frame = e2eFrame(main);
    QVERIFY(frame);
    RFIDSettingsWidget *page = frame->settingsPage();
    QVERIFY(e2eInventory(page, 300));
    // The offline model has 12 tags of its own; no fake reader is running in this test.
    QTRY_COMPARE(page->tagModel()->rowCount(), 12);
    // The antenna page's queries answer from the offline model.
    RfidPropertyWidget *antenna = e2eNavigate(frame, "Antenna");
    QVERIFY(antenna);
    QString text;
    ModalAnswers answers({[&](QWidget *d) {
        // Kept for the check after the click, since the box and its label may be gone once it has
        // closed.
        text = e2eBoxText(d);
        d->close();
    }});
    QPushButton *query = rfidtest::buttonOf(antenna, "URFAQY");
    QVERIFY2(query, qPrintable(antenna->objectName()));
    query->click();
    QTRY_COMPARE(answers.seen, QStringList({"WMessageBox"}));
    QVERIFY(text.contains(VXI18nUtil::translate("#ID_TAG_ANT_URFAQY_CONNECTED")));
    // Home: nothing pending, the home page again.
    QTest::mouseClick(frame->toolBarButton("Id_Btn_MainPage"), Qt::LeftButton);
    // Leaving the device may take a few turns of the event loop, so the panel is polled. A
    // question about unsaved changes would keep the home page from coming up.
    QTRY_COMPARE(main.getCurPanelId(), MainFramePanel_Home);
}

VX_RFID_TEST_MAIN(TstRfidEndToEnd)
#include "tst_rfide2e.moc"
