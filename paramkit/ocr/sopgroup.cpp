#include "ocr.h"
#include "exportbodies.h"

namespace zqkit {

namespace {

OJson outputConfiguration(bool decodeOptions, bool digimarc = false)
{
    OJson option = OJson::object();
    if (decodeOptions) {
        option["aimID"] = false;
        option["badReadString"] = "";
        for (const char *name :
            { "codeID", "decodeTime", "length", "outputRaw", "position", "ppm", "roiIndex" })
            option[name] = false;
    } else {
        option["badReadString"] = "";
        if (digimarc)
            option["outputRaw"] = false;
    }
    OJson config = OJson::object();
    config["outerFilter"] = OJson { { "type", "None" } };
    config["outputOption"] = std::move(option);
    return config;
}

OJson serviceUnit(int id, const char *name, OJson custom, bool output, int preParam = -1)
{
    OJson unit = OJson::object();
    unit["customAttrJson"] = std::move(custom);
    unit["id"] = id;
    unit["imgRotateAngle"] = 0;
    unit["indexPreImgSU"] = 0;
    unit["indexPreParamSU"] = preParam;
    unit["indexPreProcessPU"] = -1;
    unit["isOutputNode"] = output;
    unit["listRoiId"] = OJson::array();
    unit["name"] = name;
    unit["needUpdateImgCtrl"] = false;
    unit["saveInputImg"] = false;
    unit["saveOutputImg"] = false;
    return unit;
}

void appendSop(OJson &r, const char *name, std::vector<OJson> units)
{
    OJson list = OJson::array();
    list.push_back(OJson { { "id", 0 }, { "name", "NAME_SERVICE_UNIT_GET_IMG" } });
    for (OJson &unit : units)
        list.push_back(std::move(unit));
    OJson sop = OJson::object();
    sop["ServiceUnits"] = std::move(list);
    sop["sopID"] = r["sopGroup"].size();
    sop["sopName"] = name;
    r["sopGroup"].push_back(std::move(sop));
}

OJson retry()
{
    return OJson { { "retryForCode", true }, { "retryOvertimeMs", 300 } };
}

bool aiDetection(const OJson &params)
{
    try {
        const OJson &locate = params.at("case").at("zqAIBDLocate");
        if (!locate.is_object() || locate.empty())
            return false;
        const OJson &config = locate.begin().value().at("struct-zqAIBDLocateConfig-config");
        auto one = [&](const char *name) {
            const OJson &v = config.at(name);
            return v.is_number() && v.get<double>() == 1.0;
        };
        return one("int-DETECTION_1D_OPT") || one("int-DETECTION_2D_OPT");
    } catch (const std::exception &) {
        return false;
    }
}

void appendDependency(std::string &list, const OJson &value)
{
    const std::string text = value.get<std::string>();
    if (!list.empty())
        list += ";";
    list += text;
}

} // namespace

int convertSolutionToOcr(const char *const *paths, char *sopText, char *dependencies)
{
    if (!paths || !paths[0] || !paths[1] || !paths[2] || !sopText || !dependencies)
        return -1;
    OJson workflows, params;
    if (!readJsonFromFile(workflows, paths[1]) || !readJsonFromFile(params, paths[0]))
        return -1;
    OJson result = OJson::array();
    result.push_back(OJson::object());
    OJson &r = result[0];
    r["globalConfig"]["needFullResult"] = true;
    r["sopGroup"] = OJson::array();
    r["trigTag"] = 1;
    std::string deps;
    bool appSaved = true;
    if (workflows.is_object() && workflows.contains("workflows")) {
        for (const OJson &workflow : workflows.at("workflows")) {
            for (const OJson &node : workflow.at("nodes")) {
                const std::string function = node.at("function_name").get<std::string>();
                if (function == "zqCamera") {
                    for (const OJson &input : node.at("inputs"))
                        if (input.at("name") == "zqCamera")
                            appendDependency(deps, input.at("dep_value"));
                } else if (function == "zqOCRParser") {
                    r["globalConfig"]["configGeneralOcr"] = outputConfiguration(false);
                    if (updateOcrAppDocument(params, paths[2], paths[2]) != 0)
                        appSaved = false;
                    appendSop(r, "数字OCR识别",
                        { serviceUnit(1, "NAME_SERVICE_UNIT_GENERAL_OCR", OJson::object(), true) });
                } else if (function == "zqAIBD") {
                    if (node.contains("inputs"))
                        for (const OJson &input : node.at("inputs"))
                            if (input.at("name") == "zqAIBDDecoder")
                                appendDependency(deps, input.at("dep_value"));
                    if (aiDetection(params)) {
                        r["globalConfig"]["configAIDecode"] = outputConfiguration(true);
                        r["globalConfig"]["configCodeDetect"] = outputConfiguration(false);
                        appendSop(r, "AI条码位置检测+AI解码",
                            { serviceUnit(1, "NAME_SERVICE_UNIT_AI_DETECT_BARCODE", OJson::object(), false),
                                serviceUnit(2, "NAME_SERVICE_UNIT_AI_DECODE",
                                    OJson { { "frameLimit", 3 } }, true, 1) });
                    } else {
                        r["globalConfig"]["configUimgDec"] = outputConfiguration(true);
                        appendSop(r, "传统解码",
                            { serviceUnit(1, "NAME_SERVICE_UNIT_UIMG_DEC", retry(), true) });
                    }
                } else if (function == "zqDigimarc") {
                    r["globalConfig"]["configDigimarcDec"] = outputConfiguration(false, true);
                    appendSop(r, "digimarc解码",
                        { serviceUnit(1, "NAME_SERVICE_UNIT_DIGIMARC_DEC", retry(), true) });
                }
            }
        }
    }
    // Both texts must fit before either buffer is touched.
    const std::string text = dumpCompact(result);
    if (deps.size() + 1 > ZQ_DEPENDENCIES_CAP)
        throw DoesNotFit("dependencies", "text");
    if (text.size() + 1 > ZQ_SOP_TEXT_CAP)
        throw DoesNotFit("sopText", "text");
    copyText(dependencies, ZQ_DEPENDENCIES_CAP, deps, "dependencies", "text");
    copyText(sopText, ZQ_SOP_TEXT_CAP, text, "sopText", "text");
    return appSaved ? 0 : ZQ_SAVE_FAILED;
}

} // namespace zqkit
