// The OCR converters through the library, with their tables driven on the internals: the
// solution XML, parser configuration words, the application document and the SOP groups.
#include "ocr.h"
#include "zqtest.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>

#include <sstream>

using namespace zqtest;
using Json = nlohmann::ordered_json;

// Drives the OCR converters in both directions and compares what they write with expected texts.
// toSolution turns a SOP text, a locator settings file and an application document into a solution
// XML, which summary reduces to JSON for the checks. The way back goes through
// zqNewOcrConfigToOldOneCombine, which fills two text buffers and updates the application
// document. The tables between document words and numbers are checked directly on the zqkit
// functions. The tests share one temporary folder, so files of one test are still there for the
// next.
class TestZqOcr : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void serviceUnitsChooseTheNodes_data();
    void serviceUnitsChooseTheNodes();
    void numberingAndFlagsAsPythonReadsThem();
    void valueTexts();
    void inputsThatWriteNoSolution();
    void jsonHelpers();
    void readingTheApplicationDocument();
    void dateWords_data();
    void dateWords();
    void defectDetection_data();
    void defectDetection();
    void applicationDocumentUpdates();
    void parserEntries();
    void sopGroups();
    void sopTextAndDocumentAsBefore();

private:
    // Holds the captured call and the path of the XML, not its content. After a failed conversion
    // there may be no file at that path.
    struct Conversion
    {
        Call call;
        std::string xml;
    };
    // An empty aibd stands for a settings file that does not exist, while an empty app falls back
    // to the sample application document. Neither reaches the converter as an empty path.
    Conversion toSolution(const std::string &sop, const std::string &aibd = "{}",
        const std::string &app = "", const char *ng = "NG");
    // Lives as long as the test object, so a file written by one test function or data row is
    // still there in the next. A check that needs a missing file therefore has to use a name that
    // nothing has written before, such as absent_aibd.json or none.json.
    QTemporaryDir m_dir;
    std::string path(const char *name) { return m_dir.filePath(name).toStdString(); }
};

// Qt Test calls this before each test function and, where there is a data table, before each row.
void TestZqOcr::init()
{
    QVERIFY(m_dir.isValid());
}

// Builds a SOP text with one outer object: an inner list becomes a group and each string in it a
// service unit. {{"A"}, {"A", "B"}} gives two groups with one and two units, and an empty list
// still gives an empty sopGroup array.
static std::string sopOf(const std::vector<std::vector<std::string>> &groups)
{
    Json sop = Json::array({ Json::object() });
    sop[0]["sopGroup"] = Json::array();
    for (const auto &units : groups) {
        Json group = { { "ServiceUnits", Json::array() } };
        for (const std::string &u : units)
            group["ServiceUnits"].push_back({ { "name", u } });
        sop[0]["sopGroup"].push_back(group);
    }
    return sop.dump();
}

TestZqOcr::Conversion TestZqOcr::toSolution(
    const std::string &sop, const std::string &aibd, const std::string &app, const char *ng)
{
    Conversion c;
    c.xml = path("solution.xml");
    // Remove the file of an earlier conversion, so that exists() and summary() find the output of
    // this call or nothing.
    QFile::remove(QString::fromStdString(c.xml));
    const std::string aibdPath = aibd.empty() ? path("absent_aibd.json") : path("aibd.json");
    if (!aibd.empty())
        writeFile(aibdPath, aibd);
    const std::string appPath = app.empty() ? samplesDir() + "ocr/ocr_app.json" : app;
    zqOldOcrConfig config {};
    // Fourteen different numbers, so that two swapped settings would show in the XML. The negative
    // one is looked up as GRLENA in valueTexts.
    config.camera = zqCameraSettings { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -14 };
    config.output.runTimeout = 300;
    config.output.ngResultEnable = 1;
    // strncpy writes no terminator when the text fills the whole capacity, so ng has to be shorter
    // than ZQ_NG_TEXT_CAP bytes.
    std::strncpy(config.output.ngResultText, ng, ZQ_NG_TEXT_CAP);
    // config holds bare pointers into appPath, aibdPath, sop and c.xml, so these strings must stay
    // alive and unchanged until the call has returned.
    config.ocrAppPath = appPath.c_str();
    config.aibdSettingsPath = aibdPath.c_str();
    config.sopGroupJson = sop.c_str();
    config.solutionXmlPath = c.xml.c_str();
    c.call = call([&] { return zqOldOCrConfigToNewOneCombine(&config); });
    return c;
}

// Reduces the XML to JSON with a Python script, after xmllint has confirmed that it is well
// formed. The result is null if either program fails or needs more than ten seconds. In a
// "numbered" entry, item 0 is the running number, 1 the parameter id, 2 the groups around it from
// the outside in, 3 the word Id or Flags, and 4 the value.
static Json summary(const std::string &xml)
{
    QProcess lint;
    lint.start("xmllint", { "--noout", QString::fromStdString(xml) });
    if (!lint.waitForFinished(10000) || lint.exitCode() != 0)
        return nullptr;
    QProcess python;
    python.start("python3", { QStringLiteral(VX_TEST_DATA_DIR "/check_ocr_xml.py"), QString::fromStdString(xml) });
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        return nullptr;
    return Json::parse(python.readAllStandardOutput().toStdString());
}

// Writes a node as method@number: ["uuid_OCR","zqOCRParser","3","3",...] becomes "zqOCRParser@3".
static QStringList methods(const Json &s)
{
    QStringList list;
    for (const Json &n : s["nodes"])
        list << QString::fromStdString(n[1].get<std::string>() + "@" + n[3].get<std::string>());
    return list;
}

// Takes the first entry with this id, so an id that occurs in several groups gives the value of
// the earliest one. The word "absent" keeps a parameter that was not written apart from one with
// an empty value.
static std::string numbered(const Json &s, const std::string &key)
{
    for (const Json &p : s["numbered"])
        if (p[1] == key)
            return p[4].get<std::string>();
    return "absent";
}

// An empty aibd column means that the settings file is missing. The out column holds the
// diagnostic lines without the closing success line, which the test adds because it contains the
// path of the XML.
void TestZqOcr::serviceUnitsChooseTheNodes_data()
{
    QTest::addColumn<QString>("sop");
    QTest::addColumn<QString>("aibd");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QString>("out");
    const std::string base = "成功转换配置文件: ";
    // A missing locator and a missing OCR parser each print "ocr_config.empty()", and a missing
    // Digimarc node prints its own line. With the camera alone that makes three lines.
    QTest::newRow("image only")
        << QString::fromStdString(sopOf({ { "NAME_SERVICE_UNIT_GET_IMG" }, { "NAME_SERVICE_UNIT_GET_IMG", "NAME_SERVICE_UNIT_AI_DECODE" } }))
        << "{}" << QStringList({ "zqCamera@1" }) << "absent" << "ocr_config.empty()\nocr_config.empty()\nDigimarc.empty()\n";
    // The settings file does not exist here, yet no error line is expected and the threshold is
    // the default 0.600000, because this unit does not make the converter read the file.
    QTest::newRow("plain decoder alone never opens the file")
        << QString::fromStdString(sopOf({ { "NAME_SERVICE_UNIT_UIMG_DEC" } })) << ""
        << QStringList({ "zqCamera@1", "zqAIBD@2" }) << "0.600000" << "ocr_config.empty()\nDigimarc.empty()\n";
    QTest::newRow("detecting unit reads the file")
        << QString::fromStdString(sopOf({ { "NAME_SERVICE_UNIT_AI_DETECT_BARCODE" } })) << R"({"CONF_THRESH": 0.45})"
        << QStringList({ "zqCamera@1", "zqAIBD@2" }) << "0.450000" << "ocr_config.empty()\nDigimarc.empty()\n";
    QTest::newRow("both units: the file wins")
        << QString::fromStdString(sopOf({ { "NAME_SERVICE_UNIT_UIMG_DEC" }, { "NAME_SERVICE_UNIT_AI_DETECT_BARCODE" } }))
        << R"({"CONF_THRESH": 0.45})" << QStringList({ "zqCamera@1", "zqAIBD@2" }) << "0.450000"
        << "ocr_config.empty()\nDigimarc.empty()\n";
    QTest::newRow("missing settings file gives the defaults")
        << QString::fromStdString(sopOf({ { "NAME_SERVICE_UNIT_AI_DETECT_BARCODE" } })) << ""
        << QStringList({ "zqCamera@1", "zqAIBD@2" }) << "0.600000" << "!readJsonFromFile\nocr_config.empty()\nDigimarc.empty()\n";
    // Number 2 belongs to the locator and stays unused when the locator is absent. The second
    // Digimarc unit adds no second node, and the OCR parser comes before Digimarc although its
    // unit is listed later.
    QTest::newRow("all four, numbers kept per tool")
        << QString::fromStdString(sopOf({ { "NAME_SERVICE_UNIT_DIGIMARC_DEC", "NAME_SERVICE_UNIT_GENERAL_OCR" }, { "NAME_SERVICE_UNIT_DIGIMARC_DEC" } }))
        << "{}" << QStringList({ "zqCamera@1", "zqOCRParser@3", "zqDigimarc@4" }) << "absent" << "ocr_config.empty()\n";
}

void TestZqOcr::serviceUnitsChooseTheNodes()
{
    QFETCH(QString, sop);
    QFETCH(QString, aibd);
    QFETCH(QStringList, nodes);
    QFETCH(QString, conf);
    QFETCH(QString, out);
    const Conversion c = toSolution(sop.toStdString(), aibd.toStdString());
    QCOMPARE(c.call.rc, 0);
    // The error message for a missing settings file contains a path in the temporary folder, so
    // the table has just the marker line. The marker is taken out here and put back behind the
    // full message when the row has an empty aibd, a locator node and a detecting unit.
    QCOMPARE(QString::fromStdString(c.call.out),
        out.remove("!readJsonFromFile\n").prepend(aibd.isEmpty() && nodes.contains("zqAIBD@2") && sop.contains("DETECT")
                ? QString::fromStdString("错误：无法打开文件 '" + path("absent_aibd.json") + "' 进行读取\n!readJsonFromFile\n")
                : QString())
            + QString::fromStdString("成功转换配置文件: " + c.xml + "\n"));
    const Json s = summary(c.xml);
    QVERIFY(!s.is_null());
    QCOMPARE(methods(s), nodes);
    QCOMPARE(QString::fromStdString(numbered(s, "float-CONF_THRESH")), conf);
    if (nodes.contains("zqOCRParser@3"))
        QCOMPARE(QString::fromStdString(numbered(s, "int-apptarget")), QString("1"));
}

// Checks that the parameters are numbered in one unbroken run across the tools, 0 to 93. The
// locator takes 0 to 11, the target 12, the document types 13 to 67, the dates 68 to 83 and the
// singence settings 84 to 93. A parameter added in the middle shifts the numbers of those after
// it.
void TestZqOcr::numberingAndFlagsAsPythonReadsThem()
{
    const Conversion c = toSolution(readFile(samplesDir() + "ocr/sop_group.json"),
        readFile(samplesDir() + "ocr/aibd_settings.json"));
    QCOMPARE(c.call.rc, 0);
    const Json s = summary(c.xml);
    QVERIFY(!s.is_null());
    QCOMPARE(s["root"], "Solution");
    QCOMPARE(s["attributes"].dump(), std::string(R"({"VXVision":"1.0"})"));
    QCOMPARE(s["children"].dump(), std::string(R"(["WorkflowSetting","OutputConfig"])"));
    QCOMPARE(s["nodes"][2].dump(), std::string(R"(["uuid_OCR","zqOCRParser","3","3",["Uuid","DisplayName","Method","Index","Type","DisplayNo"]])"));
    const Json &n = s["numbered"];
    QCOMPARE(n.size(), size_t(94));
    for (std::size_t i = 0; i < n.size(); ++i)
        QCOMPARE(n[i][0].get<std::size_t>(), i);
    QCOMPARE(n[0][1], "char*-dbnn");
    QCOMPARE(n[1][2], "struct-zqAIBDLocateConfig-config");
    QCOMPARE(n[1][3], "Id"); // locator parameters: Id before Flags
    QCOMPARE(n[6][1], "int-DETECTION_1D_OPT");
    QCOMPARE(n[6][4], "1");
    QCOMPARE(n[11][1], "int-memory");
    QCOMPARE(n[12][1], "int-apptarget");
    QCOMPARE(n[13].dump(), std::string(R"([13,"int-passport_used","struct-zqMRDParserConfig-mrd_parser","Flags","1"])"));
    QCOMPARE(n[14][2], "struct-zqMRDParserConfig-mrd_parser,struct-zqMRDParserTypeConfig-type_passport_config");
    // The passport flag is number 13 and its ten check levels follow as 14 to 23. The sex check is
    // the seventh of them, so 14 + 6 = 20. A document type takes eleven numbers, which puts visaA
    // at 24 and the end of the fifth type at 13 + 5 * 11 - 1 = 67.
    QCOMPARE(n[20].dump(), std::string(R"([20,"enum-zqMRDCheckLevel-sex_chk","struct-zqMRDParserConfig-mrd_parser,struct-zqMRDParserTypeConfig-type_passport_config","Flags","3"])"));
    QCOMPARE(n[24][1], "int-visaA_used");
    QCOMPARE(n[67][1], "enum-zqMRDCheckLevel-com_chk");
    QCOMPARE(n[68].dump(), std::string(R"([68,"enum-zqDateOrderTypes-ymd_order_type","struct-zqDateParserConfig-data_parser","Flags","5"])"));
    QCOMPARE(n[72][1], "int-input_deilimeter_slash");
    // The surrounding groups are joined by a comma, the outer one first.
    QCOMPARE(n[72][2], "struct-zqDateParserConfig-data_parser,struct-zqDateInputDelimiterTypes-input_delimiter_types");
    // The dates have ten members, one of them a group of seven delimiter flags. That makes 9 + 7 =
    // 16 numbers, so the last one is 68 + 15 = 83.
    QCOMPARE(n[83].dump(), std::string(R"([83,"char*-date_end","struct-zqDateParserConfig-data_parser","Flags","20291231"])"));
    // The device's singence settings come along (else the vision form's defaults would be
    // written over them on the way back).
    QCOMPARE(n[84].dump(), std::string(R"([84,"char*-dev_config_path","struct-zqRDConfig-RD_parser","Flags","./general_dev_config/gocr_singence_dev_config.json"])"));
    QCOMPARE(n[88].dump(), std::string(R"([88,"char*-user_templates","struct-zqRDConfig-RD_parser","Flags","/data/templates/lot.tmpl"])"));
    QCOMPARE(n[89][4], "1");
    QCOMPARE(n[91][1], "int-max_char_width");
    QCOMPARE(n[91][4], "40");
    QCOMPARE(n[93].dump(), std::string(R"([93,"char*-unknown_marker","struct-zqRDConfig-RD_parser","Flags","?"])"));

    // A singence entry with members of unexpected kinds: those are left out, the rest comes
    // along, and the conversion still succeeds.
    Json app = Json::parse(readFile(samplesDir() + "ocr/ocr_app.json"));
    for (Json &entry : app["apps"])
        if (entry["type_name"] == "singence") {
            // The four values have the wrong kind for their member: text for a flag and for a
            // number, a number for a word and for a path.
            entry["user_config"]["use_max_char_width"] = "yes";
            entry["user_config"]["max_char_width"] = "40";
            entry["user_config"]["regex_config"]["match_type"] = 2;
            entry["dev_config_path"] = 7;
        }
    writeFile(path("odd_app.json"), app.dump());
    const Conversion odd = toSolution(readFile(samplesDir() + "ocr/sop_group.json"),
        readFile(samplesDir() + "ocr/aibd_settings.json"), path("odd_app.json"));
    QCOMPARE(odd.call.rc, 0);
    const Json o = summary(odd.xml);
    QVERIFY(!o.is_null());
    for (const char *left : { "int-use_max_char_width", "int-max_char_width", "enum-zqOCRRegexType-regex_type",
             "char*-dev_config_path" })
        QCOMPARE(numbered(o, left), std::string("absent"));
    QCOMPARE(numbered(o, "char*-user_templates"), std::string("/data/templates/lot.tmpl"));
    QCOMPARE(numbered(o, "int-min_char_width"), std::string("4"));
    // s still holds the summary of the first conversion, not that of the odd document. The
    // timeout, the enable flag and the NG text are the ones toSolution sets, and the NG text
    // carries quotes of its own inside the value.
    QCOMPARE(s["output"].dump(),
        std::string(R"([["image_saveenable","0"],["image_saveformat","JPG"],["image_savestrategy","ALL"],["output_image","uuid_sop#uuid_Camera.ZQ_INPUT_IMAGE"],["ngresult_enable","1"],["ngresult_text","\"NG\""],["run_timeout","300"]])"));
}

void TestZqOcr::valueTexts()
{
    // Without the locator the parser's first number is 0; quotes and 63 bytes of NG text.
    const std::string ng63(63, 'q');
    Conversion c = toSolution(sopOf({ { "NAME_SERVICE_UNIT_GENERAL_OCR" } }), "{}", "", "say \"no\"");
    Json s = summary(c.xml);
    // With the locator present this parameter has number 12. Without it no numbers are held back,
    // unlike the node numbers, which keep their gap.
    QCOMPARE(s["numbered"][0][1], "int-apptarget");
    QCOMPARE(s["numbered"][0][0], 0);
    // The text is wrapped in quotes and the quotes inside it get a backslash, so say "no" is
    // written as "say \"no\"".
    QCOMPARE(s["output"][5][1], "\"say \\\"no\\\"\"");
    c = toSolution(sopOf({ { "NAME_SERVICE_UNIT_GET_IMG" } }), "{}", "", ng63.c_str());
    QCOMPARE(summary(c.xml)["output"][5][1], "\"" + ng63 + "\"");
    // On-flags, integers and reals from the settings file.
    c = toSolution(sopOf({ { "NAME_SERVICE_UNIT_AI_DETECT_BARCODE" } }),
        R"({"DETECTION_QUICKLY_OPT": "ON", "DETECTION_1D_OPT": "on", "CONF_THRESH": 1, "AIBD_LOG_LVL": 2.9, "CLASSIFY_2D_OPT": true})");
    s = summary(c.xml);
    // "ON" gives 1, while "on" and true both give 0. The integer 1 is written as a real with six
    // decimals, and 2.9 is cut to 2 rather than rounded. A member that the file leaves out keeps
    // its default, here 0.100000.
    QCOMPARE(numbered(s, "int-DETECTION_QUICKLY_OPT"), std::string("1"));
    QCOMPARE(numbered(s, "int-DETECTION_1D_OPT"), std::string("0"));
    QCOMPARE(numbered(s, "int-CLASSIFY_2D_OPT"), std::string("0"));
    QCOMPARE(numbered(s, "float-CONF_THRESH"), std::string("1.000000"));
    QCOMPARE(numbered(s, "int-AIBD_LOG_LVL"), std::string("2"));
    QCOMPARE(numbered(s, "float-NMS_THRESH"), std::string("0.100000"));
    // Camera values are copied unchanged into their groups.
    QVERIFY(contains(readFile(c.xml), "<Param Id=\"GRLENA\">-14</Param>"));
}

// Separates two kinds of bad input. Some end the conversion with 1 and leave no file. A SOP
// document of the wrong shape is reported on stderr, but the call still returns 0.
void TestZqOcr::inputsThatWriteNoSolution()
{
    struct Case
    {
        const char *name;
        std::string sop, aibd;
        int rc;
        // A piece of the expected stderr text, not the whole of it.
        const char *err;
    } cases[] = {
        { "not JSON", "[{", "{}", 1, "zqOldOCrConfigToNewOneCombine: " },
        { "a number where a real is expected", sopOf({ { "NAME_SERVICE_UNIT_AI_DETECT_BARCODE" } }),
            R"({"CONF_THRESH": "abc"})", 1, "not a number where a real number is written" },
    };
    for (const Case &k : cases) {
        const Conversion c = toSolution(k.sop, k.aibd);
        QCOMPARE(c.call.rc, k.rc);
        QVERIFY2(contains(c.call.err, k.err), c.call.err.c_str());
        // toSolution removed the file beforehand, so a file found here would have been written by
        // this very call.
        QVERIFY2(!exists(c.xml), k.name);
    }
    // A wrong-kind SOP document still gives the camera and the output configuration.
    Conversion c = toSolution(R"([{"sopGroup": {}}])");
    QCOMPARE(c.call.rc, 0);
    QCOMPARE(c.call.err, std::string("sopGroup is not an array\n"));
    // Here the outer value is an object instead of an array. The error is caught and reported, and
    // the return value stays 0.
    c = toSolution(R"({"sopGroup": []})");
    QCOMPARE(c.call.rc, 0);
    QVERIFY2(contains(c.call.err, "Error parsing JSON: "), c.call.err.c_str());
    // An OCR application document of the wrong shape ends the conversion unsaved.
    writeFile(path("app.json"), R"({"apptarget": "date", "apps": [{"type_name": "date", "user_config": {"year_bits": 4}}]})");
    c = toSolution(sopOf({ { "NAME_SERVICE_UNIT_GENERAL_OCR" } }), "{}", path("app.json"));
    // year_bits is the number 4 where the document should have a word. The failure comes up while
    // the parser configuration is built, before the XML is saved.
    QCOMPARE(c.call.rc, 1);
    QVERIFY(!exists(c.xml));
    // A folder that cannot take the file.
    zqOldOcrConfig config {};
    const std::string sop = sopOf({});
    config.sopGroupJson = sop.c_str();
    config.ocrAppPath = config.aibdSettingsPath = "x";
    // Nothing can be created at this place under /proc, not even by root, so the save fails
    // whichever account runs the test.
    config.solutionXmlPath = "/proc/no/such/solution.xml";
    const Call saved = call([&] { return zqOldOCrConfigToNewOneCombine(&config); });
    QCOMPARE(saved.rc, 1);
    // Compared as a whole: the failed save must be the one message on stderr.
    QCOMPARE(saved.err, std::string("错误：保存XML文件失败\n"));
    QCOMPARE(zqOldOCrConfigToNewOneCombine(nullptr), 1);
}

void TestZqOcr::jsonHelpers()
{
    const Json keys = Json::parse(R"({"struct-zqOCRParserConfig": {}, "other": 1})");
    QCOMPARE(zqkit::findKeyWithPrefix(keys, "struct-zqOCRParserConfig"), std::string("struct-zqOCRParserConfig"));
    // The prefix has to stand at the start of the key. The name occurs inside the first key, but
    // after "struct-", so nothing is found.
    QCOMPARE(zqkit::findKeyWithPrefix(keys, "zqOCRParserConfig"), std::string());
    // An empty prefix fits the first key. Json keeps insertion order here, so that is the key
    // written first in the text.
    QCOMPARE(zqkit::findKeyWithPrefix(keys, ""), std::string("struct-zqOCRParserConfig"));
    QCOMPARE(zqkit::findKeyWithPrefix(Json::array(), "x"), std::string());
    // An empty array has no elements to look at and gives an empty text, but an element of [1] has
    // no key, and asking for one throws.
    QVERIFY_EXCEPTION_THROWN(zqkit::findKeyWithPrefix(Json::parse("[1]"), "x"), nlohmann::ordered_json::invalid_iterator);

    writeFile(path("two.json"), R"({"a": 1} {"b": 2})");
    Json first;
    // Reading stops after the first value, so the second object behind it is not an error.
    QVERIFY(zqkit::readJsonFromFile(first, path("two.json")));
    QCOMPARE(first.dump(), std::string(R"({"a":1})"));
    for (const char *text : { "", "{\"a\": " }) {
        writeFile(path("cut.json"), text);
        // readJsonFromFile returns true on success, so an rc of 0 means failure here, the opposite
        // of the converters.
        const Call c = call([&] { Json j; return int(zqkit::readJsonFromFile(j, path("cut.json"))); });
        QCOMPARE(c.rc, 0);
        QVERIFY2(c.out.rfind("错误：解析JSON文件失败 - ", 0) == 0, c.out.c_str());
    }
    // Blanks go before the parse: values and messages as the stream reader gave them, also
    // where a blank separates two tokens or stands inside a string.
    const char *const texts[] = { "[1 2]", "1 2", "{\"a\" : [ true , false ] }", "\"a b\"", "{\"k\": \"x \\\" y\" , \"z\" : 1}",
        "tru e", " \t\r\n{ }\n", "{\"a\": 1}\n\ntrailing", "[1,\n 2,]", "{\"a\":\n \"unterminated", "{\"s\": \"tab\there\"}",
        "[\"\\\\\" , 1]", "12 ,", "{ \"a\" : nul l }", "-  1", "[ \"\\", "{\"deep\": [[ [ {\"x\" : \" \" } ] ]] }" };
    // Parsing the same text from a stream gives the reference, either a value or an error message.
    // The messages contain line and column, so handling the blanks first must not move the
    // reported position: "[1,\n 2,]" has to fail on its second line.
    for (const char *text : texts) {
        std::string before;
        try {
            std::istringstream in(text);
            Json value;
            in >> value;
            before = "value " + value.dump();
        } catch (const std::exception &e) {
            before = std::string("错误：解析JSON文件失败 - ") + e.what() + "\n";
        }
        writeFile(path("blanks.json"), text);
        Json value;
        const Call c = call([&] { return int(zqkit::readJsonFromFile(value, path("blanks.json"))); });
        // On success the values are compared, on failure the printed message. Both carry a
        // different beginning, so a text that parses on one side and fails on the other is noticed
        // too.
        QVERIFY2((c.rc ? "value " + value.dump() : c.out) == before, text);
    }
    const Call missing = call([&] { Json j; return int(zqkit::readJsonFromFile(j, path("none.json"))); });
    QCOMPARE(missing.out, "错误：无法打开文件 '" + path("none.json") + "' 进行读取\n");

    Json ordered = Json::object();
    ordered["b"] = 1;
    ordered["a"] = Json::array({ true, nullptr });
    char buffer[32];
    // Filled with 'x' so that a missing terminator would show in the comparison below.
    std::memset(buffer, 'x', sizeof buffer);
    zqkit::dumpJsonToBuffer(ordered, buffer, sizeof buffer, "t");
    QCOMPARE(std::string(buffer), std::string(R"({"b":1,"a":[true,null]})"));
    // The text has 23 characters, so ten bytes cannot hold it. The function throws instead of
    // cutting it short.
    QVERIFY_EXCEPTION_THROWN(zqkit::dumpJsonToBuffer(ordered, buffer, 10, "t"), zqkit::DoesNotFit);
}

void TestZqOcr::readingTheApplicationDocument()
{
    // Missing file: exactly the defaults.
    const Call missing = call([&] {
        const Json tree = zqkit::buildGeneralOcrParserConfig(path("none.json"));
        const Json &c = tree["zqGeneralOCRParser"]["struct-zqOCRParserConfig"];
        // The lambda returns 1 when the defaults match, so here an rc of 1 is the good result. The
        // three members are the target, the dates and the document checks; the singence group is
        // not among the defaults.
        return int(c["int-apptarget"] == 0 && c["struct-zqDateParserConfig-data_parser"]["enum-zqDateDayBits-day_bits"] == 6
            && c["struct-zqDateParserConfig-data_parser"]["char*-date_end"] == "20301231" && c.size() == 3
            && c["struct-zqMRDParserConfig-mrd_parser"].size() == 10);
    });
    QCOMPARE(missing.rc, 1);
    // The marker line is 18 bytes long. Longer output means that another message stands before it.
    QVERIFY(missing.out.size() > 18 && missing.out.substr(missing.out.size() - 18) == "!readJsonFromFile\n");

    const std::pair<const char *, int> targets[] = { { R"("apptarget": "machine_readable_document",)", 0 },
        { R"("apptarget": "date",)", 1 }, { R"("apptarget": "general",)", 2 }, { R"("apptarget": "singence",)", 3 },
        { R"("apptarget": "other",)", 1 }, { R"("apptarget": 3,)", 1 }, { "", 1 } };
    // An unknown word, a number and a missing member read as 1, the same as "date". This differs
    // from a missing file, for which the target is 0.
    for (const auto &[member, value] : targets) {
        writeFile(path("app.json"), std::string("{") + member + R"("apps": []})");
        const Json tree = zqkit::buildGeneralOcrParserConfig(path("app.json"));
        QCOMPARE(tree["zqGeneralOCRParser"]["struct-zqOCRParserConfig"]["int-apptarget"].get<int>(), value);
    }

    writeFile(path("app.json"), R"({"apps": [
        {"type_name": "machine_readable_document", "user_config": {"vertify_config": [
            {"document_name": "visa-b", "used": true, "zone": [{"name": "sex", "level": "high"}, {"name": "identifier", "level": "low"}, {"name": "nationality", "level": "HIGH"}]},
            {"document_name": "swiss-driver-id", "used": false},
            {"document_name": "td2", "used": false, "zone": []}]}},
        {"type_name": 5}]})");
    // The entry whose type_name is a number must be passed over without an error.
    const Json tree = zqkit::buildGeneralOcrParserConfig(path("app.json"));
    const Json &mrd = tree["zqGeneralOCRParser"]["struct-zqOCRParserConfig"]["struct-zqMRDParserConfig-mrd_parser"];
    QCOMPARE(mrd["int-visaB_used"], 1);
    QCOMPARE(mrd["int-TD2_used"], 0);
    // "high" is 3 and "low" is 1. "HIGH" is not recognised because of its case and gives 2, the
    // same as the fields that the zone does not list. The identifier ends up in pn_chk.
    QCOMPARE(QString::fromStdString(mrd["struct-zqMRDParserTypeConfig-type_visaB_config"].dump()),
        QString(R"({"enum-zqMRDCheckLevel-dc_chk":2,"enum-zqMRDCheckLevel-is_chk":2,"enum-zqMRDCheckLevel-name_chk":2,"enum-zqMRDCheckLevel-pn_chk":1,"enum-zqMRDCheckLevel-nat_chk":2,"enum-zqMRDCheckLevel-dob_chk":2,"enum-zqMRDCheckLevel-sex_chk":3,"enum-zqMRDCheckLevel-doe_chk":2,"enum-zqMRDCheckLevel-opt_chk":2,"enum-zqMRDCheckLevel-com_chk":2})"));
    // TD2 is listed but not used, and passport is not listed at all. In both cases the levels stay
    // 0 instead of the 2 that a used document gets.
    QCOMPARE(mrd["struct-zqMRDParserTypeConfig-type_TD2_config"]["enum-zqMRDCheckLevel-sex_chk"], 0);
    QCOMPARE(mrd["struct-zqMRDParserTypeConfig-type_passport_config"]["enum-zqMRDCheckLevel-sex_chk"], 0);

    // A "used" that is not a boolean cannot be converted.
    writeFile(path("app.json"), R"({"apps": [{"type_name": "machine_readable_document", "user_config": {"vertify_config": [{"document_name": "swiss-driver-id", "used": "yes"}]}}]})");
    // The text "yes" is not turned into a flag. The exception leaves buildGeneralOcrParserConfig,
    // so callers have to be ready for it.
    QVERIFY_EXCEPTION_THROWN(zqkit::buildGeneralOcrParserConfig(path("app.json")), std::exception);
}

// userConfig is a bare JSON member that the test puts between braces. The value and written
// columns hold dumped JSON, so a text has quotes of its own there. Several inputs can lead to the
// same number, so the word written back may differ from the one read: "3-bits" is read as 0 and
// comes back as "both".
void TestZqOcr::dateWords_data()
{
    QTest::addColumn<QString>("userConfig");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written"); // the word(s) the writer gives back for that value
    const char *order = "enum-zqDateOrderTypes-ymd_order_type";
    const char *day = "enum-zqDateDayBits-day_bits";
    // The words are combined as bits: the full set is 7, and the two words without "mmddyy" give
    // 5. The writer uses its own order, so "yymmdd" comes first although the input has it second.
    QTest::newRow("order two words") << R"("order_type": ["ddmmyy", "yymmdd"])" << order << "5" << R"(["yymmdd","ddmmyy"])";
    // With no bit set, the writer lists the three orders instead of an empty array.
    QTest::newRow("order empty") << R"("order_type": [])" << order << "0" << R"(["yymmdd","ddmmyy","mmddyy"])";
    QTest::newRow("order all") << R"("order_type": ["yymmdd", "all"])" << order << "7" << R"(["all"])";
    QTest::newRow("order not a list") << R"("order_type": "yymmdd")" << order << "0" << R"(["yymmdd","ddmmyy","mmddyy"])";
    // "any" in a list gives 6, but the three single words give 7, and so does "any" as a plain
    // text. The writer returns ["any"] for 6 and for 7.
    QTest::newRow("day any") << R"("day_bits": ["any"])" << day << "6" << R"(["any"])";
    QTest::newRow("day all three") << R"("day_bits": ["none", "1-bits", "2-bits"])" << day << "7" << R"(["any"])";
    // "none" beats "any" when both are listed, so the result is 0 and not 6.
    QTest::newRow("day none and any") << R"("day_bits": ["none", "any"])" << day << "0" << R"(["none"])";
    QTest::newRow("day two") << R"("day_bits": ["2-bits", "1-bits"])" << day << "5" << R"(["1-bits","2-bits"])";
    QTest::newRow("day not a list") << R"("day_bits": "any")" << day << "7" << R"(["any"])";
    QTest::newRow("year both") << R"("year_bits": "both")" << "enum-zqDateYearBits-year_bits" << "6" << R"("both")";
    QTest::newRow("year other") << R"("year_bits": "3-bits")" << "enum-zqDateYearBits-year_bits" << "0" << R"("both")";
    // The spelling "2-bit" is read like "2-bits", and the writer gives back the longer form.
    QTest::newRow("month 2-bit") << R"("month_bits": "2-bit")" << "enum-zqDateMonthBits-month_bits" << "2" << R"("2-bits")";
    QTest::newRow("month 2-bits") << R"("month_bits": "2-bits")" << "enum-zqDateMonthBits-month_bits" << "2" << R"("2-bits")";
    // An unknown month word gives 3, while an unknown year word gives 0. Both are written back as
    // "both".
    QTest::newRow("month other") << R"("month_bits": "x")" << "enum-zqDateMonthBits-month_bits" << "3" << R"("both")";
    QTest::newRow("output colon") << R"("output_delimiter": "colon")" << "enum-zqDateDelimiterTypes-output_delimiter_type" << "9" << R"("colon")";
    QTest::newRow("output other") << R"("output_delimiter": "pipe")" << "enum-zqDateDelimiterTypes-output_delimiter_type" << "0" << R"("none")";
    QTest::newRow("pad end") << R"("pad_day": "end-of-month")" << "enum-zqDatePadDayType-pad_day_type" << "2" << R"("end-of-month")";
    QTest::newRow("pad other") << R"("pad_day": "x")" << "enum-zqDatePadDayType-pad_day_type" << "0" << R"("none")";
    QTest::newRow("prefix") << R"("year_prefix": "19")" << "char*-year_prefix" << R"("19")" << R"("19")";
    QTest::newRow("interval") << R"("date_interval": {"start": "a", "end": "b"})" << "char*-date_start" << R"("a")" << R"({"start":"a","end":"b"})";
    // "pipe" is unknown and is dropped without spoiling the known words around it. The flags are
    // compared as dumped text, so spelling and order of the keys count.
    QTest::newRow("delimiters") << R"("input_delimiter": ["dot", "chi", "pipe"])" << "struct-zqDateInputDelimiterTypes-input_delimiter_types"
                                << R"({"int-input_deilimeter_slash":0,"int-input_delimeter_space":0,"int-input_delimeter_dot":1,"int-input_delimeter_minus":0,"int-input_delimeter_colon":0,"int-input_delimeter_chi":1,"int-input_delimeter_eng":0})"
                                << R"(["dot","chi"])";
    QTest::newRow("delimiters all") << R"("input_delimiter": ["all"])" << "struct-zqDateInputDelimiterTypes-input_delimiter_types"
                                    << R"({"int-input_deilimeter_slash":1,"int-input_delimeter_space":1,"int-input_delimeter_dot":1,"int-input_delimeter_minus":1,"int-input_delimeter_colon":1,"int-input_delimeter_chi":1,"int-input_delimeter_eng":1})"
                                    << R"(["slash","space","dot","minus","colon","chi","eng"])";
    // A single word outside a list sets no flag. A group without flags is written back as ["all"],
    // whereas the row above, with seven flags set, is written as seven words.
    QTest::newRow("delimiter as one word") << R"("input_delimiter": "dot")" << "struct-zqDateInputDelimiterTypes-input_delimiter_types"
                                           << R"({"int-input_deilimeter_slash":0,"int-input_delimeter_space":0,"int-input_delimeter_dot":0,"int-input_delimeter_minus":0,"int-input_delimeter_colon":0,"int-input_delimeter_chi":0,"int-input_delimeter_eng":0})"
                                           << R"(["all"])";
}

void TestZqOcr::dateWords()
{
    QFETCH(QString, userConfig);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, written);
    writeFile(path("app.json"), R"({"apps": [{"type_name": "date", "user_config": {)" + userConfig.toStdString() + "}}]}");
    const Json tree = zqkit::buildGeneralOcrParserConfig(path("app.json"));
    const Json config = tree["zqGeneralOCRParser"]["struct-zqOCRParserConfig"];
    const Json &date = config["struct-zqDateParserConfig-data_parser"];
    QCOMPARE(QString::fromStdString(date[key.toStdString()].dump()), value);
    // A row may change its own member, but it must not add or remove one.
    QCOMPARE(date.size(), size_t(10)); // the other members keep their place and default
    if (!userConfig.contains("day_bits"))
        QCOMPARE(date["enum-zqDateDayBits-day_bits"], 6);

    // The writer turns the value back into words.
    Json document = Json::object();
    // The document starts as an empty object, so the writer has to create the apps array and its
    // first entry.
    zqkit::writeDateAppEntry(document, config);
    const Json &u = document["apps"][0]["user_config"];
    // Leads from a parser key to the member of the document that holds the same setting. at()
    // throws for a key that is not listed, so a data row with a new key needs an entry here.
    static const std::map<std::string, std::string> members = { { "enum-zqDateOrderTypes-ymd_order_type", "order_type" },
        { "enum-zqDateDayBits-day_bits", "day_bits" }, { "enum-zqDateYearBits-year_bits", "year_bits" },
        { "enum-zqDateMonthBits-month_bits", "month_bits" }, { "enum-zqDateDelimiterTypes-output_delimiter_type", "output_delimiter" },
        { "enum-zqDatePadDayType-pad_day_type", "pad_day" }, { "char*-year_prefix", "year_prefix" },
        { "char*-date_start", "date_interval" }, { "struct-zqDateInputDelimiterTypes-input_delimiter_types", "input_delimiter" } };
    QCOMPARE(QString::fromStdString(u[members.at(key.toStdString())].dump()), written);
}

// The answer is 1 for target 3 with the enable flag at 1, 0 for other numbers, and -1 for a
// malformed location or target. The template path is handed out with 0 as well as with 1 and stays
// empty with -1.
void TestZqOcr::defectDetection_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("templates");
    QTest::newRow("on") << "3" << "1" << "zqGeneralOCRAppConfig,struct-zqOCRParserConfig" << 1 << "/t/a.tmpl";
    QTest::newRow("enable 2") << "3" << "2" << "zqGeneralOCRAppConfig,struct-zqOCRParserConfig" << 0 << "/t/a.tmpl";
    QTest::newRow("target 2") << "2" << "1" << "zqGeneralOCRAppConfig,struct-zqOCRParserConfig" << 0 << "/t/a.tmpl";
    // The target is cut to an integer, so 3.9 counts as 3. true counts as 1, which is not the
    // wanted target in the next row but does switch the enable flag on in the row after it.
    QTest::newRow("real target cut") << "3.9" << "1" << "zqGeneralOCRAppConfig,struct-zqOCRParserConfig" << 1 << "/t/a.tmpl";
    QTest::newRow("true target is 1") << "true" << "1" << "zqGeneralOCRAppConfig,struct-zqOCRParserConfig" << 0 << "/t/a.tmpl";
    QTest::newRow("blanks around names") << "3" << "true" << "  zqGeneralOCRAppConfig ,  struct-zqOCRParserConfig " << 1 << "/t/a.tmpl";
    QTest::newRow("three names") << "3" << "1" << "a,b,c" << -1 << "";
    QTest::newRow("no comma") << "3" << "1" << "a" << -1 << "";
    QTest::newRow("only comma last") << "3" << "1" << "a," << -1 << "";
    QTest::newRow("only comma first") << "3" << "1" << ",b" << -1 << "";
    QTest::newRow("target not a number") << "\"3\"" << "1" << "zqGeneralOCRAppConfig,struct-zqOCRParserConfig" << -1 << "";
}

void TestZqOcr::defectDetection()
{
    QFETCH(QString, target);
    QFETCH(QString, enable);
    QFETCH(QString, location);
    QFETCH(int, rc);
    QFETCH(QString, templates);
    // target and enable are put in as raw JSON, so a row can supply a number, true or a quoted
    // text.
    const std::string json = R"({"case": {"zqGeneralOCRAppConfig": {"struct-zqOCRParserConfig": {"enum-zqOCRAppTarget-apptarget": )"
        + target.toStdString() + R"(, "struct-zqRDConfig-RD_parser": {"int-defect_detect_enable": )" + enable.toStdString()
        + R"(, "char*-user_templates": "/t/a.tmpl"}}}}})";
    // Zero-filled, so that a buffer the function leaves alone reads as an empty text, as the -1
    // rows expect.
    std::vector<char> buffer(ZQ_TEMPLATE_PATH_CAP, '\0');
    const Call c = call([&] { return judgeUseRDDefectDetect(json.c_str(), location.toUtf8().constData(), buffer.data()); });
    QCOMPARE(c.rc, rc);
    QCOMPARE(QString(buffer.data()), templates);
}

// The steps build on one another: the document keeps what the step before has written until
// writeFile replaces it. A step moved elsewhere may start from different content.
void TestZqOcr::applicationDocumentUpdates()
{
    const std::string doc = path("ocr_app.json");
    // The key in the JSON has an X behind the usual name, and the default name repeats it. A
    // longer key is accepted as long as it begins with the prefix.
    auto update = [&](const std::string &json, const char *name = "zqGeneralOCRAppConfig,struct-zqOCRParserConfigX") {
        return call([&] { return read_ocr_confg_from_json(json.c_str(), name, doc.c_str()); });
    };
    const std::string mrdTarget0 = R"({"case": {"zqGeneralOCRAppConfig": {"struct-zqOCRParserConfigX": {"enum-zqOCRAppTarget-apptarget": 0,
        "struct-zqMRDParserConfig-mrd_parser": {"int-passport_visa_used": 1, "int-chntravelpmt_used": 0, "int-chnidcard_used": 0}}}}})";
    // Missing file: the defaults, the target and an MRD entry.
    Call c = update(mrdTarget0);
    QCOMPARE(c.rc, 0);
    QVERIFY(contains(c.out, "输出文件不存在\n成功更新配置文件: " + doc + "\n"));
    Json written = Json::parse(readFile(doc));
    QCOMPARE(QString::fromStdString(written["frame"].dump()),
        QString(R"({"frame_type":"full_image","roi":{"left":0,"right":1279,"top":0,"bottom":799},"aiming_mode":"none","aiming_point":{"x":-1,"y":-1},"aiming_block":{"top":30,"bottom":30,"left":50,"right":50},"pickup_number":1})"));
    QCOMPARE(written["apptarget"], "machine_readable_document");
    QCOMPARE(written["apps"][0]["type_name"], "machine_readable_document");
    // The file ends with the closing brace, without a line break behind it.
    QCOMPARE(readFile(doc).back(), '}');
    // The bytes have to equal a dump of the same content by Python, so indentation and separators
    // count as well as the values.
    QCOMPARE(readFile(doc), pythonDump(doc));

    // Extra members and their order survive; out-of-range targets read "general".
    writeFile(doc, R"({"zz": 1, "apptarget": "date", "aa": {"k": "v"}})");
    // The input has no part for the document checks, so the target changes and no apps member is
    // added.
    c = update(R"({"case": {"zqGeneralOCRAppConfig": {"struct-zqOCRParserConfigX": {"enum-zqOCRAppTarget-apptarget": 7}}}})");
    QCOMPARE(c.rc, 0);
    QCOMPARE(Json::parse(readFile(doc)).dump(), std::string(R"({"zz":1,"apptarget":"general","aa":{"k":"v"}})"));

    // A key that holds the prefix only after other characters is not the configuration.
    c = update(R"({"case": {"zqGeneralOCRAppConfig": {"xstruct-zqOCRParserConfig": {"enum-zqOCRAppTarget-apptarget": 3}}}})",
        "zqGeneralOCRAppConfig,xstruct-zqOCRParserConfig");
    QCOMPARE(c.rc, 0);
    // Target 3 would have changed the word. "general" is still the result of the step before, so
    // the call returned 0 without applying this input.
    QCOMPARE(Json::parse(readFile(doc))["apptarget"], "general");

    // Names: blanks, three parts, no comma, a last comma, a first comma.
    QCOMPARE(update("{}", " a , b ").rc, 0);
    // The name needs exactly two parts and a text behind the comma. An empty first part is
    // accepted below, although judgeUseRDDefectDetect refuses it.
    for (const char *bad : { "a,b,c", "a", "a," })
        QCOMPARE(update("{}", bad).rc, -1);
    QCOMPARE(update("{}", ",b").rc, 0);
    QCOMPARE(read_ocr_confg_from_json(nullptr, "a,b", doc.c_str()), -1);

    // A file that does not parse is left byte for byte; the export says the save failed.
    const std::string commented = "{\"apptarget\": \"date\" // the device's own note\n}";
    // The comment makes this text invalid JSON. Writing the defaults over it would lose the
    // settings in the file, so the bytes have to stay as they are.
    writeFile(doc, commented);
    c = update(mrdTarget0);
    QCOMPARE(c.rc, ZQ_SAVE_FAILED);
    QCOMPARE(readFile(doc), commented);
    // So is one of the wrong shape.
    writeFile(doc, R"({"apps": {}})");
    // This text is valid JSON, but apps is an object instead of an array, and nothing may be
    // written in that case either.
    QCOMPARE(update(mrdTarget0).rc, ZQ_SAVE_FAILED);
    QCOMPARE(readFile(doc), std::string(R"({"apps": {}})"));
    // A path that cannot be written.
    const std::string unwritable = "/proc/no/such/ocr_app.json";
    c = call([&] { return read_ocr_confg_from_json("{}", "a,b", unwritable.c_str()); });
    QCOMPARE(c.rc, ZQ_SAVE_FAILED);
    QVERIFY(contains(c.err, "错误：无法打开文件 '" + unwritable + "' 进行写入\n"));
}

// Runs the four writers one after another on the same document. A writer looks for the entry with
// its type_name and updates it in place, or appends a new one, so the positions checked below
// depend on the start document.
void TestZqOcr::parserEntries()
{
    Json document = Json::parse(R"({"apps": [
        "not an entry",
        {"type_name": "general", "extra": 1, "dev_config_path": "old", "user_config": {"keep": true, "regex_config": {"used": false, "x": 1}}},
        {"type_name": "date", "user_config": {}},
        {"type_name": "date", "user_config": {"marker": 1}},
        {"type_name": "machine_readable_document", "user_config": {"vertify_config": [
            {"document_name": "national-id", "used": false, "zone": [{"name": "sex", "level": "high"}]},
            {"document_name": "passport", "used": false, "zone": [{"name": "sex", "level": "high"}]}]}}]})");
    // Some settings are left out and some numbers, such as day_bits 9, have no word of their own,
    // so that the fallbacks are used as well.
    const Json config = Json::parse(R"({
        "struct-zqNGConfig-NG_parser": {"char*-dev_config_path": "./g.json", "int-used_regex": 1, "enum-zqOCRRegexType-regex_type": 1, "char*-regex_str": "[0-9]+"},
        "struct-zqDateParserConfig-data_parser": {"enum-zqDateYearBits-year_bits": 3, "enum-zqDateDayBits-day_bits": 9, "enum-zqDateDelimiterTypes-output_delimiter_type": 3,
            "struct-zqDateInputDelimiterTypes-input_delimiter_types": {"int-input_deilimeter_slash": 1, "int-input_delimeter_eng": 1}},
        "struct-zqMRDParserConfig-mrd_parser": {"int-passport_visa_used": 1, "int-chntravelpmt_used": 0, "int-chnidcard_used": 1},
        "struct-zqRDConfig-RD_parser": {"char*-dev_config_path": "./s.json", "int-used_regex": 0, "enum-zqOCRRegexType-regex_type": 2,
            "char*-regex_str": "", "char*-user_templates": "/t", "int-use_max_char_width": 1, "int-min_char_width": 2, "int-max_char_width": 9,
            "float-score_thresh": 0.5, "char*-unknown_marker": "?"}})");
    zqkit::writeGeneralAppEntry(document, config);
    zqkit::writeDateAppEntry(document, config);
    zqkit::writeMrdAppEntry(document, config);
    zqkit::writeSingenceAppEntry(document, config);
    // Taken after the last writer has run, because adding an entry can move the elements that a
    // reference points to.
    const Json &apps = document["apps"];
    QCOMPARE(apps[0], "not an entry");
    // Members the writer does not know, here extra, keep and x, survive in place. Known members
    // are overwritten where they stand, and new ones go to the end of their object.
    QCOMPARE(QString::fromStdString(apps[1].dump()),
        QString(R"({"type_name":"general","extra":1,"dev_config_path":"./g.json","user_config":{"keep":true,"regex_config":{"used":true,"x":1,"match_type":"partial","regex_string":"[0-9]+"}}})"));
    // The parser configuration has no order, month, padding, interval or prefix, so these come
    // from the defaults. Year 3 is written as "both" and day 9 as "any".
    QCOMPARE(QString::fromStdString(apps[2]["user_config"].dump()),
        QString(R"({"order_type":["yymmdd","ddmmyy","mmddyy"],"year_bits":"both","month_bits":"both","day_bits":["any"],"input_delimiter":["slash","eng"],"output_delimiter":"slash","pad_day":"end-of-month","date_interval":{"start":"20200101","end":"20301231"},"year_prefix":"20"})"));
    // When a type occurs twice, the first entry is updated and the second one stays untouched.
    QCOMPARE(QString::fromStdString(apps[3]["user_config"].dump()), QString(R"({"marker":1})"));
    const Json &v = apps[4]["user_config"]["vertify_config"];
    // Existing national-id: its zone keeps "sex" and gains the missing fields as medium.
    QCOMPARE(v[0]["used"], true);
    // One field was there already and eight are added.
    QCOMPARE(v[0]["zone"].size(), size_t(9));
    QCOMPARE(v[0]["zone"][0].dump(), std::string(R"({"name":"sex","level":"high"})"));
    QCOMPARE(v[0]["zone"][1].dump(), std::string(R"({"name":"identifier","level":"medium"})"));
    QCOMPARE(v[1]["zone"][0]["level"], "high");
    QStringList names;
    // Shortens a document to one text: its name, "+" or "-" for used, and "z" with the number of
    // fields if it has a zone. "td1+z9" is a used document with nine fields.
    for (const Json &d : v)
        names << QString::fromStdString(d["document_name"].get<std::string>() + (d["used"].get<bool>() ? "+" : "-")
            + (d.contains("zone") ? "z" + std::to_string(d["zone"].size()) : ""));
    // national-id and passport keep their places at the front, and the missing documents follow.
    // The four entries with "-" belong to int-chntravelpmt_used, the one flag that is 0 in the
    // configuration.
    QCOMPARE(names, QStringList({ "national-id+z9", "passport+z9", "visa-a+z9", "visa-b+z9", "td1+z9", "td2+z9",
                        "swiss-driver-id+z9", "hk-macao-pass-", "tw-pass-", "hk-macao-mtp-", "tw-mtp-", "china-id+", "fpr-id+" }));
    // The start document had no singence entry, so this one is appended as the sixth. The numbers
    // 0 and 1 become booleans, and dev_config_preloaded is added although the configuration does
    // not mention it.
    QCOMPARE(QString::fromStdString(apps[5].dump()),
        QString(R"({"type_name":"singence","dev_config_path":"./s.json","dev_config_preloaded":false,"user_config":{"regex_config":{"used":false,"match_type":"keep_line","regex_string":""},"user_templates_path":"/t","use_max_char_width":true,"min_char_width":2,"max_char_width":9,"score_thresh":0.5,"unknown_marker":"?"}})"));
    // A regex type that is not a number cannot be written.
    Json bad = Json::parse(R"({"struct-zqNGConfig-NG_parser": {"char*-dev_config_path": "x", "int-used_regex": 1, "enum-zqOCRRegexType-regex_type": "1", "char*-regex_str": ""}})");
    QVERIFY_EXCEPTION_THROWN(zqkit::writeGeneralAppEntry(document, bad), std::exception);
}

// Converts small workflows back to the SOP text and the dependency text. c, sop and deps are
// reused by each step, so the checks have to stand directly behind their own conversion.
void TestZqOcr::sopGroups()
{
    const std::string params = path("params.json");
    const std::string workflow = path("workflow.json");
    const std::string app = path("app.json");
    // Writes both inputs, runs the conversion and returns copies of the texts. The paths are
    // passed in the order parameters, workflow, application document. The buffers start full of
    // 'x', so a missing terminator shows as extra characters, and strnlen limits the search for
    // it.
    auto convert = [&](const std::string &nodes, const std::string &paramText = "{}", const std::string &appPath = {}) {
        writeFile(params, paramText);
        writeFile(workflow, nodes.empty() ? "{}" : R"({"workflows": [{"nodes": [)" + nodes + "]}]}");
        const std::string target = appPath.empty() ? app : appPath;
        const char *const paths[] = { params.c_str(), workflow.c_str(), target.c_str() };
        std::vector<char> sop(ZQ_SOP_TEXT_CAP, 'x'), deps(ZQ_DEPENDENCIES_CAP, 'x');
        const Call c = call([&] { return zqNewOcrConfigToOldOneCombine(paths, sop.data(), deps.data()); });
        return std::make_tuple(c, std::string(sop.data(), strnlen(sop.data(), 64 * 1024)),
            std::string(deps.data(), strnlen(deps.data(), 1024)));
    };
    auto [c, sop, deps] = convert("");
    QCOMPARE(c.rc, 0);
    // A workflow without nodes still gives the outer object with an empty group list.
    QCOMPARE(sop, std::string(R"([{"globalConfig":{"needFullResult":true},"sopGroup":[],"trigTag":1}])"));
    QCOMPARE(deps, std::string());

    std::tie(c, sop, deps) = convert(R"({"function_name": "zqDigimarc"}, {"function_name": "zqDigimarc"}, {"function_name": "ZQDIGIMARC"})");
    Json s = Json::parse(sop);
    // The names are compared with their case, so "ZQDIGIMARC" gives no group. The other two nodes
    // get one each, with sopID counted from 0, while their shared configuration is written once.
    QCOMPARE(s[0]["sopGroup"].size(), size_t(2));
    QCOMPARE(s[0]["sopGroup"][1]["sopID"], 1);
    QCOMPARE(s[0]["globalConfig"].dump(),
        std::string(R"({"needFullResult":true,"configDigimarcDec":{"outerFilter":{"type":"None"},"outputOption":{"badReadString":"","outputRaw":false}}})"));

    std::tie(c, sop, deps) = convert(R"({"function_name": "zqAIBD"})");
    s = Json::parse(sop);
    // Without parameters for the locator the node becomes plain decoding. Further down the same
    // node becomes detection plus decoding, because there one of the two detection flags is 1.
    QCOMPARE(s[0]["sopGroup"][0]["sopName"], "传统解码");
    QVERIFY(s[0]["globalConfig"].contains("configUimgDec"));

    const std::string detect = R"({"case": {"zqAIBDLocate": {"zqAIBD@u": {"struct-zqAIBDLocateConfig-config": {"int-DETECTION_1D_OPT": 0, "int-DETECTION_2D_OPT": 1}}}}})";
    std::tie(c, sop, deps) = convert(R"({"function_name": "zqCamera", "inputs": [{"name": "zqCamera", "dep_value": "A"}, {"name": "x", "dep_value": "no"}]},
        {"function_name": "zqCamera", "inputs": [{"name": "zqCamera", "dep_value": "B"}]},
        {"function_name": "zqAIBD", "inputs": [{"name": "zqAIBDDecoder", "dep_value": "C"}]})", detect);
    // The input called "x" does not count as a dependency. The values are joined in node order,
    // with ";" between them and none at the end.
    QCOMPARE(deps, std::string("A;B;C"));
    s = Json::parse(sop);
    const Json &units = s[0]["sopGroup"][0]["ServiceUnits"];
    QCOMPARE(units.size(), size_t(3));
    QCOMPARE(units[2].dump(),
        std::string(R"({"customAttrJson":{"frameLimit":3},"id":2,"imgRotateAngle":0,"indexPreImgSU":0,"indexPreParamSU":1,"indexPreProcessPU":-1,"isOutputNode":true,"listRoiId":[],"name":"NAME_SERVICE_UNIT_AI_DECODE","needUpdateImgCtrl":false,"saveInputImg":false,"saveOutputImg":false})"));
    QCOMPARE(s[0]["sopGroup"][0]["sopName"], "AI条码位置检测+AI解码");
    // Compact text, non-ASCII unescaped: what Python writes with its tightest separators.
    writeFile(path("sop.json"), sop);
    QCOMPARE(sop, pythonDump(path("sop.json"), true));

    std::tie(c, sop, deps) = convert(R"({"function_name": "zqCamera", "inputs": [{"name": "zqCamera", "dep_value": ""}, {"name": "zqCamera", "dep_value": "B"}]})");
    // An empty value is skipped together with its separator, so the result is "B" and not ";B".
    QCOMPARE(deps, std::string("B"));

    // The OCR node updates the application document; a failed save still fills the texts.
    const std::string ocrParams = R"({"case": {"zqGeneralOCRAppConfig": {"struct-zqOCRParserConfig@u": {"enum-zqOCRAppTarget-apptarget": 2}}}})";
    std::tie(c, sop, deps) = convert(R"({"function_name": "zqOCRParser"})", ocrParams);
    QCOMPARE(c.rc, 0);
    QCOMPARE(Json::parse(readFile(app))["apptarget"], "general");
    // Several OCR nodes carry the same parameters: the document is written once, each node
    // still gets its group.
    std::tie(c, sop, deps) = convert(R"({"function_name": "zqOCRParser"}, {"function_name": "zqOCRParser"}, {"function_name": "zqOCRParser"})", ocrParams);
    QCOMPARE(c.rc, 0);
    QCOMPARE(Json::parse(sop)[0]["sopGroup"].size(), size_t(3));
    QCOMPARE(Json::parse(readFile(app))["apptarget"], "general");
    const std::string saved = "成功更新配置文件: " + app;
    // Equal first and last positions mean that the message does not occur twice. The next check is
    // needed because both searches also agree when the message is missing.
    QCOMPARE(c.out.find(saved), c.out.rfind(saved));
    QVERIFY(c.out.find(saved) != std::string::npos);
    std::tie(c, sop, deps) = convert(R"({"function_name": "zqOCRParser"})", ocrParams, "/proc/no/such/app.json");
    QCOMPARE(c.rc, ZQ_SAVE_FAILED);
    // The return value tells of the failed save, but the SOP text has been filled all the same, so
    // a caller can still use it.
    QCOMPARE(Json::parse(sop)[0]["sopGroup"][0]["sopName"], "数字OCR识别");

    // Unreadable inputs write nothing.
    writeFile(workflow, "{");
    const char *const paths[] = { params.c_str(), workflow.c_str(), app.c_str() };
    // Eight bytes would be far too small for a real result. They are enough here because the call
    // has to fail before it writes, and the word "keep" shows whether it did.
    char sopBuffer[8] = "keep", depsBuffer[8] = "keep";
    QCOMPARE(call([&] { return zqNewOcrConfigToOldOneCombine(paths, sopBuffer, depsBuffer); }).rc, -1);
    QCOMPARE(std::string(sopBuffer) + depsBuffer, std::string("keepkeep"));
    QCOMPARE(zqNewOcrConfigToOldOneCombine(nullptr, sopBuffer, depsBuffer), -1);
    // A node without a function name cannot be converted.
    std::tie(c, sop, deps) = convert(R"({"inputs": []})");
    // Here the workflow can be read, but its node cannot be assigned to a tool, which also gives
    // -1.
    QCOMPARE(c.rc, -1);
}

void TestZqOcr::sopTextAndDocumentAsBefore()
{
    // Indented inputs (the parameters with text after their value), every kind of node: the
    // texts and the written document are the bytes the conversion has always produced.
    const std::string params = testData("sop/params.json"), workflow = testData("sop/workflow.json");
    const std::string app = path("sop_app.json");
    const std::string expectedApp = readFile(testData("expected/sop_app.json"));
    // A QCOMPARE that fails in here leaves just the lambda. The test counts as failed, but the
    // outer function goes on with its next step.
    auto convert = [&] {
        const char *const paths[] = { params.c_str(), workflow.c_str(), app.c_str() };
        std::vector<char> sop(ZQ_SOP_TEXT_CAP, 'x'), deps(ZQ_DEPENDENCIES_CAP, 'x');
        QCOMPARE(call([&] { return zqNewOcrConfigToOldOneCombine(paths, sop.data(), deps.data()); }).rc, 0);
        QCOMPARE(std::string(sop.data()), readFile(testData("expected/sop_group.txt")));
        QCOMPARE(std::string(deps.data()), std::string("cam0;dec1"));
        QCOMPARE(readFile(app), expectedApp);
    };
    // Whole seconds are enough, because the time is set far into the past before it is read.
    auto modified = [&] {
        struct stat st {};
        ::stat(app.c_str(), &st);
        return st.st_mtim.tv_sec;
    };
    // The document does not exist yet, so the first conversion creates it and the later ones find
    // the expected bytes in place.
    convert();
    // A document that already holds those bytes is not written again; one that differs is.
    const timespec old[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    // With a time far in the past, a rewrite is visible even if it happens within the same second
    // as the one before.
    QCOMPARE(::utimensat(AT_FDCWD, app.c_str(), old, 0), 0);
    convert();
    QCOMPARE(modified(), time_t(1000000000));
    // The content is the same JSON on a single line. Just the bytes differ, so a comparison of
    // parsed values would wrongly skip the write.
    writeFile(app, Json::parse(expectedApp).dump());
    // writeFile has renewed the modification time, so it must be set back before the next
    // conversion.
    QCOMPARE(::utimensat(AT_FDCWD, app.c_str(), old, 0), 0);
    convert();
    QVERIFY(modified() != time_t(1000000000));
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqOcr)
#include "tst_zqocr.moc"
