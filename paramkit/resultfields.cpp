#include "kitcore.h"
#include "exportbodies.h"

#include <cstring>

namespace zqkit {

namespace {

std::string resultFieldsPath(const char *fieldsPath, const std::string &functionPath)
{
    if (fieldsPath && *fieldsPath)
        return fieldsPath;
    const std::size_t separator = functionPath.find_last_of("/\\");
    if (separator == std::string::npos)
        return "function_result_fields.json";
    return functionPath.substr(0, separator + 1) + "function_result_fields.json";
}

} // namespace

int getFunctionResultFieldsJson(const char *functionPath, const char *fieldsPath,
    const char *functionName, char *buffer, int length)
{
    if (!functionPath || !functionName || !buffer || length <= 0)
        return -1;
    OJson functions, fields;
    if (loadJsonFile(functionPath, functions) != 0)
        return -1;
    const std::string fieldsFile = resultFieldsPath(fieldsPath, functionPath);
    if (loadJsonFile(fieldsFile.c_str(), fields) != 0)
        return -1;
    const std::string key = stripSuffix(functionName, "Json");
    if (!functions.is_object() || !functions.contains(key)) {
        errLine("Function not found in function_params json");
        return -1;
    }
    const OJson &function = functions.at(key);
    OJson result = OJson::object();
    result["func_name"] = key;
    result["outputs"] = OJson::array();
    if (function.is_object() && function.contains("output_params")
        && function.at("output_params").is_array()) {
        for (const OJson &param : function.at("output_params")) {
            if (!isExposedToHost(param))
                continue;
            OJson output = OJson::object();
            const std::string id = stringMember(param, "id");
            const std::string type = stringMember(param, "type");
            output["id"] = id;
            output["name"] = stringMember(param, "name");
            output["type"] = type;
            if (!type.empty() && fields.is_object() && fields.contains(type))
                output["fields"] = fields.at(type);
            else
                output["fields"] = OJson::array();
            if (type == "zqLocatorContext" && id == "locator_infos" && output["fields"].is_array()) {
                const std::string kind = stringMember(param, "locator_kind", "AUTO");
                if (kind != "AUTO") {
                    output["locator_kind"] = kind;
                    for (OJson &field : output["fields"]) {
                        if (!field.is_object())
                            continue;
                        const auto it = field.find("locator_kind");
                        if (it != field.end() && it->is_string() && *it == "AUTO")
                            *it = kind;
                    }
                }
            }
            result["outputs"].push_back(std::move(output));
        }
    }
    const std::string text = dumpIndented(result);
    if (text.size() + 1 > std::size_t(length)) {
        errLine("Output buffer too small");
        return -2;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

} // namespace zqkit
