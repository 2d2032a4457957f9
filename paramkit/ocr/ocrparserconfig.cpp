#include "ocr.h"

#include <map>
#include <set>
#include <utility>

namespace zqkit {

namespace {

const char *const kCheckKeys[] = { "enum-zqMRDCheckLevel-dc_chk", "enum-zqMRDCheckLevel-is_chk",
    "enum-zqMRDCheckLevel-name_chk", "enum-zqMRDCheckLevel-pn_chk", "enum-zqMRDCheckLevel-nat_chk",
    "enum-zqMRDCheckLevel-dob_chk", "enum-zqMRDCheckLevel-sex_chk", "enum-zqMRDCheckLevel-doe_chk",
    "enum-zqMRDCheckLevel-opt_chk", "enum-zqMRDCheckLevel-com_chk" };

const std::map<std::string, const char *> &zoneChecks()
{
    static const std::map<std::string, const char *> table
        = { { "issuing_state", "enum-zqMRDCheckLevel-is_chk" },
              { "name", "enum-zqMRDCheckLevel-name_chk" },
              { "identifier", "enum-zqMRDCheckLevel-pn_chk" },
              { "nationality", "enum-zqMRDCheckLevel-nat_chk" },
              { "date_of_birth", "enum-zqMRDCheckLevel-dob_chk" },
              { "sex", "enum-zqMRDCheckLevel-sex_chk" },
              { "date_of_expiry", "enum-zqMRDCheckLevel-doe_chk" },
              { "optional_identifier", "enum-zqMRDCheckLevel-opt_chk" },
              { "composite_check_digit", "enum-zqMRDCheckLevel-com_chk" } };
    return table;
}

const char *const kMrdKinds[][3] = {
    { "passport", "int-passport_used", "struct-zqMRDParserTypeConfig-type_passport_config" },
    { "visa-a", "int-visaA_used", "struct-zqMRDParserTypeConfig-type_visaA_config" },
    { "visa-b", "int-visaB_used", "struct-zqMRDParserTypeConfig-type_visaB_config" },
    { "td1", "int-TD1_used", "struct-zqMRDParserTypeConfig-type_TD1_config" },
    { "td2", "int-TD2_used", "struct-zqMRDParserTypeConfig-type_TD2_config" },
};

const char *const kDelimiterFlags[][2] = { { "int-input_deilimeter_slash", "slash" },
    { "int-input_delimeter_space", "space" }, { "int-input_delimeter_dot", "dot" },
    { "int-input_delimeter_minus", "minus" }, { "int-input_delimeter_colon", "colon" },
    { "int-input_delimeter_chi", "chi" }, { "int-input_delimeter_eng", "eng" } };

OJson checkLevels(int level)
{
    OJson levels = OJson::object();
    for (const char *key : kCheckKeys)
        levels[key] = level;
    return levels;
}

OJson delimiterFlags()
{
    OJson flags = OJson::object();
    for (const auto &flag : kDelimiterFlags)
        flags[flag[0]] = 0;
    return flags;
}

std::string word(const OJson &value)
{
    return value.get<std::string>();
}

int orderValue(const OJson &value)
{
    if (!value.is_array())
        return 0;
    int order = 0;
    for (const OJson &element : value) {
        const std::string w = word(element);
        if (w == "all")
            return 7;
        if (w == "yymmdd")
            order |= 1;
        else if (w == "mmddyy")
            order |= 2;
        else if (w == "ddmmyy")
            order |= 4;
    }
    return order;
}

int dayValue(const OJson &value)
{
    if (!value.is_array())
        return 7;
    bool none = false, one = false, two = false, any = false;
    for (const OJson &element : value) {
        const std::string w = word(element);
        none = none || w == "none";
        one = one || w == "1-bits";
        two = two || w == "2-bits";
        any = any || w == "any";
    }
    const int count = int(none) + int(one) + int(two);
    if (count == 1)
        return none ? 0 : one ? 1 : 2;
    if (count == 2)
        return !two ? 3 : !one ? 4 : 5;
    return any ? 6 : 7;
}

} // namespace

int checkLevelValue(const std::string &w)
{
    static const std::map<std::string, int> table
        = { { "none", 0 }, { "low", 1 }, { "medium", 2 }, { "high", 3 } };
    const auto it = table.find(w);
    return it == table.end() ? 2 : it->second;
}

int appTargetValue(const OJson &value)
{
    if (!value.is_string())
        return 1;
    const std::string w = value.get<std::string>();
    if (w == "machine_readable_document")
        return 0;
    if (w == "general")
        return 2;
    if (w == "singence")
        return 3;
    return 1;
}

std::string appTargetWord(long long value)
{
    switch (value) {
    case 0:
        return "machine_readable_document";
    case 1:
        return "date";
    case 3:
        return "singence";
    default:
        return "general";
    }
}

void readMrdParserFromApps(OJson &config, const OJson &document)
{
    for (const OJson &app : document.at("apps")) {
        if (!(app.at("type_name") == "machine_readable_document") || !app.is_object()
            || !app.contains("user_config"))
            continue;
        const OJson &uc = app.at("user_config");
        if (!uc.is_object() || !uc.contains("vertify_config"))
            continue;
        OJson &mrd = config["struct-zqMRDParserConfig-mrd_parser"];
        for (const OJson &d : uc.at("vertify_config")) {
            const std::string name = d.at("document_name").get<std::string>();
            const bool used = d.at("used").get<bool>();
            const char *const *kind = nullptr;
            for (const auto &k : kMrdKinds)
                if (name == k[0])
                    kind = k;
            if (!kind)
                continue;
            mrd[kind[1]] = used ? 1 : 0;
            OJson &tc = mrd[kind[2]];
            if (tc.is_null())
                tc = OJson::object();
            if (!d.is_object() || !d.contains("zone"))
                continue;
            bool reset = false;
            for (const OJson &z : d.at("zone")) {
                const std::string zoneName = z.at("name").get<std::string>();
                const int level = checkLevelValue(z.at("level").get<std::string>());
                if (!reset) {
                    for (const char *key : kCheckKeys)
                        tc[key] = 2;
                    reset = true;
                }
                const auto it = zoneChecks().find(zoneName);
                if (it != zoneChecks().end())
                    tc[it->second] = level;
            }
        }
    }
}

void readDateParserFromApps(OJson &config, const OJson &document)
{
    for (const OJson &app : document.at("apps")) {
        if (!(app.at("type_name") == "date") || !app.is_object() || !app.contains("user_config"))
            continue;
        const OJson &uc = app.at("user_config");
        OJson &dp = config["struct-zqDateParserConfig-data_parser"];
        if (!uc.is_object())
            continue;
        if (uc.contains("order_type"))
            dp["enum-zqDateOrderTypes-ymd_order_type"] = orderValue(uc.at("order_type"));
        if (uc.contains("year_bits")) {
            const std::string w = word(uc.at("year_bits"));
            dp["enum-zqDateYearBits-year_bits"] = w == "2-bits" ? 2 : w == "4-bits" ? 4 : w == "both" ? 6 : 0;
        }
        if (uc.contains("month_bits")) {
            const std::string w = word(uc.at("month_bits"));
            // The writer says "2-bits"; "2-bit" is read as well.
            dp["enum-zqDateMonthBits-month_bits"] = w == "1-bits" ? 1 : (w == "2-bits" || w == "2-bit") ? 2 : 3;
        }
        if (uc.contains("day_bits"))
            dp["enum-zqDateDayBits-day_bits"] = dayValue(uc.at("day_bits"));
        if (uc.contains("input_delimiter")) {
            OJson &flags = dp["struct-zqDateInputDelimiterTypes-input_delimiter_types"];
            for (const auto &flag : kDelimiterFlags)
                flags[flag[0]] = 0;
            const OJson &words = uc.at("input_delimiter");
            if (words.is_array())
                for (const OJson &element : words) {
                    const std::string w = word(element);
                    for (const auto &flag : kDelimiterFlags)
                        if (w == "all" || w == flag[1])
                            flags[flag[0]] = 1;
                }
        }
        if (uc.contains("output_delimiter")) {
            const std::string w = word(uc.at("output_delimiter"));
            dp["enum-zqDateDelimiterTypes-output_delimiter_type"] = w == "slash" ? 1
                : w == "space"                                                   ? 2
                : w == "dot"                                                     ? 4
                : w == "minus"                                                   ? 8
                : w == "colon"                                                   ? 9
                                                                                 : 0;
        }
        if (uc.contains("pad_day")) {
            const std::string w = word(uc.at("pad_day"));
            dp["enum-zqDatePadDayType-pad_day_type"] = w == "begin-of-month" ? 1 : w == "end-of-month" ? 2 : 0;
        }
        if (uc.contains("date_interval")) {
            const OJson &interval = uc.at("date_interval");
            dp["char*-date_start"] = interval.at("start").get<std::string>();
            dp["char*-date_end"] = interval.at("end").get<std::string>();
        }
        if (uc.contains("year_prefix"))
            dp["char*-year_prefix"] = uc.at("year_prefix").get<std::string>();
    }
}

// The singence entry, when the document has one, so that the vision form carries the device's
// own reading settings instead of the description's defaults, which the writer would store over
// them. The words read as the writer writes them. A member of an unexpected kind is left out
// (the description's default stands for it) rather than failing the whole conversion.
void readSingenceParserFromApps(OJson &config, const OJson &document)
{
    auto flag = [](const OJson &object, const char *key, const char *typedKey, OJson &out) {
        const auto it = object.find(key);
        if (it != object.end() && (it->is_boolean() || it->is_number()))
            out[typedKey] = (it->is_boolean() ? it->get<bool>() : it->get<double>() != 0) ? 1 : 0;
    };
    for (const OJson &app : document.at("apps")) {
        if (!app.is_object() || !(app.at("type_name") == "singence") || !app.contains("user_config"))
            continue;
        const OJson &uc = app.at("user_config");
        if (!uc.is_object())
            continue;
        OJson rd = OJson::object();
        const auto path = app.find("dev_config_path");
        if (path != app.end() && path->is_string())
            rd["char*-dev_config_path"] = *path;
        const auto regex = uc.find("regex_config");
        if (regex != uc.end() && regex->is_object()) {
            flag(*regex, "used", "int-used_regex", rd);
            const auto match = regex->find("match_type");
            if (match != regex->end() && match->is_string()) {
                const std::string w = match->get<std::string>();
                rd["enum-zqOCRRegexType-regex_type"] = w == "partial" ? 1 : w == "keep_line" ? 2 : 0;
            }
            if (regex->contains("regex_string"))
                rd["char*-regex_str"] = regex->at("regex_string");
        }
        if (uc.contains("user_templates_path"))
            rd["char*-user_templates"] = uc.at("user_templates_path");
        flag(uc, "use_max_char_width", "int-use_max_char_width", rd);
        // Copied unchanged, as the writer copies them back; numbers only.
        const char *const copied[][2] = { { "min_char_width", "int-min_char_width" },
            { "max_char_width", "int-max_char_width" }, { "score_thresh", "float-score_thresh" } };
        for (const auto &c : copied) {
            const auto it = uc.find(c[0]);
            if (it != uc.end() && it->is_number())
                rd[c[1]] = *it;
        }
        const auto marker = uc.find("unknown_marker");
        if (marker != uc.end() && marker->is_string())
            rd["char*-unknown_marker"] = *marker;
        config["struct-zqRDConfig-RD_parser"] = std::move(rd);
    }
}

OJson buildGeneralOcrParserConfig(const std::string &path)
{
    OJson mrd = OJson::object();
    for (const auto &kind : kMrdKinds) {
        mrd[kind[1]] = 0;
        mrd[kind[2]] = checkLevels(0);
    }
    OJson date = OJson::object();
    date["enum-zqDateOrderTypes-ymd_order_type"] = 0;
    date["enum-zqDateYearBits-year_bits"] = 0;
    date["enum-zqDateMonthBits-month_bits"] = 0;
    date["enum-zqDateDayBits-day_bits"] = 6;
    date["struct-zqDateInputDelimiterTypes-input_delimiter_types"] = delimiterFlags();
    date["enum-zqDateDelimiterTypes-output_delimiter_type"] = 0;
    date["enum-zqDatePadDayType-pad_day_type"] = 0;
    date["char*-year_prefix"] = "20";
    date["char*-date_start"] = "20200101";
    date["char*-date_end"] = "20301231";
    OJson parser = OJson::object();
    parser["int-apptarget"] = 0;
    parser["struct-zqMRDParserConfig-mrd_parser"] = std::move(mrd);
    parser["struct-zqDateParserConfig-data_parser"] = std::move(date);
    OJson tree = OJson::object();
    tree["zqGeneralOCRParser"]["struct-zqOCRParserConfig"] = std::move(parser);

    OJson document;
    if (!readJsonFromFile(document, path)) {
        outLine("!readJsonFromFile");
        return tree;
    }
    if (!document.is_object())
        throw Malformed("OCR application document is not an object");
    OJson &holder = tree["zqGeneralOCRParser"];
    OJson &config = holder[findKeyWithPrefix(holder, "struct-zqOCRParserConfig")];
    const auto target = document.find("apptarget");
    config["int-apptarget"] = target == document.end() ? 1 : appTargetValue(*target);
    readMrdParserFromApps(config, document);
    readDateParserFromApps(config, document);
    readSingenceParserFromApps(config, document);
    return tree;
}

} // namespace zqkit
