// What the editor writes, read by the camera's parameter kit: a saved solution and a node
// test document become the kit's workflow document with the editor's nodes in order, the
// bindings as dependencies, fixed values or none, the branches and the loop body.
#include "wfopen.h"

#include "vxuihelper.h"
#include "wfnode.h"
#include "wfnodeedit.h"
#include "wfnodelistwidget.h"

#include <zqkit/zqkit.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// VX_SOURCE_DIR has to expand to a string literal, since it is joined to the path at compile time.
const QString KitFolder = QStringLiteral(VX_SOURCE_DIR "/data/models/VXS-VC200/zqkit/en");

// The kit's workflow document of a Solution document; an empty object when it refuses.
QJsonObject kitWorkflows(const QByteArray &solution, QTemporaryDir &dir)
{
    const QString solutionPath = dir.filePath("solution.xml");
    coretest::writeFile(solutionPath, solution);
    // The request below holds only raw pointers, so each path needs a named QByteArray that lives
    // until the conversion returns; a temporary's constData() would dangle.
    const QByteArray sol = solutionPath.toUtf8();
    const QByteArray descriptions = (KitFolder + "/zqParams_description.json").toUtf8();
    const QByteArray functions = (KitFolder + "/function_params.json").toUtf8();
    const QByteArray params = dir.filePath("zqParams.json").toUtf8();
    const QByteArray workflow = dir.filePath("workflow.json").toUtf8();
    const zqStudioConvertRequest request{sol.constData(), descriptions.constData(), functions.constData(),
                                         params.constData(), workflow.constData()};
    // Zero means success; any other result gives the empty object the callers test for.
    if (zqParamFromKTRStudio2AlgNloh(&request) != 0)
        return QJsonObject();
    // Output that does not parse as a JSON object also ends up as an empty object, so a caller has
    // one failure to check.
    return QJsonDocument::fromJson(coretest::readFile(dir.filePath("workflow.json"))).object();
}

// The first workflow with this id, or an empty object, also when doc itself is empty. The key is
// "Uuid" here, while nodes spell theirs "uuid".
QJsonObject workflowOf(const QJsonObject &doc, const QString &uuid)
{
    for (const QJsonValue &w : doc.value("workflows").toArray())
        if (w.toObject().value("Uuid").toString() == uuid)
            return w.toObject();
    return QJsonObject();
}

// Every node of the kit's document in writing order, loop bodies inside their loop.
void collect(const QJsonArray &nodes, QList<QJsonObject> &out)
{
    for (const QJsonValue &v : nodes) {
        const QJsonObject n = v.toObject();
        out << n;
        // A node without loop_nodes yields an empty array, which ends the recursion. A loop is
        // appended before its body, so wfA1b2C3n10 comes directly before wfA1b2C3n11.
        collect(n.value("loop_nodes").toObject().value("nodes").toArray(), out);
    }
}

// An input that is not there gives an empty object, whose fields read as empty strings and so fail
// the comparisons in the tests.
QJsonObject input(const QJsonObject &node, const QString &name)
{
    for (const QJsonValue &v : node.value("inputs").toArray())
        if (v.toObject().value("name").toString() == name)
            return v.toObject();
    return QJsonObject();
}

} // namespace

// Each test opens its own workflow and converts into its own temporary folder, so neither relies
// on what the other saved or sent.
class TestWorkflowKit : public QObject
{
    Q_OBJECT

private slots:
    void savedSolutionReadsBack()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        WFNodeListWidget *list = w.frame->nodePage()->nodeList();
        // One binding cleared, so all three kinds of input appear.
        WFNode *blob = list->findNode("wfA1b2C3n4");
        VXPropertyValue values = blob->propertyValues();
        values["ID_Page_Setting"]["zqKitInputs"].replace("pos_correct", [] {
            _tagVXPropertyParam p;
            p.value = QString("NULL:NULL");
            p.type = "zqLocatorContext";
            return p;
        }());
        // The edit above was made on a local variable; it reaches the node only through this call,
        // which must come before the save.
        blob->setPropertyValues(values);
        w.frame->nodePage()->resetNodes();
        w.frame->saveButton()->click();
        const QList<QByteArray> saves = w.payloads("SOLSAV");
        QCOMPARE(saves.size(), 1);
        QTemporaryDir dir;
        // The save's payload is a set of named fields, with the Solution document in solData.
        const QJsonObject doc = kitWorkflows(VXUIHelper::parseNamedFields(saves.first()).value("solData"), dir);
        const QJsonObject flow = workflowOf(doc, "wfA1b2C3");
        // On failure the whole converted document is printed; an empty one points at the
        // conversion, a filled one at a missing workflow id.
        QVERIFY2(!flow.isEmpty(), qPrintable(QJsonDocument(doc).toJson()));
        QList<QJsonObject> nodes;
        collect(flow.value("nodes").toArray(), nodes);
        QStringList kitOrder;
        // Filled in step with nodes, so an id's index in kitOrder is also its node's index in the
        // list.
        for (const QJsonObject &n : nodes)
            kitOrder << n.value("uuid").toString();
        QStringList editorOrder;
        for (WFNode *row : list->allNodes())
            if (row->nodeKind() != WFNode::Branch) // the kit folds a branch into its nodes' condition
                editorOrder << row->uuid();
        QCOMPARE(kitOrder, editorOrder);
        // Bindings: the camera image, another node's output, none.
        const QJsonObject meter = nodes.at(kitOrder.indexOf("wfA1b2C3n4"));
        QCOMPARE(input(meter, "img").value("dep_type").toString(), QString("DEPENDENCY"));
        // A dependency is written as node id, @, output name: here the output result_image of
        // wfA1b2C3n3.
        QCOMPARE(input(meter, "img").value("dep_value").toString(), QString("wfA1b2C3n3@result_image"));
        // The "NULL:NULL" value set before the save arrives as the dependency type NULL.
        QCOMPARE(input(meter, "pos_correct").value("dep_type").toString(), QString("NULL"));
        const QJsonObject barcode = nodes.at(kitOrder.indexOf("wfA1b2C3n3"));
        QCOMPARE(input(barcode, "img").value("dep_value").toString(), QString("SRC"));
        QCOMPARE(input(barcode, "zqAIBDDecoder").value("dep_type").toString(), QString("FIXED"));
        // The branches hang their tools on the condition's outputs; the loop keeps its body.
        const QJsonObject condition = nodes.at(kitOrder.indexOf("wfA1b2C3n5"));
        QCOMPARE(condition.value("conditions").toArray().size(), 1);
        QCOMPARE(condition.value("conditions").toArray().at(0).toObject().value("left_dep_value").toString(),
                 QString("wfA1b2C3n3@code_count"));
        QCOMPARE(condition.value("logic_branch").toArray().at(0).toObject().value("logic_type").toString(), QString("IF"));
        // The branch rows left out of the order comparison show up here: each node names its
        // condition and the branch it hangs on, l1 or ELSE.
        QCOMPARE(nodes.at(kitOrder.indexOf("wfA1b2C3n7")).value("condition_dep_value").toString(), QString("wfA1b2C3n5@l1"));
        QCOMPARE(nodes.at(kitOrder.indexOf("wfA1b2C3n9")).value("condition_dep_value").toString(), QString("wfA1b2C3n5@ELSE"));
        const QJsonObject loop = nodes.at(kitOrder.indexOf("wfA1b2C3n10"));
        // The count is compared as text; a JSON number would read as an empty string and fail.
        QCOMPARE(loop.value("loop_method").toObject().value("counter_value").toString(), QString("3"));
        QCOMPARE(loop.value("loop_nodes").toObject().value("nodes").toArray().at(0).toObject().value("uuid").toString(),
                 QString("wfA1b2C3n11"));
    }

    void nodeTestReadsBack()
    {
        wftest::OpenWorkflow w;
        QVERIFY(w.open());
        // A node inside a loop is chosen so that the test document has to carry the enclosing loop
        // too.
        WFNode *inLoop = w.frame->nodePage()->nodeList()->findNode("wfA1b2C3n11");
        QVERIFY(inLoop);
        int calls = 0;
        w.frame->doTest(SOLOperationOnce, inLoop->nodeData(), [&](const QString &, bool, QObject *) { ++calls; }, {},
                        w.frame);
        QVERIFY(DeviceFixture::waitFor([&] { return calls == 1; }, 10000));
        const QList<QByteArray> tests = w.payloads("TSTONE");
        QCOMPARE(tests.size(), 1);
        QTemporaryDir dir;
        // Unlike the save, the test's payload is handed to the kit whole, with no field to unpack.
        const QJsonObject flow = workflowOf(kitWorkflows(tests.first(), dir), "wfA1b2C3");
        QVERIFY(!flow.isEmpty());
        QList<QJsonObject> nodes;
        collect(flow.value("nodes").toArray(), nodes);
        // The loop and its body node make at least two, which also keeps first() and last() below
        // valid.
        QVERIFY(nodes.size() >= 2);
        // Everything up to the node under test, which comes last, inside its loop.
        QCOMPARE(nodes.last().value("uuid").toString(), QString("wfA1b2C3n11"));
        // The flattened list ends with wfA1b2C3n11 but the top level ends with wfA1b2C3n10, so the
        // tested node sits in the loop's body and not beside it.
        QCOMPARE(flow.value("nodes").toArray().last().toObject().value("uuid").toString(), QString("wfA1b2C3n10"));
        QCOMPARE(nodes.first().value("uuid").toString(), QString("wfA1b2C3n1"));
    }
};

WORKFLOW_TEST_MAIN(TestWorkflowKit)
#include "tst_workflowkit.moc"
