// The dialogs of branches, loops and logic operations, driven as a user drives them: the loop
// editor keeps what the user did not touch, the add-branch dialog binds a branch to one
// operation, the logic dialog combines ticked operations.
#include "addbranchnodedlg.h"
#include "comboboxex.h"
#include "logicopeditdlg.h"
#include "loopeditdlg.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "wfconditiontest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>

using namespace wfcondtest;


// Each test builds its dialog, loads it with a few operations made by the compare() and logic()
// helpers, works the widgets and reads the outcome back through an out-parameter getter. The lists
// offer compares before logic operations, and the tests pick rows by that order. Branch and loop
// dialogs identify an operation as "unit#operation", such as "U1#c1", because they hold a whole
// ConditionData, while the logic dialog gets bare ids. A dialog is shown and exposed before keys
// are typed or its OK button is clicked. The class has no members, so no test depends on another.
class TestWFConditionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void loopOffersTheBodysOperations()
    {
        // The second unit has no compares and its logic operation names "x", which exists nowhere.
        // "M" must still be offered, so entries depend neither on a unit having compares nor on
        // operands being resolvable.
        ConditionData first{"U1", {compare("c1", "a"), compare("c2", "b")}, {logic("l1", "L", {"c1"})}};
        ConditionData second{"U2", {}, {logic("l2", "M", {"x"})}};
        LoopEditDlg dlg;
        QCOMPARE(dlg.size(), QSize(450, 210));
        QVERIFY(dlg.setLoopData({first, second}, LoopSettings{3, 4, "U1#l1"}));
        QCOMPARE(comboTexts(dlg.conditionCombo()), (QStringList{"", "a", "b", "L", "M"}));
        QCOMPARE(comboData(dlg.conditionCombo()), (QStringList{"NULL", "U1#c1", "U1#c2", "U1#l1", "U2#l2"}));
        // "none" takes index 0, then come c1, c2 and l1, so the stored "U1#l1" is found at index
        // 3.
        QCOMPARE(dlg.conditionCombo()->currentIndex(), 3);
        QCOMPARE(dlg.counterSpin()->value(), 3);
        QCOMPARE(dlg.timerSpin()->value(), 4);

        LoopEditDlg empty;
        empty.setLoopData({}, LoopSettings{});
        QCOMPARE(comboData(empty.conditionCombo()), QStringList{"NULL"});
        // Starting from values other than the expected ones shows that loopData() writes the
        // fields and does not just leave the defaults standing.
        LoopSettings out{1, 1, "x"};
        QVERIFY(empty.loopData(out));
        // A loop never edited has no condition; once the dialog closed it says "none".
        QCOMPARE(out.condition, QStringLiteral("NULL"));
        QCOMPARE(out.counter, 0);
    }

    void loopKeepsWhatTheUserDidNotTouch()
    {
        ConditionData body{"U1", {compare("c1", "a")}, {}};
        LoopEditDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Stored beyond the spin boxes' ranges, and a condition deleted since.
        dlg.setLoopData({body}, LoopSettings{5000, 9000, "U1#gone"});
        // The boxes clamp 5000 to 1000 and 9000 to 3600. Reading the boxes back would silently
        // shrink the stored settings, which is why loopData() must still return 5000 and 9000
        // below.
        QCOMPARE(dlg.counterSpin()->value(), 1000);
        QCOMPARE(dlg.timerSpin()->value(), 3600);
        QCOMPARE(dlg.conditionCombo()->currentText(), text("#IDS_ConditionNotFound"));
        LoopSettings out;
        dlg.loopData(out);
        QCOMPARE(out.counter, 5000);
        QCOMPARE(out.timer, 9000);
        QCOMPARE(out.condition, QStringLiteral("U1#gone"));

        // The user types a count: that one is written, the others stay as stored.
        dlg.counterSpin()->setFocus();
        // With the shown 1000 selected, the typed "12" replaces it; without the selection the
        // digits would be added to those already there.
        dlg.counterSpin()->selectAll();
        QTest::keyClicks(dlg.counterSpin(), "12");
        dlg.loopData(out);
        QCOMPARE(out.counter, 12);
        QCOMPARE(out.timer, 9000);
        QCOMPARE(out.condition, QStringLiteral("U1#gone"));
        // Choosing "none" drops the lost condition.
        dlg.conditionCombo()->setCurrentIndex(0);
        dlg.loopData(out);
        QCOMPARE(out.condition, QStringLiteral("NULL"));
        dlg.close();
        QVERIFY(!dlg.isVisible());
    }

    void branchDialogOffersKindsAndOperations()
    {
        ConditionData data{"U1", {compare("c1", "a"), compare("c2", "<b>b</b>")}, {logic("l1", "A", {"c1"})}};
        AddBranchNodeDlg dlg;
        QCOMPARE(dlg.size(), QSize(300, 400));
        // The flag decides the kinds: true leaves only IF, false gives IF, ELSE IF and ELSE.
        dlg.setCondition(data, true);
        QCOMPARE(comboTexts(dlg.kindCombo()), QStringList{"IF"});
        dlg.setCondition(data, false);
        QCOMPARE(comboTexts(dlg.kindCombo()), (QStringList{"IF", "ELSE IF", "ELSE"}));
        // setCondition() ran twice with the same three operations, so a count of 3 also proves
        // that the second call replaces the entries and does not append to them.
        QCOMPARE(dlg.operationList()->count(), 3);
        QStringList names;
        QStringList texts;
        for (int i = 0; i < 3; ++i) {
            // The rows are item widgets, so text and id are read from the label; the item itself
            // is only the key to it.
            auto *label = qobject_cast<QLabel *>(dlg.operationList()->itemWidget(dlg.operationList()->item(i)));
            QVERIFY(label);
            names << label->objectName();
            texts << label->text();
            // Operation names are user text. As plain text, "<b>b</b>" shows its tags literally,
            // where automatic format detection would turn it bold.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(names, (QStringList{"U1#c1", "U1#c2", "U1#l1"}));
        QCOMPARE(texts, (QStringList{"a", "<b>b</b>", "A"}));

        VXToolNode node;
        // The "old" values reveal whether a refused branchNode() call touches the condition: it
        // must leave it as it was.
        BranchCondition cond{"old", "old"};
        QVERIFY(!dlg.branchNode(node, cond)); // IF without an operation
        QCOMPARE(cond.id, QStringLiteral("old"));
        dlg.operationList()->setCurrentRow(2);
        QVERIFY(dlg.branchNode(node, cond));
        QCOMPARE(cond.id, QStringLiteral("U1#l1"));
        QCOMPARE(cond.name, QStringLiteral("A"));
        QCOMPARE(node.method, QStringLiteral("zqBranchNode"));
        QCOMPARE(node.displayName, QStringLiteral("IF"));
        QCOMPARE(node.displayNo, 0);
        // ELSE takes no condition, so id and name come back empty although an operation was chosen
        // just before.
        dlg.kindCombo()->setCurrentText("ELSE");
        QVERIFY(dlg.branchNode(node, cond));
        QVERIFY(cond.id.isEmpty() && cond.name.isEmpty());
        QCOMPARE(node.displayName, QStringLiteral("ELSE"));
    }

    void branchDialogRefusesAnUnboundIf()
    {
        AddBranchNodeDlg dlg;
        dlg.setCondition(ConditionData{"U1", {compare("c1", "a")}, {}}, false);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // A refused OK keeps the dialog open and says why in a toast; the same click is accepted
        // once the kind is ELSE, with still nothing selected.
        dlg.okButton()->click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(toasts(&dlg), QStringList{text("#IDS_SelectBranchCondition_Tips")});
        dlg.kindCombo()->setCurrentText("ELSE");
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        // Without operations only an IF is possible, and it cannot be bound: nothing is added.
        AddBranchNodeDlg none;
        none.setCondition(ConditionData{"U2", {}, {}}, true);
        QCOMPARE(none.operationList()->count(), 0);
        QVERIFY(!none.onOk());
    }

    void logicDialogTakesTickedOperations()
    {
        LogicOpEditDlg dlg;
        QCOMPARE(dlg.size(), QSize(480, 400));
        dlg.setOperations({compare("c1", "a"), compare("c2", "b")}, {logic("l1", "L", {"c1"})});
        QCOMPARE(comboTexts(dlg.operatorCombo()), (QStringList{"AND", "OR"}));
        QList<QCheckBox *> boxes;
        for (int i = 0; i < dlg.operandList()->count(); ++i)
            boxes << qobject_cast<QCheckBox *>(dlg.operandList()->itemWidget(dlg.operandList()->item(i)));
        QCOMPARE(boxes.size(), 3);
        // Rows follow the order c1, c2, l1, so box 0 is a compare and box 2 the logic operation.
        QCOMPARE(boxes.at(0)->objectName(), QStringLiteral("c1"));
        QCOMPARE(boxes.at(2)->objectName(), QStringLiteral("l1"));
        QVERIFY(!boxes.at(0)->isChecked());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        QTest::keyClicks(dlg.nameEdit(), "both");
        // Here there is a name but no ticked operand; after the next steps there are operands but
        // no name. Both are needed before OK closes the dialog.
        dlg.okButton()->click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(toasts(&dlg).value(0), text("#IDS_Logic_Edit_Failed"));
        // Ticked in the order l1, c1, yet checkedIds() must answer c1, l1: the list order counts,
        // not the order of the clicks.
        boxes.at(2)->setChecked(true);
        boxes.at(0)->setChecked(true);
        dlg.nameEdit()->clear();
        QVERIFY(!dlg.onOk());
        QTest::keyClicks(dlg.nameEdit(), "a name longer than fifteen");
        // The typed text has 26 characters; the edit stops taking them after 15.
        QCOMPARE(dlg.nameEdit()->text().size(), 15);
        QCOMPARE(dlg.checkedIds(), (QStringList{"c1", "l1"}));
        dlg.okButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

};

WORKFLOW_TEST_MAIN(TestWFConditionDialogs)
#include "tst_wfconditiondialogs.moc"
