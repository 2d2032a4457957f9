// The user's path to the condition and loop editors on the offline demo camera: solution
// editor, a workflow's edit, the node page, a condition row's and a loop row's edit buttons.
#include "wfconditiontest.h"

#include "conditioneditdlg.h"
#include "devicefixture.h"
#include "loopeditdlg.h"
#include "solutioneditframe.h"
#include "wfeditframe.h"
#include "wfnodecondition.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfnodeloop.h"
#include "workflowlistwidget.h"
#include "workflowmanage.h"

#include <QSpinBox>
#include <QToolButton>

// Walks from the solution editor to a workflow's node page on an offline camera, adds a condition
// row and a loop row, and edits both in their dialogs. The camera is started once before the tests
// and stopped after them, and the frames get their connector from it. Each dialog is answered by a
// handler registered before the edit signal is sent, because the signal returns only when the
// dialog has closed. What was entered must then be in the row, and the page must count as changed.
class TestWFContainerPaths : public QObject
{
    Q_OBJECT
private:
    DeviceFixture m_camera;

private slots:
    void initTestCase()
    {
        VXControlsMnt::instance()->registerDefaultControls();
        QVERIFY(m_camera.startCamera(DeviceFixture::Offline));
    }
    void cleanupTestCase() { m_camera.stop(); }

    void editorsOpenFromTheNodePage()
    {
        // Declared before the editor, which is handed its address: locals are destroyed in reverse
        // order, so the context outlives the editor.
        visiontest::CameraContext context(m_camera.connector());
        SolutionEditFrame editor;
        VXPageDeviceLink::handTo(&editor, &context);
        editor.resize(434, 650);
        QVERIFY(editor.setDevice(m_camera.connector()));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *manage = qobject_cast<WorkflowManage *>(editor.page(0));
        QVERIFY(manage);
        // The step below takes the first workflow, which is only valid on a list that is not
        // empty.
        QVERIFY(manage->list()->count() > 0);
        emit manage->list()->editWorkflow(manage->list()->workflows().first().uuid);
        WFEditFrame *frame = nullptr;
        // The frame is searched from the top-level window, not below the editor, and polled for,
        // as it need not exist as soon as the signal returns. The lambda also stores it in frame
        // for the steps that follow.
        QVERIFY(visiontest::waitUntil([&] { return (frame = editor.window()->findChild<WFEditFrame *>()) != nullptr; }));
        WFNodeEdit *page = frame->nodePage();
        QVERIFY(page);
        auto *condition = qobject_cast<WFNodeCondition *>(
            page->nodeList()->addNode(wftest::tool("zqConditionNode", "pathcond", -1, "Condition")));
        auto *loop = qobject_cast<WFNodeLoop *>(page->nodeList()->addNode(wftest::tool("zqLoopNode", "pathloop", -1, "Loop")));
        QVERIFY(condition && loop);
        // Adding the rows can itself count as a change. After this reset, isChanged() can only
        // answer for what the dialog did.
        page->clearChanged();

        bool opened = false;
        solutiontest::whenModal([&opened](QWidget *w) {
            auto *d = qobject_cast<ConditionEditDlg *>(w);
            QVERIFY(d);
            opened = true;
            // The operation is put in directly, without the compare dialog. The dialog is then
            // merely closed, so the row must take over the result on closing, without an OK.
            d->addCompareOpItem(wfcondtest::compare("c1", "five", "x#y", "==", "FIXED", "5"));
            d->close();
        });
        // What the row's edit button sends (the button itself is tested with the rows).
        emit condition->edit(condition->toolNode(), condition->propertyValues());
        QVERIFY(opened);
        QCOMPARE(condition->conditionData().compareOps.size(), 1);
        QVERIFY(page->isChanged());

        // Cleared again, or the change made by the condition dialog would let the loop's check
        // pass by itself.
        page->clearChanged();
        opened = false;
        solutiontest::whenModal([&opened](QWidget *w) {
            auto *d = qobject_cast<LoopEditDlg *>(w);
            QVERIFY(d);
            opened = true;
            // A value set in the spin box counts as touched, so it is written back as 3 when the
            // dialog closes.
            d->counterSpin()->setValue(3);
            d->close();
        });
        emit loop->edit(loop->toolNode(), loop->propertyValues());
        QVERIFY(opened);
        QCOMPARE(loop->loopSettings().counter, 3);
        QVERIFY(page->isChanged());
    }
};

WORKFLOW_TEST_MAIN(TestWFContainerPaths)
#include "tst_wfcontainerpaths.moc"
