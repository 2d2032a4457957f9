// The Solution document: node numbering, what is left out, the node groups read back, the
// one-workflow test document and the logic JSON of condition, branch and loop nodes. Written
// documents are checked by xmllint and the JSON by Python's own serialiser.
#include "../common/visiontest.h"
#include "editnavpage.h"
#include "solutioneditframe.h"
#include "vxnodelogic.h"
#include "vxpropertywidget.h"
#include "vxsolutiondoc.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Builds the smallest property value a node can carry here: one page holding one group holding one
// parameter, so that a lookup by parameter name has a single hit. The type stays "int" although
// callers pass texts such as "cam", because the checks read the value back as text.
VXPropertyValue values(const QString &param, const QString &value)
{
    VXPropertyValue v;
    _tagVXPropertyParam p;
    p.value = value;
    p.type = QStringLiteral("int");
    v[QStringLiteral("ID_Page_Setting")][QStringLiteral("zqKitInputs")].insert(param, p);
    return v;
}

// The node's own uuid doubles as the value of its parameter, which lets later checks tell whose
// values they got. Reading "n9" from the node numbered 10 shows that the loop body kept its own
// values, and the text >n6< has to vanish once n6 is given edited ones. An empty param name falls
// back to "p".
VXSolutionNode node(const QString &method, const QString &uuid, int no = 1, const QString &param = QString())
{
    VXSolutionNode n;
    n.node.method = method;
    n.node.uuid = uuid;
    n.node.displayName = method + QLatin1Char(' ') + uuid;
    n.node.displayNo = no;
    n.node.values = values(param.isEmpty() ? QStringLiteral("p") : param, uuid);
    return n;
}

// camera; condition{branch b1 [n3, n4], branch b2 [n6, n7]}; loop [n9]
VXWorkflowContent sample()
{
    VXWorkflowContent c;
    c.nodes << node(QStringLiteral("zqCamera"), QStringLiteral("cam"));
    VXSolutionNode cond = node(VXTools::condition(), QStringLiteral("cond"));
    VXSolutionNode b1 = node(VXTools::branch(), QStringLiteral("b1"));
    b1.children << node(QStringLiteral("zqAIBD"), QStringLiteral("n3")) << node(QStringLiteral("zqAIBD"), QStringLiteral("n4"));
    VXSolutionNode b2 = node(VXTools::branch(), QStringLiteral("b2"));
    b2.children << node(QStringLiteral("zqAIBD"), QStringLiteral("n6")) << node(QStringLiteral("zqAIBD"), QStringLiteral("n7"));
    // The branches are filled before they are added, because the container takes a copy: a child
    // appended to b1 after this line would not reach the condition.
    cond.children << b1 << b2;
    VXSolutionNode loop = node(VXTools::loop(), QStringLiteral("loop"));
    loop.children << node(QStringLiteral("zqBlobMeter"), QStringLiteral("n9"));
    c.nodes << cond << loop;
    // Both texts are complete elements with a root of their own, as they are to stand beside
    // "Nodes". The writer has to place them, ROIs before the nodes and Outputs after them,
    // whichever field was filled first.
    c.outputsXml = QStringLiteral("<Outputs><Config Id=\"WorkflowOutputs\" Enable=\"1\"/></Outputs>");
    c.roisXml = QStringLiteral("<ROIs><Node Uuid=\"n3\"/></ROIs>");
    return c;
}

// Leaves xml empty and needFullResult at its default, so a test that needs either one sets it on
// its own copy.
WorkflowData workflowRecord()
{
    WorkflowData w;
    w.uuid = QStringLiteral("wf1");
    w.displayName = QStringLiteral("Inspect");
    w.triggerId = QStringLiteral("2");
    return w;
}

// Index and uuid of every node element (and branch "Nodes"), in document order.
QStringList numbering(const QString &xml)
{
    // The result of the parse is not looked at: a text that is no document has a null root, the
    // walk finds nothing, and the empty list then fails the caller's comparison.
    QDomDocument doc;
    doc.setContent(xml);
    QStringList out;
    // A std::function rather than a plain auto lambda, since the body calls walk itself and needs
    // a name with a known type to capture.
    const std::function<void(const QDomElement &)> walk = [&](const QDomElement &e) {
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.hasAttribute(QStringLiteral("Index")))
                out << c.attribute(QStringLiteral("Index")) + QLatin1Char(':') + c.attribute(QStringLiteral("Uuid"));
            // Descends into elements without an Index as well, because numbered nodes sit below
            // wrappers such as "Nodes" that may carry none. An element is listed before its
            // children are visited, so a branch comes out as "3:b1" ahead of its first node
            // "4:n3".
            walk(c);
        }
    };
    walk(doc.documentElement());
    return out;
}

// Checks only that the text is well formed; xmllint is given no schema. A missing xmllint counts
// as a refusal and not as a skipped check, because QProcess::execute then answers a negative
// number instead of 0.
bool xmllintAccepts(const QString &xml)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("doc.xml")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(xml.toUtf8());
    // Closing flushes the buffered text to disk. Without it the other process could read an empty
    // or cut file and refuse a good document.
    f.close();
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), f.fileName()}) == 0;
}

// Parses the JSON and writes it again with sorted keys and no blanks, so equality with the input
// means that the input was already in that form. If python3 can't run or refuses the text, the
// output is empty and the comparison in the caller fails.
QByteArray pythonCompact(const QByteArray &json)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"), QStringLiteral("import json,sys;sys.stdout.write(json.dumps(json.loads(sys.stdin.read()),"
                                                  "sort_keys=True,separators=(',',':')))")});
    p.waitForStarted();
    p.write(json);
    // The script reads its input to the end, so it goes on waiting until this channel is closed.
    p.closeWriteChannel();
    p.waitForFinished();
    return p.readAllStandardOutput();
}

// Every field of the node groups, values with their records in their order, as one text.
QString nodeGroupsText(const QVector<WorkflowNodesData> &groups)
{
    // Flattens the groups into one text, so that two reads can be compared with one QCOMPARE and a
    // difference shows up as text. A field left out here would go uncompared, so a new field of
    // the node or parameter records has to be added to these lines too.
    QString out;
    const auto node = [&out](const VXNodeData &n) {
        out += QStringLiteral(" [%1|%2|%3|%4|%5|%6]").arg(n.method, n.uuid, n.displayName, n.type).arg(n.index).arg(n.displayNo);
        for (auto page = n.values.cbegin(); page != n.values.cend(); ++page)
            for (auto group = page->cbegin(); group != page->cend(); ++group)
                for (auto p = group->cbegin(); p != group->cend(); ++p)
                    out += QStringLiteral(" %1/%2/%3=<%4>%5,%6,%7")
                               .arg(page.key(), group.key(), p.key(), p->value.toString(), p->type, p->flags)
                               .arg(p->order);
    };
    for (const WorkflowNodesData &g : groups) {
        out += QStringLiteral("\n%1<%2:").arg(g.uuid, g.parentUuid);
        node(g.node);
        for (auto it = g.nodes.cbegin(); it != g.nodes.cend(); ++it) {
            out += QStringLiteral("\n  %1:").arg(it.key());
            node(it.value());
        }
    }
    return out;
}

// The "Nodes" elements of every workflow of a solution file, as text.
QStringList workflowNodesTexts(const QString &path)
{
    // Gives an empty list both for a file that can't be read and for a solution without workflows.
    // The caller separates the two by accepting an empty list for blank.zq alone.
    QFile f(path);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    QStringList out;
    const QDomNodeList workflows = doc.elementsByTagName(QStringLiteral("Workflow"));
    for (int i = 0; i < workflows.size(); ++i) {
        QString text;
        QTextStream s(&text);
        // The element is written out again, so these texts are the DOM's rendering and not the
        // file's own bytes. A workflow without "Nodes" adds an empty text, which is still a row
        // for the comparison of the two readers.
        workflows.at(i).firstChildElement(QStringLiteral("Nodes")).save(s, 1);
        out << text;
    }
    return out;
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies rows to the one it is named
// after. The writers are checked mainly by reading their output again, partly with Qt's DOM and
// partly with the project's own readers, so a change of the format usually has to be made on both
// sides.
class TestSolutionDoc : public QObject
{
    Q_OBJECT
private slots:
    // Writes the sample once and follows the numbers from the document into the groups read back:
    // the keys of the node maps are the Index values counted here.
    void numberingAndGroups()
    {
        QString xml;
        QVERIFY(VXSolution_WriteWorkflow(workflowRecord(), sample(), xml));
        QVERIFY(xmllintAccepts(xml));
        // Pre-order: the condition before its branches, a branch before its nodes; loop
        // bodies carry no number.
        QCOMPARE(numbering(xml), (QStringList{"1:cam", "2:cond", "3:b1", "4:n3", "5:n4", "6:b2", "7:n6",
                                              "8:n7", "9:loop", "10:n9"}));
        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        // The sibling order is pinned separately, as the numbering would look the same with ROIs
        // behind the nodes.
        QStringList order;
        for (QDomElement c = doc.documentElement().firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            order << c.tagName();
        QCOMPARE(order, (QStringList{"ROIs", "Nodes", "Outputs"}));

        for (bool withValues : {false, true}) {
            QVector<WorkflowNodesData> groups;
            QVERIFY(VXSolution_ParseWorkflowNodes(xml, groups, withValues));
            QStringList seen;
            for (const WorkflowNodesData &g : groups)
                seen << g.uuid + QLatin1Char('<') + g.parentUuid;
            // The pairs read "group<parent". The top group is called "master" and has no parent, a
            // branch's group names its condition, and the loop's group names the loop itself as
            // both. A loop has no branch element between it and its body.
            QCOMPARE(seen, (QStringList{"master<", "b1<cond", "b2<cond", "loop<loop"}));
            // Branches use up numbers without being entries of a node map. At the top, 1 is the
            // camera, 2 the condition and 9 the loop; 3 to 8 went to the two branches and their
            // four nodes, and the loop body continues with 10.
            QCOMPARE(groups.at(0).nodes.keys(), (QList<int>{1, 2, 9}));
            QCOMPARE(groups.at(1).nodes.keys(), (QList<int>{4, 5}));
            // Only a read with values keeps the branch's own node.
            QCOMPARE(groups.at(1).node.uuid, withValues ? QString("b1") : QString());
            QCOMPARE(groups.at(3).nodes.value(10).uuid, QString("n9"));
            if (withValues) {
                _tagVXPropertyParam p;
                // findParam gets the parameter's name without its page or group, which works here
                // because the helper gave the node just one parameter.
                QVERIFY(VXPropertyWidget::findParam(groups.at(3).nodes.value(10).values, "p", p));
                QCOMPARE(p.value.toString(), QString("n9"));
            }
        }
    }

    // Each row changes one thing about a single node. A display number of -1 stands for "none" and
    // drops the attribute, while 0 is a number like others and is written. The attribute names are
    // listed alphabetically, because the test sorts what it finds.
    void omissions_data()
    {
        QTest::addColumn<int>("displayNo");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("readBack");
        QTest::newRow("all") << 3 << "u1" << true << "DisplayName,DisplayNo,Index,Method,Uuid" << true;
        QTest::newRow("display no -1") << -1 << "u1" << true << "DisplayName,Index,Method,Uuid" << true;
        QTest::newRow("display no 0") << 0 << "u1" << true << "DisplayName,DisplayNo,Index,Method,Uuid" << true;
        QTest::newRow("no uuid: written, not read") << 1 << "" << true << "DisplayName,DisplayNo,Index,Method" << false;
        QTest::newRow("no child: left out") << 1 << "u1" << false << "" << false;
    }
    // Looks at both sides of an omission: which attributes the written element has, and whether
    // the reader still makes a node of it. The two can differ, as a node without uuid is written
    // but not read back.
    void omissions()
    {
        QFETCH(int, displayNo);
        QFETCH(QString, uuid);
        QFETCH(bool, withValues);
        QFETCH(QString, attributes);
        QFETCH(bool, readBack);
        VXWorkflowContent c;
        VXSolutionNode n = node(QStringLiteral("zqAIBD"), uuid, displayNo);
        // Without values this node has no children at all, and the writer then leaves out the
        // whole element.
        if (!withValues)
            n.node.values.clear();
        c.nodes << n;
        QString xml;
        QVERIFY(VXSolution_WriteWorkflow(workflowRecord(), c, xml));
        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        // When the node was left out this is a null element with no attributes. The joined names
        // are then the empty text which the last row expects.
        const QDomElement e = doc.documentElement().firstChildElement("Nodes").firstChildElement("Node");
        QStringList names;
        for (int i = 0; i < e.attributes().size(); ++i)
            names << e.attributes().item(i).nodeName();
        // A DOM attribute map promises no order, so the names are sorted before they are compared.
        names.sort();
        QCOMPARE(names.join(','), attributes);
        QVector<WorkflowNodesData> groups;
        QVERIFY(VXSolution_ParseWorkflowNodes(xml, groups, true));
        // The master group is there even when it has no nodes, hence first() can be called on the
        // rows that expect none.
        QCOMPARE(groups.first().nodes.size(), readBack ? 1 : 0);
    }

    // The flag is on when the attribute is missing, but once it is present only the text "1" turns
    // it on among these rows; "true" reads as off.
    void workflowAttributes_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("flag");
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("true") << "true" << false;
    }
    void workflowAttributes()
    {
        QFETCH(QString, attribute);
        QFETCH(bool, flag);
        // A null text means that the attribute is absent, which is different from an attribute
        // with an empty value, so isNull is asked and not isEmpty.
        const QString attr = attribute.isNull() ? QString() : QStringLiteral(" NeedFullResult=\"%1\"").arg(attribute);
        QVector<WorkflowData> list;
        QVERIFY(VXSolution_GetWorkflows(
            QStringLiteral("<Workflows><Workflow Uuid=\"a\" TriggerId=\"3\"%1/><Workflow DisplayName=\"no uuid\"/>"
                           "</Workflows>").arg(attr), list));
        // Two workflows are in the text and one comes back: the element without a Uuid is passed
        // over and does not fail the read.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().needFullResult, flag);
        QCOMPARE(list.first().triggerId, QString("3"));
        // Emptied first, so that the next check speaks about the second text whatever the call
        // does with a list that already has entries. No workflows is a valid answer, whereas a
        // text that doesn't parse makes the call fail.
        list.clear();
        QVERIFY(VXSolution_GetWorkflows(QStringLiteral("<Workflows/>"), list));
        QVERIFY(list.isEmpty());
        QVERIFY(!VXSolution_GetWorkflows(QStringLiteral("<Workflows"), list));
    }

    void documentMakeAndCheck()
    {
        WorkflowData w = workflowRecord();
        // The output goes into the record itself, so w.xml still says "Inspect" when the fields
        // are changed below. The finished document has to say "Renamed" and "0", which shows that
        // the record's fields win over the attributes in the stored text.
        QVERIFY(VXSolution_WriteWorkflow(w, sample(), w.xml));
        w.displayName = QStringLiteral("Renamed");
        w.needFullResult = false;
        QString doc;
        QVERIFY(VXSolution_Make(w, doc));
        QVERIFY(doc.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(xmllintAccepts(doc));
        QDomDocument d;
        QVERIFY(d.setContent(doc));
        QVERIFY(VXSolution_Check(d));
        const QDomElement e = d.documentElement().firstChildElement("Workflows").firstChildElement("Workflow");
        QCOMPARE(e.attribute("DisplayName"), QString("Renamed"));
        QCOMPARE(e.attribute("NeedFullResult"), QString("0"));
        QCOMPARE(e.attribute("Uuid"), QString("wf1"));
        // A missing version fails the check; an empty xml or uuid makes nothing.
        QDomDocument bare;
        bare.setContent(QStringLiteral("<Solution/>"));
        QVERIFY(!VXSolution_Check(bare));
        WorkflowData empty = w;
        empty.xml.clear();
        QVERIFY(!VXSolution_Make(empty, doc));
    }

    // A node test's document: everything before the node under test at every level, the
    // node with the values being edited, nothing after it and no "Outputs".
    void testDocumentStopsAtTheNode()
    {
        QString doc;
        // The target sits in the second branch, so the first branch must stay complete with n3 and
        // n4, while n7, behind the target, and the loop have to go. The numbers up to n6 are the
        // same as in the full document, 1 to 7.
        QVERIFY(VXSolution_MakeTestDocument(workflowRecord(), sample(), QStringLiteral("n6"),
                                            values(QStringLiteral("p"), QStringLiteral("edited")), doc));
        QVERIFY(xmllintAccepts(doc));
        QCOMPARE(numbering(doc), (QStringList{"1:cam", "2:cond", "3:b1", "4:n3", "5:n4", "6:b2", "7:n6"}));
        QVERIFY(!doc.contains("<Outputs"));
        QVERIFY(doc.contains(">edited<"));
        // The uuid n6 is still there as an attribute; it is the old parameter value, which was the
        // same text, that must be gone.
        QVERIFY(!doc.contains(">n6<"));
    }

    // The kind picks both the fields that are filled and the writer that is called: 0 to 2 the
    // condition, 3 and 4 the branch, 5 the loop. A row with an empty expectation is checked
    // through Python and the read back alone.
    void logicJson_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty condition") << 0 << "{}";
        QTest::newRow("logic only") << 1 << "{\"logics\":[{\"dep_ids\":\"a||b\",\"id\":\"l1\",\"name\":\"all\",\"op\":\"and\"}]}";
        QTest::newRow("full condition") << 2 << QString();
        QTest::newRow("branch") << 3 << "{\"conditions\":{\"id\":\"l1\",\"name\":\"all\"}}";
        QTest::newRow("branch without id") << 4 << "{}";
        QTest::newRow("loop") << 5 << "{\"conditions\":{\"condition\":\"x>1\",\"counter\":3,\"timer\":500}}";
    }
    void logicJson()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        VXNodeLogic l;
        // The ids are joined with a single bar, so "a", an empty one and "b" become "a||b". The
        // empty id has to survive, because dropping it would move the ids behind it.
        l.logics = {VXConditionLogic{"l1", "all", "and", {"a", "", "b"}}};
        if (kind >= 2)
            l.compares = {VXConditionCompare{"c1", "score", "float", "n3.score", ">=", "const", "0.8"}};
        // Kind 4 keeps the name but has no id, and the branch is then written as "{}": the name
        // alone is not enough.
        l.branchId = kind == 3 ? QStringLiteral("l1") : QString();
        l.branchName = QStringLiteral("all");
        l.counter = 3;
        l.timer = 500;
        l.loopCondition = QStringLiteral("x>1");
        QString text;
        if (kind == 0) {
            l.logics.clear();
            text = l.conditionJson();
        } else if (kind <= 2) {
            text = l.conditionJson();
        } else if (kind <= 4) {
            text = l.branchJson();
        } else {
            text = l.loopJson();
        }
        if (!expected.isEmpty())
            QCOMPARE(text, expected);
        // Fails for a blank, for keys out of order or for escapes other than Python's, even on the
        // rows without an expected text.
        QCOMPARE(text.toUtf8(), pythonCompact(text.toUtf8()));
        // Read back to the same record; "a||b" gives three ids, the middle one empty.
        VXNodeLogic back;
        // The reader has to be the partner of the writer used above, which is why the same limits
        // of kind are repeated. Reading into a fresh record makes sure that nothing is left over
        // from the one written. The text "{}" counts as a successful read.
        QVERIFY(kind <= 2 ? back.readCondition(text) : kind <= 4 ? back.readBranch(text) : back.readLoop(text));
        if (kind == 1)
            QCOMPARE(back.logics.value(0).depIds, (QStringList{"a", "", "b"}));
        QCOMPARE(kind <= 2 ? back.conditionJson() : kind <= 4 ? back.branchJson() : back.loopJson(), text);
    }

    void logicRejectsWhatIsNoObject()
    {
        VXNodeLogic l;
        l.counter = 7;
        l.branchId = QStringLiteral("keep");
        // Nothing, an array, a text cut short and a bare null: all are refused by both readers.
        // The values set above must outlive these refusals, which the comparisons further down
        // confirm.
        for (const char *bad : {"", "[1]", "{\"conditions\":", "null"}) {
            QVERIFY(!l.readLoop(QLatin1String(bad)));
            QVERIFY(!l.readBranch(QLatin1String(bad)));
        }
        // An object without "conditions" is accepted and leaves the counter at 7. With
        // "conditions" present the counter is taken from it, and a text in place of the number
        // gives 0 instead of keeping the 7.
        QVERIFY(l.readLoop(QStringLiteral("{\"other\":1}")));
        QCOMPARE(l.counter, 7);
        QVERIFY(l.readLoop(QStringLiteral("{\"conditions\":{\"counter\":\"x\"}}")));
        QCOMPARE(l.counter, 0);
        QCOMPARE(l.branchId, QString("keep"));
    }

    // The node groups read in one pass are those the DOM reader gives, for the sample
    // solutions and for texts that test what counts: nodes lacking an attribute, a branch's
    // first "Property" only, repeated parameters, other elements, values refused, errors.
    void nodesReadAsTheDomReads_data()
    {
        QTest::addColumn<QString>("xml");
        for (const QString &file : {visiontest::sampleFolder() + "/solutions/demo.zq",
                                    visiontest::sampleFolder() + "/solutions/blank.zq",
                                    QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/typed-solutions/typed.zq")}) {
            const QStringList texts = workflowNodesTexts(file);
            // An empty list from the two solutions that have workflows would mean no rows, and the
            // test would pass without comparing anything.
            QVERIFY2(!texts.isEmpty() || file.endsWith("blank.zq"), qPrintable(file));
            for (int i = 0; i < texts.size(); ++i)
                QTest::newRow(qPrintable(QFileInfo(file).fileName() + QString::number(i))) << texts.at(i);
        }
        // One property block with a repeated id, a parameter without id, an unknown element, a
        // value with an element and an entity inside, and an empty group and page. It is reused in
        // the rows below, so an edit here changes many of them.
        const QString prop = "<Property><Page Id=\"P\"><Group Id=\"G\"><Param Id=\"a\" Type=\"int\" Flags=\"f\">1</Param>"
                             "<Param Id=\"a\">2</Param><Param>3</Param><Other>x</Other><Param Id=\"b\">x<i>y</i>&amp;z</Param>"
                             "</Group><Group Id=\"E\"/></Page><Page Id=\"Q\"/><Skip/></Property>";
        // Puts the odd shapes side by side: a branch with two properties, two nodes sharing Index
        // 2, a node without Index, one inside a foreign element, and one without DisplayNo. No
        // result is written down, as the DOM reader's answer is the expectation.
        QTest::newRow("shapes") << QString("<?xml version=\"1.0\"?><!-- c --><Nodes Uuid=\"m\"><Node Index=\"2\" Method=\"t\" DisplayName=\"T\" Uuid=\"u1\" Type=\"k\">"
                                           + prop + "<Nodes Uuid=\"u1\" Method=\"zqBranchNode\" DisplayName=\"B\">" + prop
                                           + "<Property><Page Id=\"Z\"><Group Id=\"Z\"><Param Id=\"z\">9</Param></Group></Page></Property>"
                                             "<Node Index=\"5\" Method=\"t\" DisplayName=\"n\" Uuid=\"u5\" DisplayNo=\"7\">" + prop + "</Node>"
                                             "<Node Index=\"6\" Method=\"t\" DisplayName=\"none\" Uuid=\"u6\"/></Nodes></Node>"
                                             "<Node Method=\"t\" DisplayName=\"no index\" Uuid=\"u3\">" + prop + "</Node>"
                                             "<Other><Node Index=\"8\" Method=\"t\" DisplayName=\"deep\" Uuid=\"u8\">" + prop + "</Node></Other>"
                                             "<Node Index=\"2\" Method=\"t\" DisplayName=\"again\" Uuid=\"u2\"><![CDATA[c]]>" + prop + prop + "</Node>"
                                             "</Nodes>");
        QTest::newRow("nested without uuid") << QString("<Nodes Uuid=\"m\"><Node Index=\"1\" Method=\"t\" DisplayName=\"T\" Uuid=\"u\">"
                                                        + prop + "<Nodes/></Node></Nodes>");
        // Three hundred elements nested in one parameter. Whatever the DOM reader answers at such
        // a depth, the other reader has to answer the same, a refusal included.
        QTest::newRow("too deep a value") << QString("<Nodes Uuid=\"m\"><Node Index=\"1\" Method=\"t\" DisplayName=\"T\" Uuid=\"u\">"
                                                     "<Property><Page Id=\"P\"><Group Id=\"G\"><Param Id=\"a\">"
                                                     + QString("<d>").repeated(300) + QString("</d>").repeated(300)
                                                     + "</Param></Group></Page></Property></Node></Nodes>");
        QTest::newRow("not nodes") << QString("<Node Uuid=\"m\"/>");
        QTest::newRow("no uuid") << QString("<Nodes><Node Index=\"1\" Method=\"t\" DisplayName=\"T\" Uuid=\"u\">" + prop + "</Node></Nodes>");
        QTest::newRow("broken after") << QString("<Nodes Uuid=\"m\"/><x>");
        QTest::newRow("broken inside") << QString("<Nodes Uuid=\"m\"><Node Index=\"1\" Method=\"t\" DisplayName=\"T\" Uuid=\"u\">" + prop + "</Nodes>");
        QTest::newRow("empty") << QString();
    }
    void nodesReadAsTheDomReads()
    {
        QFETCH(QString, xml);
        for (const bool withValues : {true, false}) {
            QVector<WorkflowNodesData> dom, stream;
            QDomDocument doc;
            // The DOM route can fail in two places, at the XML or at the nodes, and both count as
            // one refusal. The stream reader has one result, so it is compared with the two taken
            // together.
            const bool domRead = doc.setContent(xml) && VXSolution_ParseNodes(doc.documentElement(), dom, "p", withValues);
            QCOMPARE(VXSolution_ParseNodesXml(xml, stream, "p", withValues), domRead);
            // After a refusal the groups are not compared, so what a failed read leaves in its
            // output is not settled here.
            if (domRead)
                QCOMPARE(nodeGroupsText(stream), nodeGroupsText(dom));
        }
    }

    // A parameter of blanks keeps them: the DOM reader dropped such a text, so a space the
    // user gave came back empty. Around other text, and between elements, blanks read as before.
    void blankParameterTextsKept()
    {
        const QString xml = "<Nodes Uuid=\"m\"><Node Index=\"1\" Method=\"t\" DisplayName=\"T\" Uuid=\"u\"><Property>"
                            "<Page Id=\"P\"><Group Id=\"G\"><Param Id=\"space\" Type=\"string\"> </Param>"
                            "<Param Id=\"tabs\" Type=\"string\">\t\n\t</Param><Param Id=\"padded\"> a </Param>"
                            "<Param Id=\"cdata\"> <![CDATA[ ]]> </Param><Param Id=\"empty\"></Param>"
                            "</Group></Page></Property></Node></Nodes>";
        QVector<WorkflowNodesData> groups;
        QVERIFY(VXSolution_ParseNodesXml(xml, groups, QString(), true));
        QCOMPARE(groups.size(), 1);
        const VXPropertyParams params = groups.first().nodes.value(1).values.value("P").value("G");
        QCOMPARE(params.value("space").value.toString(), QString(" "));
        QCOMPARE(params.value("tabs").value.toString(), QString("\t\n\t"));
        QCOMPARE(params.value("padded").value.toString(), QString(" a "));
        // Three blanks stand in this parameter, one before the CDATA section, one in it and one
        // after it, and a single one is expected: blanks beside a section do not count, those
        // inside do.
        QCOMPARE(params.value("cdata").value.toString(), QString(" "));
        QCOMPARE(params.value("empty").value.toString(), QString());
        // Written back, the blanks are in the document again.
        QString written;
        // Exporting what was read closes the circle: the blank has to get through the writer as
        // well as the reader.
        QVERIFY(VXPropertyWidget::exportXml(groups.first().nodes.value(1).values, written));
        // (The DOM writer puts the attributes in an order of its own.)
        QVERIFY2(written.contains(QRegularExpression("<Param [^>]*Id=\"space\"[^>]*> </Param>")), qPrintable(written));
    }

    // A sample solution loaded into the editor's pages and saved gives the same file as when
    // each page read its element written out of a DOM (how it was loaded before), byte for byte.
    void solutionRoundTripAsBefore_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("saves"); // what serializeSolution answers
        // The blank solution answers -1, since there is no workflow to save. Both ways of loading
        // must give that same answer.
        QTest::newRow("demo") << visiontest::sampleFolder() + "/solutions/demo.zq" << 1;
        QTest::newRow("blank, no workflow") << visiontest::sampleFolder() + "/solutions/blank.zq" << -1;
        QTest::newRow("typed") << QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/typed-solutions/typed.zq") << 1;
    }
    void solutionRoundTripAsBefore()
    {
        QFETCH(QString, path);
        QFETCH(int, saves);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(f.readAll());
        SolutionEditFrame now;
        QVERIFY(now.deserializedSolution(xml));
        QString saved;
        QCOMPARE(now.serializeSolution(saved), saves);

        SolutionEditFrame before;
        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        QVERIFY(VXSolution_Check(doc));
        // Loads the second editor by hand, giving each page the element that bears its name. With
        // several elements of one name the last is taken, and a page without an element gets an
        // empty text, so that it is still called.
        for (EditNavPage *p : before.pages()) {
            QString text;
            QDomElement element;
            for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                if (e.tagName() == p->elementName())
                    element = e;
            if (!element.isNull()) {
                QTextStream stream(&text);
                element.save(stream, 4);
            }
            p->fromXml(text, QVariant());
        }
        QString expected;
        QCOMPARE(before.serializeSolution(expected), saves);
        QCOMPARE(saved, expected);
        QVERIFY(saves != 1 || saved.contains("<Workflows"));
        // And each workflow keeps its element's own text, which reads as the DOM's copy.
        QMap<QString, QString> parts;
        QVERIFY(VXSolution_SolutionParts(xml, parts));
        QVector<WorkflowData> workflows;
        QVERIFY(VXSolution_GetWorkflows(parts.value("Workflows"), workflows));
        for (const WorkflowData &w : qAsConst(workflows)) {
            // The text must be a literal piece of the file. A workflow that had gone through a DOM
            // would come back with other blanks or attribute order and would not be found in it.
            QVERIFY2(xml.contains(w.xml), qPrintable(w.xml.left(80)));
            QVERIFY(w.xml.startsWith("<Workflow") && w.xml.endsWith(">"));
        }
    }

    // A document read for writing again is the DOM reader's, to the byte once written, except
    // that an element holding only blanks keeps them, also through a saved solution.
    void elementReadAsTheDomReads()
    {
        for (const QString &file : {visiontest::sampleFolder() + "/solutions/demo.zq",
                                    visiontest::sampleFolder() + "/solutions/blank.zq",
                                    QStringLiteral(VX_SOURCE_DIR "/tests/peers/models/typed-solutions/typed.zq")}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString xml = QString::fromUtf8(f.readAll());
            QDomDocument dom, read;
            QVERIFY(dom.setContent(xml));
            QVERIFY(VXSolution_ParseElement(xml, read));
            // The element alone: what comes before it (the declaration) is not read.
            while (!dom.firstChild().isElement())
                dom.removeChild(dom.firstChild());
            QCOMPARE(VXSolution_Text(read), VXSolution_Text(dom));
        }
        const QString mixed = "<W a=\"1\" b=\"&amp;&lt;\"><!-- c --><x> </x><y>\n  <z/>\n</y><t> a &amp; b </t>"
                              "<c><![CDATA[ ]]> </c><e></e><?p d?></W>";
        QDomDocument dom, read;
        QVERIFY(dom.setContent(mixed));
        QVERIFY(VXSolution_ParseElement(mixed, read));
        // The sole difference allowed is <x>, whose blank the DOM drops. The blanks around <z/> in
        // <y> are layout between elements, and there both readers agree.
        QCOMPARE(VXSolution_Text(read), VXSolution_Text(dom).replace("<x/>", "<x> </x>"));
        // Refused are an empty text, an element left open, a second root and an entity nobody
        // declared.
        for (const QString &bad : {QString(), QString("<W>"), QString("<W/><V/>"), QString("<W>&nope;</W>")})
            QVERIFY(!VXSolution_ParseElement(bad, read));

        // Through the editor: a blank parameter is in the saved solution again.
        QFile f(visiontest::sampleFolder() + "/solutions/demo.zq");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(f.readAll());
        const int at = xml.indexOf("</Group>");
        QVERIFY(at > 0);
        // Put in just before the end of the first group, so that it becomes an ordinary parameter
        // there. Type stands before Id on purpose: the saved text is searched for exactly this
        // spelling, attribute order included.
        xml.insert(at, "<Param Type=\"string\" Id=\"blankText\">  </Param>");
        SolutionEditFrame editor;
        QVERIFY(editor.deserializedSolution(xml));
        QString saved;
        QCOMPARE(editor.serializeSolution(saved), 1);
        QVERIFY2(saved.contains("<Param Type=\"string\" Id=\"blankText\">  </Param>"), qPrintable(saved));
        WorkflowData w;
        w.uuid = "wf";
        w.xml = "<Workflow Uuid=\"wf\"><Nodes Uuid=\"master\"><Node Index=\"1\" Method=\"t\" DisplayName=\"T\" Uuid=\"u\">"
                "<Property><Page Id=\"P\"><Group Id=\"G\"><Param Id=\"s\" Type=\"string\"> </Param></Group></Page>"
                "</Property></Node></Nodes></Workflow>";
        QString made;
        QVERIFY(VXSolution_Make(w, made));
        QVERIFY2(made.contains(QRegularExpression("<Param [^>]*Id=\"s\"[^>]*> </Param>")), qPrintable(made));
    }

    // The demo camera's solution reads as the run view reads it: two workflows on the
    // triggers 1 and 2 with their node groups.
    void demoSolutionReads()
    {
        QFile f(visiontest::sampleFolder() + QStringLiteral("/solutions/demo.zq"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&f));
        QVERIFY(VXSolution_Check(doc));
        QString text;
        QTextStream s(&text);
        doc.documentElement().firstChildElement("Workflows").save(s, 1);
        QVector<WorkflowData> list;
        QVERIFY(VXSolution_GetWorkflows(text, list));
        QCOMPARE(list.size(), 2);
        // Joining the two ids checks both values and their order at once.
        QCOMPARE(list.at(0).triggerId + list.at(1).triggerId, QString("12"));
        QVector<WorkflowNodesData> groups;
        QVERIFY(VXSolution_ParseWorkflowNodes(list.first().xml, groups, true));
        QCOMPARE(groups.size(), 4);
        _tagVXPropertyParam conditions;
        // Follows a condition from the file to its record: the node numbered 5 carries its logic
        // as JSON in the parameter "conditions", and readCondition turns that into one comparison.
        QVERIFY(VXPropertyWidget::findParam(groups.first().nodes.value(5).values, "conditions", conditions));
        VXNodeLogic logic;
        QVERIFY(logic.readCondition(conditions.value.toString()));
        QCOMPARE(logic.compares.size(), 1);
    }
};

VISION_TEST_MAIN(TestSolutionDoc)
#include "tst_solutiondoc.moc"
