// Solution XML to the runtime's two documents, through the library: the sample solution
// against the expected documents, and small solutions for each rule and failure.
#include "propertyitems.h"
#include "workflow.h"
#include "zqtest.h"

#include <nlohmann/json.hpp>

using namespace zqtest;
using Json = nlohmann::ordered_json;

// Converts small solution XML texts with zqParamFromKTRStudio2AlgNloh and checks the two documents
// it writes. The free helpers node, page, group, workflow and solution nest into one XML text;
// convert stores it, runs the library and hands back the captured call with the paths of both
// results. The library works in two phases, first the workflow document, then the parameter
// document. A node that fails in phase one turns up as missing content with return code 0, while a
// failure in phase two changes the return code.
class TestZqWorkflow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sampleSolutionGivesTheExpectedDocuments();
    void workflowsAndOutputs_data();
    void workflowsAndOutputs();
    void outputImageNames();
    void inputBindings_data();
    void inputBindings();
    void regionsAndJudgment();
    void loopAndConditionNodes();
    void parameterDocument();
    void phaseTwoFailures_data();
    void phaseTwoFailures();
    void unwritableDocuments();
    void keyPathThroughAnArray();

private:
    // Holds the paths of the documents and not their contents, so a test can also ask whether a
    // document was written at all.
    struct Run
    {
        Call call;
        std::string workflow, params;
    };
    // An empty workflowPath means workflow.json in the temporary folder. keepOld leaves earlier
    // results in place, for the test that an old document survives a failed write.
    Run convert(const std::string &xml, const std::string &workflowPath = {}, bool keepOld = false);
    QTemporaryDir m_dir;
    // Paths handed to the library by convert. A test may point them elsewhere, as the sample test
    // does, because init sets them again before the next one.
    std::string m_functions, m_descriptions;
};

// Each function stands for one case. "id_map" names the entry in the descriptions: "tool" has one,
// null and "STRUCT-NONE" need none, "bad" leads to an invalid entry and "nowhere" to none. The
// defaults of zqBenchMarkMap cover an image with a label, a number with a label, NULL between
// blanks, a blank text and an image type with a plain number. The order of input_params matters,
// since bound inputs come out in this order.
static const char *const kFunctions = R"({
    "tool": {"id_map": "tool", "input_params": [
        {"type": "zqToolParams", "id": "tool", "name": "T"},
        {"type": "int", "id": "threshold", "name": "Th"},
        {"type": "zqLocatorContext", "id": "pos_correct", "name": "P"},
        {"type": "zqImage", "id": "picture", "name": "Pic"},
        {"type": "char*", "id": "zqKitOutPutRlst", "name": "R"},
        {"type": "char*", "id": "zqKitTmpl", "name": "Tmpl"},
        {"type": "char*", "id": "zqKitSOI", "name": "S"},
        {"type": "char*", "id": "zqKitTOI", "name": "O"},
        {"type": "char*", "id": "zqKitTargetReference", "name": "TR"},
        {"type": "ZQ_IMAGE_INFO", "id": "zqKitTemplateReference", "name": "TT"}],
        "output_params": [{"type": "float", "id": "out", "name": "Out"}]},
    "zqBenchMarkMap": {"id_map": null, "input_params": [
        {"type": "ZQ_IMAGE_INFO", "id": "img", "name": "I", "default": "ZQ_INPUT_IMAGE:cam"},
        {"type": "int", "id": "zqKitOutPutRlst", "name": "R", "default": "1:yes"},
        {"type": "int", "id": "n", "name": "N", "default": " NULL:x "},
        {"type": "int", "id": "m", "name": "M", "default": "5:five"},
        {"type": "int", "id": "e", "name": "E", "default": "  "},
        {"type": "ZQ_IMAGE_INFO", "id": "bound", "name": "B", "default": "5"}],
        "output_params": [{"type": "zqLocatorContext", "id": "locator_infos", "name": "L"}]},
    "plain": {"id_map": "STRUCT-NONE", "input_params": [{"type": "int", "id": "k", "name": "K"}], "output_params": []},
    "zqCamera": {"id_map": null, "output_params": [{"type": "ZQ_IMAGE_INFO", "id": "ZQ_INPUT_IMAGE", "name": "I"}]},
    "zqLoopNode": {"id_map": null, "input_params": [{"type": "char*", "id": "cfg", "name": "C"}],
        "output_params": [{"type": "int", "id": "i", "name": "I"}]},
    "zqConditionNode": {"id_map": null, "output_params": []},
    "badtool": {"id_map": "bad", "input_params": [], "output_params": []},
    "lost": {"id_map": "nowhere", "input_params": [{"type": "x", "id": "lost", "name": "L"}], "output_params": []}
})";

// "tool" has two plain values and a text two groups deep, for the tests that follow a path of
// groups. "bad" carries a tag, Oops, that the library rejects, which gives phase two its -2
// result.
static const char *const kDescriptions = R"({"case": {"kit": {
    "tool": {"description": "", "int-a": "DiNa=A #Defa=1 #Visi=1", "char*-name": "DiNa=N #Defa=none #Visi=1",
        "g1": {"description": "DiNa=G #StTy=group #Visi=1",
            "g2": {"description": "DiNa=G2 #StTy=group #Visi=1", "char*-p": "DiNa=P #Visi=1"}}},
    "bad": {"description": "", "int-b": "DiNa=B #Oops=1"}}}})";

// Rewrites both files before each test and data row, because unwritableDocuments damages the
// descriptions and the sample test replaces the paths.
void TestZqWorkflow::init()
{
    QVERIFY(m_dir.isValid());
    m_functions = m_dir.filePath("function_params.json").toStdString();
    m_descriptions = m_dir.filePath("zqParams_description.json").toStdString();
    writeFile(m_functions, kFunctions);
    writeFile(m_descriptions, kDescriptions);
}

TestZqWorkflow::Run TestZqWorkflow::convert(
    const std::string &xml, const std::string &workflowPath, bool keepOld)
{
    Run run;
    const std::string solution = m_dir.filePath("solution.xml").toStdString();
    writeFile(solution, xml);
    run.workflow = workflowPath.empty() ? m_dir.filePath("workflow.json").toStdString() : workflowPath;
    run.params = m_dir.filePath("params.json").toStdString();
    // With earlier results removed, a document found after the call must come from this run;
    // otherwise the exists checks could pass on a leftover.
    if (!keepOld) {
        QFile::remove(QString::fromStdString(run.workflow));
        QFile::remove(QString::fromStdString(run.params));
    }
    // The request holds bare pointers into these strings, so they have to stay alive and unchanged
    // until the call below has returned.
    const zqStudioConvertRequest request { solution.c_str(), m_descriptions.c_str(), m_functions.c_str(),
        run.params.c_str(), run.workflow.c_str() };
    run.call = call([&] { return zqParamFromKTRStudio2AlgNloh(&request); });
    return run;
}

// The parts are joined without escaping. JSON with double quotes is fine as element text, but a
// value with '<' or '&' would break the XML, and so would a double quote in an attribute.
static std::string node(const std::string &method, const std::string &uuid, const std::string &pages)
{
    return "<Node Method=\"" + method + "\" Uuid=\"" + uuid + "\"><Property>" + pages + "</Property></Node>";
}

static std::string page(const std::string &groups, const std::string &id = "ID_Page_Setting")
{
    return "<Page Id=\"" + id + "\">" + groups + "</Page>";
}

static std::string group(const std::string &id, const std::vector<std::pair<std::string, std::string>> &params)
{
    // An empty id leaves the attribute out altogether, which is a case of its own:
    // parameterDocument relies on groups that name no function.
    std::string text = id.empty() ? "<Group>" : "<Group Id=\"" + id + "\">";
    for (const auto &[pid, value] : params)
        text += "<Param Id=\"" + pid + "\">" + value + "</Param>";
    return text + "</Group>";
}

static std::string workflow(const std::string &inner, const std::string &uuid = "w1", const std::string &trigger = "7")
{
    return "<Workflow DisplayName=\"W\" Uuid=\"" + uuid + "\" TriggerId=\"" + trigger
        + "\" NeedFullResult=\"1\">" + inner + "</Workflow>";
}

static std::string solution(const std::string &workflows)
{
    return "<?xml version=\"1.0\"?><Solution><Workflows>" + workflows + "</Workflows></Solution>";
}

static Json readJson(const std::string &path)
{
    // Parsed into ordered JSON, so a later dump shows the members in file order. A malformed file
    // throws.
    return Json::parse(readFile(path));
}

void TestZqWorkflow::sampleSolutionGivesTheExpectedDocuments()
{
    // Replaces the small files of init with the sample ones for this test.
    m_functions = sample("en", "function_params.json");
    m_descriptions = sample("en", "zqParams_description.json");
    const Run run = convert(readFile(samplesDir() + "solution.xml"));
    QCOMPARE(run.call.rc, 0);
    // Compares text with text, so indentation and escapes must agree with Python's output as well
    // as the values.
    QCOMPARE(readFile(run.workflow), pythonDump(testData("expected/solution_workflow.json")));
    QCOMPARE(readFile(run.params), pythonDump(testData("expected/solution_params.json")));
    QVERIFY(contains(run.call.out, "Skipping an empty ROI Node.\n"));
    QVERIFY(contains(run.call.out, "自动生成 Outputs 配置 - 最后一个节点:node-digi 方法:zqDigimarc\n"));
    const std::string expectedStart = "########################\nenter generateWorkflowJsonStruct\n";
    // The log has to begin with these lines, not merely contain them. The check after it pins that
    // the workflow document is written before the parameter phase starts.
    QCOMPARE(run.call.out.substr(0, expectedStart.size()), expectedStart);
    QVERIFY(contains(run.call.out, "JSON data has been written to " + run.workflow + "\nout generateWorkflowJsonStruct\n"
                                       "enter ParseXML to params\nout ParseXML to params \n"));
}

void TestZqWorkflow::workflowsAndOutputs_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected"); // the workflow document, compact
    // The camera's settings become one text, each id directly followed by its value and joined
    // with semicolons: EXPEEN1;EXPEMN200.
    const std::string camera = node("zqCamera", "c", page(group("g", { { "EXPEEN", "1" }, { "EXPEMN", "200" } })));
    const std::string cameraNode = R"({"uuid":"c","function_name":"zqCamera","condition_dep_type":"NULL","condition_dep_value":"","inputs":[{"name":"zqCamera","type":"char*","dep_type":"FIXED","dep_value":"EXPEEN1;EXPEMN200"}],"outputs":[{"name":"ZQ_INPUT_IMAGE","type":"ZQ_IMAGE_INFO"}]})";
    const std::string head = R"({"DisplayName":"W","Uuid":"w1","TriggerId":"7","NeedFullResult":"1",)";
    QTest::newRow("no Nodes gives null") << QString::fromStdString(solution(workflow(""))) << "null";
    // With a last node present, output_image is appended behind the other defaults. The next row
    // has no nodes, and there it stands fourth; both orders are part of the expected text.
    QTest::newRow("defaults, image last")
        << QString::fromStdString(solution(workflow("<Nodes>" + camera + "</Nodes>")))
        << QString::fromStdString(R"({"workflows":[)" + head + R"("nodes":[)" + cameraNode
               + R"(],"Outputs":{"image_saveenable":"0","image_saveformat":"JPG","image_savestrategy":"ALL","ngresult_enable":"1","ngresult_text":"4E47","run_timeout":"0","log_level":"2","log_saveenable":"0","show_timing":"1","output_image":"SRC"}}]})");
    QTest::newRow("defaults without nodes, image fourth")
        << QString::fromStdString(solution(workflow("<Nodes/>")))
        << QString::fromStdString(R"({"workflows":[)" + head
               + R"("nodes":[],"Outputs":{"image_saveenable":"0","image_saveformat":"JPG","image_savestrategy":"ALL","output_image":"SRC","ngresult_enable":"1","ngresult_text":"4E47","run_timeout":"0","log_level":"2","log_saveenable":"0","show_timing":"1"}}]})");
    QTest::newRow("disabled config has no Outputs")
        << QString::fromStdString(solution(workflow("<Nodes/><Outputs><Config Enable=\"0\"/></Outputs>")))
        << QString::fromStdString(R"({"workflows":[)" + head + R"("nodes":[]}]})");
    // An enabled config without parameters gives Outputs as null, whereas the disabled one in the
    // row above leaves the member out.
    QTest::newRow("enabled config without params is null")
        << QString::fromStdString(solution(workflow("<Nodes/><Outputs><Config Enable=\"1\"><Property><Page/></Property></Config></Outputs>")))
        << QString::fromStdString(R"({"workflows":[)" + head + R"("nodes":[],"Outputs":null}]})");
    // "x" is set to 1 and later to 2: the value changes but the member keeps its first position.
    // An empty output_image turns into "NULL", while the empty "y" stays empty.
    QTest::newRow("later param replaces in place")
        << QString::fromStdString(solution(workflow("<Nodes/><Outputs><Config Enable=\"1\"><Property><Page>"
                                                    + group("a", { { "x", "1" }, { "output_image", "" } })
                                                    + group("b", { { "x", "2" }, { "y", "" } }) + "</Page></Property></Config></Outputs>")))
        << QString::fromStdString(R"({"workflows":[)" + head + R"("nodes":[],"Outputs":{"x":"2","output_image":"NULL","y":""}}]})");
    // The first workflow fails because "picture" is a structured input and "12" does not name a
    // node and its output. It is dropped as a whole, and the second one is still written.
    QTest::newRow("first workflow fails, second stays")
        << QString::fromStdString(solution(workflow("<Nodes>" + node("tool", "t", page(group("zqKitInputs", { { "picture", "12" } }))) + "</Nodes>", "bad")
               + workflow("<Nodes/>", "w1", "8")))
        << QString::fromStdString(R"({"workflows":[{"DisplayName":"W","Uuid":"w1","TriggerId":"8","NeedFullResult":"1","nodes":[],"Outputs":{"image_saveenable":"0","image_saveformat":"JPG","image_savestrategy":"ALL","output_image":"SRC","ngresult_enable":"1","ngresult_text":"4E47","run_timeout":"0","log_level":"2","log_saveenable":"0","show_timing":"1"}}]})");
    QTest::newRow("workflow without attributes is left out")
        << QString::fromStdString(solution("<Workflow Uuid=\"x\"><Nodes/></Workflow>")) << "null";
}

void TestZqWorkflow::workflowsAndOutputs()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    const Run run = convert(xml.toStdString());
    QCOMPARE(run.call.rc, 0);
    QCOMPARE(QString::fromStdString(readJson(run.workflow).dump()), expected);
    // Written with four blanks and members in the order they were set.
    QCOMPARE(readFile(run.workflow), readJson(run.workflow).dump(4));
    // The message about generated outputs names the last node, so it is expected just for the row
    // that has a camera node. Rows with an empty node list get default outputs without it.
    if (expected.contains("EXPEEN1"))
        QVERIFY(contains(run.call.out, "自动生成 Outputs 配置 - 最后一个节点:c 方法:zqCamera\n"));
    else
        QVERIFY(!contains(run.call.out, "自动生成"));
}

void TestZqWorkflow::outputImageNames()
{
    // The camera image is reduced to SRC with or without a label or a node in front. Otherwise the
    // first dot becomes '@' and a third part is dropped: "a.b.c" gives "a@b".
    const std::pair<const char *, const char *> cases[] = { { "", "NULL" }, { "NULL", "NULL" },
        { "SRC", "SRC" }, { "ZQ_INPUT_IMAGE", "SRC" }, { "ZQ_INPUT_IMAGE:label", "SRC" },
        { "node.out", "node@out" }, { "node.ZQ_INPUT_IMAGE", "SRC" }, { "a.b.c", "a@b" },
        { "nodot", "nodot" } };
    for (const auto &[text, name] : cases)
        QCOMPARE(QString::fromStdString(zqkit::normalizeOutputImage(text)), QString(name));
}

void TestZqWorkflow::inputBindings_data()
{
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("inputs"); // compact inputs array of that node
    // Result expected for binding the node, not for the library call, which returns 0 in either
    // case. With -1 the expected inputs stay empty and the document must be null.
    QTest::addColumn<int>("rc");
    const std::string bench = node("zqBenchMarkMap", "bm", page(group("zqKitInputs", { { "m", "ZQ_INPUT_IMAGE:x" } })));
    auto tool = [](const std::vector<std::pair<std::string, std::string>> &bindings) {
        return node("tool", "t", page(group("zqKitInputs", bindings)));
    };
    // A tool's first input is its own parameter set. The value joins the path in the descriptions
    // with the node's uuid, "kit,tool@t", which matches the keys case, kit, tool@uuid of the
    // parameter document.
    const std::string own = R"({"name":"tool","type":"zqToolParams","dep_type":"FIXED","dep_value":"kit,tool@t"})";
    const std::string roi = R"({"name":"zqKitROI","type":"char*","dep_type":"NULL","dep_value":""})";
    // Region inputs are added even when nothing is bound to them, with type NULL. "tool" declares
    // SOI, TOI and target reference and gets four; zqBenchMarkMap declares none of them and gets
    // just the ROI.
    const std::string regions = roi + R"(,{"name":"zqKitSOI","type":"char*","dep_type":"NULL","dep_value":""},{"name":"zqKitTargetReference","type":"char*","dep_type":"NULL","dep_value":""},{"name":"zqKitTOI","type":"char*","dep_type":"NULL","dep_value":""})";
    QTest::newRow("basic type is fixed")
        << QString::fromStdString(tool({ { "threshold", "12" } })) << "t"
        << QString::fromStdString("[" + own + R"(,{"name":"threshold","type":"int","dep_type":"FIXED","dep_value":"12"},)" + regions + "]") << 0;
    QTest::newRow("structured type needs node and output")
        << QString::fromStdString(tool({ { "picture", "12" } })) << "t" << "" << -1;
    // The bindings are given with picture first but come out with threshold first, in the order of
    // the function file. The label after the colon is dropped from both "ZQ_INPUT_IMAGE:Camera"
    // and "3:label".
    QTest::newRow("camera image, NULL, node output with label")
        << QString::fromStdString(tool({ { "picture", "ZQ_INPUT_IMAGE:Camera" }, { "threshold", "NULL" }, { "zqKitOutPutRlst", "3:label" } })) << "t"
        << QString::fromStdString("[" + own + R"(,{"name":"threshold","type":"int","dep_type":"NULL","dep_value":""},{"name":"picture","type":"zqImage","dep_type":"DEPENDENCY","dep_value":"SRC"},{"name":"zqKitOutPutRlst","type":"char*","dep_type":"FIXED","dep_value":"3"},)" + regions + "]") << 0;
    // "n1#img:the label" loses its label and becomes the reference n1@img. A JSON value with a
    // text under "path" is reduced to that path.
    QTest::newRow("node output with label")
        << QString::fromStdString(tool({ { "picture", "n1#img:the label" }, { "zqKitTmpl", "{\"path\": \"/t.tmpl\"}" } })) << "t"
        << QString::fromStdString("[" + own + R"(,{"name":"picture","type":"zqImage","dep_type":"DEPENDENCY","dep_value":"n1@img"},{"name":"zqKitTmpl","type":"char*","dep_type":"FIXED","dep_value":"/t.tmpl"},)" + regions + "]") << 0;
    // "true" links the tool to the benchmark node placed before it, and a second input for its
    // template image is added. Without such a node, as in the next row, the input is there with
    // type NULL.
    QTest::newRow("pos_correct true with a benchmark")
        << QString::fromStdString(bench + tool({ { "pos_correct", "true" } })) << "t"
        << QString::fromStdString("[" + own + R"(,{"name":"pos_correct","type":"zqLocatorContext","dep_type":"DEPENDENCY","dep_value":"bm@locator_infos"},{"name":"zqKitTemplateReference","type":"ZQ_IMAGE_INFO","dep_type":"DEPENDENCY","dep_value":"bm@template_reference_image"},)" + regions + "]") << 0;
    QTest::newRow("pos_correct true without a benchmark")
        << QString::fromStdString(tool({ { "pos_correct", "1" } })) << "t"
        << QString::fromStdString("[" + own + R"(,{"name":"pos_correct","type":"zqLocatorContext","dep_type":"NULL","dep_value":""},)" + regions + "]") << 0;
    // The spelling locate_infos is turned into locator_infos, the id that the benchmark's output
    // has in the function file.
    QTest::newRow("pos_correct naming locate_infos")
        << QString::fromStdString(tool({ { "pos_correct", "n9#locate_infos" } })) << "t"
        << QString::fromStdString("[" + own + R"(,{"name":"pos_correct","type":"zqLocatorContext","dep_type":"DEPENDENCY","dep_value":"n9@locator_infos"},)" + regions + "]") << 0;
    QTest::newRow("pos_correct of three parts")
        << QString::fromStdString(tool({ { "pos_correct", "a#b#c" } })) << "t" << "" << -1;
    // Bound inputs come first, so "m" leads although it is declared fourth, and its own default 5
    // is not used. The defaults follow in declared order. "e" has a blank default and is left out,
    // while " NULL:x " gives an input of type NULL.
    QTest::newRow("benchmark defaults")
        << QString::fromStdString(bench) << "bm"
        << QString::fromStdString(R"([{"name":"m","type":"int","dep_type":"DEPENDENCY","dep_value":"SRC"},{"name":"img","type":"ZQ_IMAGE_INFO","dep_type":"DEPENDENCY","dep_value":"SRC"},{"name":"zqKitOutPutRlst","type":"int","dep_type":"FIXED","dep_value":"1"},{"name":"n","type":"int","dep_type":"NULL","dep_value":""},{"name":"bound","type":"ZQ_IMAGE_INFO","dep_type":"FIXED","dep_value":"5"},)" + roi + "]") << 0;
}

void TestZqWorkflow::inputBindings()
{
    QFETCH(QString, nodes);
    QFETCH(QString, uuid);
    QFETCH(QString, inputs);
    QFETCH(int, rc);
    const Run run = convert(solution(workflow("<Nodes>" + nodes.toStdString() + "</Nodes>")));
    QCOMPARE(run.call.rc, 0);
    const Json document = readJson(run.workflow);
    if (rc != 0) {
        QVERIFY(document.is_null());
        QVERIFY(contains(run.call.out, "dep_value_vec.size()!= 2;\n"));
        return;
    }
    // Without this flag the test would pass when no node had the wanted uuid, because the
    // comparison would never run.
    bool seen = false;
    for (const Json &n : document["workflows"][0]["nodes"])
        if (n["uuid"] == uuid.toStdString()) {
            QCOMPARE(QString::fromStdString(n["inputs"].dump()), inputs);
            seen = true;
        }
    QVERIFY(seen);
}

void TestZqWorkflow::regionsAndJudgment()
{
    // An entry reads number#shape#coordinates. The number is dropped, and "3#bad" has too few
    // parts and is left out. The uuid "t2" appears twice to show which text wins; "e" has no text
    // and the last SOI no uuid, which gives the two skip messages below.
    const std::string rois = "<ROIs><ROI><Node Uuid=\"t\">1#rect#1,2,3,4;2#circle#5,6,7;3#bad</Node>"
                             "<Node Uuid=\"other\">1#rect#9,9,9,9;2#line#8,8</Node><Node Uuid=\"t2\">dup</Node>"
                             "<Node Uuid=\"t2\">1#rect#0,0,1,1</Node><Node Uuid=\"e\"/></ROI>"
                             "<TOI><Node Uuid=\"t\">1#rect#5,5,6,6#x</Node></TOI>"
                             "<SOI><Node Uuid=\"s\">1#rect#0,0,2,2;2#rect#3,3,4,4</Node><Node>no uuid</Node></SOI></ROIs>";
    // "zeta" is listed first and has no range, "len" has just a status, and "noscore" has neither
    // ending. This shows the sorting by name, the empty range and the dropping of other
    // parameters.
    const std::string judgment = group("ID_Group_ResultJudgment",
        { { "zeta_status", "1" }, { "area_range", "10,20" }, { "area_status", "1" }, { "len_status", "0" }, { "noscore", "1" } });
    const std::string nodes = "<Nodes>"
        + node("tool", "t", page(group("ID_Group_Area", { { "zqKitTargetReference", "ignored" } }) + judgment))
        + node("tool", "t2", page(group("ID_Group_Area", { { "zqKitROI", "other#2" }, { "zqKitSOI", "s#2" } })))
        + node("tool", "t3", page(group("ID_Group_Area", { { "zqKitROI", "n#dynamic_roi" }, { "zqKitSOI", "SOI#keep" }, { "zqKitTargetReference", "1#r#1;" } })))
        + "</Nodes>";
    const Run run = convert(solution(workflow(rois + nodes)));
    QCOMPARE(run.call.rc, 0);
    QVERIFY(contains(run.call.out, "Skipping an empty ROI Node.\nSkipping an empty SOI Node.\n"));
    const Json document = readJson(run.workflow);
    const Json &n = document["workflows"][0]["nodes"];
    // Joins type and value with a blank, so an input without a value reads "NULL " with the blank
    // at the end. "absent" keeps a missing input apart from an unbound one.
    auto value = [&](int i, const char *name) {
        for (const Json &input : n[i]["inputs"])
            if (input["name"] == name)
                return QString::fromStdString(input["dep_type"].get<std::string>() + " " + input["dep_value"].get<std::string>());
        return QString("absent");
    };
    QCOMPARE(value(0, "zqKitROI"), QString("FIXED rect#1,2,3,4;circle#5,6,7"));
    QCOMPARE(value(0, "zqKitTOI"), QString("FIXED rect#5,5,6,6"));
    // The target reference takes the node's TOI text, in place of the "ignored" that its group
    // holds.
    QCOMPARE(value(0, "zqKitTargetReference"), QString("FIXED rect#5,5,6,6"));
    QCOMPARE(value(0, "zqKitSOI"), QString("NULL "));
    QCOMPARE(QString::fromStdString(n[0]["result_judgment"].get<std::string>()),
        QString("id:area,status:1,range:10,20;id:len,status:0,range:;id:zeta,status:1,range:;"));
    // The node's own ROI also wins over the parameter "other#2".
    QCOMPARE(value(1, "zqKitROI"), QString("FIXED rect#0,0,1,1")); // the second text of t2
    // "s#2" picks the second region drawn for node "s" and puts SOI# in front. For the third node,
    // "SOI#keep" already has that form and stays as it is.
    QCOMPARE(value(1, "zqKitSOI"), QString("FIXED SOI#rect#3,3,4,4"));
    QVERIFY(!n[1].contains("result_judgment"));
    // A dynamic ROI is produced by another node while running, so it is written as a dependency
    // and not as fixed coordinates.
    QCOMPARE(value(2, "zqKitROI"), QString("DEPENDENCY n@dynamic_roi"));
    QCOMPARE(value(2, "zqKitSOI"), QString("FIXED SOI#keep"));
    QCOMPARE(value(2, "zqKitTargetReference"), QString("FIXED 1#r#1"));
    QCOMPARE(value(2, "zqKitTOI"), QString("NULL "));
}

void TestZqWorkflow::loopAndConditionNodes()
{
    // The counter is a text and the timer a number, since both forms must come out as text. The
    // loop object has just a source and the selector is empty, so their other members must come
    // from defaults.
    const std::string loopConfig = R"({"conditions": {"counter": "5", "timer": 2.5, "condition": "NULL"}, "loop_object": {"source": "a#b#c"}, "selector": {}})";
    const std::string loop = "<Node Method=\"zqLoopNode\" Uuid=\"L\"><Property>" + page(group("g", { { "cfg", loopConfig } }))
        + "</Property><Nodes>" + node("plain", "in-loop", page(group("", { { "k", "1" } }))) + "</Nodes></Node>";
    const std::string badBranch = "<Node Method=\"zqConditionNode\" Uuid=\"C\"><Property>" + page(group("g", { { "c", "not json" } }))
        + "</Property><Nodes Method=\"zqOther\"><Property/></Nodes></Node>";
    // The configuration has no logics, the first Nodes element is an ELSE branch with one node,
    // and the second has no attributes. It should give an empty logics list, one described branch
    // and a null.
    const std::string noLogic = "<Node Method=\"zqConditionNode\" Uuid=\"C\"><Property>" + page(group("g", { { "c", "{}" } }))
        + "</Property><Nodes Method=\"zqBranchNode\" DisplayName=\"ELSE\"><Property/>"
        + node("plain", "in-else", page("")) + "</Nodes><Nodes/></Node>";
    Run run = convert(solution(workflow("<Nodes>" + loop + noLogic + "</Nodes>")));
    QCOMPARE(run.call.rc, 0);
    // Has to be a copy: the document returned by readJson is a temporary, and a reference into it
    // would dangle after this statement.
    const Json nodes = readJson(run.workflow)["workflows"][0]["nodes"];
    // The number 2.5 is written with six decimals. A condition of "NULL" keeps that text but still
    // has the type DEPENDENCY, while counter and timer are FIXED.
    QCOMPARE(QString::fromStdString(nodes[0]["loop_method"].dump()),
        QString(R"({"counter_type":"FIXED","counter_value":"5","timer_type":"FIXED","timer_value":"2.500000","condition_type":"DEPENDENCY","condition_value":"NULL"})"));
    QCOMPARE(QString::fromStdString(nodes[0]["loop_object"].dump()),
        QString(R"({"mode":"LOCATION","current_output":"current_locator","source":"a@b.c"})"));
    QCOMPARE(QString::fromStdString(nodes[0]["selector"].dump()), QString(R"({"metric":"","rule":"MAX"})"));
    // The configuration is taken apart into the members above and is also kept word for word as
    // the node's input.
    QCOMPARE(nodes[0]["inputs"][0]["dep_value"].get<std::string>(), loopConfig);
    // Nodes of a loop stay nested under it. Those of a condition branch go into the workflow's own
    // list behind the condition node, so "in-else" is found at index 2 and points back with
    // "C@ELSE".
    QCOMPARE(nodes[0]["loop_nodes"]["nodes"][0]["uuid"], "in-loop");
    QCOMPARE(QString::fromStdString(nodes[1]["logics"].dump() + nodes[1]["logic_branch"].dump()),
        QString(R"([][{"logic_type":"ELSE","dep_value":"ELSE"},null])"));
    QVERIFY(!nodes[1].contains("conditions"));
    QCOMPARE(nodes[2]["uuid"], "in-else");
    QCOMPARE(nodes[2]["condition_dep_type"], "DEPENDENCY");
    QCOMPARE(nodes[2]["condition_dep_value"], "C@ELSE");

    // A configuration that is not JSON loses the workflow and so the whole content, yet the call
    // returns 0; the error text is the sign of it.
    run = convert(solution(workflow("<Nodes>" + badBranch + "</Nodes>")));
    QCOMPARE(run.call.rc, 0);
    QVERIFY(readJson(run.workflow).is_null());
    QVERIFY2(contains(run.call.err, "JSON parsing error: "), run.call.err.c_str());

    // Three condition outputs combine step by step.
    const std::string logic = R"({"logics": [{"id": "L", "op": "AND", "dep_ids": "a|b|c"}]})";
    run = convert(solution(workflow("<Nodes><Node Method=\"zqConditionNode\" Uuid=\"C\"><Property>"
        + page(group("g", { { "c", logic } })) + "</Property></Node></Nodes>")));
    const Json condition = readJson(run.workflow)["workflows"][0]["nodes"][0];
    // Each step joins the previous result with the next name: L_1 is a AND b, L_2 is L_1 AND c.
    // The list as a whole is known by the id "L".
    QCOMPARE(QString::fromStdString(condition["logics"].dump()),
        QString(R"([{"branch":[{"name":"L_1","left":"a","op":"AND","right":"b"},{"name":"L_2","left":"L_1","op":"AND","right":"c"}],"output_name":"L"}])"));
    QVERIFY(!condition.contains("logic_branch"));
}

void TestZqWorkflow::parameterDocument()
{
    // The group "tool" names the node's function and the one without id applies too; the 99 in
    // "otherfunction" must not appear. For "u2", Flags gives the path of groups, with an empty
    // part that is skipped. The "%" and the number behind it are not part of the key.
    const std::string nodes = "<Nodes>"
        + node("tool", "u1", page(group("tool", { { "int-a%0", "5" } }) + group("", { { "char*-name%1", "{\"path\": \"/x\"}" } })
            + group("otherfunction", { { "int-a%0", "99" } })))
        + node("tool", "u2", page("<Group><Param Id=\"char*-p%2\" Flags=\"g1,,g2\">{\"path\": 3}</Param></Group>"))
        + node("plain", "p", page(group("", { { "k", "1" } }))) + "</Nodes>";
    const Run run = convert(solution(workflow(nodes)));
    QCOMPARE(run.call.rc, 0);
    // Values that no parameter sets come from the descriptions: "u2" shows 1 and "none", and the
    // text without a default in "u1" is empty. {"path": 3} is kept whole because its path is not
    // text. The node "plain" has no entry.
    QCOMPARE(QString::fromStdString(readJson(run.params).dump()),
        QString(R"({"case":{"kit":{"tool@u1":{"int-a":5,"char*-name":"/x","g1":{"g2":{"char*-p":""}}},)"
                R"("tool@u2":{"int-a":1,"char*-name":"none","g1":{"g2":{"char*-p":"{\"path\": 3}"}}}}}})"));

    // Nothing described: an empty object.
    const Run empty = convert(solution(workflow("<Nodes>" + node("plain", "p", page("")) + "</Nodes>")));
    QCOMPARE(empty.call.rc, 0);
    QCOMPARE(readFile(empty.params), std::string("{}"));
}

void TestZqWorkflow::phaseTwoFailures_data()
{
    QTest::addColumn<QString>("nodes");
    QTest::addColumn<int>("rc");
    // A part of the message, which keeps apart the failures that share the code -1.
    QTest::addColumn<QString>("line");
    QTest::newRow("invalid description") << QString::fromStdString(node("badtool", "b", page(""))) << -2 << "key_str:Oops  no match!";
    QTest::newRow("function unknown") << QString::fromStdString(node("nofunction", "n", page(""))) << -1 << "Function not found in JSON";
    // The function exists, but its id_map names a key that the descriptions do not contain.
    QTest::newRow("key not found") << QString::fromStdString(node("lost", "l", page(""))) << -1 << "Key 'nowhere' not found";
    QTest::newRow("value does not convert") << QString::fromStdString(node("tool", "t", page(group("", { { "int-a%0", "x" } })))) << -1 << "error:invalid stoi argument";
    // Flags leads through "char*-name", whose value is a text and not a group, so nothing can be
    // stored below it.
    QTest::newRow("value through a text") << QString::fromStdString(node("tool", "t", page("<Group><Param Id=\"int-q\" Flags=\"char*-name\">1</Param></Group>"))) << -1 << "not an object";
}

void TestZqWorkflow::phaseTwoFailures()
{
    QFETCH(QString, nodes);
    QFETCH(int, rc);
    QFETCH(QString, line);
    const Run run = convert(solution(workflow("<Nodes>" + nodes.toStdString() + "</Nodes>")));
    QCOMPARE(run.call.rc, rc);
    // Some of these messages go to standard output and others to the error stream, so both are
    // searched and shown on failure.
    QVERIFY2(contains(run.call.out + run.call.err, line.toStdString()), (run.call.out + run.call.err).c_str());
    QVERIFY(exists(run.workflow)); // written before phase two
    // The parameter document must not appear half written: a failing node means no file at all.
    QVERIFY(!exists(run.params));
}

void TestZqWorkflow::unwritableDocuments()
{
    // A workflow document in a missing folder: phase two still writes its document.
    Run run = convert(solution(workflow("<Nodes/>")), m_dir.filePath("absent/workflow.json").toStdString());
    // The failure of phase one is kept as the return code even though phase two then succeeds.
    QCOMPARE(run.call.rc, -1);
    QVERIFY(contains(run.call.err, "Error opening file for writing: " + run.workflow));
    QVERIFY(exists(run.params));

    // Invalid UTF-8 leaves the old document as it was.
    const std::string old = m_dir.filePath("workflow.json").toStdString();
    writeFile(old, "previous");
    // The uuid holds bytes that are not UTF-8, which the JSON library refuses to write. The old
    // document can only survive if it is not emptied before the new text is complete. keepOld is
    // needed here, or convert itself would delete the file.
    run = convert(solution(workflow("<Nodes/>", "\xff\xfe")), old, true);
    QCOMPARE(run.call.rc, -1);
    QCOMPARE(readFile(old), std::string("previous"));

    // Inputs that cannot be read.
    run = convert("<Solution><Workflows>");
    QCOMPARE(run.call.rc, -1);
    QCOMPARE(run.call.err, std::string("Failed to load XML file!\n"));
    // A lone brace cannot be parsed as JSON; the good descriptions have to be written back before
    // the last case of this test.
    writeFile(m_descriptions, "{");
    run = convert(solution(""));
    QCOMPARE(run.call.rc, -1);
    QVERIFY(contains(run.call.out, "param_description NULL\n"));
    QCOMPARE(zqParamFromKTRStudio2AlgNloh(nullptr), -1);

    // No Workflows at all: no workflow document, an empty parameter document.
    writeFile(m_descriptions, kDescriptions);
    run = convert("<Solution/>");
    QCOMPARE(run.call.rc, 0);
    QVERIFY(!exists(run.workflow));
    QCOMPARE(readFile(run.params), std::string("{}"));
}

void TestZqWorkflow::keyPathThroughAnArray()
{
    // Members in name order, not file order: "a" is searched before "b".
    const zqkit::OJson value = zqkit::OJson::parse(R"({"b": {"k": 1}, "a": [{"y": 2}, {"k": {"k": 3}}]})");
    std::vector<std::string> path;
    QVERIFY(zqkit::findKeyPath(value, "k", path));
    // The search goes depth first and stops at the first hit. Under "a" the first element has no
    // "k", the second has, and its step is written as "[1]". The deeper "k" inside that one is not
    // followed.
    QCOMPARE(path, std::vector<std::string>({ "a", "[1]", "k" }));
    path.clear();
    QVERIFY(!zqkit::findKeyPath(value, "zz", path));
    // Steps taken into "a" and "b" during a search without a hit must have been removed again, or
    // a caller would be left with part of a path.
    QVERIFY(path.empty());
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqWorkflow)
#include "tst_zqworkflow.moc"
