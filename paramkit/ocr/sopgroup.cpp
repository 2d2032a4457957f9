/*
 * Turns workflow nodes into the compact SOP list text and a ";"-separated dependency list, and has
 * the OCR application document rewritten when an OCR node occurs. convertSolutionToOcr walks the
 * nodes in order; the function name selects a kind of SOP, whose output configuration is set at
 * its first node and whose entry text is built once and then repeated with a new number. Both
 * results are kept in strings until the end and reach the caller's buffers after their sizes have
 * been checked.
 */
#include "ocr.h"
#include "exportbodies.h"

namespace zqkit {

namespace {

// Gives one of three option sets: the full decoding list, a bare "badReadString", or that plus
// "outputRaw" for digimarc. The digimarc argument has no effect when decodeOptions is true.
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

// indexPreImgSU is 0, the id of the image unit that sopEntry puts first. preParam defaults to -1;
// the AI decode unit passes 1, the id of the detecting unit ahead of it.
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

// One kind of SOP as compact text around its number: every node of that kind writes the same
// entry but for "sopID", so each kind is built and dumped once per conversion.
struct SopText
{
    std::string head; // {"ServiceUnits":[...],"sopID":
    std::string tail; // ,"sopName":"..."}
};

// Dumps the entry with sopID 0 and cuts that digit out, so that append can put any number in its
// place. The image unit with id 0 is added in front here, so callers number their own units from
// 1.
SopText sopEntry(const char *name, std::vector<OJson> units)
{
    OJson list = OJson::array();
    list.push_back(OJson { { "id", 0 }, { "name", "NAME_SERVICE_UNIT_GET_IMG" } });
    for (OJson &unit : units)
        list.push_back(std::move(unit));
    OJson sop = OJson::object();
    sop["ServiceUnits"] = std::move(list);
    sop["sopID"] = 0;
    sop["sopName"] = name;
    const std::string text = dumpCompact(sop);
    const std::string id = "\"sopID\":";
    // The match includes the following "sopName" key, so sopName must be set directly after sopID
    // and the dump must contain no spaces. The + 1 in the next statement skips the single digit 0.
    const std::size_t at = text.rfind(id + "0,\"sopName\"");
    return { text.substr(0, at + id.size()), text.substr(at + id.size() + 1) };
}

// The SOP list as text: entries numbered from 0 in the order the nodes stand.
class SopList
{
public:
    void append(const SopText &kind)
    {
        // The comma goes before every entry but the first. Appending one kind twice gives head, 0,
        // tail, a comma, head, 1, tail.
        if (m_count)
            m_text += ',';
        m_text += kind.head;
        m_text += std::to_string(m_count++);
        m_text += kind.tail;
    }
    const std::string &text() const { return m_text; }

private:
    std::string m_text;
    std::size_t m_count = 0;
};

// Lazily built, once per conversion.
template<typename Make>
const SopText &once(std::unique_ptr<SopText> &slot, Make make)
{
    // make runs on the first call for a slot. The reference stays valid as long as the slot does,
    // and each kind needs a slot of its own or it would get another kind's text.
    if (!slot)
        slot = std::make_unique<SopText>(make());
    return *slot;
}

// The same configuration entry for every node of a kind: set at its first node.
void setOnce(OJson &config, const char *key, bool decodeOptions, bool digimarc = false)
{
    if (!config.contains(key))
        config[key] = outputConfiguration(decodeOptions, digimarc);
}

OJson retry()
{
    return OJson { { "retryForCode", true }, { "retryOvertimeMs", 300 } };
}

// Reads the first member of the section, whatever its name. The answer is true when either option
// is the number 1; a boolean true or the string "1" does not count. Anything missing on the way
// throws and is turned into false, which selects the traditional decoder.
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

// Adding "a" and then "b" gives "a;b". Duplicates are kept, and a value that is not a string
// throws.
void appendDependency(std::string &list, const OJson &value)
{
    const std::string text = value.get<std::string>();
    if (!list.empty())
        list += ";";
    list += text;
}

} // namespace

// paths holds the parameter file, the workflow file and the OCR application document, in that
// order. Returns -1 for null arguments or unreadable input. If rewriting the application document
// fails, both texts are still delivered and ZQ_SAVE_FAILED is returned. Malformed nodes and texts
// that do not fit leave as exceptions.
int convertSolutionToOcr(const char *const *paths, char *sopText, char *dependencies)
{
    if (!paths || !paths[0] || !paths[1] || !paths[2] || !sopText || !dependencies)
        return -1;
    OJson workflows, params;
    if (!readJsonFromFile(workflows, paths[1]) || !readJsonFromFile(params, paths[0]))
        return -1;
    OJson global = OJson::object();
    global["needFullResult"] = true;
    SopList sops;
    std::unique_ptr<SopText> ocr, aiDecode, uimgDecode, digimarc;
    std::string deps;
    bool appSaved = true;
    bool appWritten = false;
    // Without a workflow list the loop is skipped and the result is a valid text with an empty
    // sopGroup.
    if (workflows.is_object() && workflows.contains("workflows")) {
        for (const OJson &workflow : workflows.at("workflows")) {
            for (const OJson &node : workflow.at("nodes")) {
                const std::string function = node.at("function_name").get<std::string>();
                // A camera node contributes dependencies but no SOP entry, so it takes no sopID.
                // Function names that match no branch are passed over in the same way.
                if (function == "zqCamera") {
                    for (const OJson &input : node.at("inputs"))
                        if (input.at("name") == "zqCamera")
                            appendDependency(deps, input.at("dep_value"));
                } else if (function == "zqOCRParser") {
                    setOnce(global, "configGeneralOcr", false);
                    // Every OCR node writes the same parameters into the same document: one
                    // rewrite carries them all.
                    if (!appWritten) {
                        // Set before the call, so a failed rewrite is not tried again at the next
                        // OCR node; the failure is remembered in appSaved.
                        appWritten = true;
                        appSaved = updateOcrAppDocument(params, paths[2], paths[2]) == 0;
                    }
                    sops.append(once(ocr, [] {
                        return sopEntry("数字OCR识别",
                            { serviceUnit(1, "NAME_SERVICE_UNIT_GENERAL_OCR", OJson::object(), true) });
                    }));
                } else if (function == "zqAIBD") {
                    if (node.contains("inputs"))
                        for (const OJson &input : node.at("inputs"))
                            if (input.at("name") == "zqAIBDDecoder")
                                appendDependency(deps, input.at("dep_value"));
                    // The answer depends on the parameters and not on the node, so all decoder
                    // nodes of one conversion take the same branch.
                    if (aiDetection(params)) {
                        setOnce(global, "configAIDecode", true);
                        setOnce(global, "configCodeDetect", false);
                        sops.append(once(aiDecode, [] {
                            return sopEntry("AI条码位置检测+AI解码",
                                { serviceUnit(1, "NAME_SERVICE_UNIT_AI_DETECT_BARCODE", OJson::object(), false),
                                    serviceUnit(2, "NAME_SERVICE_UNIT_AI_DECODE",
                                        OJson { { "frameLimit", 3 } }, true, 1) });
                        }));
                    } else {
                        setOnce(global, "configUimgDec", true);
                        sops.append(once(uimgDecode, [] {
                            return sopEntry("传统解码", { serviceUnit(1, "NAME_SERVICE_UNIT_UIMG_DEC", retry(), true) });
                        }));
                    }
                } else if (function == "zqDigimarc") {
                    setOnce(global, "configDigimarcDec", false, true);
                    sops.append(once(digimarc, [] {
                        return sopEntry("digimarc解码", { serviceUnit(1, "NAME_SERVICE_UNIT_DIGIMARC_DEC", retry(), true) });
                    }));
                }
            }
        }
    }
    const std::string text
        = "[{\"globalConfig\":" + dumpCompact(global) + ",\"sopGroup\":[" + sops.text() + "],\"trigTag\":1}]";
    // Both texts must fit before either buffer is touched.
    if (deps.size() + 1 > ZQ_DEPENDENCIES_CAP)
        throw DoesNotFit("dependencies", "text");
    // The + 1 leaves room for the terminating null character.
    if (text.size() + 1 > ZQ_SOP_TEXT_CAP)
        throw DoesNotFit("sopText", "text");
    copyText(dependencies, ZQ_DEPENDENCIES_CAP, deps, "dependencies", "text");
    copyText(sopText, ZQ_SOP_TEXT_CAP, text, "sopText", "text");
    return appSaved ? 0 : ZQ_SAVE_FAILED;
}

} // namespace zqkit
