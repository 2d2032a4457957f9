/*
 * Turns a JSON parameter document into an in-memory tinyxml2 solution: one workflow with up to
 * four nodes, and an output configuration when its section exists. buildOcrSolutionXml lays out
 * the skeleton and runs the writers one after another; a writer looks for its section under "case"
 * and returns a null pointer when that is absent. The writers share one Writer and through it one
 * counter, which numbers the ids ending in "%", so adding, removing or moving such a parameter
 * renumbers the later ones. Elements come from the document's NewElement and stay owned by the
 * document. A required key that is missing or has the wrong type surfaces as an exception, not as
 * a partial result.
 */
#include "ocr.h"

#include <cmath>
#include <cstdio>
#include <limits>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace zqkit {

namespace {

// Tests for the object before contains() and at(), so a scalar or array halfway down the path
// gives false instead of an exception. The last value may be of any type, null included; callers
// still have to check its content.
bool hasJsonPath(const OJson &document, const std::vector<std::string> &names)
{
    const OJson *at = &document;
    for (const std::string &name : names) {
        if (!at->is_object() || !at->contains(name))
            return false;
        at = &at->at(name);
    }
    return true;
}

// Booleans become "1" or "0" and integers are narrowed to 32 bits. Real numbers lose their
// fraction toward zero, so 2.9 gives "2" and -2.9 gives "-2". Strings, null, arrays and objects
// throw Malformed.
std::string integerText(const OJson &value)
{
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    // is_number_integer() is also true for unsigned values, so the unsigned case has to be tested
    // first.
    if (value.is_number_unsigned())
        return std::to_string(std::int32_t(value.get<std::uint64_t>()));
    if (value.is_number_integer())
        return std::to_string(std::int32_t(value.get<std::int64_t>()));
    if (value.is_number_float()) {
        const double v = std::trunc(value.get<double>());
        // The range is checked before the cast because converting an out-of-range double to an
        // integer is undefined. Writing the test as a negation also refuses NaN, for which both
        // comparisons are false.
        if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
            throw Malformed("number out of the integer range");
        return std::to_string(std::int32_t(v));
    }
    throw Malformed("not a number where an integer is written: " + value.dump());
}

// Rounds to float first and then prints six decimals, so 0.6 gives "0.600000". Unlike integerText,
// it refuses booleans, since is_number() is false for them.
std::string floatText(const OJson &value)
{
    if (!value.is_number())
        throw Malformed("not a number where a real number is written: " + value.dump());
    // The largest float has 39 digits before the point, so with a sign, the point and six decimals
    // the text stays far below this size.
    char text[512];
    std::snprintf(text, sizeof text, "%f", double(value.get<float>()));
    return text;
}

// Gives "1" for the exact string "ON" alone. A missing key, "on", true or 1 all give "0", and
// nothing is thrown.
std::string onFlag(const OJson &object, const char *name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() && *it == "ON" ? "1" : "0";
}

// Holds references, not copies: the document and the counter must outlive it, and each increment
// is seen by the writer that runs next.
struct Writer
{
    XMLDocument &doc;
    int &number;

    // Attributes are saved in the order they are set, so flagsFirst decides whether Flags stands
    // before Id or at the end, after an optional Type. An empty text adds no text child at all.
    // tinyxml2 copies the strings, which lets callers pass temporaries.
    XMLElement *addParam(XMLElement *group, const std::string &id, const std::string &text,
        const char *flags = nullptr, bool flagsFirst = false, const char *type = nullptr)
    {
        XMLElement *param = doc.NewElement("Param");
        if (flags && flagsFirst)
            param->SetAttribute("Flags", flags);
        param->SetAttribute("Id", id.c_str());
        if (type)
            param->SetAttribute("Type", type);
        if (flags && !flagsFirst)
            param->SetAttribute("Flags", flags);
        if (!text.empty())
            param->SetText(text.c_str());
        group->InsertEndChild(param);
        return param;
    }

    // The caller supplies the "%" itself: with the counter at 0, "char*-dbnn%" becomes
    // "char*-dbnn%0" and the counter moves to 1.
    std::string numbered(const std::string &id) { return id + std::to_string(number++); }

    XMLElement *group(XMLElement *page, const char *id)
    {
        XMLElement *g = doc.NewElement("Group");
        g->SetAttribute("Id", id);
        page->InsertEndChild(g);
        return g;
    }

    // Builds Node, Property and Page nested in that order and hands the Page back through the
    // reference for the caller to fill. The Node itself is returned unattached, so whoever
    // receives it must insert it. Index and DisplayNo carry the same text, with Type between them
    // when one is given.
    XMLElement *node(const char *uuid, const char *displayName, const char *method,
        const char *displayNo, const char *type, XMLElement *&page)
    {
        XMLElement *n = doc.NewElement("Node");
        n->SetAttribute("Uuid", uuid);
        n->SetAttribute("DisplayName", displayName);
        n->SetAttribute("Method", method);
        n->SetAttribute("Index", displayNo);
        if (type)
            n->SetAttribute("Type", type);
        n->SetAttribute("DisplayNo", displayNo);
        XMLElement *property = doc.NewElement("Property");
        n->InsertEndChild(property);
        page = doc.NewElement("Page");
        page->SetAttribute("Id", "ID_Page_Setting");
        property->InsertEndChild(page);
        return n;
    }

    // Both parameters get an empty text, so they are written with just their Id and Type.
    void areaGroup(XMLElement *page)
    {
        XMLElement *area = group(page, "ID_Group_Area");
        addParam(area, "zqKitROI", "", nullptr, false, "ROI");
        addParam(area, "zqKitSOI", "", nullptr, false, "SOI");
    }
};

// The section must hold every code in the table below, because at() throws on a missing one. In
// that case the half-built node is still released with the document that created it.
XMLElement *writeCameraNode(Writer &w, const OJson &params, const char *displayNo)
{
    if (!hasJsonPath(params, { "case", "zqCamera" })) {
        outLine("ocr_config.empty()");
        return nullptr;
    }
    // On a const document, operator[] requires the key to exist, so this line relies on the
    // hasJsonPath check above.
    const OJson camera = params["case"]["zqCamera"];
    XMLElement *page = nullptr;
    XMLElement *node = w.node("uuid_Camera", "相机设置", "zqCamera", displayNo, nullptr, page);
    // Fixes the order of the groups and of the codes inside them. These ids are written bare,
    // without a number, so this node does not move the shared counter.
    static const std::vector<std::pair<const char *, std::vector<const char *>>> groups = {
        { "Exposure Settings", { "EXPEEN", "EXPEMN", "EXPEMX", "EXPGEN", "EXPGMN", "EXPGMX" } },
        { "ILLPST Settings", { "ILLPST", "ILLSCN" } },
        { "Image Luminance", { "EXPLEN", "EXPLUM" } },
        { "Image Mirror", { "MIRROR" } },
        { "Lights Settings", { "AMLENA", "GRLDUR", "GRLENA" } },
    };
    for (const auto &[groupId, codes] : groups) {
        XMLElement *g = w.group(page, groupId);
        for (const char *code : codes)
            w.addParam(g, code, integerText(camera.at(code)));
    }
    return node;
}

// Looks values up by their bare names and writes them under ids with a type prefix. Thresholds,
// sizes and the log level are required, while the options go through onFlag and fall back to "0".
XMLElement *writeAibdLocateNode(Writer &w, const OJson &params, const char *displayNo)
{
    if (!hasJsonPath(params, { "case", "zqAIBDLocate" })) {
        outLine("ocr_config.empty()");
        return nullptr;
    }
    const OJson l = params["case"]["zqAIBDLocate"];
    XMLElement *page = nullptr;
    XMLElement *node = w.node("uuid_AIBD", "AI解码", "zqAIBD", displayNo, nullptr, page);
    w.areaGroup(page);
    XMLElement *inputs = w.group(page, "zqKitInputs");
    w.addParam(inputs, "zqKitOutPutImage", "0");
    w.addParam(inputs, "zqKitOutPutRlst", "0");
    XMLElement *g = w.group(page, "zqAIBD");
    const char *flags = "struct-zqAIBDLocateConfig-config";
    // This node takes twelve numbers, from this line to "int-memory%". The first and the last
    // carry no Flags; the ten between them name the configuration struct there. A CONF_THRESH of
    // 0.6 in a fresh document is written as "float-CONF_THRESH%1" with the text "0.600000".
    w.addParam(g, w.numbered("char*-dbnn%"), "-");
    w.addParam(g, w.numbered("float-CONF_THRESH%"), floatText(l.at("CONF_THRESH")), flags);
    w.addParam(g, w.numbered("float-NMS_THRESH%"), floatText(l.at("NMS_THRESH")), flags);
    w.addParam(g, w.numbered("int-AIBD_LOG_LVL%"), integerText(l.at("AIBD_LOG_LVL")), flags);
    w.addParam(g, w.numbered("int-CLASSIFY_2D_OPT%"), onFlag(l, "CLASSIFY_2D_OPT"), flags);
    w.addParam(g, w.numbered("int-DETECTION_1D_INPUT_SIZE_ID%"),
        integerText(l.at("DETECTION_1D_INPUT_SIZE_ID")), flags);
    w.addParam(g, w.numbered("int-DETECTION_1D_OPT%"), onFlag(l, "DETECTION_1D_OPT"), flags);
    w.addParam(g, w.numbered("int-DETECTION_2D_INPUT_SIZE_ID%"),
        integerText(l.at("DETECTION_2D_INPUT_SIZE_ID")), flags);
    w.addParam(g, w.numbered("int-DETECTION_2D_OPT%"), onFlag(l, "DETECTION_2D_OPT"), flags);
    w.addParam(g, w.numbered("int-DETECTION_QUICKLY_INPUT_SIZE_ID%"),
        integerText(l.at("DETECTION_QUICKLY_INPUT_SIZE_ID")), flags);
    w.addParam(g, w.numbered("int-DETECTION_QUICKLY_OPT%"), onFlag(l, "DETECTION_QUICKLY_OPT"), flags);
    w.addParam(g, w.numbered("int-memory%"), "0");
    return node;
}

// Writes one "_used" parameter for each of the five kinds, followed by ten check levels if the
// kind has its own section. A full document takes 5 * 11 = 55 numbers; a kind without a section
// takes just one, and the ids after it move up.
void writeMrdParserParams(Writer &w, XMLElement *g, const OJson &mrd)
{
    static const char *const kinds[][2] = { { "passport", "type_passport_config" },
        { "visaA", "type_visaA_config" }, { "visaB", "type_visaB_config" },
        { "TD1", "type_TD1_config" }, { "TD2", "type_TD2_config" } };
    static const char *const checks[]
        = { "dc", "is", "name", "pn", "nat", "dob", "sex", "doe", "opt", "com" };
    const char *flags = "struct-zqMRDParserConfig-mrd_parser";
    for (const auto &kind : kinds) {
        const std::string used = std::string("int-") + kind[0] + "_used";
        w.addParam(g, w.numbered(used + "%"), integerText(mrd.at(used)), flags, true);
        const std::string key = std::string("struct-zqMRDParserTypeConfig-") + kind[1];
        if (!mrd.contains(key))
            continue;
        const OJson &type = mrd.at(key);
        // Flags spells the path from the outer struct to the inner one, separated by a comma, so a
        // check level can be told apart from the same check of another kind.
        const std::string typeFlags = std::string(flags) + "," + key;
        // A section that is present must be complete: a missing check throws from at().
        for (const char *check : checks) {
            const std::string id = std::string("enum-zqMRDCheckLevel-") + check + "_chk";
            w.addParam(g, w.numbered(id + "%"), integerText(type.at(id)), typeFlags.c_str(), true);
        }
    }
}

// The calls below are in output order, which also fixes the numbers. Every entry is required
// except the delimiter section; text entries must be JSON strings.
void writeDateParserParams(Writer &w, XMLElement *g, const OJson &d)
{
    const char *flags = "struct-zqDateParserConfig-data_parser";
    auto integer = [&](const char *id) {
        w.addParam(g, w.numbered(std::string(id) + "%"), integerText(d.at(id)), flags, true);
    };
    auto text = [&](const char *id) {
        w.addParam(g, w.numbered(std::string(id) + "%"), d.at(id).get<std::string>(), flags, true);
    };
    integer("enum-zqDateOrderTypes-ymd_order_type");
    integer("enum-zqDateYearBits-year_bits");
    integer("enum-zqDateMonthBits-month_bits");
    integer("enum-zqDateDayBits-day_bits");
    const char *delimiters = "struct-zqDateInputDelimiterTypes-input_delimiter_types";
    if (d.contains(delimiters)) {
        const OJson &s = d.at(delimiters);
        const std::string subFlags = std::string(flags) + "," + delimiters;
        // The same string serves as lookup key and as written id, so its spelling has to match the
        // input document exactly, "deilimeter" included. When the section is absent, these seven
        // ids take no numbers.
        for (const char *id : { "int-input_deilimeter_slash", "int-input_delimeter_space",
                 "int-input_delimeter_dot", "int-input_delimeter_minus", "int-input_delimeter_colon",
                 "int-input_delimeter_chi", "int-input_delimeter_eng" })
            w.addParam(g, w.numbered(std::string(id) + "%"), integerText(s.at(id)),
                subFlags.c_str(), true);
    }
    integer("enum-zqDateDelimiterTypes-output_delimiter_type");
    integer("enum-zqDatePadDayType-pad_day_type");
    text("char*-year_prefix");
    text("char*-date_start");
    text("char*-date_end");
}

// In the order of the description's reading settings; what the device's entry did not give is
// left to the description's defaults.
void writeSingenceParserParams(Writer &w, XMLElement *g, const OJson &s)
{
    const char *flags = "struct-zqRDConfig-RD_parser";
    auto add = [&](const char *id, const std::string &text) {
        w.addParam(g, w.numbered(std::string(id) + "%"), text, flags, true);
    };
    for (const char *id : { "char*-dev_config_path", "int-used_regex", "enum-zqOCRRegexType-regex_type",
             "char*-regex_str", "char*-user_templates", "int-use_max_char_width", "int-min_char_width",
             "int-max_char_width", "float-score_thresh", "char*-unknown_marker" }) {
        // A skipped entry takes no number, so the ids that follow stay consecutive.
        if (!s.contains(id))
            continue;
        const OJson &v = s.at(id);
        // The first letter of the id picks the conversion: 'f' for float, 'c' for char*, anything
        // else for int and enum. A char* entry that is not a string, such as a list of templates,
        // is written as compact JSON.
        if (id[0] == 'f')
            add(id, floatText(v));
        else if (id[0] == 'c')
            add(id, v.is_string() ? v.get<std::string>() : dumpCompact(v));
        else
            add(id, integerText(v));
    }
}

// Needs the inner configuration struct, not just the parser section. "int-apptarget" is required;
// the three parser sections are optional and are written in a fixed order. After a complete
// decoder node the first id here is "int-apptarget%12", without one it is "int-apptarget%0".
XMLElement *writeOcrParserNode(Writer &w, const OJson &params, const char *displayNo)
{
    if (!hasJsonPath(params, { "case", "zqGeneralOCRParser", "struct-zqOCRParserConfig" })) {
        outLine("ocr_config.empty()");
        return nullptr;
    }
    const OJson c = params["case"]["zqGeneralOCRParser"]["struct-zqOCRParserConfig"];
    XMLElement *page = nullptr;
    XMLElement *node = w.node("uuid_OCR", "OCR解析", "zqOCRParser", displayNo, "Ocr", page);
    w.areaGroup(page);
    XMLElement *inputs = w.group(page, "zqKitInputs");
    w.addParam(inputs, "img", "ZQ_INPUT_IMAGE:相机图像");
    w.addParam(inputs, "zqKitOutPutImage", "0");
    w.addParam(inputs, "zqKitOutPutRlst", "0");
    XMLElement *g = w.group(page, "zqOCRParser");
    w.addParam(g, w.numbered("int-apptarget%"), integerText(c.at("int-apptarget")));
    if (c.contains("struct-zqMRDParserConfig-mrd_parser"))
        writeMrdParserParams(w, g, c.at("struct-zqMRDParserConfig-mrd_parser"));
    if (c.contains("struct-zqDateParserConfig-data_parser"))
        writeDateParserParams(w, g, c.at("struct-zqDateParserConfig-data_parser"));
    if (c.contains("struct-zqRDConfig-RD_parser"))
        writeSingenceParserParams(w, g, c.at("struct-zqRDConfig-RD_parser"));
    return node;
}

// The presence of the section is enough: none of its content is read, so a null member inside it
// does no harm.
XMLElement *writeDigimarcNode(Writer &w, const OJson &params, const char *displayNo)
{
    if (!hasJsonPath(params, { "case", "zqDigimarc" })) {
        outLine("Digimarc.empty()");
        return nullptr;
    }
    XMLElement *page = nullptr;
    XMLElement *node = w.node("uuid_Digimarc", "zqDigimarc", "zqDigimarc", displayNo, nullptr, page);
    w.addParam(w.group(page, "zqKitInputs"), "zqKitOutPutRlst", "0");
    return node;
}

// Absence is silent here, unlike in the node writers. Once the section exists, NGRENA, NGRSET and
// ORTSET must all be there.
XMLElement *writeOutputConfig(Writer &w, const OJson &params)
{
    if (!hasJsonPath(params, { "case", "zqOutputConfig" }))
        return nullptr;
    const OJson o = params["case"]["zqOutputConfig"];
    XMLElement *outputConfig = w.doc.NewElement("OutputConfig");
    XMLElement *config = w.doc.NewElement("Config");
    config->SetAttribute("Enable", "1");
    config->SetAttribute("Id", "ResultOutputSetting");
    outputConfig->InsertEndChild(config);
    XMLElement *property = w.doc.NewElement("Property");
    config->InsertEndChild(property);
    XMLElement *page = w.doc.NewElement("Page");
    page->SetAttribute("Id", "ID_Page_Setting");
    property->InsertEndChild(page);
    XMLElement *image = w.group(page, "ID_Group_Image");
    w.addParam(image, "image_saveenable", "0");
    w.addParam(image, "image_saveformat", "JPG");
    w.addParam(image, "image_savestrategy", "ALL");
    // Refers to the workflow and camera Uuid values set elsewhere in this file; renaming either of
    // them means changing this text too.
    w.addParam(image, "output_image", "uuid_sop#uuid_Camera.ZQ_INPUT_IMAGE");
    XMLElement *output = w.group(page, "ID_Group_Output");
    w.addParam(output, "ngresult_enable", integerText(o.at("NGRENA")));
    // Goes through dumpCompact even when the value is a string, whereas the RD parser's char*
    // entries write strings as they are.
    w.addParam(output, "ngresult_text", dumpCompact(o.at("NGRSET")));
    w.addParam(w.group(page, "ID_Group_Timeout"), "run_timeout", integerText(o.at("ORTSET")));
    return outputConfig;
}

} // namespace

// The caller receives sole ownership of the document. Failures in the parameters leave as
// exceptions, and the document is then destroyed together with its elements.
std::unique_ptr<XMLDocument> buildOcrSolutionXml(OJson params)
{
    // The first argument turns entity processing on, so a character such as & in a parameter text
    // is escaped when the document is saved.
    auto doc = std::make_unique<XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    doc->InsertFirstChild(doc->NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    XMLElement *solution = doc->NewElement("Solution");
    solution->SetAttribute("VXVision", "1.0");
    doc->InsertEndChild(solution);
    XMLElement *setting = doc->NewElement("WorkflowSetting");
    solution->InsertEndChild(setting);
    XMLElement *workflow = doc->NewElement("Workflow");
    workflow->SetAttribute("Uuid", "uuid_sop");
    workflow->SetAttribute("DisplayName", "SOP");
    workflow->SetAttribute("TriggerId", "1");
    workflow->SetAttribute("NeedFullResult", "1");
    setting->InsertEndChild(workflow);
    XMLElement *nodes = doc->NewElement("Nodes");
    nodes->SetAttribute("Uuid", "master");
    workflow->InsertEndChild(nodes);

    // Starts at 0 on every call, so equal parameters give equal ids.
    int number = 0;
    Writer w { *doc, number };
    // A braced list is evaluated from left to right, which is what makes the shared numbers follow
    // the node order; ordinary function arguments would not guarantee that. The display numbers
    // are fixed, so without a decoder section the nodes show 1, 3 and 4.
    for (XMLElement *node : { writeCameraNode(w, params, "1"), writeAibdLocateNode(w, params, "2"),
             writeOcrParserNode(w, params, "3"), writeDigimarcNode(w, params, "4") })
        if (node)
            nodes->InsertEndChild(node);
    if (XMLElement *output = writeOutputConfig(w, params))
        solution->InsertEndChild(output);
    return doc;
}

} // namespace zqkit
