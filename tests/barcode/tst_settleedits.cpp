// A value typed into a reader's page and then, without Return or Tab, an action that asks about
// the pending changes or leaves the page: the reader gets the typed value, and the question
// lists exactly that value (not an older pending one, not nothing), at any pause after the
// last key: before the edit's own pause ends, and after it while the reader's answer is still
// on its way. And a text emptied on a reader that reads the bare command as a query: the user
// is told at once, the page shows the value the reader keeps, nothing is left pending.
#include "../common/barcodepagetest.h"
#include "../common/barcodetest.h"
#include "../common/modalanswers.h"
#include "devicefixture.h"
#include "../common/studiopath.h"

#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "changedcmdslistdlg.h"
#include "mainframe.h"
#include "mainframetitle.h"
#include "vxcontrolbase.h"
#include "vxdevicecommand.h"
#include "vxdevicevalues.h"
#include "vxeditcommit.h"
#include "vxeditjournal.h"
#include "vxsavesequence.h"
#include "vxsearchcmd.h"
#include "vxreadercontrols.h"
#include "vxwlsclpbutton.h"
#include "wmessagebox.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The "new value" cells of the pending-changes question.
QStringList listedNewValues(QWidget *dialog)
{
    QStringList out;
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tableChangedCmds"));
    for (int r = 0; table && r < table->rowCount(); ++r)
        if (auto *l = qobject_cast<QLabel *>(table->cellWidget(r, ChangedCmdsListDlg::newColumn())))
            out << l->text();
    return out;
}

QWidget *settleField(CommandPropertyWidget *page, const QString &id)
{
    VXControlBase *control = page ? page->findControl(id) : nullptr;
    return control ? control->widget() : nullptr;
}

} // namespace

class TstSettleEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        bctest::registerControls();
        registerReaderControls();
    }
    void emptiedText_data();
    void emptiedText();
    void typedValueSettledBeforeAskingOrLeaving_data();
    void typedValueSettledBeforeAskingOrLeaving();
    void cleanupTestCase()
    {
        delete m_main;
        delete m_device;
    }

private:
    // One reader and window for all rows of the table.
    DeviceFixture *m_device = nullptr;
    MainFrame *m_main = nullptr;
    QPointer<BCodeEditFrame> m_frame;
    bool m_opened = false;
    int m_round = 0;
    QTemporaryDir m_dir;
};

void TstSettleEdits::typedValueSettledBeforeAskingOrLeaving_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("pauseMs");
    const QStringList actions{"home", "close", "language", "update", "search", "history", "save", "restart"};
    for (const QString &field : {QStringLiteral("SCNDLY"), QStringLiteral("PRESTR")})
        for (const QString &action : actions)
            for (int pause : {0, 400, 800})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3ms").arg(field, action).arg(pause)))
                    << field << action << pause;
}

void TstSettleEdits::typedValueSettledBeforeAskingOrLeaving()
{
    QFETCH(QString, field);
    QFETCH(QString, action);
    QFETCH(int, pauseMs);
    // Each row types a value of its own over the one still pending from the row before,
    // which the question must not list in its place.
    const QString log = m_dir.filePath("commands.log");
    if (!m_opened) {
        m_opened = true;
        m_device = new DeviceFixture;
        m_device->setFakeArgs({"--command-log", log});
        m_main = new MainFrame;
        QVERIFY(studiopath::showMain(*m_main));
        m_frame = studiopath::openFake(*m_main, *m_device, DeviceEditMode_AdvancedSettings, 20000);
        QVERIFY(m_frame);
    }
    // A row that left the frame without asking ends the rows after it too.
    QVERIFY2(m_frame, "the frame was left without a question");
    DeviceFixture *device = m_device;
    MainFrame *main = m_main;
    BCodeEditFrame *frame = m_frame;
    QVERIFY(VXEditCommit::idleMs() < 800); // the 800 ms rows are past the edit's own pause
    CommandPropertyWidget *page = studiopath::openTopic(
        frame, field == "SCNDLY" ? "Page Device Settings.xml" : "Page Prefix Suffix.xml");
    QVERIFY(page);
    QWidget *box = settleField(page, field);
    QVERIFY(box);
    const int round = ++m_round;
    const QString typed = field == "SCNDLY" ? QString::number(1200 + round) : QStringLiteral("P%1").arg(round);
    // The reader answers this set late, after the action whatever the pause.
    QVERIFY(device->script(field, {"delay:1200"}));
    box->setFocus(Qt::MouseFocusReason);
    if (auto *spin = qobject_cast<QSpinBox *>(box))
        spin->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    QTest::keyClicks(box, typed);
    QTest::qWait(pauseMs); // the user's pause before the action

    QStringList listed;
    QStringList seen;
    {
        ModalAnswers modal({[&listed](QWidget *d) {
            listed = listedNewValues(d);
            ModalAnswers::click(QStringLiteral("btnCancel"))(d);
        }});
        if (action == "home") {
            auto *home = frame->findChild<QAbstractButton *>(QStringLiteral("Id_Btn_MainPage"));
            QVERIFY(home);
            QTest::mouseClick(home, Qt::LeftButton);
        } else if (action == "close") {
            QVERIFY(!main->close()); // the question's Cancel keeps the window
        } else if (action == "language" || action == "update") {
            QMenu *more = main->title()->moreMenu();
            QVERIFY(more);
            QAction *chosen = nullptr;
            if (action == "update") {
                for (QAction *a : more->actions())
                    if (a->objectName() == QLatin1String("Updater"))
                        chosen = a;
            } else if (QMenu *lang = more->findChild<QMenu *>(QStringLiteral("Language"))) {
                for (QAction *a : lang->actions())
                    if (a->isEnabled())
                        chosen = a;
            }
            QVERIFY(chosen);
            chosen->trigger();
        } else if (action == "history" || action == "save") {
            // The tools bar: the change history lists the value; Save to device stores it.
            auto *button = frame->findChild<QPushButton *>(action == "history" ? QStringLiteral("Id_Btn_ConfigHistory")
                                                                                : QStringLiteral("Id_Btn_SaveToDevice"));
            QVERIFY(button);
            button->click();
        } else if (action == "restart") {
            // "Apply and restart" on another topic: asked about first; Cancel keeps the reader up.
            CommandPropertyWidget *controls = studiopath::openTopic(frame, "Page Reader Controls.xml");
            QVERIFY(controls);
            auto *restart = qobject_cast<VXWLSCLPButton *>(controls->findControl("WLSCLP"));
            QVERIFY(restart && restart->button());
            restart->button()->click();
        } else if (action == "search") {
            // A hit on another page: it opens that page; nothing is asked.
            VXSearchCmd popup(frame);
            popup.setCommand(page->command());
            popup.searchLine()->setText(field == "SCNDLY" ? QStringLiteral("PRESTR") : QStringLiteral("SCNDLY"));
            QVERIFY(popup.resultList()->count() > 0);
            popup.openHit(popup.resultList()->item(0));
        }
        seen = modal.seen;
    }
    if (action == "search" || action == "save") {
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(',')));
    } else {
        QCOMPARE(seen, QStringList{"ChangedCmdsListDlg"});
        // The question names the typed value, once, and no older one in its place.
        QVERIFY2(listed.contains(typed), qPrintable(listed.join(',') + " / " + typed));
    }
    // The reader holds it, the studio has it pending.
    QTRY_COMPARE(bctest::receivedCommands(log, field).value(bctest::receivedCommands(log, field).size() - 1), QStringLiteral("#") + field + typed);
    QCOMPARE(device->currentState({field}).value(field).toString(), typed);
    QPointer<VXDeviceCommand> command = page->command();
    QVERIFY(command);
    QCOMPARE(bctest::receivedCommands(log, field).count(QStringLiteral("#") + field + typed), 1);
    if (action == "save") {
        QTRY_COMPARE(device->storedState().value(field).toString(), typed);
        QTRY_VERIFY(!command->journal().getChangedValue(field).isValid());
    } else {
        QCOMPARE(command->journal().getChangedValue(field).toString(), typed);
    }
}

// Prefix "ABC", then emptied three ways: cleared in the field, "Do not save" back to an empty
// Prefix, and Save of an emptied Prefix. A reader (over TCP or a serial line) reads the bare
// "PRESTR" as the query it is elsewhere and keeps its text: the user is told at once, the
// field shows what the reader keeps, nothing is left pending. The offline model takes the
// bare form as empty: the emptied Prefix is an ordinary pending edit.
void TstSettleEdits::emptiedText_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("network reader") << int(DeviceFixture::Tcp) << true;
    QTest::newRow("serial reader") << int(DeviceFixture::Pty) << true;
    QTest::newRow("offline model") << int(DeviceFixture::Offline) << false;
}

void TstSettleEdits::emptiedText()
{
    QFETCH(int, backend);
    QFETCH(bool, keeps);
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Backend(backend)));
    BCodeEditFrame frame;
    frame.resize(1400, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.init(device.deviceId(), QVariant(1)));
    CommandPropertyWidget *page = studiopath::openTopic(&frame, "Page Prefix Suffix.xml");
    QVERIFY(page);
    auto *edit = qobject_cast<QLineEdit *>(settleField(page, "PRESTR"));
    QVERIFY(edit);
    QPointer<VXDeviceCommand> command = page->command();
    QVERIFY(command);
    auto type = [edit](const QString &text) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    auto held = [&command] { return QString::fromUtf8(command->values().getValue("PRESTR")); };
    // "ABC" typed and saved: the device holds it.
    type("ABC");
    QTRY_COMPARE(command->journal().getChangedValue("PRESTR").toString(), QString("ABC"));
    QString failText;
    QVERIFY(command->saveSequence().saveChangedCmds(&failText, false));
    QCOMPARE(held(), QString("ABC"));

    // Cleared in the field.
    MainFrame::clearToastCalls();
    type(QString());
    if (keeps) {
        QTRY_VERIFY(!bctest::toastTexts().filter("ABC").isEmpty());
        const QString told = bctest::toastTexts().filter("ABC").first();
        QVERIFY2(!told.contains("#IDS_") && told.contains("\"ABC\""), qPrintable(told));
        QTRY_COMPARE(edit->text(), QString("ABC"));
        QVERIFY(!command->journal().getChangedValue("PRESTR").isValid());
        QCOMPARE(held(), QString("ABC"));
        // Save of an emptied Prefix (kept pending as a restart setting is): named, not saved.
        command->journal().addChangedCmd({"PRESTR", "#IDS_Cmd_PRESTR", QString(), QString(), 0});
    } else {
        QTRY_VERIFY(command->journal().getChangedValue("PRESTR").isValid());
        QCOMPARE(command->journal().getChangedValue("PRESTR").toString(), QString());
        QCOMPARE(edit->text(), QString());
        QVERIFY(bctest::toastTexts().filter("ABC").isEmpty());
    }
    failText.clear();
    command->saveSequence().saveChangedCmds(&failText, false);
    QVERIFY(!command->journal().getChangedValue("PRESTR").isValid());
    if (keeps) {
        QVERIFY2(failText.contains("\"ABC\""), qPrintable(failText));
        QTRY_COMPARE(edit->text(), QString("ABC"));
        QCOMPARE(held(), QString("ABC"));
    } else {
        QVERIFY2(failText.isEmpty(), qPrintable(failText));
        QCOMPARE(edit->text(), QString());
        QCOMPARE(held(), QString());
    }

    // "Do not save" back to an empty Prefix: XYZ typed over a Prefix the studio holds as
    // empty; the restore sends the bare command.
    QVERIFY(command->values().updateTagValue("PRESTR", QByteArray("\x06")));
    type("XYZ");
    QTRY_COMPARE(command->journal().getChangedValue("PRESTR").toString(), QString("XYZ"));
    failText.clear();
    QVERIFY(command->saveSequence().restoreChangedCmds(&failText, false));
    QVERIFY(!command->journal().getChangedValue("PRESTR").isValid());
    if (keeps) {
        QVERIFY2(failText.contains("\"XYZ\""), qPrintable(failText));
        QCOMPARE(edit->text(), QString("XYZ"));
        QCOMPARE(held(), QString("XYZ"));
    } else {
        QVERIFY2(failText.isEmpty(), qPrintable(failText));
        QTRY_COMPARE(edit->text(), QString());
        QCOMPARE(held(), QString());
    }
}

VX_BARCODE_TEST_MAIN(TstSettleEdits)
#include "tst_settleedits.moc"
