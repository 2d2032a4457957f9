#include "kitcore.h"
#include "exportbodies.h"

namespace zqkit {

namespace {

void writeValueText(const OJson &object, const char *member, char *buffer, const std::string &entry)
{
    if (!buffer)
        return;
    copyText(buffer, ZQ_TEXT_CAP, stringMember(object, member), entry, member);
}

} // namespace

int getFunctionParamsInfos(const char *path, const char *name, zqFunctionParamsInfos *infos)
{
    if (!path || !name || !infos || !infos->input_params || !infos->output_params)
        return -1;
    OJson document;
    if (loadJsonFile(path, document) != 0)
        return -1;
    const std::string key = functionKey(name);
    if (!document.is_object() || !document.contains(key)) {
        errLine("Function not found in JSON");
        return -1;
    }
    const OJson function = document.at(key);
    if (!function.is_object())
        throw Malformed("function \"" + key + "\" is not an object");
    // Everything is read and checked before the first byte goes to the caller's buffers.
    const std::string conditionDepType = stringMember(function, "condition_dep_type");
    copyText(infos->condition_dep_type, ZQ_TEXT_CAP, conditionDepType, key, "condition_dep_type");
    infos->input_count = 0;
    infos->output_count = 0;

    if (key == "zqConditionNode") {
        const std::pair<const char *, char *> fields[] = { { "data_type", infos->data_type },
            { "type_int", infos->type_int }, { "type_float", infos->type_float },
            { "type_char_star", infos->type_char_star }, { "left_dep_type", infos->left_dep_type },
            { "right_dep_type", infos->right_dep_type }, { "logic_type", infos->logic_type },
            { "logic_op", infos->logic_op } };
        for (const auto &[member, buffer] : fields)
            writeValueText(function, member, buffer, key);
    } else if (key == "zqLoopNode") {
        const auto it = function.find("loop_params");
        const OJson &loop = it != function.end() && it->is_object() ? *it : function;
        writeValueText(loop, "counter_type", infos->counter_type, key);
        writeValueText(loop, "timer_type", infos->timer_type, key);
        writeValueText(loop, "condition_type", infos->condition_type, key);
    } else if (function.contains("input_params") && function.at("input_params").is_array()) {
        int j = 0;
        for (const OJson &param : function.at("input_params")) {
            const std::string type = stringMember(param, "type");
            const std::string id = stringMember(param, "id");
            if (id == "zqAIBDDecoder" && type == "char*")
                continue;
            if (!isExposedToHost(param))
                continue;
            const std::string texts[] = { type, id, stringMember(param, "name"),
                stringMember(param, "type_enum"), stringMember(param, "is_complex", "false"),
                stringMember(param, "default") };
            static const char *const names[]
                = { "type", "id", "name", "type_enum", "is_complex", "default" };
            if (j >= ZQ_MAX_PARAMS)
                throw DoesNotFit(key, "input_params[" + std::to_string(j) + "]");
            for (int f = 0; f < 6; ++f)
                if (texts[f].size() + 1 > ZQ_TEXT_CAP)
                    throw DoesNotFit(key + " input " + id, names[f]);
            zqParamInfo &row = infos->input_params[j];
            char *const buffers[] = { row.type, row.id, row.name, row.type_enum, row.is_complex,
                row.default_value };
            for (int f = 0; f < 6; ++f)
                copyText(buffers[f], ZQ_TEXT_CAP, texts[f], key + " input " + id, names[f]);
            infos->input_count = ++j;
        }
    }

    if (function.contains("output_params") && function.at("output_params").is_array()) {
        int k = 0;
        for (const OJson &param : function.at("output_params")) {
            if (!isExposedToHost(param))
                continue;
            const std::string id = stringMember(param, "id");
            const std::string texts[] = { stringMember(param, "type"), id,
                stringMember(param, "name"), stringMember(param, "default") };
            static const char *const names[] = { "type", "id", "name", "default" };
            if (k >= ZQ_MAX_PARAMS)
                throw DoesNotFit(key, "output_params[" + std::to_string(k) + "]");
            for (int f = 0; f < 4; ++f)
                if (texts[f].size() + 1 > ZQ_TEXT_CAP)
                    throw DoesNotFit(key + " output " + id, names[f]);
            zqParamInfo &row = infos->output_params[k];
            char *const buffers[] = { row.type, row.id, row.name, row.default_value };
            for (int f = 0; f < 4; ++f)
                copyText(buffers[f], ZQ_TEXT_CAP, texts[f], key + " output " + id, names[f]);
            infos->output_count = ++k;
        }
    }
    return 0;
}

} // namespace zqkit
