// The condition editor as a user drives it: entries show operands and names escaped, the
// lists hold at most ten operations each, the last compare takes the logic operations with
// it, an operation still named elsewhere is not deleted, and the add buttons open the
// compare and logic dialogs.
#include "compareopeditdlg.h"
#include "comboboxex.h"
#include "conditioneditdlg.h"
#include "zqkitinputedit.h"
#include "compareopitem.h"
#include "logicopeditdlg.h"
#include "logicopitem.h"
#include "pushbuttonex.h"
#include "vxi18nutil.h"
#include "vxcommoncontrols.h"
#include "vxpropertyinfo.h"
#include "wfconditiontest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

using namespace wfcondtest;

namespace {

// Drives the compare dialog and the condition editor through their widgets and compares what they
// store with what they show. The helpers read the stored ids through operations() and find an
// operand edit's choices among its child actions. The right operand depends on the left one, so
// the left is always chosen first. Where the editor opens a dialog itself, the test registers a
// handler with whenModal() before the click, because the click returns only after the dialog has
// closed. The candidates are a shared constant, while each test builds its own dialogs.
QStringList compareIds(const ConditionEditDlg &dlg)
{
    QList<CompareOpData> c;
    QList<LogicOpData> l;
    dlg.operations(c, l);
    QStringList ids;
    for (const CompareOpData &d : c)
        ids << d.id;
    return ids;
}

// Ids come in stored order, and a QStringList comparison respects order, so a test using this also
// notices swapped operations.
QStringList logicIds(const ConditionEditDlg &dlg)
{
    QList<CompareOpData> c;
    QList<LogicOpData> l;
    dlg.operations(c, l);
    QStringList ids;
    for (const LogicOpData &d : l)
        ids << d.id;
    return ids;
}


// The entry of the operand edit's menu with this id (the custom entry: empty id, "FIXED").
QAction *menuEntry(ZqKitInputEdit *edit, const QString &id)
{
    // findChildren() is recursive, so entries in submenus are found too, while actions that merely
    // open a submenu are skipped. With an empty id, only the unnamed action of TYPE "FIXED"
    // matches, so other unnamed actions are not mistaken for the custom entry.
    for (QAction *a : edit->findChildren<QAction *>())
        if (!a->menu() && a->objectName() == id && (!id.isEmpty() || a->property("TYPE").toString() == "FIXED"))
            return a;
    return nullptr;
}

// The custom entry has no object name and is therefore listed by its TYPE, "FIXED". The order of
// the result matters: one test uses a position in it as an index into kCandidates.
QStringList menuIds(ZqKitInputEdit *edit)
{
    QStringList ids;
    for (QAction *a : edit->findChildren<QAction *>())
        if (!a->menu() && !a->isSeparator())
            ids << (a->objectName().isEmpty() ? a->property("TYPE").toString() : a->objectName());
    return ids;
}

// A missing entry gives false and not a crash, so the caller's QVERIFY reports the choice that was
// not offered.
bool choose(ZqKitInputEdit *edit, const QString &id)
{
    QAction *a = menuEntry(edit, id);
    if (!a)
        return false;
    a->trigger();
    return true;
}

// Two ints, two floats and one char*: each numeric type has a partner to compare with, while the
// char* operand has only itself and a literal. The expected right-hand menus below follow from
// this mix.
const QVariantList kCandidates{candidate("int", "N1#count", "Tool 1.count"), candidate("float", "N1#score", "Tool 1.score"),
                               candidate("char*", "N2#code", "Code 2.code"), candidate("int", "N3#total", "Tool 3.total"),
                               candidate("float", "N3#mean", "Tool 3.mean")};

// Only the left edit is filled here; the right one stays empty until a left operand is chosen. The
// dialog has no parent, so the caller owns it and the tests wrap it in a unique_ptr.
CompareOpEditDlg *newCompareDlg()
{
    auto *dlg = new CompareOpEditDlg;
    dlg->setCandidates(kCandidates);
    CompareOpEditDlg::setupOperandEdit(dlg->leftEdit(), QStringLiteral("DEPENDENCY"), kCandidates);
    return dlg;
}

} // namespace


// The first tests use CompareOpEditDlg alone, the later ones go through ConditionEditDlg. A slot
// ending in _data supplies the rows for the slot of the same name, which then runs once per row.
class TestWFConditionEditor : public QObject
{
    Q_OBJECT

private slots:
    void operatorsAndRightOperandsFollowTheLeftType_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QStringList>("operators");
        QTest::addColumn<QStringList>("rights");
        const QStringList numeric{">", ">=", "==", "!=", "<", "<="};
        // Only operands of exactly the left type are offered: N1#score is missing here although it
        // is a number too. The left operand itself stays in its own list, and the literal comes
        // last.
        QTest::newRow("int") << "N1#count" << numeric << QStringList{"N1#count", "N3#total", "FIXED"};
        QTest::newRow("float") << "N1#score" << numeric << QStringList{"N1#score", "N3#mean", "FIXED"};
        // Text is compared for equality only, so the ordering operators are not offered.
        QTest::newRow("char*") << "N2#code" << QStringList{"==", "!="} << QStringList{"N2#code", "FIXED"};
    }
    void operatorsAndRightOperandsFollowTheLeftType()
    {
        QFETCH(QString, left);
        std::unique_ptr<CompareOpEditDlg> dlg(newCompareDlg());
        QCOMPARE(dlg->size(), QSize(400, 220));
        QCOMPARE(menuIds(dlg->leftEdit()), (QStringList{"N1#count", "N1#score", "N2#code", "N3#total", "N3#mean"}));
        // Nothing to compare with before the left operand is chosen.
        QVERIFY(menuIds(dlg->rightEdit()).isEmpty());
        QCOMPARE(dlg->operatorCombo()->count(), 0);
        QVERIFY(choose(dlg->leftEdit(), left));
        QTEST(comboTexts(dlg->operatorCombo()), "operators");
        QCOMPARE(dlg->operatorCombo()->currentIndex(), 0);
        QTEST(menuIds(dlg->rightEdit()), "rights");
        // A type outside the three above yields no operators at all.
        QCOMPARE(CompareOpEditDlg::operatorsFor("bool"), QStringList{});
    }

    void literalsAreTypedInTheLeftOperandsType_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("accepted");
        // Characters are judged one by one: the point is refused for an int, but the 5 after it is
        // still typed, so "-1.5" becomes "-15" and is accepted.
        QTest::newRow("int") << "N1#count" << "-1.5" << "-15" << true;
        // A lone minus may stay in the edit, since digits can follow it, but it is no number, so
        // onOk() refuses it.
        QTest::newRow("int sign only") << "N1#count" << "-" << "-" << false;
        QTest::newRow("float") << "N1#score" << "-1.5" << "-1.5" << true;
        // Only the point works as a decimal mark; the comma is dropped and "2,5" becomes "25".
        QTest::newRow("float comma") << "N1#score" << "2,5" << "25" << true;
        QTest::newRow("char*") << "N2#code" << "a:b <c>" << "a:b <c>" << true;
    }
    void literalsAreTypedInTheLeftOperandsType()
    {
        QFETCH(QString, left);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, accepted);
        std::unique_ptr<CompareOpEditDlg> dlg(newCompareDlg());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QVERIFY(choose(dlg->leftEdit(), left));
        // The empty id picks the custom entry, which is what turns the right operand into a
        // literal that can be typed.
        QVERIFY(choose(dlg->rightEdit(), QString()));
        QLineEdit *right = dlg->rightEdit()->lineEdit();
        QVERIFY(right->isEnabled());
        QTest::keyClicks(right, typed);
        QCOMPARE(right->text(), kept);
        // With a name given, the answer of onOk() depends on the literal alone.
        QTest::keyClicks(dlg->nameEdit(), "n");
        QCOMPARE(dlg->onOk(), accepted);
        CompareOpData data;
        // compareOp() reads the fields whether or not onOk() agreed: in the sign-only row it still
        // delivers "-".
        dlg->compareOp(data);
        QCOMPARE(data.left_dep_value, left);
        QCOMPARE(data.right_dep_type, QStringLiteral("FIXED"));
        QCOMPARE(data.right_dep_value, kept);
        // The left menu lists all five candidates in order, so the position in the menu is also
        // the index in kCandidates. N2#code stands at 2, whose type is char*.
        QCOMPARE(data.type, toFeatureInfo(kCandidates.at(menuIds(dlg->leftEdit()).indexOf(left))).name);
    }

    void compareDialogReadsOutputsAndRefusesGaps()
    {
        std::unique_ptr<CompareOpEditDlg> dlg(newCompareDlg());
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QString failed = text("#IDS_CompOperate_Edit_Failed");
        QTest::keyClicks(dlg->nameEdit(), "count ok");
        dlg->okButton()->click(); // a name, nothing to compare with
        QVERIFY(dlg->isVisible());
        // value(0) gives an empty string when no toast appeared, so a missing message fails the
        // comparison and does not run past the end of the list.
        QCOMPARE(toasts(dlg.get()).value(0), failed);
        QVERIFY(choose(dlg->leftEdit(), "N1#count"));
        QVERIFY(choose(dlg->rightEdit(), "N3#total"));
        // The edit shows the candidate's readable label, while the stored value further down is
        // its id, "N3#total".
        QCOMPARE(dlg->rightEdit()->lineEdit()->text(), QStringLiteral("Tool 3.total"));
        dlg->nameEdit()->clear();
        QVERIFY(!dlg->onOk()); // something to compare with, no name
        QTest::keyClicks(dlg->nameEdit(), "a name longer than fifteen");
        QCOMPARE(dlg->nameEdit()->text(), QStringLiteral("a name longer t"));
        dlg->operatorCombo()->setCurrentText("<=");
        CompareOpData data;
        dlg->compareOp(data);
        QCOMPARE(data.id.size(), 8);
        QCOMPARE(data.name, QStringLiteral("a name longer t"));
        QCOMPARE(data.type, QStringLiteral("int"));
        QCOMPARE(data.op, QStringLiteral("<="));
        QCOMPARE(data.left_dep_value, QStringLiteral("N1#count"));
        QCOMPARE(data.right_dep_type, QStringLiteral("DEPENDENCY"));
        QCOMPARE(data.right_dep_value, QStringLiteral("N3#total"));
        CompareOpData again;
        dlg->compareOp(again);
        // The id is made anew on every call, so two calls on one dialog describe two different
        // operations. A caller should read an operation once and keep that result.
        QVERIFY(again.id != data.id);

        // Another left operand starts the right one afresh.
        QVERIFY(choose(dlg->leftEdit(), "N2#code"));
        QVERIFY(dlg->rightEdit()->lineEdit()->text().isEmpty());
        QCOMPARE(menuIds(dlg->rightEdit()), (QStringList{"N2#code", "FIXED"}));
        // The name is still there, but the change of the left operand emptied the right one, so OK
        // must refuse again.
        dlg->okButton()->click();
        QVERIFY(dlg->isVisible());
        dlg->cancelButton()->click();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));

        // No candidates: nothing to choose on either side.
        CompareOpEditDlg bare;
        CompareOpEditDlg::setupOperandEdit(bare.leftEdit(), "DEPENDENCY", {});
        QVERIFY(menuIds(bare.leftEdit()).isEmpty());
        QVERIFY(menuIds(bare.rightEdit()).isEmpty());
    }

    void editorAddsACompareOperation()
    {
        ConditionEditDlg dlg;
        dlg.setData(kCandidates, {}, {});
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        bool answered = false;
        // The handler must be in place before the button is clicked, since the click does not
        // return while the dialog is open. The flag proves that the handler ran to its end: a
        // failed QVERIFY inside the lambda leaves only the lambda, not the test.
        whenModal(
            [&answered](QWidget *w) {
                auto *d = qobject_cast<CompareOpEditDlg *>(w);
                QVERIFY(d);
                QVERIFY(choose(d->leftEdit(), "N1#score"));
                QVERIFY(choose(d->rightEdit(), QString()));
                QTest::keyClicks(d->rightEdit()->lineEdit(), "0.5");
                d->operatorCombo()->setCurrentText("<");
                QTest::keyClicks(d->nameEdit(), "low");
                d->okButton()->click();
                answered = true;
            },
            &dlg);
        dlg.addCompareButton()->click();
        QVERIFY(answered);
        QList<CompareOpData> c;
        QList<LogicOpData> l;
        dlg.operations(c, l);
        QCOMPARE(c.size(), 1);
        QCOMPARE(c.at(0).type, QStringLiteral("float"));
        QCOMPARE(c.at(0).right_dep_value, QStringLiteral("0.5"));
        // The dependency appears by its label and the literal as typed. The operator is escaped as
        // well, because a raw "<" would be taken for the start of a tag in this rich text.
        QCOMPARE(entry<CompareOpItem>(dlg.compareList(), 0)->expressionLabel()->text(),
                 QStringLiteral("Tool 1.score <span style='color:red;'>&lt;</span> 0.5"));
        QVERIFY(dlg.addLogicButton()->isVisible());
    }

    void editorEntriesShowEscapedTexts()
    {
        ConditionEditDlg dlg;
        QCOMPARE(dlg.size(), QSize(800, 600));
        const QVariantList candidates{candidate("int", "N1#o1", "Tool 1.<i>count</i>"),
                                      candidate("int", "N2#o2", "Tool 2.total")};
        // The data holds two dangling ids on purpose: the operand N9#gone and the logic operand
        // l0. Both must be tolerated in the display and survive in the stored data.
        dlg.setData(candidates,
                    {compare("c1", "<b>a</b>", "N1#o1", "<", "DEPENDENCY", "N2#o2"),
                     compare("c2", "b", "N9#gone", "!=", "FIXED", "x&y")},
                    {logic("l1", "L & M", {"l0", "c2", "c1"}, "OR"), logic("l2", "n", {"l1", "c1"})});
        auto *first = entry<CompareOpItem>(dlg.compareList(), 0);
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("c1"));
        QCOMPARE(first->nameLabel()->text(), QStringLiteral("<b>a</b>"));
        // The name label is plain text and keeps the raw name, while the expression label is rich
        // text and needs its parts escaped. The same name therefore appears escaped in the logic
        // entries.
        QCOMPARE(first->nameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(first->expressionLabel()->text(),
                 QStringLiteral("Tool 1.&lt;i&gt;count&lt;/i&gt; <span style='color:red;'>&lt;</span> Tool 2.total"));
        QCOMPARE(first->toolTip(), first->expressionLabel()->text());
        // An operand whose node has gone shows as nothing.
        QCOMPARE(entry<CompareOpItem>(dlg.compareList(), 1)->expressionLabel()->text(),
                 QStringLiteral(" <span style='color:red;'>!=</span> x&amp;y"));
        // Operand names in list order, compares first, whatever the order of the ids; an
        // unknown id is skipped.
        QCOMPARE(entry<LogicOpItem>(dlg.logicList(), 0)->operandLabel()->text(),
                 QStringLiteral("&lt;b&gt;a&lt;/b&gt; <span style='color:red;'>OR</span> b"));
        QCOMPARE(entry<LogicOpItem>(dlg.logicList(), 1)->operandLabel()->text(),
                 QStringLiteral("&lt;b&gt;a&lt;/b&gt; <span style='color:red;'>AND</span> L &amp; M"));
        QList<CompareOpData> c;
        QList<LogicOpData> l;
        QVERIFY(dlg.operations(c, l));
        QCOMPARE(c.size(), 2);
        QCOMPARE(c.at(1).right_dep_value, QStringLiteral("x&y"));
        // The display sorts operands and skips unknown ids, but the stored list keeps its original
        // order and even l0, so opening and closing the editor does not alter it.
        QCOMPARE(l.at(0).dep_ids, (QStringList{"l0", "c2", "c1"}));
    }

    void editorLimitsAndClearing()
    {
        ConditionEditDlg dlg;
        dlg.setData({}, {}, {});
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.addCompareButton()->isVisible());
        QVERIFY(!dlg.addLogicButton()->isVisible());
        for (int i = 0; i < ConditionEditDlg::MaxOperations; ++i) {
            dlg.addCompareOpItem(compare(QStringLiteral("c%1").arg(i), QStringLiteral("n%1").arg(i)));
            QCOMPARE(dlg.addLogicButton()->isVisible(), true);
            // The button goes with the tenth operation: after i = 8 there are nine and it is
            // visible, after i = 9 there are ten and it is hidden.
            QCOMPARE(dlg.addCompareButton()->isVisible(), i < ConditionEditDlg::MaxOperations - 1);
        }
        // The logic operations name no operands, so none of the compares counts as in use and the
        // deletions below are not refused.
        for (int i = 0; i < ConditionEditDlg::MaxOperations; ++i)
            dlg.addLogicOpItem(logic(QStringLiteral("l%1").arg(i), "x", {}));
        QVERIFY(!dlg.addLogicButton()->isVisible());
        // The limit is checked again on deletion: with nine left, the add button returns.
        entry<LogicOpItem>(dlg.logicList(), 4)->deleteButton()->click();
        QVERIFY(dlg.addLogicButton()->isVisible());
        QCOMPARE(dlg.logicList()->count(), 9);
        entry<CompareOpItem>(dlg.compareList(), 3)->deleteButton()->click();
        QVERIFY(dlg.addCompareButton()->isVisible());
        QCOMPARE(compareIds(dlg).size(), 9);
        QVERIFY(!compareIds(dlg).contains("c3"));
        while (dlg.compareList()->count() > 1)
            entry<CompareOpItem>(dlg.compareList(), 0)->deleteButton()->click();
        // Deleting compares one after another leaves the logic operations alone as long as one
        // compare remains.
        QCOMPARE(dlg.logicList()->count(), 9);
        // The last compare takes the logic operations with it.
        entry<CompareOpItem>(dlg.compareList(), 0)->deleteButton()->click();
        QCOMPARE(dlg.compareList()->count(), 0);
        QCOMPARE(dlg.logicList()->count(), 0);
        QVERIFY(!dlg.addLogicButton()->isVisible());
        // No toast means that none of the deletions above was refused.
        QVERIFY(toasts(&dlg).isEmpty());
        dlg.close();
        QVERIFY(!dlg.isVisible());
    }

    void editorRefusesToDropWhatIsNamed()
    {
        ConditionEditDlg dlg;
        dlg.setData({}, {compare("c1", "a"), compare("c2", "b")}, {logic("l1", "both", {"c1"})});
        // Maps an operation id to the names of its users outside the editor. Those names are what
        // the refusal shows, just as a logic operation inside the editor is shown by its own name.
        dlg.setExternalUsers({{"c2", {"IF 2"}}, {"l1", {"Loop 4"}}});
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QString inUse = text("#IDS_ConditionInUse_Tips");
        // c1 is named by l1, c2 by a branch, l1 by a loop.
        entry<CompareOpItem>(dlg.compareList(), 0)->deleteButton()->click();
        QCOMPARE(toasts(&dlg).value(0), inUse.arg("both"));
        entry<CompareOpItem>(dlg.compareList(), 1)->deleteButton()->click();
        entry<LogicOpItem>(dlg.logicList(), 0)->deleteButton()->click();
        // After three refused deletions both lists are unchanged, so a refusal removes nothing,
        // not even in part.
        QCOMPARE(compareIds(dlg), (QStringList{"c1", "c2"}));
        QCOMPARE(logicIds(dlg), QStringList{"l1"});
        QVERIFY(toasts(&dlg).contains(inUse.arg("IF 2")));
        QVERIFY(toasts(&dlg).contains(inUse.arg("Loop 4")));

        // Once the loop lets go of l1, it deletes, and then c1 too.
        dlg.setExternalUsers({{"c2", {"IF 2"}}});
        // setExternalUsers() replaces the whole map, so leaving l1 out frees it. The order
        // matters: l1 has to go first, because it names c1.
        entry<LogicOpItem>(dlg.logicList(), 0)->deleteButton()->click();
        QCOMPARE(logicIds(dlg), QStringList{});
        entry<CompareOpItem>(dlg.compareList(), 0)->deleteButton()->click();
        QCOMPARE(compareIds(dlg), QStringList{"c2"});

        // Emptying the compare list would take a named logic operation with it.
        ConditionEditDlg last;
        last.setData({}, {compare("c1", "a")}, {logic("l1", "both", {"c1"}), logic("l2", "any", {"l1"})});
        last.setExternalUsers({{"l2", {"ELSE IF"}}});
        // Deleting the only compare would clear l1 and l2 too, and l2 is used outside. The whole
        // step is refused, and the toast names "ELSE IF", the outside user of l2, although l1
        // itself names c1.
        entry<CompareOpItem>(last.compareList(), 0)->deleteButton()->click();
        QCOMPARE(compareIds(last), QStringList{"c1"});
        QCOMPARE(logicIds(last), (QStringList{"l1", "l2"}));
        QCOMPARE(toasts(&last).value(0), inUse.arg("ELSE IF"));
        // l1 is still named by l2 inside the node.
        entry<LogicOpItem>(last.logicList(), 0)->deleteButton()->click();
        QCOMPARE(toasts(&last).value(1), inUse.arg("any"));
        QCOMPARE(logicIds(last), (QStringList{"l1", "l2"}));
    }

    void editorAddsALogicOperation()
    {
        ConditionEditDlg dlg;
        dlg.setData({}, {compare("c1", "a"), compare("c2", "b")}, {logic("l1", "L", {"c1"})});
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        bool answered = false;
        whenModal(
            [&answered](QWidget *w) {
                auto *d = qobject_cast<LogicOpEditDlg *>(w);
                QVERIFY(d);
                // The operands offered are the two compares followed by the existing logic
                // operation, so rows 2 and 1 are l1 and c2.
                QCOMPARE(d->operandList()->count(), 3);
                // Ticked bottom-up; stored top-down.
                for (int row : {2, 1})
                    qobject_cast<QCheckBox *>(d->operandList()->itemWidget(d->operandList()->item(row)))->setChecked(true);
                d->nameEdit()->setText("new");
                d->operatorCombo()->setCurrentText("OR");
                d->okButton()->click();
                answered = true;
            },
            &dlg);
        dlg.addLogicButton()->click();
        QVERIFY(answered);
        QList<CompareOpData> c;
        QList<LogicOpData> l;
        dlg.operations(c, l);
        QCOMPARE(l.size(), 2);
        QCOMPARE(l.at(1).name, QStringLiteral("new"));
        QCOMPARE(l.at(1).op, QStringLiteral("OR"));
        // Row order wins over tick order: l1 was ticked first but c2 is stored first, which
        // matches the order shown in the entry.
        QCOMPARE(l.at(1).dep_ids, (QStringList{"c2", "l1"}));
        QCOMPARE(l.at(1).id.size(), 8);
        QCOMPARE(entry<LogicOpItem>(dlg.logicList(), 1)->operandLabel()->text(),
                 QStringLiteral("b <span style='color:red;'>OR</span> L"));

        // Cancel adds nothing.
        whenModal([](QWidget *w) { qobject_cast<WDialogEx *>(w)->cancelButton()->click(); }, &dlg);
        dlg.addLogicButton()->click();
        QCOMPARE(dlg.logicList()->count(), 2);
    }
};

WORKFLOW_TEST_MAIN(TestWFConditionEditor)
#include "tst_wfconditioneditor.moc"
