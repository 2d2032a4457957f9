// The workflow edit frame against the fake camera over TCP: opening a workflow, the node
// test document, the test protocol (a stop sent again after refusals, a start never), the
// camera settings, the close checks, and what happens when a workflow cannot be loaded or
// a page cannot be written.
#include "wfopen.h"

#include "propertysettingpanel.h"
#include "savechangedtipdlg.h"
#include "visiongraphicsitem.h"
#include "visionimagewidget.h"
#include "vxhostwindow.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxpropertywidget.h"
#include "vxuihelper.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfoutputconfig.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

using solutiontest::whenModal;

namespace {

// Counts the waiting overlays the frame asks the main window for.
class CountingHost : public VXHostWindow
{
public:
    // Stands in for the main window; hostWidget() hands it out.
    QWidget window;
    QStringList shown;
    int closed = 0;
    // The host is current for as long as the object lives, so a test declares it as a local after
    // the workflow is open and gets overlays counted from then on.
    CountingHost() { VXHostWindow::setCurrent(this); }
    ~CountingHost() override { VXHostWindow::release(this); }
    QWidget *hostWidget() override { return &window; }
    // Keeps the message and drops the cancel callback, so no test can be cancelled through the
    // overlay.
    void showWaitOverlay(const QString &message, const QString &, const FunCancelClicked &, QObject *, bool) override
    {
        shown << message;
    }
    void closeWaitOverlay() override { ++closed; }
};

// A page that never writes: Save and tests must not go on without it.
class UnwritablePage : public EditNavPage
{
public:
    explicit UnwritablePage(QWidget *frame) : EditNavPage(frame) {}
    // An id apart from 10 and 11, the two pages that the frame is switched between elsewhere in
    // these tests.
    int pageId() const override { return 12; }
    QString elementName() const override { return QStringLiteral("Unwritable"); }
    // Reading succeeds, so the page gets in the way only when the workflow is written.
    bool fromXml(const QString &, const QVariant &) override { return true; }
    bool toXml(QString &, const QVariant &) override { return false; }
};

// Collects what doTest() reports. The callbacks keep a pointer to this object, so it has to stay
// in place and outlive the last call. calls is a counter and not a flag so that a second report
// for the same test is noticed; ok holds the latest outcome.
struct TestResult
{
    QList<int> attempts;
    int calls = 0;
    bool ok = false;
    WFEditFrame::TestOnResult result()
    {
        return [this](const QString &, bool success, QObject *) {
            ++calls;
            ok = success;
        };
    }
    WFEditFrame::TestOnSent sent()
    {
        // The attempt number starts at 0, so a command sent three times leaves 0, 1, 2.
        return [this](int attempt, const QString &) { attempts << attempt; };
    }
};

// All toasts since the last clear, in the order they were shown.
QStringList toastTexts()
{
    QStringList out;
    for (const VXNotifier::ToastCall &c : VXNotifier::toastCalls())
        out << c.text;
    return out;
}

// Expected messages go through the same translation as the shown ones, so the checks do not depend
// on the language in use.
QString text(const char *key) { return VXI18nUtil::translate(QString::fromLatin1(key)); }

// The Workflow element of a dumped test payload.
QDomElement workflowOf(const QByteArray &payload, QDomDocument &doc)
{
    // The caller provides the document so that the tree outlives this call and the returned
    // element stays usable. A payload that does not parse gives a null element, whose list of
    // child names is empty.
    if (!doc.setContent(payload))
        return QDomElement();
    return doc.documentElement().firstChildElement("Workflows").firstChildElement("Workflow");
}

// Direct child elements only, in document order; deeper levels and plain text are left out.
QStringList childNames(const QDomElement &e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

} // namespace

class TestWFEditFrame : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy and queued connections need the type registered to carry it as a signal argument.
    void initTestCase() { qRegisterMetaType<SOLOperation>("SOLOperation"); }
    // Runs before every test and every data row. Toasts are kept in one shared list, so without
    // this a message from an earlier test could satisfy a later check.
    void init() { VXNotifier::clearToastCalls(); }

    void openShowsTheWorkflow()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFEditFrame *frame = w.frame;
        QVERIFY(!frame->loadFailed());
        QCOMPARE(frame->currentPage(), frame->nodePage());
        QVERIFY(frame->findChild<QPushButton *>("btnNodeEdit")->isChecked());
        QVERIFY(frame->nameLabel()->text().contains("Inspect label"));
        // Nothing has been edited yet, so there is nothing to save.
        QVERIFY(!frame->saveButton()->isEnabled());
        QVERIFY(frame->okButton()->isHidden());
        WFNodeListWidget *list = frame->nodePage()->nodeList();
        // The camera and the map are the fixed first two rows; the save test finds just these two
        // after clearing.
        QCOMPARE(list->nodeAt(0)->method(), QString("zqCamera"));
        QCOMPARE(list->nodeAt(1)->method(), QString("zqBenchMarkMap"));
        QVERIFY(list->findNode("wfA1b2C3n7"));
        QCOMPARE(list->findNode("wfA1b2C3n7")->parentNode()->uuid(), QString("wfA1b2C3n6"));
        // The image is fetched with the workflow's camera settings.
        QVERIFY(DeviceFixture::waitFor([&] { return sentCommands(w.device).contains("RUNQTR"); }));
        // The camera node's text settings, as one compact object.
        const QJsonObject camera = QJsonDocument::fromJson(frame->getCameraSettings().toUtf8()).object();
        QCOMPARE(camera.value("CAMEXP").toString(), QString("2000"));
        // The output page reads its Config and may be entered.
        QVERIFY(frame->switchToPage(11));
        QVERIFY(frame->findChild<QPushButton *>("btnOutputConfig")->isChecked());
        QVERIFY(frame->switchToPage(10));

        // A workflow with a markup name shows it as text.
        WorkflowData odd = frame->workflow();
        odd.displayName = "<b>x</b>";
        // Setting a workflow again on the open frame loads it anew. The name label shows rich
        // text, so the name has to be escaped or its tags would be taken as formatting.
        frame->setWorkflow(w.device.connector(), odd);
        QVERIFY(frame->nameLabel()->text().contains("&lt;b&gt;x&lt;/b&gt;"));
    }

    void cameraSettingsKeepText()
    {
        VXPropertyValue values;
        // Files a value under page, group "g" and id, which lets the same id exist on two pages.
        auto add = [&](const QString &page, const QString &id, const QVariant &v) {
            _tagVXPropertyParam p;
            p.value = v;
            values[page]["g"].insert(id, p);
        };
        add("A", "CAMEXP", QString("100"));
        add("A", "CAMGAN", 4);
        add("A", "CAMLGT", QVariant());
        add("B", "CAMEXP", QString("250"));
        add("B", "NAME", QString("cam \"1\""));
        // Traced through: CAMEXP is "100" on page A and then "250" on page B, and the later page
        // wins. CAMGAN is a number and CAMLGT has no value, so both are left out. The quotes
        // within NAME are escaped.
        QCOMPARE(WFEditFrame::cameraSettingsJson(values), QString("{\"CAMEXP\":\"250\",\"NAME\":\"cam \\\"1\\\"\"}"));
        QCOMPARE(WFEditFrame::cameraSettingsJson(VXPropertyValue()), QString("{}"));
        // Without a camera node there are no settings.
        WFEditFrame frame;
        frame.nodePage()->nodeList()->clearAll();
        // No camera node gives an empty text, which differs from the "{}" of a camera without text
        // settings.
        QCOMPARE(frame.getCameraSettings(), QString());
    }

    void nodeTestCarriesRoisAndNodesUpToTheNode()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFNodeEdit *page = w.frame->nodePage();
        WFNode *barcode = page->nodeList()->findNode("wfA1b2C3n3");
        QVERIFY(barcode);
        // Sends the signal that a row's edit request ends in. The panel is open when the call
        // returns, so it can be fetched on the next line.
        emit page->nodeList()->editNode(barcode->toolNode(), barcode->propertyValues());
        auto *panel = qobject_cast<PropertySettingPanel *>(w.frame->currentPopupPanel());
        QVERIFY(panel);
        QCOMPARE(panel->toolNode().uuid, QString("wfA1b2C3n3"));
        // Without a template image, opening the panel keeps the captured picture shown.
        QTest::qWait(100);
        // The wait gives a late image change time to happen before the width is checked.
        QCOMPARE(w.view->getImageWidget()->item()->boundingRect().width(), 1280.0);
        QSignalSpy done(page, &WFNodeEdit::doTestResult);
        // The edited values travel with the signal and are not stored in the row first, so finding
        // them in the payload shows that the test uses what the panel holds.
        emit panel->operationChanged(SOLOperationOnce, barcode->toolNode(),
                                     wftest::kitValue("zqAIBDDecoder", QString("edited-in-panel"), "char*"));
        QVERIFY(done.wait(10000));
        QCOMPARE(done.at(0).at(1).toBool(), true);
        const QList<QByteArray> tests = w.payloads("TSTONE");
        QCOMPARE(tests.size(), 1);
        QDomDocument doc;
        const QDomElement workflow = workflowOf(tests.first(), doc);
        // A node test carries neither the outputs nor any other section; a whole-workflow test
        // does have Outputs, as the stop test checks.
        QCOMPARE(childNames(workflow), (QStringList{"ROIs", "Nodes"}));
        const QDomNodeList nodes = workflow.elementsByTagName("Node");
        // elementsByTagName() also reaches nested nodes and keeps document order, so the last
        // entry is the last node written, and that must be the tested one.
        const QDomElement last = nodes.at(nodes.size() - 1).toElement();
        QCOMPARE(last.attribute("Uuid"), QString("wfA1b2C3n3"));
        QVERIFY(tests.first().contains("edited-in-panel"));
        QCOMPARE(workflow.attribute("Uuid"), QString("wfA1b2C3"));
    }

    void stopIsSentAgainAfterRefusals()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        CountingHost host;
        WFEditFrame *frame = w.frame;
        TestResult start;
        // doTest() returns a text that is not empty once a test has been sent. The outcome comes
        // later through the callback, so the test has to wait for it.
        QVERIFY(!frame->doTest(SOLOperationStart, VXNodeData(), start.result(), start.sent(), frame).isEmpty());
        QVERIFY(DeviceFixture::waitFor([&] { return start.calls == 1; }, 10000));
        QVERIFY(start.ok);
        QVERIFY(frame->isTestRunning());
        // The title bar is disabled for as long as the continuous test runs and is enabled again
        // after the stop.
        QVERIFY(!frame->findChild<QWidget *>("widgetTitle")->isEnabled());
        // Closing is refused while the test runs.
        QVERIFY(!frame->canClose());
        QVERIFY(toastTexts().contains(text("#IDS_ExitSolutionRunning_Tips")));
        QVERIFY(!frame->canLeave());

        // The fake camera refuses the first two stops and takes the third: attempts 0, 1 and 2,
        // and three payloads.
        QVERIFY(w.device.script("TSTSTP", {"nak", "nak"}));
        // The start showed an overlay of its own, so the counters go back to zero before the stop.
        host.shown.clear();
        host.closed = 0;
        TestResult stop;
        frame->doTest(SOLOperationStop, VXNodeData(), stop.result(), stop.sent(), frame);
        QVERIFY(DeviceFixture::waitFor([&] { return stop.calls == 1; }, 10000));
        // The extra wait would let a second callback arrive; one report is due for the whole
        // series, not one for each attempt.
        QTest::qWait(200);
        QCOMPARE(stop.calls, 1);
        QVERIFY(stop.ok);
        QCOMPARE(stop.attempts, (QList<int>{0, 1, 2}));
        QCOMPARE(w.payloads("TSTSTP").size(), 3);
        // The overlay also spans the whole series: shown once and closed once, however often the
        // command is repeated.
        QCOMPARE(host.shown, QStringList{text("#IDS_SendStopCmd_Tips")});
        QCOMPARE(host.closed, 1);
        QVERIFY(!frame->isTestRunning());
        QVERIFY(frame->findChild<QWidget *>("widgetTitle")->isEnabled());
        // A whole-workflow test carries the outputs.
        QDomDocument doc;
        QVERIFY(childNames(workflowOf(w.payloads("TSTSTX").first(), doc)).contains("Outputs"));
    }

    void failedStartIsNotRetried()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        CountingHost host;
        // Two refusals are scripted although one send is expected. A wrongly repeated start would
        // be refused as well and show up as a second attempt.
        QVERIFY(w.device.script("TSTSTX", {"nak", "nak"}));
        TestResult start;
        w.frame->doTest(SOLOperationStart, VXNodeData(), start.result(), start.sent(), w.frame);
        QVERIFY(DeviceFixture::waitFor([&] { return start.calls == 1; }, 10000));
        // Time for a repeat that must not come.
        QTest::qWait(300);
        QCOMPARE(start.attempts, QList<int>{0});
        QVERIFY(!start.ok);
        QCOMPARE(w.payloads("TSTSTX").size(), 1);
        QVERIFY(!w.frame->isTestRunning());
        QVERIFY(w.frame->findChild<QWidget *>("widgetTitle")->isEnabled());
        QVERIFY(toastTexts().contains(text("#IDS_ExecuteCmd_Failed")));
        // The overlay has to go after a failure too, or the window would stay covered.
        QCOMPARE(host.closed, 1);
        // A single test shows no overlay.
        TestResult once;
        w.frame->doTest(SOLOperationOnce, VXNodeData(), once.result(), {}, w.frame);
        QVERIFY(DeviceFixture::waitFor([&] { return once.calls == 1; }, 10000));
        // The one message is still that of the failed start.
        QCOMPARE(host.shown.size(), 1);
        // Without a device nothing is sent and the callback still hears of it.
        WFEditFrame alone;
        TestResult none;
        // With nothing to send, doTest() returns an empty text and calls back with a failure
        // before it returns, so no waiting is needed. The sent callback is not called.
        QVERIFY(alone.doTest(SOLOperationOnce, VXNodeData(), none.result(), none.sent(), nullptr).isEmpty());
        QCOMPARE(none.calls, 1);
        QVERIFY(!none.ok);
        QVERIFY(none.attempts.isEmpty());
    }

    // The editor reports to the run view that opened it, even when another one was made
    // later, and a test that ends after the editor closed still counts down on that view.
    void reportsGoToTheViewThatOpenedIt()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        // A second run view made after the editor was opened. Its count must stay at 0 throughout.
        VisionEditFrame later;
        auto *manage = w.view->findChild<QAbstractButton *>("Id_Btn_SolutionManage");
        // The button of the opening view is disabled while the editor is open and enabled again
        // once the editor has gone.
        QVERIFY(manage && !manage->isEnabled());
        TestResult once;
        w.frame->doTest(SOLOperationOnce, VXNodeData(), once.result(), {}, w.frame);
        // The count goes up within doTest() itself, before the camera answers, so the view cannot
        // be left in between.
        QCOMPARE(w.view->testCount(), 1);
        QCOMPARE(later.testCount(), 0);
        QVERIFY(!w.view->canLeave());
        QVERIFY(DeviceFixture::waitFor([&] { return once.calls == 1; }, 10000));
        QVERIFY(once.ok);
        QCOMPARE(w.view->testCount(), 0);

        TestResult orphan;
        // The frame is not passed as context this time, because the result is expected after the
        // frame has been deleted.
        w.frame->doTest(SOLOperationOnce, VXNodeData(), orphan.result(), {}, nullptr);
        QCOMPARE(w.view->testCount(), 1);
        w.frame->backButton()->click();
        // The frame is deleted later and not within the click, hence the check that waits. A
        // single test under way does not hold the editor open as a continuous one does.
        QTRY_VERIFY(w.frame.isNull());
        QVERIFY(manage->isEnabled());
        QVERIFY(DeviceFixture::waitFor([&] { return orphan.calls == 1; }, 10000));
        QCOMPARE(w.view->testCount(), 0);
        QCOMPARE(later.testCount(), 0);
        QVERIFY(w.view->canLeave());
    }

    void demoCameraRunsTests()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.openOffline());
        WFNode *barcode = w.frame->nodePage()->nodeList()->findNode("wfA1b2C3n3");
        QVERIFY(barcode);
        TestResult once;
        w.frame->doTest(SOLOperationOnce, barcode->nodeData(), once.result(), {}, w.frame);
        QVERIFY(DeviceFixture::waitFor([&] { return once.calls == 1; }, 10000));
        QVERIFY(once.ok);
        // A continuous test pushes results until it is stopped.
        const quint64 before = w.view->shownResults();
        TestResult start;
        w.frame->doTest(SOLOperationStart, VXNodeData(), start.result(), {}, w.frame);
        QVERIFY(DeviceFixture::waitFor([&] { return start.calls == 1; }, 10000));
        QVERIFY(start.ok);
        // Two more results are asked for, since one alone would not show that the test goes on by
        // itself.
        QVERIFY(DeviceFixture::waitFor([&] { return w.view->shownResults() >= before + 2; }, 10000));
        TestResult stop;
        w.frame->doTest(SOLOperationStop, VXNodeData(), stop.result(), stop.sent(), w.frame);
        QVERIFY(DeviceFixture::waitFor([&] { return stop.calls == 1; }, 10000));
        QVERIFY(stop.ok);
        // The demo camera takes the stop at once, so there is a single attempt.
        QCOMPARE(stop.attempts, QList<int>{0});
        QVERIFY(!w.frame->isTestRunning());
    }

    void closeChecks_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // SaveChangedTipDlg result, -1 no dialog expected
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("saves");  // SOLSAV sent
        QTest::newRow("nothing changed") << false << -1 << true << 0;
        QTest::newRow("cancel") << true << int(SaveChangedTipDlg::Cancel) << false << 0;
        QTest::newRow("not save") << true << int(SaveChangedTipDlg::NotSave) << true << 0;
        QTest::newRow("save") << true << int(SaveChangedTipDlg::Save) << true << 1;
    }

    void closeChecks()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, saves);
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFEditFrame *frame = w.frame;
        if (changed) {
            // Clearing the nodes is the edit here; it marks the workflow as changed and enables
            // Save.
            frame->nodePage()->clearButton()->click();
            QVERIFY(frame->saveButton()->isEnabled());
            QVERIFY(!frame->canLeave());
        }
        QSignalSpy finished(frame, &WorkflowEditorFrame::editFinished);
        bool asked = false;
        // The handler is set up only if a question is due. It records the kind of dialog and
        // closes it with the row's answer, without going through the buttons.
        if (answer >= 0)
            whenModal([&](QWidget *dlg) {
                asked = qobject_cast<SaveChangedTipDlg *>(dlg) != nullptr;
                static_cast<QDialog *>(dlg)->done(answer);
            });
        frame->backButton()->click();
        // The question is asked within the click, so asked already has its final value here.
        QCOMPARE(asked, answer >= 0);
        QCOMPARE(w.payloads("SOLSAV").size(), saves);
        if (closes) {
            QVERIFY(!finished.isEmpty());
            // The last signal is the one that counts: with "save" the frame may first report the
            // save with 1, and leaving then reports 0.
            QCOMPARE(finished.last().at(0).toInt(), 0);
            QTRY_VERIFY(w.frame.isNull());
            // The editor must have let go of the panel as well, not just lost the frame.
            QVERIFY(!w.editor()->popupPanel("WFEditFrame"));
        } else {
            QVERIFY(finished.isEmpty());
            QVERIFY(w.frame);
        }
    }

    void saveStoresTheWorkflow()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFEditFrame *frame = w.frame;
        frame->nodePage()->clearButton()->click();
        QSignalSpy finished(frame, &WorkflowEditorFrame::editFinished);
        frame->saveButton()->click();
        // Saving is finished when the click returns. The 1 stands for a stored workflow with the
        // frame still open, unlike the 0 on leaving.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 1);
        QVERIFY(frame->lastSaveResult());
        QVERIFY(!frame->saveButton()->isEnabled());
        QVERIFY(!frame->nodePage()->isChanged());
        const QList<QByteArray> saves = w.payloads("SOLSAV");
        QCOMPARE(saves.size(), 1);
        // Cleared to the fixed nodes: the stored workflow has just those two.
        const QString stored = frame->workflow().xml;
        QDomDocument doc;
        QVERIFY(doc.setContent(stored));
        QCOMPARE(doc.documentElement().elementsByTagName("Node").size(), 2);
        QVERIFY(childNames(doc.documentElement()).contains("Outputs"));
        // The camera stored the same: its document's workflow holds the two nodes.
        QDomDocument saved;
        // The payload is a list of named fields, and the document is in "solData".
        QVERIFY(saved.setContent(VXUIHelper::parseNamedFields(saves.first()).value("solData")));
        const QDomNodeList flows = saved.elementsByTagName("Workflow");
        QDomElement mine;
        // The document may hold several workflows, so this one is picked by its uuid. If it were
        // missing, the null element would hold no nodes and the count of 2 would fail.
        for (int i = 0; i < flows.size(); ++i)
            if (flows.at(i).toElement().attribute("Uuid") == "wfA1b2C3")
                mine = flows.at(i).toElement();
        QCOMPARE(mine.elementsByTagName("Node").size(), 2);
    }

    void unwritablePageKeepsTheEdits()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFEditFrame *frame = w.frame;
        // Added after the workflow was loaded, so only writing meets this page.
        frame->addPage(new UnwritablePage(frame));
        const QString before = frame->workflow().xml;
        frame->nodePage()->clearButton()->click();
        QSignalSpy finished(frame, &WorkflowEditorFrame::editFinished);
        frame->saveButton()->click();
        QVERIFY(finished.isEmpty());
        QVERIFY(frame->saveButton()->isEnabled());
        // One page that cannot be written stops the whole save: the stored XML stays as it was,
        // even though the node page has changes, and Save remains enabled for another try.
        QCOMPARE(frame->workflow().xml, before);
        QVERIFY(toastTexts().contains(text("#IDS_SaveWorkflow_Failed")));
        QCOMPARE(w.payloads("SOLSAV").size(), 0);
        // The save question's Save cannot close it either; a test is not sent.
        whenModal([](QWidget *dlg) { static_cast<QDialog *>(dlg)->done(SaveChangedTipDlg::Save); });
        // The answer Save leads to the same failed write, so the frame has to stay open with its
        // edits.
        QVERIFY(!frame->canClose());
        TestResult once;
        frame->doTest(SOLOperationOnce, VXNodeData(), once.result(), once.sent(), frame);
        // The callback hears of the failure before doTest() returns, and nothing reaches the
        // camera.
        QCOMPARE(once.calls, 1);
        QVERIFY(!once.ok);
        QVERIFY(w.payloads("TSTONE").isEmpty());
    }

    void unreadableWorkflowIsNotEditable()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFEditFrame *frame = w.frame;
        WorkflowData broken = frame->workflow();
        // The text is well-formed XML, so the refusal comes from loading its contents and not from
        // the parser.
        broken.xml = "<Workflow Uuid=\"wfA1b2C3\"><Nodes><Node Index=\"1\" Method=\"zqCamera\"/></Nodes></Workflow>";
        frame->setWorkflow(w.device.connector(), broken);
        QVERIFY(frame->loadFailed());
        QVERIFY(toastTexts().contains(text("#IDS_LoadWorkflow_Failed")));
        QVERIFY(!frame->findChild<QWidget *>("stackedWidgetEdit")->isEnabled());
        QVERIFY(!frame->saveButton()->isEnabled());
        QSignalSpy finished(frame, &WorkflowEditorFrame::editFinished);
        // Called directly because click() does nothing on a disabled button; the slots themselves
        // must refuse to save a workflow that was not loaded.
        frame->on_btnSave_clicked();
        frame->on_btnOK_clicked();
        QVERIFY(finished.isEmpty());
        QCOMPARE(w.payloads("SOLSAV").size(), 0);
        // Back leaves without a question.
        frame->backButton()->click();
        // No dialog handler is set up here, so a question would have nobody to answer it. The
        // single signal with 0 means the frame was left without a save.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
    }
};

WORKFLOW_TEST_MAIN(TestWFEditFrame)
#include "tst_wfeditframe.moc"
