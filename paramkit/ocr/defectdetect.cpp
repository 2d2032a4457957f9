#include "ocr.h"
#include "exportbodies.h"

#include <cmath>

namespace zqkit {

namespace {

const OJson &member(const OJson &object, const std::string &name)
{
    static const OJson null;
    if (!object.is_object())
        return null;
    const auto it = object.find(name);
    return it == object.end() ? null : *it;
}

long long integerOf(const OJson &value, const char *what)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned())
        return (long long)(value.get<std::uint64_t>() & 0x7fffffffffffffffULL);
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double v = std::trunc(value.get<double>());
        return std::isfinite(v) && std::fabs(v) < 9e18 ? (long long)v : 0;
    }
    throw Malformed(std::string(what) + " is not a number");
}

} // namespace

int queryDefectDetect(const char *paramJson, const char *location, char *userTemplates)
{
    if (!paramJson || !location || !userTemplates)
        return -1;
    std::string tool, key;
    if (!splitLocation(location, tool, key))
        return -1;
    const OJson j = parseStrict(paramJson);
    const OJson &cfg = member(member(member(j, "case"), tool), key);
    const long long target = integerOf(member(cfg, "enum-zqOCRAppTarget-apptarget"), "apptarget");
    const OJson &rd = member(cfg, "struct-zqRDConfig-RD_parser");
    const long long enable = integerOf(member(rd, "int-defect_detect_enable"), "defect_detect_enable");
    const OJson &templates = member(rd, "char*-user_templates");
    if (!templates.is_string())
        throw Malformed("user_templates is not a text");
    copyText(userTemplates, ZQ_TEMPLATE_PATH_CAP, templates.get<std::string>(), location,
        "char*-user_templates");
    return target == 3 && enable == 1 ? 1 : 0;
}

} // namespace zqkit
