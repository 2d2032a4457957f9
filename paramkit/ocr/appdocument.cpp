#include "ocr.h"
#include "exportbodies.h"

#include <sys/stat.h>

#include <cerrno>

namespace zqkit {

namespace {

OJson defaultAppDocument()
{
    OJson frame = OJson::object();
    frame["frame_type"] = "full_image";
    frame["roi"] = OJson { { "left", 0 }, { "right", 1279 }, { "top", 0 }, { "bottom", 799 } };
    frame["aiming_mode"] = "none";
    frame["aiming_point"] = OJson { { "x", -1 }, { "y", -1 } };
    frame["aiming_block"] = OJson { { "top", 30 }, { "bottom", 30 }, { "left", 50 }, { "right", 50 } };
    frame["pickup_number"] = 1;
    OJson document = OJson::object();
    document["version"] = "1.0.0";
    document["name"] = "application";
    document["apptarget"] = "date";
    document["frame"] = std::move(frame);
    document["apps"] = OJson::array();
    return document;
}

bool fileMissing(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

long long integerMember(const OJson &object, const char *name)
{
    const OJson &value = object.at(name);
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (!value.is_number())
        throw Malformed(std::string(name) + " is not a number");
    if (value.is_number_float())
        return (long long)value.get<double>();
    return value.get<long long>();
}

// An optional integer: std::nullopt-like flag through found.
long long optionalInteger(const OJson &object, const char *name, bool &found)
{
    found = object.is_object() && object.contains(name);
    return found ? integerMember(object, name) : 0;
}

std::string optionalText(const OJson &object, const char *name, const char *fallback)
{
    if (!object.is_object() || !object.contains(name))
        return fallback;
    return object.at(name).get<std::string>();
}

OJson &findEntry(OJson &document, const char *typeName, const char *devConfigPath)
{
    if (!document.contains("apps"))
        document["apps"] = OJson::array();
    OJson &apps = document["apps"];
    if (!apps.is_array())
        throw Malformed("\"apps\" is not an array");
    for (OJson &app : apps)
        if (app.is_object() && app.contains("type_name") && app.at("type_name") == typeName)
            return app;
    OJson entry = OJson::object();
    entry["type_name"] = typeName;
    entry["dev_config_path"] = devConfigPath;
    entry["dev_config_preloaded"] = false;
    entry["user_config"] = OJson::object();
    apps.push_back(std::move(entry));
    return apps.back();
}

OJson &userConfig(OJson &entry)
{
    OJson &u = entry["user_config"];
    if (u.is_null())
        u = OJson::object();
    if (!u.is_object())
        throw Malformed("\"user_config\" is not an object");
    return u;
}

void upsertMrdDocument(OJson &v, const std::string &name, bool used)
{
    OJson *document = nullptr;
    for (OJson &d : v)
        if (d.is_object() && d.contains("document_name") && d.at("document_name") == name) {
            document = &d;
            break;
        }
    if (!document) {
        OJson d = OJson::object();
        d["document_name"] = name;
        d["used"] = used;
        static const char *const zoned[]
            = { "passport", "visa-a", "visa-b", "td1", "td2", "swiss-driver-id" };
        for (const char *z : zoned)
            if (name == z)
                d["zone"] = OJson::array();
        v.push_back(std::move(d));
        document = &v.back();
    } else {
        (*document)["used"] = used;
    }
    if (!document->contains("zone"))
        return;
    OJson &zone = (*document)["zone"];
    if (!zone.is_array())
        throw Malformed("\"zone\" of " + name + " is not an array");
    for (const char *field : { "identifier", "date_of_birth", "date_of_expiry",
             "optional_identifier", "composite_check_digit", "name", "nationality",
             "issuing_state", "sex" }) {
        // The writer has no level of its own to give: a field already listed keeps the
        // device's level, a missing one is added as medium.
        bool listed = false;
        for (const OJson &z : zone)
            if (z.is_object() && z.contains("name") && z.at("name") == field)
                listed = true;
        if (!listed)
            zone.push_back(OJson { { "name", field }, { "level", "medium" } });
    }
}

} // namespace

void writeDateAppEntry(OJson &document, const OJson &config)
{
    const OJson &d = config.at("struct-zqDateParserConfig-data_parser");
    OJson &entry = findEntry(document, "date", "./date_dev_config/gocr_date_dev_config.json");
    OJson &u = userConfig(entry);
    bool found = false;
    long long v = optionalInteger(d, "enum-zqDateOrderTypes-ymd_order_type", found);
    static const char *const orders[8][3] = { {}, { "yymmdd" }, { "mmddyy" }, { "yymmdd", "mmddyy" },
        { "ddmmyy" }, { "yymmdd", "ddmmyy" }, { "mmddyy", "ddmmyy" }, { "all" } };
    OJson order = OJson::array();
    if (found && v >= 1 && v <= 7) {
        for (const char *w : orders[v])
            if (w)
                order.push_back(w);
    } else {
        order = OJson { "yymmdd", "ddmmyy", "mmddyy" };
    }
    u["order_type"] = std::move(order);
    v = optionalInteger(d, "enum-zqDateYearBits-year_bits", found);
    u["year_bits"] = v == 2 ? "2-bits" : v == 4 ? "4-bits" : "both";
    v = optionalInteger(d, "enum-zqDateMonthBits-month_bits", found);
    u["month_bits"] = v == 1 ? "1-bits" : v == 2 ? "2-bits" : "both";
    v = optionalInteger(d, "enum-zqDateDayBits-day_bits", found);
    static const char *const days[6][2] = { { "none" }, { "1-bits" }, { "2-bits" },
        { "none", "1-bits" }, { "none", "2-bits" }, { "1-bits", "2-bits" } };
    OJson day = OJson::array();
    if (found && v >= 0 && v <= 5) {
        for (const char *w : days[v])
            if (w)
                day.push_back(w);
    } else {
        day.push_back("any");
    }
    u["day_bits"] = std::move(day);
    static const char *const flags[][2] = { { "int-input_deilimeter_slash", "slash" },
        { "int-input_delimeter_space", "space" }, { "int-input_delimeter_dot", "dot" },
        { "int-input_delimeter_minus", "minus" }, { "int-input_delimeter_colon", "colon" },
        { "int-input_delimeter_chi", "chi" }, { "int-input_delimeter_eng", "eng" } };
    OJson delimiters = OJson::array();
    const char *sub = "struct-zqDateInputDelimiterTypes-input_delimiter_types";
    if (d.is_object() && d.contains(sub))
        for (const auto &flag : flags) {
            bool present = false;
            if (optionalInteger(d.at(sub), flag[0], present) == 1)
                delimiters.push_back(flag[1]);
        }
    if (delimiters.empty())
        delimiters.push_back("all");
    u["input_delimiter"] = std::move(delimiters);
    v = optionalInteger(d, "enum-zqDateDelimiterTypes-output_delimiter_type", found);
    u["output_delimiter"] = !found ? "slash"
        : v == 0                   ? "none"
        : v == 2                   ? "space"
        : v == 4                   ? "dot"
        : v == 8                   ? "minus"
        : v == 9                   ? "colon"
                                   : "slash";
    v = optionalInteger(d, "enum-zqDatePadDayType-pad_day_type", found);
    u["pad_day"] = found && v == 0 ? "none" : found && v == 1 ? "begin-of-month" : "end-of-month";
    OJson interval = OJson::object();
    interval["start"] = optionalText(d, "char*-date_start", "20200101");
    interval["end"] = optionalText(d, "char*-date_end", "20301231");
    u["date_interval"] = std::move(interval);
    u["year_prefix"] = optionalText(d, "char*-year_prefix", "20");
}

void writeMrdAppEntry(OJson &document, const OJson &config)
{
    const OJson &m = config.at("struct-zqMRDParserConfig-mrd_parser");
    OJson &entry = findEntry(
        document, "machine_readable_document", "./mrd_dev_config/gocr_mrd_dev_config.json");
    OJson &u = userConfig(entry);
    if (!u.contains("vertify_config"))
        u["vertify_config"] = OJson::array();
    OJson &v = u["vertify_config"];
    if (!v.is_array())
        throw Malformed("\"vertify_config\" is not an array");
    const std::pair<const char *, std::vector<const char *>> groups[] = {
        { "int-passport_visa_used",
            { "passport", "visa-a", "visa-b", "td1", "td2", "swiss-driver-id", "national-id" } },
        { "int-chntravelpmt_used", { "hk-macao-pass", "tw-pass", "hk-macao-mtp", "tw-mtp" } },
        { "int-chnidcard_used", { "china-id", "fpr-id" } },
    };
    for (const auto &[flag, names] : groups) {
        const bool on = integerMember(m, flag) != 0;
        for (const char *name : names)
            upsertMrdDocument(v, name, on);
    }
}

namespace {

const char *matchType(long long value)
{
    return value == 1 ? "partial" : value == 2 ? "keep_line" : "exact";
}

void writeRegex(OJson &u, const OJson &g)
{
    OJson &regex = u["regex_config"];
    regex["used"] = integerMember(g, "int-used_regex") != 0;
    regex["match_type"] = matchType(integerMember(g, "enum-zqOCRRegexType-regex_type"));
}

} // namespace

void writeGeneralAppEntry(OJson &document, const OJson &config)
{
    const OJson &g = config.at("struct-zqNGConfig-NG_parser");
    OJson &entry
        = findEntry(document, "general", "./general_dev_config/gocr_general_dev_config.json");
    OJson &u = userConfig(entry);
    entry["dev_config_path"] = g.at("char*-dev_config_path").get<std::string>();
    writeRegex(u, g);
    u["regex_config"]["regex_string"] = g.at("char*-regex_str");
}

void writeSingenceAppEntry(OJson &document, const OJson &config)
{
    const OJson &s = config.at("struct-zqRDConfig-RD_parser");
    OJson &entry
        = findEntry(document, "singence", "./general_dev_config/gocr_singence_dev_config.json");
    OJson &u = userConfig(entry);
    entry["dev_config_path"] = s.at("char*-dev_config_path").get<std::string>();
    writeRegex(u, s);
    u["user_templates_path"] = s.at("char*-user_templates");
    u["regex_config"]["regex_string"] = s.at("char*-regex_str");
    u["use_max_char_width"] = integerMember(s, "int-use_max_char_width") != 0;
    u["min_char_width"] = s.at("int-min_char_width");
    u["max_char_width"] = s.at("int-max_char_width");
    u["score_thresh"] = s.at("float-score_thresh");
    u["unknown_marker"] = s.at("char*-unknown_marker").get<std::string>();
}

namespace {

bool saveJsonText(const std::string &text, const std::string &path)
{
    if (!writeTextFile(path, text)) {
        errLine("错误：无法打开文件 '" + path + "' 进行写入");
        return false;
    }
    return true;
}

} // namespace

bool saveJsonFile(const OJson &value, const std::string &path)
{
    // Serialised first, so a value that cannot be written leaves the old file alone.
    return saveJsonText(dumpIndented(value), path);
}

int updateOcrAppDocument(const OJson &params, const std::string &readPath, const std::string &writePath)
{
    try {
        OJson document;
        std::string before;
        if (!readJsonFromFile(document, readPath, &before)) {
            if (!fileMissing(readPath)) {
                // Someone's configuration that we cannot read is not ours to replace.
                errLine("OCR application document left as it is: " + readPath);
                return 1;
            }
            outLine("输出文件不存在");
            document = defaultAppDocument();
        }
        if (!document.is_object())
            throw Malformed("OCR application document is not an object");
        if (params.is_object() && params.contains("case")) {
            const OJson &tool = params.at("case").is_object() && params.at("case").contains("zqGeneralOCRAppConfig")
                ? params.at("case").at("zqGeneralOCRAppConfig")
                : OJson();
            const std::string key = findKeyWithPrefix(tool, "struct-zqOCRParserConfig");
            if (!key.empty()) {
                const OJson &cfg = tool.at(key);
                document["apptarget"] = appTargetWord(integerMember(cfg, "enum-zqOCRAppTarget-apptarget"));
                if (cfg.is_object()) {
                    if (cfg.contains("struct-zqMRDParserConfig-mrd_parser"))
                        writeMrdAppEntry(document, cfg);
                    if (cfg.contains("struct-zqDateParserConfig-data_parser"))
                        writeDateAppEntry(document, cfg);
                    if (cfg.contains("struct-zqNGConfig-NG_parser"))
                        writeGeneralAppEntry(document, cfg);
                    if (cfg.contains("struct-zqRDConfig-RD_parser"))
                        writeSingenceAppEntry(document, cfg);
                }
            }
        }
        // Every OCR save rewrites the document, mostly with what it holds already: the same
        // bytes leave the file as it is.
        const std::string text = dumpIndented(document);
        if ((writePath != readPath || text != before) && !saveJsonText(text, writePath))
            return 1;
    } catch (const std::exception &e) {
        errLine(std::string("OCR application document not updated: ") + e.what());
        return 1;
    }
    outLine("成功更新配置文件: " + writePath);
    return 0;
}

int readOcrConfigFromJson(const char *jsonText, const char *name, const char *appDocPath)
{
    if (!jsonText || !name || !appDocPath)
        return -1;
    std::string tool, key;
    if (!splitLocation(name, tool, key))
        return -1;
    const OJson j = parseStrict(jsonText);
    OJson value = nullptr;
    if (j.is_object() && j.contains("case") && j.at("case").is_object()
        && j.at("case").contains(tool) && j.at("case").at(tool).is_object()
        && j.at("case").at(tool).contains(key))
        value = j.at("case").at(tool).at(key);
    OJson out = OJson::object();
    out["case"][tool][key] = std::move(value);
    return updateOcrAppDocument(out, appDocPath, appDocPath) == 0 ? 0 : ZQ_SAVE_FAILED;
}

} // namespace zqkit
