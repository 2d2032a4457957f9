// The condition, branch and loop dialogs as a user sees them, audited and written to
// build/screenshots: the condition editor with compare and logic operations, the compare
// dialog with a typed literal, the logic dialog, the add-branch dialog and the loop editor.
#include "wfconditiontest.h"

#include "addbranchnodedlg.h"
#include "comboboxex.h"
#include "compareopeditdlg.h"
#include "conditioneditdlg.h"
#include "logicopeditdlg.h"
#include "loopeditdlg.h"
#include "vxscreenaudit.h"
#include "wfnodebranch.h"
#include "wfnodecondition.h"
#include "wfnodelistwidget.h"
#include "wfnodeloop.h"
#include "zqkitinputedit.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

using solutiontest::notOneColour;
using solutiontest::untranslated;

// Each dialog test fills its dialog with sample data, brings it into a presentable state and hands
// it to shoot(), which shows it, checks what is visible and passes it to the screenshot helper.
// Everything must be set before that call, because the picture is taken inside it. The test of the
// container rows works on the node list widget, makes the same kind of checks itself and ends in
// an audit. Behaviour is not examined here, only that the screens are filled, translated and
// drawn.
class TestWFConditionScreenshots : public QObject
{
    Q_OBJECT

private:
    static QVariantList candidates()
    {
        return {wfcondtest::candidate("int", "N1#count", "Barcode 1.count"),
                wfcondtest::candidate("float", "N1#score", "Barcode 1.score"),
                wfcondtest::candidate("char*", "N2#code", "Barcode 2.code")};
    }
    // Stops at the first check that fails and logs details only for untranslated texts. The list
    // is optional; dialogs without one leave it null.
    static bool shoot(QWidget *dlg, const char *name, QListWidget *list = nullptr)
    {
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg))
            return false;
        // Exposure only means that the window has reached the screen; the short wait runs the
        // event loop so that pending layout and painting can finish before the picture.
        QTest::qWait(50);
        const QStringList keys = untranslated(dlg);
        if (!keys.isEmpty()) {
            qWarning() << "untranslated" << keys;
            return false;
        }
        // A dialog with an empty list still draws its frame and buttons and would pass the colour
        // check, so the rows are counted separately.
        if (list && list->count() == 0)
            return false;
        return notOneColour(dlg->findChild<QWidget *>() ? dlg : dlg) && vxtest::shootScreen(dlg, name);
    }

private slots:
    void conditionEditor()
    {
        ConditionEditDlg dlg;
        dlg.setData(candidates(),
                    {wfcondtest::compare("c1", "Enough codes", "N1#count", ">=", "FIXED", "2"),
                     wfcondtest::compare("c2", "Good score", "N1#score", ">", "FIXED", "0.75"),
                     wfcondtest::compare("c3", "Right code", "N2#code", "==", "FIXED", "ABC-123")},
                    {wfcondtest::logic("l1", "Accept", {"c1", "c2", "c3"}, "AND"),
                     wfcondtest::logic("l2", "Any", {"c2", "c3"}, "OR")});
        QVERIFY(shoot(&dlg, "workflow_condition", dlg.compareList()));
        // shoot() takes a single list, so the second one is checked here, after the dialog has
        // been shown and painted.
        QVERIFY(notOneColour(dlg.logicList()));
    }

    void compareDialog()
    {
        CompareOpEditDlg dlg;
        dlg.setCandidates(candidates());
        CompareOpEditDlg::setupOperandEdit(dlg.leftEdit(), "DEPENDENCY", candidates());
        dlg.nameEdit()->setText("Enough codes");
        // The left operand comes first: until its type is known, the right edit has no entries and
        // the loop below would find nothing to trigger.
        dlg.leftEdit()->findAction("N1#count")->trigger();
        // The literal entry has no id to look up, so it is recognised by its TYPE. Triggering it
        // makes the edit a literal, and only then is the text set.
        for (QAction *a : dlg.rightEdit()->findChildren<QAction *>())
            if (a->property("TYPE").toString() == "FIXED")
                a->trigger();
        dlg.rightEdit()->lineEdit()->setText("2");
        dlg.operatorCombo()->setCurrentText(">=");
        QVERIFY(shoot(&dlg, "workflow_compareop"));
    }

    void logicDialog()
    {
        LogicOpEditDlg dlg;
        dlg.setOperations({wfcondtest::compare("c1", "Enough codes"), wfcondtest::compare("c2", "Good score")},
                          {wfcondtest::logic("l1", "Accept", {"c1"})});
        dlg.nameEdit()->setText("Either");
        dlg.operatorCombo()->setCurrentText("OR");
        qobject_cast<QCheckBox *>(dlg.operandList()->itemWidget(dlg.operandList()->item(0)))->setChecked(true);
        // Rows 0 and 2 are the compare c1 and the logic operation l1, so the picture shows both
        // sorts of operand ticked, with an unticked one between them.
        qobject_cast<QCheckBox *>(dlg.operandList()->itemWidget(dlg.operandList()->item(2)))->setChecked(true);
        QVERIFY(shoot(&dlg, "workflow_logicop", dlg.operandList()));
    }

    void addBranchDialog()
    {
        AddBranchNodeDlg dlg;
        dlg.setCondition(ConditionData{"U1",
                                       {wfcondtest::compare("c1", "Enough codes"), wfcondtest::compare("c2", "Good score")},
                                       {wfcondtest::logic("l1", "Accept", {"c1", "c2"})}},
                         false);
        // The false passed above is what makes ELSE IF available; with true the combo box would
        // hold only IF and this choice would have no effect.
        dlg.kindCombo()->setCurrentText("ELSE IF");
        dlg.operationList()->setCurrentRow(2);
        QVERIFY(shoot(&dlg, "workflow_addbranch", dlg.operationList()));
    }

    void containerRows()
    {
        WFNodeListWidget list;
        list.resize(520, 560);
        list.addNode(wftest::tool("zqConditionNode", "cond", 1, "Condition"));
        auto *branch = qobject_cast<WFNodeBranch *>(list.addNode(wftest::tool("zqBranchNode", "if1", 0, "ELSE IF"), "cond"));
        QVERIFY(branch);
        // The id joins the condition node's id and an operation's id. The node has no operations
        // here, so the name to show is handed over with the id.
        branch->setBranchCondition(BranchCondition{"cond#c1", "Enough codes"});
        list.addNode(wftest::tool("zqBranchNode", "else1", 0, "ELSE"), "cond");
        list.setCurrentItem(nullptr);
        list.addNode(wftest::tool("zqLoopNode", "loop", 2, "Loop"));
        // The second argument names the container, so this condition lies inside the loop, giving
        // the picture a container within a container.
        list.addNode(wftest::tool("zqConditionNode", "inner", 3, "Condition"), "loop");
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::qWait(50);
        QVERIFY(untranslated(&list).isEmpty());
        QVERIFY(notOneColour(&list));
        QVERIFY(vxtest::auditScreen(&list));
    }

    void loopDialog()
    {
        LoopEditDlg dlg;
        // The condition matches the only operation, and 10 and 60 lie within the spin boxes'
        // limits of 1000 and 3600, so the dialog shows the settings exactly as given.
        dlg.setLoopData({ConditionData{"U1", {wfcondtest::compare("c1", "Found it")}, {}}}, LoopSettings{10, 60, "U1#c1"});
        QVERIFY(shoot(&dlg, "workflow_loop"));
    }
};

WORKFLOW_TEST_MAIN(TestWFConditionScreenshots)
#include "tst_wfconditionscreenshots.moc"
