/*
 * Converts the two node kinds that contain other nodes, loops and conditions, from studio XML to
 * JSON. Both read a JSON configuration from the first Param of the node and use memberOf and
 * textOf so that absent settings fall back to defaults. They then call convertNodes for the nodes
 * inside, which can lead back here for nested loops and conditions. A loop keeps its body nested
 * under loop_nodes, while a condition appends its branch nodes to the same list as itself and ties
 * them to an arm through their condition reference.
 */
#include "typedvalues.h"
#include "workflow.h"

#include <utility>

using tinyxml2::XMLElement;

namespace zqkit {

namespace {

// The configuration text: the first Param of the first Group of the first Page.
std::string configurationText(const XMLElement *element)
{
    // A level missing anywhere on the path ends in an empty string, so callers need no checks of
    // their own.
    const XMLElement *page = firstPage(element);
    const XMLElement *group = page ? page->FirstChildElement("Group") : nullptr;
    return elementText(group ? group->FirstChildElement("Param") : nullptr);
}

// Returns a reference into the given object, or to a shared null when the member is absent or the
// value is not an object. The object must therefore outlive the result, and calls can be nested
// without checking each level.
const OJson &memberOf(const OJson &object, const char *name)
{
    static const OJson null;
    if (!object.is_object())
        return null;
    const auto it = object.find(name);
    return it == object.end() ? null : *it;
}

// Arrays and objects also give the fallback, since jsonValueToText has no text form for them.
std::string textOf(const OJson &value, const std::string &fallback = {})
{
    return value.is_null() ? fallback : jsonValueToText(value, fallback);
}

// Node and output "#" field become node "@" output "." field; further parts dropped.
std::string conditionRef(const std::string &text)
{
    const auto parts = splitTrimmed(text, '#');
    if (parts.size() < 2)
        return text;
    std::string ref = parts[0] + "@" + parts[1];
    if (parts.size() >= 3)
        ref += "." + parts[2];
    return ref;
}

FunctionSignature signatureOf(const ParamContext &context, const std::string &method)
{
    FunctionSignature signature;
    // The reset discards whatever a failed read may have filled in, so the caller sees empty input
    // and output lists.
    if (readFunctionSignature(context.functionDescription, method, signature) != 0)
        signature = FunctionSignature();
    return signature;
}

} // namespace

// Takes the prepared node by value, completes it and appends it to out. It returns 0 on every
// path, so trouble inside a loop does not stop the conversion of the nodes around it.
int convertLoopNode(const ParamContext &context, const XMLElement *element,
    const RegionTables &regions, const std::string &benchmarkUuid, OJson node, OJson &out)
{
    const std::string text = configurationText(element);
    // The references taken with memberOf below point into config, so it has to stay alive and
    // unchanged until the node is complete.
    const OJson config = parseJsonOrNull(text);
    const OJson &conditions = memberOf(config, "conditions");

    OJson method = OJson::object();
    method["counter_type"] = "FIXED";
    // Numbers are stored as text: a counter of 5 becomes "5", and an absent one "0".
    method["counter_value"] = jsonValueToText(memberOf(conditions, "counter"), "0");
    method["timer_type"] = "FIXED";
    method["timer_value"] = jsonValueToText(memberOf(conditions, "timer"), "0");
    method["condition_type"] = "DEPENDENCY";
    const OJson &condition = memberOf(conditions, "condition");
    const std::string conditionText = condition.is_string() ? condition.get<std::string>() : "";
    // No condition is written as the word "NULL", not as an empty string. A real one such as
    // "n1#ok" becomes "n1@ok".
    method["condition_value"]
        = conditionText.empty() || conditionText == "NULL" ? "NULL" : toDependencyRef(conditionText);
    node["loop_method"] = std::move(method);

    if (config.is_object() && config.contains("loop_object")) {
        const OJson &l = config.at("loop_object");
        OJson loopObject = OJson::object();
        // The mode is taken from "mode" if it has text, else from "type" if that key exists, else
        // it is "LOCATION".
        const std::string mode = textOf(memberOf(l, "mode"));
        if (!mode.empty())
            loopObject["mode"] = mode;
        else if (l.is_object() && l.contains("type"))
            loopObject["mode"] = textOf(l.at("type"));
        else
            loopObject["mode"] = "LOCATION";
        // The default applies only when the key is absent. A key that is present but null gives an
        // empty string.
        loopObject["current_output"] = l.is_object() && l.contains("current_output")
            ? textOf(l.at("current_output"))
            : std::string("current_locator");
        loopObject["source"] = toDependencyRef(textOf(memberOf(l, "source")));
        node["loop_object"] = std::move(loopObject);
    }
    if (config.is_object() && config.contains("selector")) {
        const OJson &s = config.at("selector");
        OJson selector = OJson::object();
        selector["metric"] = toDependencyRef(textOf(memberOf(s, "metric")));
        selector["rule"] = textOf(memberOf(s, "rule"), "MAX");
        node["selector"] = std::move(selector);
    }

    const FunctionSignature signature = signatureOf(context, attributeText(element, "Method"));
    // Each input of the signature receives the complete configuration text as its fixed value.
    // Without inputs the key is left out, whereas outputs is written even when empty.
    if (!signature.inputs.empty()) {
        OJson inputs = OJson::array();
        for (const SignatureEntry &entry : signature.inputs) {
            OJson input = OJson::object();
            input["name"] = entry.id;
            input["type"] = entry.type;
            input["dep_type"] = "FIXED";
            input["dep_value"] = text;
            inputs.push_back(std::move(input));
        }
        node["inputs"] = std::move(inputs);
    }
    OJson outputs = OJson::array();
    for (const SignatureEntry &entry : signature.outputs)
        outputs.push_back(OJson { { "name", entry.id }, { "type", entry.type } });
    node["outputs"] = std::move(outputs);

    // A failing body keeps what was converted before the failure.
    OJson body = OJson::array();
    // The body starts with no condition of its own, whatever condition the loop node itself
    // carries. A loop without a Nodes element ends up with an empty list.
    convertNodes(context, element->FirstChildElement("Nodes"), regions, "NULL", "", benchmarkUuid,
        body);
    node["loop_nodes"] = OJson { { "nodes", std::move(body) } };
    out.push_back(std::move(node));
    return 0;
}

// Appends the condition node first and the nodes of its branches after it. Only a branch with the
// wrong Method returns -1, and that happens before anything has been appended.
int convertConditionNode(const ParamContext &context, const XMLElement *element,
    const RegionTables &regions, const std::string &benchmarkUuid, OJson node, OJson &out)
{
    const OJson config = parseJsonOrNull(configurationText(element));

    const OJson &conditionList = memberOf(config, "conditions");
    if (conditionList.is_array() && !conditionList.empty()) {
        OJson conditions = OJson::array();
        for (const OJson &k : conditionList) {
            OJson c = OJson::object();
            c["name"] = memberOf(k, "id");
            c["type"] = memberOf(k, "type");
            // Writes one operand of the comparison. RESULT_FIELD is folded into DEPENDENCY, and
            // only string values of that type are rewritten as references; other values are copied
            // as they are. A missing type means DEPENDENCY on the left but stays empty on the
            // right, so a bare constant there is not taken for a reference.
            auto side = [&](const char *typeKey, const char *valueKey, bool defaulted) {
                const OJson &typeValue = memberOf(k, typeKey);
                std::string type = typeValue.is_string() ? typeValue.get<std::string>()
                                                         : (defaulted ? "DEPENDENCY" : "");
                if (type == "RESULT_FIELD")
                    type = "DEPENDENCY";
                c[typeKey] = type;
                const OJson &value = memberOf(k, valueKey);
                if (type == "DEPENDENCY" && value.is_string())
                    c[valueKey] = conditionRef(value.get<std::string>());
                else
                    c[valueKey] = value;
            };
            side("left_dep_type", "left_dep_value", true);
            c["op"] = memberOf(k, "op");
            side("right_dep_type", "right_dep_value", false);
            if (k.is_object() && k.contains("array"))
                c["array"] = k.at("array");
            if (k.is_object() && k.contains("aggregate"))
                c["aggregate"] = k.at("aggregate");
            conditions.push_back(std::move(c));
        }
        node["conditions"] = std::move(conditions);
    }

    const OJson &logicList = memberOf(config, "logics");
    if (logicList.is_array() && !logicList.empty()) {
        OJson logics = OJson::array();
        for (const OJson &g : logicList) {
            const std::string id = textOf(memberOf(g, "id"));
            const OJson &op = memberOf(g, "op");
            const auto ids = splitTrimmed(textOf(memberOf(g, "dep_ids")), '|');
            OJson logic = OJson::object();
            // A list of conditions is reduced to a chain of two-operand steps, each using the
            // result of the one before. With id "L" and dep_ids "a|b|c", L_1 combines a with b and
            // L_2 combines L_1 with c. Fewer than two ids leave the logic without a branch member.
            if (ids.size() >= 2) {
                OJson steps = OJson::array();
                std::string left = ids[0];
                for (std::size_t i = 1; i < ids.size(); ++i) {
                    const std::string name = id + "_" + std::to_string(i);
                    OJson step = OJson::object();
                    step["name"] = name;
                    step["left"] = left;
                    step["op"] = op;
                    step["right"] = ids[i];
                    steps.push_back(std::move(step));
                    left = name;
                }
                logic["branch"] = std::move(steps);
            }
            logic["output_name"] = id;
            logics.push_back(std::move(logic));
        }
        node["logics"] = std::move(logics);
    } else {
        // Without logics both arrays are present but empty. With logics, logic_branch first
        // appears when a branch is found below.
        node["logics"] = OJson::array();
        node["logic_branch"] = OJson::array();
    }

    std::vector<const XMLElement *> branches;
    for (const XMLElement *b = element->FirstChildElement("Nodes"); b;
         b = b->NextSiblingElement("Nodes")) {
        // A branch that yields no usable arm still adds this null, so that entry k of logic_branch
        // keeps describing branch k in the second loop.
        OJson entry = nullptr;
        if (b->FirstChildElement("Property")) {
            if (attributeText(b, "Method") != "zqBranchNode")
                return -1;
            const OJson branchConfig = parseJsonOrNull(configurationText(b));
            const OJson &idValue = memberOf(memberOf(branchConfig, "conditions"), "id");
            // The arm needs the output name, which is the second field: "c1#L" gives dep_value
            // "L". ELSE tests nothing and so needs no id.
            const auto parts = splitTrimmed(textOf(idValue), '#');
            const std::string name = attributeText(b, "DisplayName");
            if (name == "ELSE")
                entry = OJson { { "logic_type", "ELSE" }, { "dep_value", "ELSE" } };
            else if ((name == "IF" || name == "ELSE IF") && parts.size() >= 2)
                entry = OJson { { "logic_type", name == "IF" ? "IF" : "ELSE_IF" },
                    { "dep_value", parts[1] } };
        }
        if (!node.contains("logic_branch"))
            node["logic_branch"] = OJson::array();
        node["logic_branch"].push_back(std::move(entry));
        branches.push_back(b);
    }
    const std::string uuid = attributeText(element, "Uuid");
    // The entries are copied because the next line moves node away, and the loop after it still
    // needs them.
    const OJson branchEntries = node.contains("logic_branch") ? node["logic_branch"] : OJson::array();
    out.push_back(std::move(node));

    for (std::size_t k = 0; k < branches.size(); ++k) {
        const OJson &entry = branchEntries[k];
        // A branch without a usable arm has no condition output to hang its nodes on.
        if (!entry.is_object())
            continue;
        // The reference joins this node to the arm: uuid "c1" with dep_value "L" gives "c1@L", and
        // the else arm gives "c1@ELSE". The result is not checked, so a failing branch keeps the
        // nodes converted so far and the next branch is still tried.
        convertNodes(context, branches[k], regions, "DEPENDENCY",
            uuid + "@" + entry.at("dep_value").get<std::string>(), benchmarkUuid, out);
    }
    return 0;
}

} // namespace zqkit
