// Condition, branch and loop rows in a real node list: what they write into the Nodes XML
// (settings texts, branch groups, loop bodies, a node test ending inside a branch), what they
// read back, and the flows of the node page: adding a branch, editing a condition (an
// operation still named by a branch or loop stays) and editing a loop.
#include "wfconditiontest.h"

#include "addbranchnodedlg.h"
#include "comboboxex.h"
#include "compareopitem.h"
#include "conditioneditdlg.h"
#include "logicopitem.h"
#include "loopeditdlg.h"
#include "vxpropertywidget.h"
#include "wfconditionflows.h"
#include "wfnodebranch.h"
#include "wfnodecondition.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"
#include "wfnodeloop.h"
#include "wfnodesettingsjson.h"

#include <QDomDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

using namespace wfcondtest;

namespace {

// camera, map, a, cond{if1{t1}, else1{}}, loop{inner{ifx}, t3}
struct Tree
{
    // Every test that needs these rows builds its own Tree, so rows it adds, removes or edits
    // never reach another test.
    WFNodeListWidget list;
    Tree()
    {
        list.resize(500, 800);
        // A parent has to be in the list before its children, because add() names it by uuid. The
        // order of the calls is also the order in which the tests expect the rows in the XML: if1,
        // t1, else1, then loop, inner, ifx, t3.
        add("zqCamera", "cam", "", 0);
        add("zqBenchMarkMap", "bench", "", 1);
        add("zqAIBD", "a", "");
        add("zqConditionNode", "cond", "");
        add("zqBranchNode", "if1", "cond", 0, "IF");
        add("zqAIBD", "t1", "if1");
        add("zqBranchNode", "else1", "cond", 0, "ELSE");
        add("zqLoopNode", "loop", "");
        add("zqConditionNode", "inner", "loop");
        add("zqBranchNode", "ifx", "inner", 0, "IF");
        add("zqAIBD", "t3", "loop");
        // The uuid is passed empty; the row reports its own uuid in conditionData(), which the
        // read-back and edit tests check. l1 refers to c1 and c2 by their ids, and that makes both
        // of them operations in use.
        condition("cond")->setConditionData(
            ConditionData{"", {compare("c1", "big"), compare("c2", "small")}, {logic("l1", "either", {"c1", "c2"}, "OR")}});
        // A reference is the condition row's uuid, a '#' and the operation id, so "cond#l1" is
        // operation l1 of row cond. The second field is the operation's name, the text the branch
        // label shows.
        branch("if1")->setBranchCondition(BranchCondition{"cond#l1", "either"});
        condition("inner")->setConditionData(ConditionData{"", {compare("k1", "k")}, {}});
        // Counter 5, timer 0 and condition "inner#k1": the write test expects exactly these three
        // in the loop's JSON text.
        loop("loop")->setLoopSettings(LoopSettings{5, 0, "inner#k1"});
    }
    // Adds a row under the given parent, or at the top level when the parent is empty. Without a
    // name the uuid becomes the display name, which is why the loop added later is listed as
    // "loop2"; branches pass their kind as the name.
    WFNode *add(const char *method, const char *uuid, const char *parent, int no = -1, const char *name = nullptr)
    {
        // No row is current during the add, so the parent and the order of calls decide the place
        // rather than a selection left by the previous add.
        list.setCurrentItem(nullptr);
        WFNode *row = list.addNode(wftest::tool(method, uuid, no, name ? name : uuid), parent, false);
        // Tool rows get one value "p" holding their uuid, so t1 carries "t1". The container
        // methods end in "Node" and are passed over, which leaves their own settings alone: else1
        // and ifx must stay as the list made them for the "JSON {}" checks.
        if (row && QByteArray(method).startsWith("zq") && !QByteArray(method).endsWith("Node"))
            row->setPropertyValues(wftest::kitValue("p", uuid));
        return row;
    }
    // The cast gives null for a row of another kind. Tests use the result without a check, so the
    // uuid must belong to a row added with the matching method; the same holds for branch() and
    // loop().
    WFNodeCondition *condition(const char *uuid) { return qobject_cast<WFNodeCondition *>(list.findNode(uuid)); }
    WFNodeBranch *branch(const char *uuid) { return qobject_cast<WFNodeBranch *>(list.findNode(uuid)); }
    WFNodeLoop *loop(const char *uuid) { return qobject_cast<WFNodeLoop *>(list.findNode(uuid)); }
};

// The settings text stored in one element's Property child.
QString settingsOf(const QDomElement &element)
{
    // importXml() takes text, so the Property element is written out again first. Indent -1 adds
    // no whitespace that was not in the document.
    QDomElement property = element.firstChildElement("Property");
    QString xml;
    QTextStream stream(&xml);
    property.save(stream, -1);
    VXPropertyValue values;
    if (!VXPropertyWidget::importXml(xml, values))
        return QStringLiteral("<unreadable>");
    _tagVXPropertyParam record;
    if (!VXPropertyWidget::findParam(values, WFNode::conditionsParamId(), record, WFNode::conditionsGroupId(),
                                     WFNode::conditionsPageId()))
        return QStringLiteral("<none>");
    return record.type + QLatin1Char(' ') + record.value.toString();
}

// "tag uuid index" of every element child that is a node or group, depth first.
void outline(const QDomElement &element, QStringList &out, int depth = 0)
{
    // Elements with another tag are skipped together with all they contain. A missing attribute
    // reads as empty text, so the body of a loop, which has a Uuid but no Index, gives "  Nodes
    // loop " with a space at the end; the expected lists depend on that space.
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != "Node" && e.tagName() != "Nodes")
            continue;
        out << QStringLiteral("%1%2 %3 %4").arg(QString(depth * 2, ' '), e.tagName(), e.attribute("Uuid"), e.attribute("Index"));
        outline(e, out, depth + 1);
    }
}

// Finds the element that stands for a row. The uuid alone is not enough, since a loop's body
// repeats the uuid of its loop, so a Method attribute is required as well. A branch is found under
// the Nodes tag, the other rows under Node. No match gives a null element.
QDomElement elementOf(const QDomDocument &doc, const QString &uuid)
{
    for (const char *tag : {"Node", "Nodes"}) {
        const QDomNodeList all = doc.elementsByTagName(tag);
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).toElement().attribute("Uuid") == uuid && all.at(i).toElement().hasAttribute("Method"))
                return all.at(i).toElement();
    }
    return {};
}

} // namespace

// Dialogs are answered by whenModal() handlers. A handler has to be set up before the call that
// opens the dialog, because that call does not return until the dialog is closed.
class TestWFContainerRows : public QObject
{
    Q_OBJECT

private slots:
    void writesTheTreeWithItsSettings()
    {
        Tree t;
        QString xml;
        QVERIFY(t.list.toXml(xml));
        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        QStringList shape;
        outline(doc.documentElement(), shape);
        // Index runs on through the whole tree, depth first. A branch group takes a number of its
        // own (if1 is 5, its tool t1 is 6), while a loop body takes none: loop is 8 and the first
        // row inside it is 9.
        QCOMPARE(shape, (QStringList{"Node cam 1", "Node bench 2", "Node a 3", "Node cond 4", "  Nodes if1 5",
                                     "    Node t1 6", "  Nodes else1 7", "Node loop 8", "  Nodes loop ",
                                     "    Node inner 9", "      Nodes ifx 10", "    Node t3 11"}));
        QCOMPARE(elementOf(doc, "if1").attribute("DisplayNo"), QStringLiteral("0"));
        QCOMPARE(elementOf(doc, "if1").attribute("Method"), QStringLiteral("zqBranchNode"));
        // The expected text comes from the same converter the settings use, so this checks that
        // the right data is stored under the right record, not how the JSON itself looks.
        QCOMPARE(settingsOf(elementOf(doc, "cond")),
                 "JSON " + WFNodeSettingsJson::conditionsToJson(t.condition("cond")->conditionData().compareOps,
                                                                 t.condition("cond")->conditionData().logicOps));
        // This text and the loop's below are compared as a whole, so key order and spacing count
        // too.
        QCOMPARE(settingsOf(elementOf(doc, "if1")), QStringLiteral("JSON {\"conditions\":{\"id\":\"cond#l1\",\"name\":\"either\"}}"));
        // An ELSE branch without tools still writes its group: its values always hold the text.
        QCOMPARE(settingsOf(elementOf(doc, "else1")), QStringLiteral("JSON {}"));
        QCOMPARE(settingsOf(elementOf(doc, "loop")),
                 QStringLiteral("JSON {\"conditions\":{\"condition\":\"inner#k1\",\"counter\":5,\"timer\":0}}"));
        QCOMPARE(settingsOf(elementOf(doc, "ifx")), QStringLiteral("JSON {}")); // an IF never bound

        // New rows, as the list makes them.
        WFNodeListWidget fresh;
        fresh.addNode(wftest::tool("zqConditionNode", "c"));
        fresh.addNode(wftest::tool("zqLoopNode", "l"));
        QVERIFY(fresh.toXml(xml));
        QVERIFY(doc.setContent(xml));
        // A condition without operations stores an empty object, whereas an untouched loop stores
        // all three of its keys with empty or zero values.
        QCOMPARE(settingsOf(elementOf(doc, "c")), QStringLiteral("JSON {}"));
        QCOMPARE(settingsOf(elementOf(doc, "l")), QStringLiteral("JSON {\"conditions\":{\"condition\":\"\",\"counter\":0,\"timer\":0}}"));
        // An empty loop body writes no Nodes element.
        QVERIFY(elementOf(doc, "l").firstChildElement("Nodes").isNull());
    }

    void aTestStopsInsideTheBranchOfItsNode()
    {
        Tree t;
        // elif and t2b come after t2 in the list, so a document that ran past the tested node
        // would show them in the outline, as it would the loop.
        t.add("zqBranchNode", "elif", "cond", 0, "ELSE IF");
        t.add("zqAIBD", "t2", "else1");
        t.add("zqAIBD", "t2b", "else1");
        // The test data takes its identity from the row but brings its own values. The row itself
        // holds "t2", so finding "edited" in the XML proves that the values handed in were
        // written.
        VXNodeData tested(t.list.findNode("t2")->toolNode());
        tested.values = wftest::kitValue("p", "edited");
        QString xml;
        QVERIFY(t.list.toXml(xml, tested));
        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        QStringList shape;
        outline(doc.documentElement(), shape);
        // The first branch whole, the second up to the tested node, nothing after.
        QCOMPARE(shape, (QStringList{"Node cam 1", "Node bench 2", "Node a 3", "Node cond 4", "  Nodes if1 5",
                                     "    Node t1 6", "  Nodes else1 7", "    Node t2 8"}));
        QVERIFY(xml.contains("edited"));
        // The override never lands on the condition's own values.
        VXNodeData onCondition(t.list.findNode("cond")->toolNode());
        // A condition's settings come from its operations, so values handed in for it are dropped.
        // The document is still written, which is why toXml() is expected to succeed.
        onCondition.values = wftest::kitValue("p", "edited");
        QVERIFY(t.list.toXml(xml, onCondition));
        QVERIFY(!xml.contains("edited"));
    }

    void readsBackWhatItWrote()
    {
        Tree t;
        QString xml;
        QVERIFY(t.list.toXml(xml));
        WFNodeListWidget copy;
        QVERIFY(copy.fromXml(xml));
        auto *cond = qobject_cast<WFNodeCondition *>(copy.findNode("cond"));
        QVERIFY(cond);
        const ConditionData data = cond->conditionData();
        // Tree passed an empty uuid with this data, so "cond" can only have come from the row.
        QCOMPARE(data.uuid, QStringLiteral("cond"));
        QCOMPARE(data.compareOps.size(), 2);
        QCOMPARE(data.compareOps.at(1).name, QStringLiteral("small"));
        QCOMPARE(data.logicOps.at(0).dep_ids, (QStringList{"c1", "c2"}));
        auto *if1 = qobject_cast<WFNodeBranch *>(copy.findNode("if1"));
        QVERIFY(if1);
        QCOMPARE(if1->parentNode(), cond);
        QCOMPARE(if1->branchCondition().id, QStringLiteral("cond#l1"));
        // The label must be filled on reading as well, without anyone calling setBranchCondition()
        // on the copy.
        QCOMPARE(if1->conditionLabel()->text(), QStringLiteral("either"));
        QCOMPARE(if1->titleLabel()->text(), QStringLiteral("IF"));
        auto *loop = qobject_cast<WFNodeLoop *>(copy.findNode("loop"));
        QVERIFY(loop);
        QCOMPARE(loop->loopSettings().condition, QStringLiteral("inner#k1"));
        QCOMPARE(loop->loopSettings().counter, 5);
        QCOMPARE(copy.findNode("t3")->parentNode(), loop);
        QString again;
        QVERIFY(copy.toXml(again));
        // The strictest check of the test: anything lost or changed on reading alters the second
        // text. The single checks before it are there to show which part went wrong.
        QCOMPARE(again, xml);
    }

    void storedSettingsOfAnotherShapeLeaveTheRow()
    {
        WFNodeCondition row;
        // The uuid set here is the one conditionData() must still report after new settings have
        // been read in.
        row.setToolNode(wftest::tool("zqConditionNode", "u1"));
        row.setConditionData(ConditionData{"", {compare("c1", "kept")}, {}});
        row.setPropertyValues(wftest::kitValue("conditions", "{\"conditions\":[{\"id\":\"x\"}]}", "STRING"));
        // value(0) gives a default entry for an empty list, so operations cleared by mistake show
        // up as a failed comparison and not as an access out of range.
        QCOMPARE(row.conditionData().compareOps.value(0).name, QStringLiteral("kept")); // not "JSON": ignored
        // The type is right this time, but the text is an array where an object is expected, so
        // the operation stays.
        row.setPropertyValues(wftest::kitValue("conditions", "[]", "JSON"));
        QCOMPARE(row.conditionData().compareOps.value(0).name, QStringLiteral("kept"));
        // Type and shape both fit, so the stored list replaces the old one: c1 "kept" is gone and
        // x "n" is the first entry.
        row.setPropertyValues(wftest::kitValue("conditions", "{\"conditions\":[{\"id\":\"x\",\"name\":\"n\"}]}", "JSON"));
        QCOMPARE(row.conditionData().compareOps.value(0).name, QStringLiteral("n"));
        QCOMPARE(row.conditionData().uuid, QStringLiteral("u1"));

        WFNodeLoop loop;
        loop.setLoopSettings(LoopSettings{7, 1, "u#a"});
        // Valid JSON without a "conditions" key leaves the counter at 7 instead of resetting it to
        // 0.
        loop.setPropertyValues(wftest::kitValue("conditions", "{\"other\":1}", "JSON"));
        QCOMPARE(loop.loopSettings().counter, 7);
        WFNodeBranch branch;
        branch.setBranchCondition(BranchCondition{"u#a", "A"});
        // Text that does not parse at all must not clear the reference either.
        branch.setPropertyValues(wftest::kitValue("conditions", "not json", "JSON"));
        QCOMPARE(branch.branchCondition().name, QStringLiteral("A"));
    }

    void loopOffersOnlyItsDirectConditions()
    {
        Tree t;
        t.add("zqConditionNode", "bare", "loop"); // no operations: not offered
        t.add("zqConditionNode", "deep", "ifx");  // inside a branch of a child: too deep
        // deep gets an operation of its own, so its absence from the candidates can only be due to
        // its depth and not to an empty list, which is what keeps bare out.
        t.condition("deep")->setConditionData(ConditionData{"", {compare("d1", "d")}, {}});
        // k1 stays in the new data, so the loop's reference "inner#k1" still names an existing
        // operation.
        t.condition("inner")->setConditionData(
            ConditionData{"", {compare("k1", "k")}, {logic("m1", "m", {"k1"})}});
        QList<ConditionData> candidates;
        LoopSettings settings;
        t.loop("loop")->loopEditData(candidates, settings);
        QCOMPARE(candidates.size(), 1);
        QCOMPARE(candidates.at(0).uuid, QStringLiteral("inner"));
        QCOMPARE(settings.condition, QStringLiteral("inner#k1"));
        LoopEditDlg dlg;
        dlg.setLoopData(candidates, settings);
        // The combo starts with an entry for no condition, followed by the compare operations and
        // then the logic operations, each with the full reference as its data. Index 1 is
        // therefore inner#k1, which the loop edit test relies on.
        QCOMPARE(comboData(dlg.conditionCombo()), (QStringList{"NULL", "inner#k1", "inner#m1"}));
    }

    void rowsAskThroughTheirButtons()
    {
        Tree t;
        WFNodeCondition *cond = t.condition("cond");
        QVERIFY(cond->operationFlags() & WFNode::CanDelete);
        QVERIFY(t.loop("loop")->operationFlags() & WFNode::CanDelete);
        // Compared as a whole and not by bit: deleting is all that a branch allows.
        QCOMPARE(t.branch("if1")->operationFlags(), int(WFNode::CanDelete));
        QCOMPARE(cond->nodeKind(), int(WFNode::Condition));
        QCOMPARE(t.branch("if1")->nodeKind(), int(WFNode::Branch));
        QCOMPARE(t.loop("loop")->nodeKind(), int(WFNode::Loop));
        QVERIFY(cond->expandButton());
        QVERIFY(!t.branch("if1")->expandButton());
        QCOMPARE(cond->titleLabel()->text(), cond->displayText(true));

        // add is overloaded, so the spy has to name the signature it means.
        QSignalSpy adds(&t.list, qOverload<QString, QVariant>(&WFNodeListWidget::add));
        QSignalSpy edits(&t.list, &WFNodeListWidget::editNode);
        QSignalSpy removes(&t.list, &WFNodeListWidget::remove);
        cond->addButton()->click();
        t.branch("if1")->addButton()->click();
        t.loop("loop")->addButton()->click();
        QCOMPARE(adds.size(), 3);
        QCOMPARE(adds.at(0).at(0).toString(), QStringLiteral("cond"));
        QCOMPARE(adds.at(1).at(0).toString(), QStringLiteral("if1"));
        // The loop's add request carries an invalid second argument.
        QVERIFY(!adds.at(2).at(1).isValid());
        t.loop("loop")->editButton()->click();
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.at(0).at(0).value<VXToolNode>().method, QStringLiteral("zqLoopNode"));
        t.branch("else1")->deleteButton()->click();
        // value(0) on the spy gives an empty entry when no signal came, so a missing signal fails
        // the comparison instead of reading past the end.
        QCOMPARE(removes.value(0).value(0).toString(), QStringLiteral("else1"));
    }

    void addingBranches()
    {
        Tree t;
        t.add("zqConditionNode", "c2", "");
        WFNodeCondition *c2 = t.condition("c2");
        c2->setConditionData(ConditionData{"", {compare("x1", "x")}, {logic("y1", "y", {"x1"})}});
        // The first branch can only be an IF, bound to an operation.
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<AddBranchNodeDlg *>(w);
            QVERIFY(d);
            QCOMPARE(comboTexts(d->kindCombo()), QStringList{"IF"});
            // Compare operations are listed before logic operations: row 0 is x1 and row 1 is y1,
            // hence the reference "c2#y1" below.
            d->operationList()->setCurrentRow(1);
            d->okButton()->click();
        });
        WFNodeBranch *first = WFConditionFlows::addBranch(&t.list, c2);
        QVERIFY(first);
        QCOMPARE(first->parentNode(), c2);
        QCOMPARE(first->branchCondition().id, QStringLiteral("c2#y1"));
        QCOMPARE(first->conditionLabel()->text(), QStringLiteral("y"));
        QCOMPARE(first->toolNode().displayName, QStringLiteral("IF"));
        QCOMPARE(first->toolNode().displayNo, 0);
        QCOMPARE(first->uuid().size(), 8);
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<AddBranchNodeDlg *>(w);
            // Once the condition has a branch, the other kinds are offered too. ELSE needs no
            // operation, so OK is accepted with none picked and the new branch has an empty
            // reference and label.
            QCOMPARE(comboTexts(d->kindCombo()), (QStringList{"IF", "ELSE IF", "ELSE"}));
            d->kindCombo()->setCurrentText("ELSE");
            d->okButton()->click();
        });
        WFNodeBranch *other = WFConditionFlows::addBranch(&t.list, c2);
        QVERIFY(other);
        QVERIFY(other->branchCondition().id.isEmpty());
        QVERIFY(other->conditionLabel()->text().isEmpty());
        whenModal([](QWidget *w) { qobject_cast<WDialogEx *>(w)->cancelButton()->click(); });
        // Cancelling gives null and adds no row; the two branches from before are still the only
        // children.
        QVERIFY(!WFConditionFlows::addBranch(&t.list, c2));
        QCOMPARE(c2->childNodes().size(), 2);
    }

    void theNodePageAddsBranchesThroughTheDialog()
    {
        WFNodeEdit page;
        WFNode *cond = page.nodeList()->addNode(wftest::tool("zqConditionNode", "pc", 2, "Condition"));
        auto *condition = qobject_cast<WFNodeCondition *>(cond);
        QVERIFY(condition);
        condition->setConditionData(ConditionData{"", {compare("x1", "x")}, {}});
        // The spy starts after the operations are set, so the single signal counted below belongs
        // to the added branch.
        QSignalSpy changed(&page, &WFNodeEdit::nodeChanged);
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<AddBranchNodeDlg *>(w);
            QVERIFY(d);
            d->operationList()->setCurrentRow(0);
            d->okButton()->click();
        });
        // The click goes from the row through the list to the page, which opens the dialog. It
        // returns once the handler has closed it, so the result can be checked straight away.
        condition->addButton()->click();
        QCOMPARE(condition->childNodes().size(), 1);
        QCOMPARE(qobject_cast<WFNodeBranch *>(condition->childNodes().at(0))->branchCondition().id, QStringLiteral("pc#x1"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(page.isChanged());
    }

    void editingAConditionKeepsWhatIsNamed()
    {
        Tree t;
        WFNodeCondition *cond = t.condition("cond");
        t.add("zqLoopNode", "loop2", "");
        t.loop("loop2")->setLoopSettings(LoopSettings{0, 0, "cond#c2"}); // a stale reference, kept as read
        // Maps an operation id to the texts of the rows that refer to it. A branch appears as its
        // kind and the operation's name, a loop as its name and display number. The number is read
        // back from the row because add() leaves it open with -1.
        QMap<QString, QStringList> users = WFConditionFlows::operationUsers(&t.list, cond);
        QCOMPARE(users.value("l1"), QStringList{"IF either"});
        QCOMPARE(users.value("c2"), QStringList{"loop2 " + QString::number(t.list.findNode("loop2")->toolNode().displayNo)});

        // The user deletes l1 (named by IF), c2 (named by the loop) and c1 (named by l1):
        // all refused; the branch and loop keep their references.
        QStringList shown;
        whenModal([&shown](QWidget *w) {
            auto *d = qobject_cast<ConditionEditDlg *>(w);
            QVERIFY(d);
            qobject_cast<LogicOpItem *>(d->logicList()->itemWidget(d->logicList()->item(0)))->deleteButton()->click();
            // The entries are deleted from the back, c2 at row 1 before c1 at row 0, so the row
            // numbers hold whether or not a deletion goes through.
            entry<CompareOpItem>(d->compareList(), 1)->deleteButton()->click();
            entry<CompareOpItem>(d->compareList(), 0)->deleteButton()->click();
            // The messages are collected while the dialog is still open; it is not touched again
            // after close().
            shown = toasts(d);
            d->close();
        });
        // False means that nothing was changed, which fits three refused deletions.
        QVERIFY(!WFConditionFlows::editCondition(&t.list, cond));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(cond->conditionData().compareOps.size(), 2);
        QCOMPARE(cond->conditionData().logicOps.size(), 1);
        QCOMPARE(t.branch("if1")->branchCondition().id, QStringLiteral("cond#l1"));
        QCOMPARE(t.loop("loop2")->loopSettings().condition, QStringLiteral("cond#c2"));

        // Once the branch and the loop let go, the deletions go through.
        t.list.removeNode(t.branch("if1"));
        t.list.removeNode(t.loop("loop2"));
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<ConditionEditDlg *>(w);
            // l1 has to go first: it depends on c1 and c2, so c2 would be refused while l1 is
            // still there.
            qobject_cast<LogicOpItem *>(d->logicList()->itemWidget(d->logicList()->item(0)))->deleteButton()->click();
            entry<CompareOpItem>(d->compareList(), 1)->deleteButton()->click();
            QVERIFY(toasts(d).isEmpty());
            d->close();
        });
        QVERIFY(WFConditionFlows::editCondition(&t.list, cond));
        QCOMPARE(cond->conditionData().compareOps.size(), 1);
        QCOMPARE(cond->conditionData().compareOps.at(0).id, QStringLiteral("c1"));
        QVERIFY(cond->conditionData().logicOps.isEmpty());
        // The edited data must still belong to this row, or references such as "cond#c1" would no
        // longer match it.
        QCOMPARE(cond->conditionData().uuid, QStringLiteral("cond"));
    }

    void editingALoopKeepsUntouchedValues()
    {
        Tree t;
        WFNodeLoop *loop = t.loop("loop");
        loop->setLoopSettings(LoopSettings{5000, 20, "inner#deleted"});
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<LoopEditDlg *>(w);
            QVERIFY(d);
            // The spin box stops at 1000 and so cannot show the stored 5000. Closing the dialog
            // untouched must not write the 1000 back, nor drop the reference to an operation that
            // no longer exists.
            QCOMPARE(d->counterSpin()->value(), 1000);
            d->close();
        });
        QVERIFY(!WFConditionFlows::editLoop(loop));
        QCOMPARE(loop->loopSettings().counter, 5000);
        QCOMPARE(loop->loopSettings().condition, QStringLiteral("inner#deleted"));
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<LoopEditDlg *>(w);
            d->timerSpin()->setFocus();
            d->timerSpin()->selectAll();
            // The value is typed over the selected text like a user's input, so 20 becomes 30 and
            // counts as an edit of this field.
            QTest::keyClicks(d->timerSpin(), "30");
            d->conditionCombo()->setCurrentIndex(1);
            d->close();
        });
        QVERIFY(WFConditionFlows::editLoop(loop));
        // Timer and condition were edited and are stored. The counter was not touched, so it keeps
        // 5000 and does not take the 1000 on display.
        QCOMPARE(loop->loopSettings().counter, 5000);
        QCOMPARE(loop->loopSettings().timer, 30);
        QCOMPARE(loop->loopSettings().condition, QStringLiteral("inner#k1"));
    }
};

// The moc include has to follow because a class with Q_OBJECT is declared in this source file and
// not in a header.
WORKFLOW_TEST_MAIN(TestWFContainerRows)
#include "tst_wfcontainerrows.moc"
