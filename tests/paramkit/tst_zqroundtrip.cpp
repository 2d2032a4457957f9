// The OCR sample configuration through both converters and the workflow conversion:
// ocr/* -> solution XML -> runtime documents (sample descriptions) -> SOP group and the
// application document again. What comes back is compared; what the converters change on
// the way is listed here.
#include "zqtest.h"

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

using namespace zqtest;
using Json = nlohmann::ordered_json;

class TestZqRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void sampleConfigurationComesBack();
    void everyDateValueComesBack();
};

static std::string sopOnly(const std::string &unit)
{
    return R"([{"sopGroup": [{"ServiceUnits": [{"name": ")" + unit + R"("}]}]}])";
}

static int toSolution(const std::string &sop, const std::string &app, const std::string &aibd, const std::string &xml)
{
    zqOldOcrConfig config {};
    config.camera.EXPEEN = 1;
    config.output.ngResultEnable = 1;
    std::strcpy(config.output.ngResultText, "NG");
    config.ocrAppPath = app.c_str();
    config.aibdSettingsPath = aibd.c_str();
    config.sopGroupJson = sop.c_str();
    config.solutionXmlPath = xml.c_str();
    return call([&] { return zqOldOCrConfigToNewOneCombine(&config); }).rc;
}

void TestZqRoundTrip::sampleConfigurationComesBack()
{
    QTemporaryDir dir;
    auto at = [&](const char *name) { return dir.filePath(name).toStdString(); };
    const std::string source = samplesDir() + "ocr/";
    const std::string app = at("ocr_app.json");
    writeFile(app, readFile(source + "ocr_app.json"));
    const Json before = Json::parse(readFile(app));

    QCOMPARE(toSolution(readFile(source + "sop_group.json"), app, source + "aibd_settings.json", at("ocr.xml")), 0);
    // The OCR form names its workflow list "WorkflowSetting"; the studio's solution
    // names it "Workflows". The studio's form is what the workflow conversion reads.
    std::string xml = readFile(at("ocr.xml"));
    for (std::size_t p; (p = xml.find("WorkflowSetting>")) != std::string::npos;)
        xml.replace(p, 15, "Workflows");
    writeFile(at("studio.xml"), xml);

    const std::string descriptions = sample("en", "zqParams_description.json");
    const std::string functions = sample("en", "function_params.json");
    const std::string params = at("params.json"), workflow = at("workflow.json"), studio = at("studio.xml");
    const zqStudioConvertRequest request { studio.c_str(), descriptions.c_str(), functions.c_str(),
        params.c_str(), workflow.c_str() };
    QCOMPARE(call([&] { return zqParamFromKTRStudio2AlgNloh(&request); }).rc, 0);

    std::vector<char> sopText(ZQ_SOP_TEXT_CAP), deps(ZQ_DEPENDENCIES_CAP);
    const char *const paths[] = { params.c_str(), workflow.c_str(), app.c_str() };
    QCOMPARE(call([&] { return zqNewOcrConfigToOldOneCombine(paths, sopText.data(), deps.data()); }).rc, 0);

    // The SOPs: the same units in the same order, AI detection kept (the sample's 1D and
    // 2D detection are on). Their names and ids become the converter's own.
    const Json sopsBefore = Json::parse(readFile(source + "sop_group.json"))[0]["sopGroup"];
    const Json sopsAfter = Json::parse(sopText.data())[0]["sopGroup"];
    QCOMPARE(sopsAfter.size(), sopsBefore.size());
    for (std::size_t i = 0; i < sopsBefore.size(); ++i) {
        QStringList was, is;
        for (const Json &u : sopsBefore[i]["ServiceUnits"])
            was << QString::fromStdString(u["name"].get<std::string>());
        for (const Json &u : sopsAfter[i]["ServiceUnits"])
            is << QString::fromStdString(u["name"].get<std::string>());
        QCOMPARE(is, was);
        QCOMPARE(sopsAfter[i]["sopID"], sopsBefore[i]["sopID"]);
    }
    QCOMPARE(sopsAfter[0]["sopName"], "AI条码位置检测+AI解码"); // was the sample's own name
    QVERIFY(QString(deps.data()).startsWith("EXPEEN1;"));

    const Json after = Json::parse(readFile(app));
    QCOMPARE(after["apptarget"], before["apptarget"]);
    QCOMPARE(after["frame"], before["frame"]);
    auto entry = [](const Json &document, const char *type) {
        for (const Json &a : document["apps"])
            if (a["type_name"] == type)
                return a;
        return Json();
    };
    // The date settings come back; the order list comes back in the writer's order.
    Json dateBefore = entry(before, "date")["user_config"];
    Json dateAfter = entry(after, "date")["user_config"];
    QCOMPARE(dateAfter["order_type"].dump(), std::string(R"(["yymmdd","ddmmyy"])"));
    QCOMPARE(dateBefore["order_type"].dump(), std::string(R"(["ddmmyy","yymmdd"])"));
    dateAfter.erase("order_type");
    dateBefore.erase("order_type");
    QCOMPARE(dateAfter.dump(), dateBefore.dump());

    // The zone levels the device had come back; zones it did not list are added as medium.
    // The "used" flags follow the description's group switches, so visa-a is switched on.
    const Json mrdBefore = entry(before, "machine_readable_document")["user_config"]["vertify_config"];
    const Json mrdAfter = entry(after, "machine_readable_document")["user_config"]["vertify_config"];
    for (std::size_t i = 0; i < mrdBefore.size(); ++i) {
        QCOMPARE(mrdAfter[i]["document_name"], mrdBefore[i]["document_name"]);
        if (!mrdBefore[i].contains("zone")) {
            QVERIFY(!mrdAfter[i].contains("zone"));
            continue;
        }
        for (const Json &zone : mrdBefore[i]["zone"]) {
            bool found = false;
            for (const Json &z : mrdAfter[i]["zone"])
                if (z["name"] == zone["name"]) {
                    QCOMPARE(z["level"], zone["level"]);
                    found = true;
                }
            QVERIFY(found);
        }
        QCOMPARE(mrdAfter[i]["zone"].size(), size_t(9));
    }
    QCOMPARE(mrdBefore[1]["used"], false);
    QCOMPARE(mrdAfter[1]["used"], true);
    // The general entry is not part of the vision form: left as it was. The singence entry is
    // (the camera's description has its settings): it comes back as the device had it, not
    // as the description's defaults.
    QCOMPARE(entry(after, "general"), entry(before, "general"));
    QCOMPARE(entry(after, "singence"), entry(before, "singence"));
}

void TestZqRoundTrip::everyDateValueComesBack()
{
    QTemporaryDir dir;
    const std::string app = dir.filePath("app.json").toStdString();
    const std::string xml = dir.filePath("s.xml").toStdString();
    struct Field
    {
        const char *key;
        std::vector<int> values;
    } fields[] = {
        { "enum-zqDateOrderTypes-ymd_order_type", { 1, 2, 3, 4, 5, 6, 7 } },
        { "enum-zqDateYearBits-year_bits", { 2, 4, 6 } },
        { "enum-zqDateMonthBits-month_bits", { 1, 2, 3 } },
        { "enum-zqDateDayBits-day_bits", { 0, 1, 2, 3, 4, 5, 6 } },
        { "enum-zqDateDelimiterTypes-output_delimiter_type", { 0, 1, 2, 4, 8, 9 } },
        { "enum-zqDatePadDayType-pad_day_type", { 0, 1, 2 } },
        { "int-input_deilimeter_slash", { 1 } },
        { "int-input_delimeter_chi", { 1 } },
    };
    for (const Field &field : fields) {
        for (int value : field.values) {
            const bool flag = std::string(field.key).rfind("int-", 0) == 0;
            Json date = Json::object();
            if (flag)
                date["struct-zqDateInputDelimiterTypes-input_delimiter_types"][field.key] = value;
            else
                date[field.key] = value;
            Json params;
            params["case"]["zqGeneralOCRAppConfig"]["struct-zqOCRParserConfig"]
                = { { "enum-zqOCRAppTarget-apptarget", 1 }, { "struct-zqDateParserConfig-data_parser", date } };
            QFile::remove(QString::fromStdString(app));
            QCOMPARE(call([&] {
                return read_ocr_confg_from_json(params.dump().c_str(), "zqGeneralOCRAppConfig,struct-zqOCRParserConfig", app.c_str());
            }).rc, 0);
            QCOMPARE(toSolution(sopOnly("NAME_SERVICE_UNIT_GENERAL_OCR"), app, "none", xml), 0);
            tinyxml2::XMLDocument doc;
            QCOMPARE(doc.LoadFile(xml.c_str()), tinyxml2::XML_SUCCESS);
            std::string read = "absent";
            for (auto *n = doc.RootElement()->FirstChildElement("WorkflowSetting")->FirstChildElement("Workflow")
                               ->FirstChildElement("Nodes")->FirstChildElement("Node");
                 n; n = n->NextSiblingElement("Node"))
                for (auto *g = n->FirstChildElement("Property")->FirstChildElement("Page")->FirstChildElement("Group"); g;
                     g = g->NextSiblingElement("Group"))
                    for (auto *p = g->FirstChildElement("Param"); p; p = p->NextSiblingElement("Param")) {
                        const std::string id = p->Attribute("Id");
                        if (id.rfind(std::string(field.key) + "%", 0) == 0)
                            read = p->GetText() ? p->GetText() : "";
                    }
            QCOMPARE(QString::fromStdString(read), QString::number(value));
        }
    }
}

#include "vxtestregistry.h"
VX_TEST_GUILESS_MAIN(TestZqRoundTrip)
#include "tst_zqroundtrip.moc"
