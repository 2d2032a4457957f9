// A solution edited as a user edits it, against the fake camera over TCP: load, add,
// rename, settings, the output switch, save (the document checked by xmllint and Python),
// restore, export, import, the solution manager and the save question on leaving; and the
// refusals after a solution that could not be read.
#include "addwfdlg.h"
#include "changewfsettingdlg.h"
#include "commonoutputsetting.h"
#include "devicefixture.h"
#include "outputconfig.h"
#include "renamewfdlg.h"
#include "savechangedtipdlg.h"
#include "solutioneditframe.h"
#include "solutionmanagedlg.h"
#include "solutionmanageitem.h"
#include "../common/solutiontest.h"
#include "togglebutton.h"
#include "visioneditframe.h"
#include "../common/visiontest.h"
#include "vxuihelper.h"
#include "wmessagebox.h"
#include "workflowlistitem.h"
#include "workflowlistwidget.h"
#include "workflowmanage.h"
#include "workflowregistration.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

using solutiontest::whenModal;

namespace {

// The tests count on the contents of this folder: two solutions, and in the one the camera loads
// two workflows with triggers 1 and 2. Changing the samples means changing the expected counts,
// names and triggers below.
QStringList roundtripArgs() { return {"--solutions", visiontest::sampleFolder() + "/solutions"}; }

// The payloads of one command the fake camera dumped, oldest first.
QList<QByteArray> dumpedPayloads(const QTemporaryDir &dir, const QString &cmd)
{
    // Oldest first holds only because the files are sorted by name, so the part before the dash
    // must sort in the order the commands arrived. Callers rely on this when they take first() or
    // last().
    QList<QByteArray> out;
    const QStringList files = QDir(dir.path()).entryList({"*-" + cmd + ".bin"}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        out << coretest::readFile(dir.filePath(f));
    return out;
}

QByteArray savedSolData(const QByteArray &payload) { return VXUIHelper::parseNamedFields(payload).value("solData"); }

// Returns true only if the program started, ended within 20 seconds, did not crash and returned 0.
// Standard error is merged into the output so that a checker's complaint shows up in the test's
// failure message. When the program does not start or runs out of time, output is left as it was.
bool runChecker(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // The exit code means nothing after a crash, so the exit status is tested first.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Page 0 of the editor holds the workflow list; page 1, used further down, holds the output
// switches.
WorkflowManage *editorWorkflowPage(SolutionEditFrame *editor) { return qobject_cast<WorkflowManage *>(editor->page(0)); }

} // namespace

// Each test starts its own camera and views, so no edit made in one editor reaches the next test.
// Two orders matter throughout: a whenModal handler is set up before the click that opens the
// dialog, because the click does not return until the dialog closes, and clearFrames comes before
// the action whose commands are then checked.
class TestSolutionRoundtrip : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so the registration is
    // repeated within one process and has to bear that.
    void init() { registerWorkflowEditor(); }

    void editSaveRestoreExportImport()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, roundtripArgs()));
        VisionEditFrame view;
        view.resize(1400, 800);
        view.show();
        // Cleared here so that the SOLDAT found below can only come from setDevice, which loads
        // the solution before it returns.
        d.clearFrames();
        QVERIFY(view.setDevice(d.deviceId(), QVariant()));
        QVERIFY(sentCommands(d).contains("SOLDAT"));
        SolutionEditFrame *editor = view.solutionEditor();
        WorkflowManage *page = editorWorkflowPage(editor);
        WorkflowListWidget *list = page->list();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->triggerMap().keys(), (QStringList{"1", "2"}));
        QVERIFY(editor->isLoaded());
        QVERIFY(!editor->hasUnsavedChanges());

        // (2) a new workflow "Sort" (trigger 3 proposed), workflow 2 renamed and its full
        // result unticked, the output switch flipped.
        whenModal([](QWidget *w) {
            auto *add = qobject_cast<AddWFDlg *>(w);
            QVERIFY(add);
            // Triggers 1 and 2 are taken by the loaded workflows, so 3 is the next free one.
            QCOMPARE(add->triggerEdit()->text(), QString("3"));
            QTest::keyClicks(add->nameEdit(), "Sort");
            add->okButton()->click();
        });
        QTest::mouseClick(page->findChild<QPushButton *>("btnAdd"), Qt::LeftButton);
        QCOMPARE(list->count(), 3);
        QVERIFY(editor->hasUnsavedChanges());
        // The new workflow went to the end, so index 1 is still the workflow with trigger 2.
        WorkflowListItem *second = list->items().at(1);
        // Kept from before the rename. If the sample already carried the name "Codes 2", the
        // document check would pass without any rename having worked; the comparison after the
        // save rules that out.
        const QString secondName = second->workflow().displayName;
        whenModal([](QWidget *w) {
            auto *rename = qobject_cast<RenameWFDlg *>(w);
            QVERIFY(rename);
            // The typed text has to replace the old name, not be added to it: the saved document
            // is expected to hold exactly "Codes 2".
            QTest::keyClicks(rename->nameEdit(), "Codes 2");
            rename->okButton()->click();
        });
        second->button("btnRename")->click();
        whenModal([](QWidget *w) {
            auto *settings = qobject_cast<ChangeWFSettingDlg *>(w);
            QVERIFY(settings);
            settings->fullResultBox()->setChecked(false);
            settings->okButton()->click();
        });
        second->button("btnSettings")->click();
        QVERIFY(editor->switchToPage(1));
        auto *outputs = qobject_cast<CommonOutputSetting *>(qobject_cast<OutputConfig *>(editor->page(1))->item("SolutionOutputs"));
        QVERIFY(outputs->toggle()->isChecked());
        outputs->toggle()->setChecked(false);
        // Emitted by hand so that whatever listens to the switch runs as after a user's click,
        // without relying on setChecked to send the signal.
        emit outputs->toggle()->checkedChanged(false);
        QVERIFY(editor->switchToPage(0));
        QVERIFY(editor->findChild<QWidget *>("widgetBottom")->isVisible());
        // Unsaved changes hold the user on the editor, although moving between its own pages was
        // allowed just above.
        QVERIFY(!editor->canLeave());

        // (3) Save: one SOLSAV whose document passes xmllint and the Python check.
        QTemporaryDir dump;
        // Dumping starts after the edits and before Save, so the folder holds what this save sent
        // and the count of one SOLSAV is meaningful.
        QVERIFY(d.fake().control("dump " + dump.path().toUtf8()));
        QTest::mouseClick(editor->findChild<QPushButton *>("btnSave"), Qt::LeftButton);
        QVERIFY(!editor->hasUnsavedChanges());
        QCOMPARE(list->triggerMap().keys(), (QStringList{"1", "2", "3"}));
        const QList<QByteArray> saves = dumpedPayloads(dump, "SOLSAV");
        QCOMPARE(saves.size(), 1);
        const QByteArray saved = savedSolData(saves.first());
        const QString savedFile = dump.filePath("saved.zq");
        coretest::writeFile(savedFile, saved);
        QString out;
        QVERIFY2(runChecker("xmllint", {"--noout", savedFile}, &out), qPrintable(out));
        // Each edit shows up once: the new name and NeedFullResult 0 on trigger 2, the added
        // "Sort" on trigger 3 as the only bare workflow, and SolutionOutputs at 0. "Inspect label"
        // was not touched and must come through unchanged.
        const QString expect = QStringLiteral(
            "{\"workflows\":[{\"DisplayName\":\"Inspect label\",\"TriggerId\":\"1\",\"NeedFullResult\":\"1\",\"bare\":false},"
            "{\"DisplayName\":\"Codes 2\",\"TriggerId\":\"2\",\"NeedFullResult\":\"0\",\"bare\":false},"
            "{\"DisplayName\":\"Sort\",\"TriggerId\":\"3\",\"NeedFullResult\":\"1\",\"bare\":true}],"
            "\"outputs\":{\"SolutionOutputs\":\"0\"}}");
        QVERIFY2(runChecker("python3", {VX_SOURCE_DIR "/tests/vision/check_solution.py", savedFile, expect}, &out), qPrintable(out));
        QVERIFY(secondName != "Codes 2");

        // (4) Restore reads the saved document back: rows and switch as saved, unchanged.
        d.clearFrames();
        editor->doRestoreSolution();
        QVERIFY(sentCommands(d).contains("SOLDAT"));
        QCOMPARE(list->count(), 3);
        // The row is looked up again instead of going through second, since reloading the list may
        // replace its items.
        QCOMPARE(list->items().at(1)->workflow().displayName, QString("Codes 2"));
        QVERIFY(!list->items().at(1)->workflow().needFullResult);
        QVERIFY(!outputs->toggle()->isChecked());
        QVERIFY(!editor->hasUnsavedChanges());

        // (5) Export writes exactly the saved document.
        QTemporaryDir exportDir;
        // The hook answers in place of the file dialog. It keeps the proposed file name but moves
        // it into the temporary folder, so the name itself still comes from the editor.
        VXUIHelper::setDialogHook([&](const QString &, const QString &proposed) -> QStringList {
            return {exportDir.filePath(QFileInfo(proposed).fileName())};
        });
        editor->doExportSolution();
        // The hook is global and holds a reference to exportDir, so it must be removed before that
        // folder goes out of scope.
        VXUIHelper::setDialogHook({});
        const QStringList files = QDir(exportDir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        const QByteArray exported = coretest::readFile(exportDir.filePath(files.first()));
        // Compared byte for byte, not as XML: a change in spacing or attribute order would fail
        // too.
        QCOMPARE(exported, saved);

        // (6) The exported file loaded, serialised again byte for byte, saved and read back.
        QVERIFY(editor->deserializedSolution(QString::fromUtf8(exported)));
        QString again;
        QCOMPARE(editor->serializeSolution(again), 1);
        QCOMPARE(again.toUtf8(), exported);
        QCOMPARE(editor->saveSolution("sol0001"), 1);
        // The folder now holds two SOLSAV payloads, the one from the Save button and this one;
        // last() picks the newer.
        QCOMPARE(savedSolData(dumpedPayloads(dump, "SOLSAV").last()), exported);
        QPointer<VXVisionSolution> service = d.connector()->visionSolution();
        // Asks the camera again through the service, past the editor, so what is compared is what
        // the camera stored and not the editor's own copy.
        QCOMPARE(service->getSolutionData("sol0001").toUtf8(), exported);
        // Stops the dumping before the temporary folder is deleted at the end of the test.
        QVERIFY(d.fake().control("dump -"));
    }

    void managerApplyAndLeaveQuestion()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, roundtripArgs()));
        VisionEditFrame view;
        view.resize(1400, 800);
        view.show();
        QVERIFY(view.setDevice(d.deviceId(), QVariant()));
        d.clearFrames();
        // (7) The toolbar's solution manager: a new solution, then Apply on it.
        bool sawRows = false;
        // Runs while the click on the toolbar button is still waiting for the manager to close. A
        // QVERIFY that fails in here leaves only the lambda, not the test.
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<SolutionManageDlg *>(w);
            QVERIFY(dialog);
            // The rows arrive some time after the dialog opens, so the list is waited for and not
            // read at once.
            QVERIFY(visiontest::waitUntil([&] { return dialog->list()->count() == 2; }));
            sawRows = true;
            // The name prompt opens on top of the manager, which is itself modal, so the manager
            // is passed along to tell the two apart.
            whenModal([](QWidget *input) {
                auto *edit = input->findChild<QLineEdit *>("IDD_LNED_INPUT");
                QVERIFY(edit);
                QTest::keyClicks(edit, "Night shift");
                qobject_cast<WDialogEx *>(input)->okButton()->click();
            }, dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnNew"), Qt::LeftButton);
            QVERIFY(visiontest::waitUntil([&] { return dialog->list()->count() == 3; }));
            // The new row is found by its name, so the test does not depend on where the list puts
            // it.
            for (int i = 0; i < dialog->list()->count(); ++i) {
                auto *item = qobject_cast<SolutionManageItem *>(dialog->list()->itemWidget(dialog->list()->item(i)));
                if (item->solutionInfo().solName == "Night shift")
                    dialog->list()->item(i)->setSelected(true);
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        });
        QTest::mouseClick(view.findChild<QAbstractButton *>("Id_Btn_SolutionManage"), Qt::LeftButton);
        QVERIFY(sawRows);
        const QStringList sent = sentCommands(d);
        // indexOf gives -1 for a command that was not sent. With SOLUSE alone at index 0, 0 > -1
        // would hold, so SOLNEW has to be checked for presence as well.
        QVERIFY(sent.indexOf("SOLNEW") >= 0 && sent.indexOf("SOLUSE") > sent.indexOf("SOLNEW"));
        QCOMPARE(view.solutionEditor()->solutionName(), QString("Night shift"));
        // The new solution is empty: its list holds no workflow.
        WorkflowManage *page = editorWorkflowPage(view.solutionEditor());
        QCOMPARE(page->list()->count(), 0);

        // A change, then Home: the save question; Not save leaves without a SOLSAV.
        QVERIFY(page->list()->addWorkflow("Check", "1"));
        QVERIFY(view.solutionEditor()->hasUnsavedChanges());
        QString question;
        whenModal([&](QWidget *w) {
            auto *tip = qobject_cast<SaveChangedTipDlg *>(w);
            QVERIFY(tip);
            question = tip->tipLabel()->text();
            tip->done(SaveChangedTipDlg::NotSave);
        });
        d.clearFrames();
        QTest::mouseClick(view.findChild<QAbstractButton *>("Id_Btn_MainPage"), Qt::LeftButton);
        QCOMPARE(question, VXI18nUtil::translate("#IDS_SaveSolution_Tips"));
        QVERIFY(!sentCommands(d).contains("SOLSAV"));
    }

    void unreadableSolutionIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("SOLDAT refused") << "script SOLDAT nak";
        QTest::newRow("root Solutions") << "reply-hex SOLDAT %1";
    }

    void unreadableSolutionIsNeverOverwritten()
    {
        QFETCH(QString, control);
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, roundtripArgs()));
        // Only this row carries a placeholder. It is filled with a complete reply as hex: the same
        // named, length-prefixed fields a good answer has, with well-formed XML whose root is the
        // wrong one. So it is the document that is refused, not the transfer.
        if (control.contains("%1")) {
            QByteArray kv;
            VXUIHelper::appendLengthPrefixedField(kv, "solId", QByteArray("sol0001"));
            VXUIHelper::appendLengthPrefixedField(kv, "solData", QByteArray("<Solutions VXVision=\"1.0\"><Workflows/></Solutions>"));
            control = control.arg(QString::fromLatin1(kv.toHex()));
        }
        // Must come before setDevice, since that is where the solution is read.
        QVERIFY(d.fake().control(control.toUtf8()));
        VisionEditFrame view;
        // The device is accepted even though its solution is not; the failure shows only in the
        // editor.
        QVERIFY(view.setDevice(d.deviceId(), QVariant()));
        SolutionEditFrame *editor = view.solutionEditor();
        QVERIFY(!editor->isLoaded());
        // The view is never shown in this test, so isVisible would be false whatever the label's
        // state. isVisibleTo asks whether it would show along with the editor.
        QVERIFY(editor->findChild<QLabel *>("labLoadFailed")->isVisibleTo(editor));
        WorkflowManage *page = editorWorkflowPage(editor);
        // Gives the editor something to save. Otherwise a save that sent nothing could simply mean
        // that there was no change.
        QVERIFY(page->list()->addWorkflow("Check", "1"));
        d.clearFrames();
        QVERIFY(!editor->doSaveSolution());
        int asked = 0;
        // Counts how often a file name is asked for. Export has to give up before that point, so
        // the count stays 0; the empty list would stand for a cancelled dialog.
        VXUIHelper::setDialogHook([&](const QString &, const QString &) -> QStringList {
            ++asked;
            return {};
        });
        editor->doExportSolution();
        VXUIHelper::setDialogHook({});
        QCOMPARE(asked, 0);
        // Covers the save and the export together, as the frames were last cleared before both.
        QVERIFY(!sentCommands(d).contains("SOLSAV"));
    }

    // Deleting a solution asks first, naming it, as a question; Yes deletes it on the camera.
    void deleteQuestionNamesTheSolution()
    {
        DeviceFixture d;
        QVERIFY(d.startCamera(DeviceFixture::Tcp, roundtripArgs()));
        SolutionManageDlg dialog;
        QString question;
        QString named;
        whenModal([&](QWidget *w) {
            auto *manager = qobject_cast<SolutionManageDlg *>(w);
            QVERIFY(manager);
            QVERIFY(visiontest::waitUntil([&] { return manager->list()->count() == 2; }));
            SolutionManageItem *other = nullptr;
            for (int i = 0; i < manager->list()->count(); ++i) {
                auto *item = qobject_cast<SolutionManageItem *>(manager->list()->itemWidget(manager->list()->item(i)));
                // The solution in use is left alone; with two rows, the other one is the one to
                // delete.
                if (!item->isCurrent())
                    other = item;
            }
            QVERIFY(other);
            // Copied now, because the row disappears once the solution is deleted.
            named = other->solutionInfo().solName;
            whenModal([&](QWidget *box) {
                // If some other dialog opens, question stays empty and the comparison at the end
                // fails.
                if (auto *message = qobject_cast<WMessageBox *>(box)) {
                    // The label holds HTML, while the expected text is plain. Passing it through a
                    // text document drops the markup and turns entities back into characters.
                    QTextDocument doc;
                    doc.setHtml(message->messageLabel()->text());
                    question = doc.toPlainText();
                    message->accept();
                }
            }, manager);
            QWidget *remove = other->findChild<QWidget *>("ID_Delete");
            QVERIFY(remove);
            QTest::mouseClick(remove, Qt::LeftButton);
            // The row goes only after the camera has answered and the list is refreshed, so the
            // manager is closed after that.
            QVERIFY(visiontest::waitUntil([&] { return manager->list()->count() == 1; }));
            manager->close();
        });
        // Blocks until the handler above closes the manager, so every check below sees the
        // finished state.
        dialog.exec(d.connector());
        QVERIFY(!named.isEmpty());
        // The name stands in braces in the question: a solution called Demo would appear as
        // {Demo}.
        QCOMPARE(question, VXI18nUtil::translate("#IDS_DeleteSolution_Question").replace("%1", "{" + named + "}"));
        // Checks the translated text itself, which the comparison above cannot do because both
        // sides come from the same translation.
        QVERIFY(question.endsWith('?'));
        QVERIFY(sentCommands(d).contains("SOLDEL"));
    }

    // SOLDAT answers success with a document that is not the solution: the editor says so
    // and offers its way out, Restore and Solutions, not Save; Restore reads it again.
    void spoiledSolutionOffersRestoreAndSolutions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("binary") << "binary";
        QTest::newRow("plain text") << "text";
    }

    void spoiledSolutionOffersRestoreAndSolutions()
    {
        QFETCH(QString, kind);
        DeviceFixture d;
        // The camera spoils its answer from the start, so the very first load in setDevice already
        // meets it.
        QVERIFY(d.startCamera(DeviceFixture::Tcp, roundtripArgs() << "--garbled-solution" << kind));
        VisionEditFrame view;
        view.resize(1400, 900);
        // The window has to be shown here, because the checks below use isVisible, which is false
        // for children of a hidden window.
        view.show();
        QVERIFY(view.setDevice(d.deviceId(), QVariant()));
        SolutionEditFrame *editor = view.solutionEditor();
        QVERIFY(!editor->isLoaded());
        auto *restore = editor->findChild<QPushButton *>("btnRestore");
        auto *solutions = editor->findChild<QPushButton *>("btnSolutions");
        QVERIFY(restore->isVisible() && restore->isEnabled());
        QVERIFY(solutions->isVisible() && solutions->isEnabled());
        QVERIFY(!editor->findChild<QPushButton *>("btnSave")->isVisible());
        // Nothing to save: leaving asks nothing, and the toolbar's Solutions stays open.
        QVERIFY(!editor->hasUnsavedChanges());
        QVERIFY(view.findChild<QAbstractButton *>("Id_Btn_SolutionManage")->isEnabled());
        // Solutions opens the solution manager.
        bool opened = false;
        // Closes the manager without applying anything, so the editor is still on the spoiled
        // solution when Restore is tried.
        whenModal([&](QWidget *w) {
            opened = qobject_cast<SolutionManageDlg *>(w) != nullptr;
            w->close();
        });
        QTest::mouseClick(solutions, Qt::LeftButton);
        QVERIFY(opened);
        // The camera hands it over whole again: Restore reads it, the bar goes.
        QVERIFY(d.fake().control("garbled-solution -"));
        d.clearFrames();
        QTest::mouseClick(restore, Qt::LeftButton);
        QVERIFY(sentCommands(d).contains("SOLDAT"));
        QVERIFY(editor->isLoaded());
        QVERIFY(!editor->findChild<QLabel *>("labLoadFailed")->isVisible());
        QVERIFY(!restore->isVisible());
        QVERIFY(!solutions->isVisible());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
VISION_TEST_MAIN(TestSolutionRoundtrip)
#include "tst_solution_roundtrip.moc"
