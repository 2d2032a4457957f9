/*
 * Converts an old OCR configuration and its SOP JSON into a solution XML file. The service unit
 * names found in the JSON decide which sections are put under "case", while camera and output
 * settings are added on every run. The finished parameters go to buildOcrSolutionXml, whose
 * writers look the values up by the key names used here, so both sides have to change together.
 */
#include "ocr.h"
#include "exportbodies.h"

#include <cstring>
#include <set>

namespace zqkit {

namespace {

// Collects names into a set, so repeats collapse and the order is alphabetical. Entries of the
// wrong shape are skipped. A JSON exception is printed and the names gathered so far are returned,
// so the conversion goes on with fewer sections.
std::set<std::string> readServiceUnits(const OJson &document)
{
    std::set<std::string> units;
    try {
        const OJson &groups = document.at(0).at("sopGroup");
        if (!groups.is_array()) {
            errLine("sopGroup is not an array");
            return units;
        }
        for (const OJson &group : groups) {
            if (!group.is_object() || !group.contains("ServiceUnits")
                || !group.at("ServiceUnits").is_array())
                continue;
            for (const OJson &unit : group.at("ServiceUnits")) {
                if (!unit.is_object() || !unit.contains("name") || !unit.at("name").is_string())
                    continue;
                const std::string name = unit.at("name").get<std::string>();
                if (name != "NAME_SERVICE_UNIT_GET_IMG")
                    units.insert(name);
            }
        }
    } catch (const OJson::exception &e) {
        errLine(std::string("Error parsing JSON: ") + e.what());
    }
    return units;
}

// The defaults also define which keys are accepted: a file holding CONF_THRESH 0.5 and an unlisted
// key changes the threshold and nothing else. An unreadable file, or one that is not an object,
// leaves the defaults. Value types are not checked until the XML is written.
OJson loadAibdLocateValues(const std::string &path, bool readFile)
{
    OJson values = OJson::object();
    values["DETECTION_QUICKLY_OPT"] = "OFF";
    values["DETECTION_1D_OPT"] = "OFF";
    values["DETECTION_2D_OPT"] = "OFF";
    values["CLASSIFY_2D_OPT"] = "OFF";
    values["ROI_ENHANCE_OPT"] = "OFF";
    values["DETECTION_QUICKLY_INPUT_SIZE_ID"] = 2;
    values["DETECTION_1D_INPUT_SIZE_ID"] = 0;
    values["DETECTION_2D_INPUT_SIZE_ID"] = 0;
    values["AIBD_LOG_LVL"] = 1;
    values["CONF_THRESH"] = 0.6;
    values["NMS_THRESH"] = 0.1;
    if (readFile) {
        OJson file;
        if (!readJsonFromFile(file, path)) {
            outLine("!readJsonFromFile");
        } else if (file.is_object()) {
            for (auto &[key, value] : values.items())
                if (file.contains(key))
                    value = file.at(key);
        }
    }
    return OJson { { "zqAIBDLocate", std::move(values) } };
}

// The keys must cover each code that writeCameraNode asks for, since a missing one makes it throw.
OJson makeCameraValues(const zqCameraSettings &c)
{
    OJson values = OJson::object();
    const std::pair<const char *, std::int32_t> codes[] = { { "EXPEEN", c.EXPEEN },
        { "EXPEMN", c.EXPEMN }, { "EXPEMX", c.EXPEMX }, { "EXPGEN", c.EXPGEN },
        { "EXPGMN", c.EXPGMN }, { "EXPGMX", c.EXPGMX }, { "ILLPST", c.ILLPST },
        { "ILLSCN", c.ILLSCN }, { "EXPLEN", c.EXPLEN }, { "EXPLUM", c.EXPLUM },
        { "MIRROR", c.MIRROR }, { "AMLENA", c.AMLENA }, { "GRLDUR", c.GRLDUR },
        { "GRLENA", c.GRLENA } };
    for (const auto &[code, value] : codes)
        values[code] = value;
    return OJson { { "zqCamera", std::move(values) } };
}

OJson makeOutputValues(const zqOutputSettings &o)
{
    OJson values = OJson::object();
    values["ORTSET"] = o.runTimeout;
    values["NGRENA"] = o.ngResultEnable;
    // The length is bounded by the buffer's capacity, so a text that fills it without a terminator
    // is not read past its end.
    values["NGRSET"] = std::string(o.ngResultText, strnlen(o.ngResultText, ZQ_NG_TEXT_CAP));
    return OJson { { "zqOutputConfig", std::move(values) } };
}

} // namespace

int convertOcrToSolution(const zqOldOcrConfig *config)
{
    if (!config || !config->ocrAppPath || !config->aibdSettingsPath || !config->sopGroupJson
        || !config->solutionXmlPath)
        return ZQ_OCR_CONVERT_FAILED;
    const OJson sopGroup = parseStrict(config->sopGroupJson);
    const std::set<std::string> units = readServiceUnits(sopGroup);
    const OJson camera = makeCameraValues(config->camera);
    const OJson output = makeOutputValues(config->output);

    OJson params = OJson::object();
    params["case"]["zqCamera"] = camera.at("zqCamera");
    // The detecting unit's file settings win over the plain decoder's defaults, whatever
    // order the names come in.
    const bool detecting = units.count("NAME_SERVICE_UNIT_AI_DETECT_BARCODE") > 0;
    // With both decoding units present, the plain one matches no branch and the settings file is
    // read. With the plain one alone, the defaults are used and the file is not opened.
    for (const std::string &unit : units) {
        if (unit == "NAME_SERVICE_UNIT_AI_DETECT_BARCODE"
            || (unit == "NAME_SERVICE_UNIT_UIMG_DEC" && !detecting))
            params["case"]["zqAIBDLocate"]
                = loadAibdLocateValues(config->aibdSettingsPath, detecting).at("zqAIBDLocate");
        else if (unit == "NAME_SERVICE_UNIT_GENERAL_OCR")
            params["case"]["zqGeneralOCRParser"]
                = buildGeneralOcrParserConfig(config->ocrAppPath).at("zqGeneralOCRParser");
        else if (unit == "NAME_SERVICE_UNIT_DIGIMARC_DEC")
            params["case"]["zqDigimarc"] = OJson { { "Digimarc", nullptr } };
    }
    params["case"]["zqOutputConfig"] = output.at("zqOutputConfig");

    const auto xml = buildOcrSolutionXml(params);
    // Opened after the document is built, so parameters that throw leave an existing output file
    // untouched.
    FILE *file = openFileUtf8(config->solutionXmlPath, "wb");
    bool saved = false;
    if (file) {
        // Buffered write errors may not show until the flush or the close, so all three results
        // count. The calls stand to the left of "&& saved" so that they run even after an earlier
        // failure, and the file is closed in every case.
        saved = xml->SaveFile(file, false) == tinyxml2::XML_SUCCESS;
        saved = std::fflush(file) == 0 && !std::ferror(file) && saved;
        saved = std::fclose(file) == 0 && saved;
    }
    if (!saved) {
        errLine("错误：保存XML文件失败");
        return ZQ_OCR_CONVERT_FAILED;
    }
    outLine(std::string("成功转换配置文件: ") + config->solutionXmlPath);
    return 0;
}

} // namespace zqkit
