// The save sequence of changed commands over a real command model on the fake reader: each
// row answers the dialogs it meets and checks the result, the dialogs, the toasts and what
// the reader keeps. Then the list dialog itself: wrapping names, plain text, undo.
#include "../common/barcodetest.h"
#include "vxdevicecontext.h"
#include "vxdevicescripts.h"
#include "vxeditjournal.h"
#include "vxeditsender.h"
#include "vxsavesequence.h"
#include "vxtr.h"
#include "../common/barcodepagetest.h"
#include "devicefixture.h"
#include "../common/modalanswers.h"
#include "dataformatdialogs.h"

#include "bcodepropertywidget.h"
#include "changedcmdslistdlg.h"
#include "changedcmdtext.h"
#include "dosavechangedcmds.h"
#include "mainframe.h"
#include "toastlabel.h"
#include "vxdevicecommand.h"
#include "vxdataformat.h"
#include "vxscreenaudit.h"
#include "vxi18nutil.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {
using VXText::tr_;

// A change the reader acknowledged, as a page makes it: sent at once, recorded on the ACK.
bool changeOnDevice(DeviceFixture &device, const ChangedCmdInfo &info)
{
    // The callbacks stay empty because the journal is the witness here: its list is counted before
    // sending, and the wait ends when it has grown. A reply that arrives quickly is therefore
    // still noticed. A change that leaves the list at the same length makes this return false
    // after the wait, so callers pass a command that is not pending yet.
    _struResultUserDatas callbacks;
    const int before = device.command()->journal().changedCmds().size();
    return device.command()->edits().setCmdValue(info, callbacks) && DeviceFixture::waitFor([&] {
        return device.command()->journal().changedCmds().size() > before;
    });
}

} // namespace

// Tests of the save sequence for pending edits, from the question to the reader's stored state.
// Tests that need a device start their own DeviceFixture, so pending changes and scripted refusals
// do not carry over between them. The toast record in MainFrame is static and shared, so tests
// that read it clear it first. A dialog blocks its caller, so its answers are queued beforehand,
// through ModalAnswers or a zero timer.
class TstDoSaveChangedCmds : public QObject
{
    Q_OBJECT
private slots:
    void sequence_data();
    void sequence();
    void declinedAfterFailureSendsNoAction();
    void clearAllDataFormatsOffline();
    void offlineSaveToast();
    void emptyHistoryFlushesSleepTime();
    void noConnector();
    void listDialog();
    void valueTexts_data();
    void valueTexts();
    void undoLastRow();
    void tipDialog();
};

// Each row is one run of DoSaveChangedCmds with a single pending edit, BEPVOL set to 2. The
// answers and the seen dialogs are both in order, and a retry makes the same dialog appear again,
// so a row with three answers lists three dialogs.
void TstDoSaveChangedCmds::sequence_data()
{
    // True asks with the list of changes, false with the short tip. The flag also decides the
    // outcome after a failed save that the user gives up on, as the two "save NAK" rows with a
    // cancel show.
    QTest::addColumn<bool>("showList");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("nak");          // the reader refuses the first save or restore
    QTest::addColumn<QStringList>("answers"); // buttons clicked, dialog by dialog
    // What the caller is told: true lets it go on with leaving or with its action, false holds it
    // back. It does not say that the edits were saved, since some rows return true with the change
    // still pending.
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QString>("toastKey");
    QTest::addColumn<QString>("stored");     // BEPVOL kept by the reader ("" when not 2)
    // Number of pending changes expected afterwards; a negative number skips the check, as the row
    // with the refused restore does.
    QTest::addColumn<int>("historyLeft");
    const QString list = "ChangedCmdsListDlg", tip = "SaveChangedCmdsTipDlg", box = "WMessageBox";
    // Leaving an offline device asks as for a reader; before an action it asks nothing.
    QTest::newRow("offline, leaving: cancel") << true << true << false << QStringList{"btnCancel"} << false
                                              << QStringList{list} << QString() << QString() << 1;
    QTest::newRow("offline, leaving: not save") << true << true << false << QStringList{"btnNotSave"} << true
                                                << QStringList{list} << QString() << QString() << 0;
    QTest::newRow("offline, leaving: save") << true << true << false << QStringList{"btnSave"} << true
                                            << QStringList{list} << "#IDS_SaveChangedCmds_SuccessOffline" << QString() << 0;
    // The only row that passes with neither a dialog nor a change to the list: the result is true
    // and the one edit stays pending for a later question.
    QTest::newRow("offline, before an action: no dialog") << false << true << false << QStringList{} << true
                                                          << QStringList{} << QString() << QString() << 1;
    // The reader has acknowledged the edit by now, yet the stored value is expected not to be 2.
    // An acknowledged change is in use but not kept until a save.
    QTest::newRow("cancel") << true << false << false << QStringList{"btnCancel"} << false << QStringList{list}
                            << QString() << QString() << 1;
    QTest::newRow("save") << true << false << false << QStringList{"btnSave"} << true << QStringList{list}
                          << "#IDS_SaveChangedCmds_Success" << "2" << 0;
    QTest::newRow("not save: restored, no toast") << true << false << false << QStringList{"btnNotSave"} << true
                                                  << QStringList{list} << QString() << QString() << 0;
    // The refusal is scripted once. The first save fails, IDD_OK in the message box brings the
    // list back, and the second save goes through, so only one success toast is expected and the
    // list ends empty.
    QTest::newRow("save NAK, retry, save") << true << false << true << QStringList{"btnSave", "IDD_OK", "btnSave"}
                                           << true << QStringList{list, box, list}
                                           << "#IDS_SaveChangedCmds_Success" << "2" << 0;
    // Giving up after a failed save still returns true when the list was shown, although the edit
    // is neither saved nor dropped. Compare the tip row with the same answers, which returns
    // false: there an action is waiting that must not run on unsettled edits.
    QTest::newRow("save NAK, back: true without toast")
        << true << false << true << QStringList{"btnSave", "IDD_CANCEL"} << true
        << QStringList{list, box} << QString() << QString() << 1;
    QTest::newRow("restore NAK, back") << true << false << true << QStringList{"btnNotSave", "IDD_CANCEL"}
                                       << true << QStringList{list, box} << QString() << QString() << -1;
    QTest::newRow("tip: save NAK, OK, save") << false << false << true << QStringList{"btnSave", "IDD_OK", "btnSave"}
                                             << true << QStringList{tip, box, tip}
                                             << "#IDS_SaveChangedCmds_Success" << "2" << 0;
    QTest::newRow("tip: save NAK, cancel: false") << false << false << true
                                                  << QStringList{"btnSave", "IDD_CANCEL"} << false
                                                  << QStringList{tip, box} << QString() << QString() << 1;
    QTest::newRow("tip: cancel") << false << false << false << QStringList{"btnCancel"} << false << QStringList{tip}
                                 << QString() << QString() << 1;
}

void TstDoSaveChangedCmds::sequence()
{
    QFETCH(bool, showList);
    QFETCH(bool, offline);
    QFETCH(bool, nak);
    QFETCH(QStringList, answers);
    QFETCH(bool, result);
    QFETCH(QStringList, seen);
    QFETCH(QString, toastKey);
    QFETCH(QString, stored);
    QFETCH(int, historyLeft);
    DeviceFixture device;
    QVERIFY(device.start(offline ? DeviceFixture::Offline : DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    // An offline model has no reader to acknowledge anything, so the edit is put straight into the
    // journal. With a reader it must go over the connection, or the device would have nothing to
    // save or restore.
    if (offline)
        model->journal().addChangedCmd({"BEPVOL", "", "2", "High", 0});
    else
        QVERIFY(changeOnDevice(device, {"BEPVOL", "", "2", "High", 0}));
    QCOMPARE(model->journal().changedCmds().size(), 1);
    // Scripted only now, after the edit was acknowledged. Set earlier, the refusal would meet the
    // edit itself and the row would fail before reaching the save.
    if (nak)
        QVERIFY(device.script("BEPVOL", {"nak"}));
    MainFrame::clearToastCalls();

    QList<ModalAnswers::Answer> steps;
    for (const QString &a : answers)
        steps.append(ModalAnswers::click(a));
    // Has to exist before the next call, which does not return until its dialogs are closed.
    // Comparing the whole list of seen dialogs afterwards catches an extra dialog as well as a
    // missing one.
    ModalAnswers modal(steps);
    QCOMPARE(DoSaveChangedCmds(QPointer<VXDeviceConnector>(device.connector()), showList, true), result);
    QCOMPARE(modal.seen, seen);

    QStringList toasts;
    for (const MainFrame::ToastCall &c : MainFrame::toastCalls())
        toasts.append(c.text);
    // The full list is compared, so a row without a key also proves that no toast was shown, and a
    // retried save must not report twice.
    QCOMPARE(toasts, toastKey.isEmpty() ? QStringList{} : QStringList{tr_(toastKey)});
    if (!toastKey.isEmpty())
        QCOMPARE(MainFrame::toastCalls().first().durationMs, 3000);
    if (historyLeft >= 0)
        QCOMPARE(model->journal().changedCmds().size(), historyLeft);
    // Only a real connection has a reader whose stored state can be looked at. An empty
    // expectation means "anything but 2", because the rows that cancel or restore care only that
    // the new value was not kept.
    if (!offline) {
        const QString kept = device.storedState().value("BEPVOL").toString();
        if (stored.isEmpty())
            QVERIFY2(kept != "2", qPrintable(kept));
        else
            QCOMPARE(kept, stored);
    }
}

void TstDoSaveChangedCmds::declinedAfterFailureSendsNoAction()
{
    // A page's action command waits for the question; the save fails and the user gives up:
    // the action is not sent on edits neither saved nor restored.
    bctest::registerControls();
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    // The reader's page alone, with the reader's context as a host without a frame gives it.
    VXDeviceContext context(VXDeviceContext::Editor::Barcode);
    // The context takes the place of the frame that normally hosts the page. It is given the
    // connector and handed to the page before the pages are built.
    context.setConnector(device.connector());
    CommandPropertyWidget page;
    VXPageDeviceLink::handTo(&page, &context);
    QVERIFY(page.initPages(QPointer<VXDeviceCommand>(device.command()), QStringLiteral("Page Prefix Suffix")));
    QVERIFY(changeOnDevice(device, {"BEPVOL", "", "2", "High", 0}));
    QVERIFY(device.script("BEPVOL", {"nak"}));
    // Drops the frames of the edit just made, so that the check at the end looks only at what the
    // refused action sent.
    device.clearFrames();
    MainFrame::clearToastCalls();
    ModalAnswers modal({ModalAnswers::click("btnSave"), ModalAnswers::second()});
    QVERIFY(!page.sendChangedCmd({"DFMCAL", "Clear all data formats", QVariant(), QVariant(), 0}, "@"));
    QCOMPARE(modal.seen, (QStringList{"SaveChangedCmdsTipDlg", "WMessageBox"}));
    // Proving that nothing was sent needs a pause: a frame still on its way would otherwise arrive
    // after the check and go unnoticed.
    QTest::qWait(100);
    QVERIFY2(!sentCommands(device).contains("DFMCAL"), qPrintable(sentCommands(device).join(',')));
    // The edit is still pending, so the user can save or restore it later.
    QCOMPARE(device.command()->journal().changedCmds().size(), 1);
}

// "Clear all data formats" on the offline model: asked first, naming how many go; cancelled,
// nothing changes; confirmed, the formats go, the toast speaks of the offline model (not of a
// device), and the pending list holds the formats from before, so "Do not save" restores them.
void TstDoSaveChangedCmds::clearAllDataFormatsOffline()
{
    bctest::registerControls();
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Offline, QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/offline/VXS-HR20.xml")));
    VXDeviceCommand *model = device.command();
    const QString before = model->scripts().currentDataFormats();
    // The stored list separates formats with '|'. Two of them are required here because the
    // question below is expected to name the number 2.
    QVERIFY2(before.split('|', Qt::SkipEmptyParts).size() == 2, qPrintable(before));
    // The reader's page alone, with the reader's context as a host without a frame gives it.
    VXDeviceContext context(VXDeviceContext::Editor::Barcode);
    context.setConnector(device.connector());
    CommandPropertyWidget page;
    VXPageDeviceLink::handTo(&page, &context);
    QVERIFY(page.initPages(QPointer<VXDeviceCommand>(model), QStringLiteral("Page Prefix Suffix")));
    auto *formats = qobject_cast<VXDataFormat *>(page.findControl("DFMADD"));
    QVERIFY(formats);
    const ChangedCmdInfo clear{"DFMCAL", "Clear all data formats", QVariant(), QVariant(), 0};
    QString asked;
    bool shot = false;
    auto readQuestion = [&asked](QWidget *d) {
        for (QLabel *l : d->findChildren<QLabel *>())
            asked += l->text() + '\n';
    };

    MainFrame::clearToastCalls();
    {
        // The inner scope ends this answerer before the one that confirms is created. The text and
        // the screenshot are taken first within the answer, as the click that follows closes the
        // dialog.
        ModalAnswers cancel({[&](QWidget *d) {
            readQuestion(d);
            shot = vxtest::shootScreen(d, QStringLiteral("dataformat-clear-question"));
            ModalAnswers::second()(d);
        }});
        QVERIFY(!page.sendChangedCmd(clear, "@"));
        QCOMPARE(cancel.seen, QStringList{"WMessageBox"});
    }
    QVERIFY2(asked.contains(tr_("#IDS_DataFormat_ClearAsk").arg(2)), qPrintable(asked));
    QVERIFY(shot);
    QTest::qWait(100);
    QCOMPARE(model->scripts().currentDataFormats(), before);
    QVERIFY(model->journal().changedCmds().isEmpty());

    ModalAnswers confirm({ModalAnswers::first()});
    QVERIFY(page.sendChangedCmd(clear, "@"));
    QTRY_VERIFY(!bctest::toastTexts().isEmpty());
    QCOMPARE(bctest::toastTexts(), QStringList{tr_("#IDS_DataFormat_ClearedOffline")});
    QVERIFY(!tr_("#IDS_DataFormat_ClearedOffline").contains("device"));
    QCOMPARE(formats->value().toString(), QString());
    QTRY_COMPARE(model->journal().changedCmds().size(), 1);
    // The command sent is DFMCAL, but the pending entry is DFMADD with an empty value: the
    // clearing is recorded as a change of the format list itself. That gives it an old value to
    // show and to put back.
    QCOMPARE(model->journal().changedCmds().first().cmd, QString("DFMADD"));
    QCOMPARE(model->journal().changedCmds().first().value.toString(), QString());
    // The pending list says what Save erases and what "Do not save" brings back, in the
    // format list's words, under a column naming the offline model.
    {
        ChangedCmdsListDlg pending(QPointer<VXDeviceCommand>(model), false, nullptr);
        pending.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pending));
        // The table's cells hold label widgets rather than items. A cell without a label reads as
        // an empty text, which fails the comparisons below instead of crashing.
        auto cellText = [&pending](int c) {
            auto *l = qobject_cast<QLabel *>(pending.table()->cellWidget(0, c));
            return l ? l->text() : QString();
        };
        QCOMPARE(cellText(ChangedCmdsListDlg::oldColumn()), DataFormatListDlg::describeList(before));
        QVERIFY2(cellText(ChangedCmdsListDlg::oldColumn()).startsWith("Data Format "),
                 qPrintable(cellText(ChangedCmdsListDlg::oldColumn())));
        QCOMPARE(cellText(ChangedCmdsListDlg::newColumn()), tr_("#IDS_DataFormatNoRule"));
        QCOMPARE(pending.table()->horizontalHeaderItem(ChangedCmdsListDlg::oldColumn())->text(),
                 tr_("#IDS_ChangedCmds_OldOffline"));
        QVERIFY(vxtest::shootScreen(&pending, QStringLiteral("pending-dataformats-offline")));
    }
    // "Do not save": the formats from before go back to the model.
    QString failText;
    // By now the model's format list is empty, so the formats from before can only come from what
    // the pending entry kept. Restoring also has to empty the journal.
    QVERIFY(model->saveSequence().restoreChangedCmds(&failText, true));
    QCOMPARE(model->scripts().currentDataFormats(), before);
    QVERIFY(model->journal().changedCmds().isEmpty());
}

// Save on leaving an offline model: the toast over the window names the offline model.
void TstDoSaveChangedCmds::offlineSaveToast()
{
    MainFrame main;
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Offline));
    device.command()->journal().addChangedCmd({"BEPVOL", "", "2", "High", 0});
    ModalAnswers modal({ModalAnswers::click("btnSave")});
    QVERIFY(DoSaveChangedCmds(QPointer<VXDeviceConnector>(device.connector()), true, true));
    QCOMPARE(modal.seen, QStringList{"ChangedCmdsListDlg"});
    const QString text = tr_("#IDS_SaveChangedCmds_SuccessOffline");
    QVERIFY(!text.contains("device"));
    ToastLabel *toast = nullptr;
    // The lambda runs again at each try, since the toast may appear a little later. It is searched
    // for among the top-level widgets by its exact text, and the pointer is kept for the
    // screenshot.
    QTRY_VERIFY([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<ToastLabel *>(w); t && t->text() == text && t->isVisible())
                toast = t;
        return toast != nullptr;
    }());
    QVERIFY(vxtest::shootScreen(toast, QStringLiteral("save-offline-toast")));
}

// With no pending change there is nothing to ask, but a sleep time set by an import still has to
// reach the reader. The sequence is expected to send ATLSLP and return true without a dialog.
void TstDoSaveChangedCmds::emptyHistoryFlushesSleepTime()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QCOMPARE(model->scripts().atlslpState(), 1);
    model->scripts().setAtlslpImport(QStringLiteral("30"));
    // Cleared after the import value is set, so an ATLSLP frame found at the end was received
    // after this point and not during the start.
    device.clearFrames();
    ModalAnswers modal({});
    QVERIFY(DoSaveChangedCmds(QPointer<VXDeviceConnector>(device.connector()), true, true));
    QVERIFY(modal.seen.isEmpty());
    QVERIFY2(sentCommands(device).contains("ATLSLP"), qPrintable(sentCommands(device).join(',')));
}

// A null connector gives false at once, without a dialog, so the caller does not go on.
void TstDoSaveChangedCmds::noConnector()
{
    ModalAnswers modal({});
    QVERIFY(!DoSaveChangedCmds(QPointer<VXDeviceConnector>(), true, true));
    QVERIFY(modal.seen.isEmpty());
}

// The four rows are four cases: no recorded name, a name too long for one line, a name holding
// markup with a masked value, and a command that no page names. The checks then address them as
// rows 0 to 3, so the order of the entries matters.
void TstDoSaveChangedCmds::listDialog()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    const QString longName = QStringLiteral("A display name long enough to need three lines of the name column here");
    model->journal().addChangedCmd({"BEPVOL", "", "2", "High", 0});
    model->journal().addChangedCmd({"ILLENA", longName, "0", "Off", 0});
    model->journal().addChangedCmd(
        { "NETPWD", "<b>Password</b>", "secret", ChangedCmdsListDlg::maskedText(), 0 });
    // An imported script: no page shows it.
    model->journal().addChangedCmd({"LUAADD", "", "1A0S0O4Lmain", "1A0S0O4Lmain", 0});

    ChangedCmdsListDlg save(QPointer<VXDeviceCommand>(model), false, nullptr);
    QTableWidget *t = save.table();
    QCOMPARE(t->columnCount(), 3);
    QCOMPARE(t->rowCount(), 4);
    auto label = [t](int r, int c) { return qobject_cast<QLabel *>(t->cellWidget(r, c)); };
    // No name recorded: the pages' name for the command, else the command itself; a name:
    // with the command in its tool tip.
    QCOMPARE(label(0, 0)->text(), tr_("#IDS_Cmd_BEPVOL"));
    QVERIFY(!label(0, 0)->text().contains("IDS_"));
    QCOMPARE(label(0, 0)->toolTip(), QString(tr_("#IDS_Cmd_BEPVOL") + "(BEPVOL)"));
    // The value the reader holds beside the new one, both in the pages' words.
    QCOMPARE(label(0, ChangedCmdsListDlg::oldColumn())->text(), QString("Low"));
    QCOMPARE(label(0, ChangedCmdsListDlg::newColumn())->text(), QString("High"));
    QVERIFY(!t->horizontalHeader()->isHidden());
    QCOMPARE(t->horizontalHeaderItem(ChangedCmdsListDlg::oldColumn())->text(), tr_("#IDS_ChangedCmds_Old"));
    QVERIFY(!t->horizontalHeaderItem(ChangedCmdsListDlg::oldColumn())->text().startsWith('#'));
    QCOMPARE(label(3, 0)->text(), QString("LUAADD"));
    QCOMPARE(label(1, 0)->toolTip(), QString(longName + "(ILLENA)"));
    // Wider than 260 px: a wrapped 260 px label in a row taller by steps of 24.
    const int advance = QFontMetrics(t->font()).horizontalAdvance(longName) + 15;
    QVERIFY(advance > 260);
    QCOMPARE(label(1, 0)->width(), 260);
    QVERIFY(label(1, 0)->wordWrap());
    // Example: a text of 585 px plus the 15 px margin is 600 px; 600 / 260 is about 2.3, rounded
    // up to 3 lines, so the row is 72 px high. A name that fits keeps the plain height of 35.
    QCOMPARE(t->rowHeight(1), int(std::ceil(advance / 260.0)) * 24);
    QCOMPARE(t->columnWidth(0), 260);
    QCOMPARE(t->rowHeight(0), 35);
    // Device and page texts are plain; the password's value is not shown.
    QCOMPARE(label(2, 0)->textFormat(), Qt::PlainText);
    QCOMPARE(label(2, 0)->text(), QString("<b>Password</b>"));
    QCOMPARE(label(2, ChangedCmdsListDlg::newColumn())->text(), QString("******"));
    QCOMPARE(label(2, ChangedCmdsListDlg::oldColumn())->text(), QString("******"));
    // Without this check the loop below would pass on a table that has no labels at all.
    QVERIFY(!t->findChildren<QLabel *>().isEmpty());
    for (QLabel *l : t->findChildren<QLabel *>())
        QVERIFY(!l->text().contains("secret"));
    QCOMPARE(save.findChild<QPushButton *>("btnSave")->text(), tr_("#IDS_Save"));
    QVERIFY(!save.findChild<QPushButton *>("btnSettingCode"));

    // The second argument turns the same dialog into the history: it adds a time and an undo
    // column to the three others, and the setting code button, which the save list lacks.
    ChangedCmdsListDlg history(QPointer<VXDeviceCommand>(model), true, nullptr);
    QCOMPARE(history.table()->columnCount(), 5);
    QVERIFY(history.findChild<QPushButton *>("btnSettingCode"));
    const int undo = ChangedCmdsListDlg::undoColumn();
    // The undo button carries its command as object name, which ties it to an entry even when rows
    // move.
    QCOMPARE(qobject_cast<QPushButton *>(history.table()->cellWidget(1, undo))->objectName(), QString("ILLENA"));
    QVERIFY(history.table()->columnWidth(undo) >= 35);
    // The history says what it was, what it is and when.
    auto hlabel = [&history](int r, int c) { return qobject_cast<QLabel *>(history.table()->cellWidget(r, c)); };
    QCOMPARE(hlabel(0, ChangedCmdsListDlg::oldColumn())->text(), QString("Low"));
    QCOMPARE(hlabel(0, ChangedCmdsListDlg::newColumn())->text(), QString("High"));
    QVERIFY(QTime::fromString(hlabel(0, ChangedCmdsListDlg::timeColumn())->text(), "HH:mm:ss").isValid());
    QVERIFY(
        model->journal().changedCmds().first().changedAt.secsTo(QDateTime::currentDateTime()) < 60);
}

// "shown" is the short text for the table cell, "detail" the longer one for its tool tip, empty
// when the cell already says everything.
void TstDoSaveChangedCmds::valueTexts_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("display");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("detail");
    // A control that names no value gives an empty text: the option's words still show.
    QTest::newRow("empty display text") << "BEPVOL" << "2" << QVariant(QString()) << "High" << "";
    QTest::newRow("no display text") << "BEPVOL" << "0" << QVariant() << "Off" << "";
    QTest::newRow("display text kept") << "TRGMOD" << "1" << QVariant("Pulse") << "Pulse" << "";
    QTest::newRow("no options: the value") << "SCNDLY" << "300" << QVariant() << "300" << "";
    // Each area is a run of numbers followed by their letters: 856L 10T 1268R 474B reads as left
    // 856, top 10, right 1268, bottom 474. The index in the text starts at 0 and the shown number
    // at 1, so 0I becomes "Area 1".
    QTest::newRow("code areas") << "CADMRI" << "8S0I856L10T1268R474B1I10L20T30R40B2I0L0T0R0B" << QVariant()
                                << "2 areas" << "Area 1: left 856, top 10, right 1268, bottom 474\n"
                                                "Area 2: left 10, top 20, right 30, bottom 40";
    // The recorded display text is only the raw value again, so it must give way to the readable
    // form, unlike the "Pulse" row, where it is kept.
    QTest::newRow("one code area") << "CADMRI" << "1S0I5L6T1279R959B" << QVariant("1S0I5L6T1279R959B")
                                   << "1 area" << "Area 1: left 5, top 6, right 1279, bottom 959";
    QTest::newRow("not a code-area text") << "CADMRI" << "x" << QVariant() << "x" << "";
    // Data formats in the format list's words, whatever raw list the control recorded.
    const QString format = "Data Format 0:069999999999F503F141B3\r\nData Format 1:\r\n";
    // The second format has nothing after its colon and gets no line in the result, so only "Data
    // Format 0" is shown.
    QTest::newRow("data format in words")
        << "DFMADD" << format << QVariant(format)
        << "Data Format 0: All Symbologies, any length: Move forward 3, Send all and a character \"A\", "
           "Insert the symbology name"
        << "";
    // The same command in the reader's own form, without headings: the number of each format comes
    // from its position between the '|' signs, counted from 0.
    QTest::newRow("data formats as a device list")
        << "DFMADD" << "069999999999B3|169999990012F503" << QVariant()
        << "Data Format 0: All Symbologies, any length: Insert the symbology name\n"
           "Data Format 1: All Symbologies, length 12: Move forward 3"
        << "";
}

void TstDoSaveChangedCmds::valueTexts()
{
    QFETCH(QString, cmd);
    QFETCH(QString, value);
    QFETCH(QVariant, display);
    QFETCH(QString, shown);
    QFETCH(QString, detail);
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QCOMPARE(ChangedCmdText::valueText(model, cmd, value, display), shown);
    QCOMPARE(ChangedCmdText::detailText(cmd, value), detail);
    // Checked a second time through the dialog, so that the cell is known to use the same words as
    // the function. The entry goes straight into the journal, as no reply of the reader is needed
    // for a text.
    model->journal().addChangedCmd({cmd, "", value, display, 0});
    ChangedCmdsListDlg dlg(QPointer<VXDeviceCommand>(model), false, nullptr);
    auto *label = qobject_cast<QLabel *>(dlg.table()->cellWidget(0, ChangedCmdsListDlg::newColumn()));
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
    // The tool tip is expected to be escaped, because Qt shows a tool tip that looks like markup
    // as rich text.
    if (!detail.isEmpty())
        QCOMPARE(label->toolTip(), ChangedCmdText::detailText(cmd, value).toHtmlEscaped());
}

void TstDoSaveChangedCmds::undoLastRow()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    VXDeviceCommand *model = device.command();
    QVERIFY(changeOnDevice(device, {"BEPVOL", "", "2", "High", 0}));
    QVERIFY(changeOnDevice(device, {"ILLENA", "", "0", "Off", 0}));

    ChangedCmdsListDlg dlg(QPointer<VXDeviceCommand>(model), true, nullptr);
    int result = -1;
    // exec() below blocks, so the clicks are queued first and run inside the dialog's own event
    // loop.
    QTimer::singleShot(0, &dlg, [&] {
        // The last row first: its undo takes that edit back on the reader and keeps the other.
        device.clearFrames();
        // Row 1 is the later edit, ILLENA. Once it is gone, BEPVOL is the only row left, and its
        // button is fetched again from row 0.
        qobject_cast<QPushButton *>(dlg.table()->cellWidget(1, ChangedCmdsListDlg::undoColumn()))->click();
        QCOMPARE(dlg.table()->rowCount(), 1);
        QCOMPARE(model->journal().changedCmds().size(), 1);
        QCOMPARE(model->journal().changedCmds().first().cmd, QString("BEPVOL"));
        QVERIFY(sentCommands(device).contains("ILLENA"));
        QVERIFY(dlg.isVisible());
        // Undoing the remaining row closes the dialog with 0.
        qobject_cast<QPushButton *>(dlg.table()->cellWidget(0, ChangedCmdsListDlg::undoColumn()))->click();
    });
    result = dlg.exec();
    // The starting value of -1 differs from the expected 0, so the result must come from the
    // dialog closing itself after its last row.
    QCOMPARE(result, 0);
    QVERIFY(model->journal().changedCmds().isEmpty());
}

void TstDoSaveChangedCmds::tipDialog()
{
    SaveChangedCmdsTipDlg dlg(nullptr);
    dlg.initLayout();
    dlg.initUi();
    QCOMPARE(dlg.size(), QSize(400, 180));
    QCOMPARE(dlg.findChild<QLabel *>("labTips")->text(), tr_("#IDS_ChangeAfterSaveChanged_Tips"));
    // The results tell three outcomes apart: 0 stays, 1 saves, 2 goes on without saving. A caller
    // cannot treat the result as a plain yes or no.
    const struct { const char *name; int result; } rows[] = {{"btnCancel", 0}, {"btnNotSave", 2}, {"btnSave", 1}};
    for (const auto &r : rows) {
        // Queued before exec() for the same reason as any click in a blocking dialog. One dialog
        // object serves all three rounds, so it must also return a fresh result when it is run
        // again.
        QTimer::singleShot(0, &dlg, [&] { dlg.findChild<QPushButton *>(r.name)->click(); });
        QCOMPARE(dlg.exec(), r.result);
    }
}

VX_BARCODE_TEST_MAIN(TstDoSaveChangedCmds)
#include "tst_dosavechangedcmds.moc"
