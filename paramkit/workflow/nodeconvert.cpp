/*
 * Walks the Node elements of a workflow and turns each into a JSON node with its inputs, outputs
 * and condition. convertNodes prepares the common members and hands loops and conditions to their
 * own converters, which call it again for inner nodes; everything else goes to convertToolNode.
 * That function gathers bindings and region references from the XML, then builds inputs in
 * signature order and adds the region inputs after them. The uuid of the current zqBenchMarkMap
 * node travels along as a parameter, because later inputs may refer to that node's outputs. The
 * small XML readers turn absent elements into empty text.
 */
#include "workflow.h"
#include "typedvalues.h"

#include <utility>

using tinyxml2::XMLElement;

namespace zqkit {

// A missing attribute and an empty one look the same here, so code that must tell them apart asks
// for the attribute directly.
std::string attributeText(const XMLElement *element, const char *name)
{
    const char *value = element ? element->Attribute(name) : nullptr;
    return value ? value : "";
}

// The null test matters because GetText returns null for an element without leading text, and a
// std::string must not be built from null.
std::string elementText(const XMLElement *element)
{
    const char *text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

bool hasText(const XMLElement *element)
{
    return element && element->GetText();
}

// convertNodes uses this as its gate: a node that passes has both a Property and a Page, which
// convertToolNode relies on when it follows those pointers unchecked.
const XMLElement *firstPage(const XMLElement *node)
{
    const XMLElement *property = node ? node->FirstChildElement("Property") : nullptr;
    return property ? property->FirstChildElement("Page") : nullptr;
}

// Bad JSON is logged and becomes null, which the callers treat like a configuration with nothing
// set, so one broken Param does not end the conversion.
OJson parseJsonOrNull(const std::string &text)
{
    try {
        return parseStrict(text);
    } catch (const std::exception &e) {
        errLine(std::string("JSON parsing error: ") + e.what());
        return nullptr;
    }
}

namespace {

OJson inputObject(const std::string &name, const std::string &type, const std::string &depType,
    const std::string &depValue)
{
    OJson input = OJson::object();
    input["name"] = name;
    input["type"] = type;
    input["dep_type"] = depType;
    // An input of type "NULL" never carries a value, whatever the caller passed.
    input["dep_value"] = depType == "NULL" ? std::string() : depValue;
    return input;
}

OJson fixedOrNull(const std::string &name, const std::string &text)
{
    return inputObject(name, "char*", text.empty() ? "NULL" : "FIXED", text);
}

// Appends the second and third field of each matching item, so the caller must start with the text
// it wants extended. With kind "B" and prefix "SOI", the text "A#x#y;B#u#v" adds "SOI#u#v;". An
// empty kind matches every item, items with fewer than three fields are skipped, and the last
// semicolon is left for the caller to remove.
void filterRegionItems(const std::string &regionText, const std::string &kind,
    const std::string &prefix, std::string &out)
{
    for (const std::string &item : splitTrimmed(regionText, ';')) {
        const auto parts = splitTrimmed(item, '#');
        if (parts.size() < 3)
            continue;
        if (!kind.empty() && parts[0] != kind)
            continue;
        if (!prefix.empty())
            out += prefix + "#";
        out += parts[1] + "#" + parts[2] + ";";
    }
}

// A uuid without regions gives empty text, which filterRegionItems turns into no items.
std::string regionOf(const RegionTable &table, const std::string &uuid)
{
    const auto it = table.find(uuid);
    return it == table.end() ? std::string() : it->second;
}

void collectIdParamItems(const OJson &value, std::string &out)
{
    // Children are visited before their parent, so nested pairs come first in the text. An object
    // with Id "a" and Param "1" adds "a1;", and objects lacking either string add nothing
    // themselves.
    if (value.is_structured())
        for (const OJson &child : value)
            collectIdParamItems(child, out);
    if (value.is_object() && value.contains("Id") && value.contains("Param")
        && value.at("Id").is_string() && value.at("Param").is_string())
        out += value.at("Id").get<std::string>() + value.at("Param").get<std::string>() + ";";
}

// Fills in an input that the node's own settings left out. An entry already in the list wins, even
// if its type is "NULL".
void addBenchmarkDefaultInput(OJson &inputs, const SignatureEntry &entry)
{
    const std::string d = trimWhitespace(entry.defaultValue);
    if (d.empty() || containsNamedEntry(inputs, entry.id))
        return;
    // Only the part before the first colon is compared with the special words. The two output
    // switches also store just that part, so "1:x" gives "1", while other inputs keep the whole
    // default.
    const std::string r = d.substr(0, d.find(':'));
    if (r.empty() || r == "NULL")
        inputs.push_back(inputObject(entry.id, entry.type, "NULL", ""));
    else if (r == "ZQ_INPUT_IMAGE" && entry.type == "ZQ_IMAGE_INFO")
        inputs.push_back(inputObject(entry.id, entry.type, "DEPENDENCY", "SRC"));
    else if (entry.id == "zqKitOutPutRlst" || entry.id == "zqKitOutPutImage")
        inputs.push_back(inputObject(entry.id, entry.type, "FIXED", r));
    else
        inputs.push_back(inputObject(entry.id, entry.type, "FIXED", d));
}

// Removes the last character whatever it is, so it is meant for text in which each item was closed
// with a semicolon.
std::string dropLast(std::string text)
{
    if (!text.empty())
        text.pop_back();
    return text;
}

OJson outputsOf(const FunctionSignature &signature)
{
    OJson outputs = OJson::array();
    for (const SignatureEntry &entry : signature.outputs) {
        OJson output = OJson::object();
        output["name"] = entry.id;
        output["type"] = entry.type;
        outputs.push_back(std::move(output));
    }
    return outputs;
}

// Result judgment settings as "id:..,status:..,range:..;" per target, targets by name.
bool resultJudgment(const XMLElement *page, std::string &text)
{
    // Only the first group with this id is used. Returning false lets the caller leave the
    // judgment out, which differs from a group without settings: that returns true with empty
    // text.
    const XMLElement *group = page ? page->FirstChildElement("Group") : nullptr;
    for (; group; group = group->NextSiblingElement("Group"))
        if (attributeText(group, "Id") == "ID_Group_ResultJudgment")
            break;
    if (!group)
        return false;
    // The map brings together the two Params of a target, in whichever order they appear, and
    // sorts the targets so the text does not depend on the XML order.
    std::map<std::string, std::pair<std::string, std::string>> targets;
    for (const XMLElement *param = group->FirstChildElement("Param"); param;
         param = param->NextSiblingElement("Param")) {
        if (!param->Attribute("Id") || !hasText(param))
            continue;
        const std::string id = attributeText(param, "Id");
        // The id is cut at its first underscore: "a_range" belongs to target "a". An id like
        // "a_b_range" leaves the suffix "b_range", which matches neither setting and is ignored.
        const std::size_t underscore = id.find('_');
        if (underscore == std::string::npos)
            continue;
        const std::string target = id.substr(0, underscore);
        const std::string suffix = id.substr(underscore + 1);
        if (suffix == "range")
            targets[target].first = elementText(param);
        else if (suffix == "status")
            targets[target].second = elementText(param);
    }
    text.clear();
    // A target with only one of its settings is still written, with the other left empty, as in
    // "id:a,status:,range:5;".
    for (const auto &[target, values] : targets)
        text += "id:" + target + ",status:" + values.second + ",range:" + values.first + ";";
    return true;
}

// Function lookup shared by tool, loop and condition nodes; a failed lookup leaves the id
// map "NULL" and both lists empty.
FunctionSignature lookUp(const ParamContext &context, const std::string &method)
{
    FunctionSignature signature;
    // The id map is set to "NULL" so that convertToolNode does not search the key files for a
    // function it knows nothing about.
    if (readFunctionSignature(context.functionDescription, method, signature) != 0) {
        signature = FunctionSignature();
        signature.idMap = "NULL";
    }
    return signature;
}

// Appends the node only at the end, or early for the camera. A return of -1 therefore leaves out
// untouched by this node.
int convertToolNode(const ParamContext &context, const XMLElement *element,
    const RegionTables &regions, const std::string &benchmarkUuid, OJson node, OJson &out)
{
    const std::string method = attributeText(element, "Method");
    const std::string uuid = attributeText(element, "Uuid");
    const XMLElement *property = element->FirstChildElement("Property");
    const XMLElement *page = property->FirstChildElement("Page");
    const FunctionSignature signature = lookUp(context, method);

    std::vector<std::string> keyPath;
    bool located = false;
    // At least three path elements are required because the second and third are read when the
    // input named after the method is built. If the search fails, a message is printed and that
    // input is left out, but the node is still converted.
    if (!isNullTypeName(signature.idMap)) {
        located = context.keySearch.find(signature.idMap, keyPath)
            && keyPath.size() >= 3;
        if (!located)
            outLine("Key xml '" + signature.idMap + "' not found or path depth is invalid");
    }

    // The camera has one input, holding all Params of the first page as id and text run together:
    // "w" with "5" adds "w5;". It returns here, so it gets no region inputs and no result
    // judgment.
    if (method == "zqCamera") {
        std::string command;
        for (const XMLElement *group = page->FirstChildElement("Group"); group;
             group = group->NextSiblingElement("Group"))
            for (const XMLElement *param = group->FirstChildElement("Param"); param;
                 param = param->NextSiblingElement("Param"))
                command += attributeText(param, "Id") + elementText(param) + ";";
        OJson inputs = OJson::array();
        inputs.push_back(inputObject(method, "char*", "FIXED", dropLast(command)));
        node["inputs"] = std::move(inputs);
        node["outputs"] = outputsOf(signature);
        out.push_back(std::move(node));
        return 0;
    }

    std::string decoder;
    // The decoder text is collected from all pages. The skipped groups are not decoder settings;
    // two of them are read in the next pass. The 1D and 2D groups hold JSON, from which only the
    // Id and Param pairs are taken.
    if (method == "zqAIBD") {
        for (const XMLElement *p = property->FirstChildElement("Page"); p;
             p = p->NextSiblingElement("Page"))
            for (const XMLElement *group = p->FirstChildElement("Group"); group;
                 group = group->NextSiblingElement("Group")) {
                const std::string groupId = attributeText(group, "Id");
                if (groupId == "ID_Group_Area" || groupId == "zqKitInputs" || groupId == "zqAIBD")
                    continue;
                for (const XMLElement *param = group->FirstChildElement("Param"); param;
                     param = param->NextSiblingElement("Param")) {
                    if (!hasText(param))
                        continue;
                    if (groupId == "1D" || groupId == "2D")
                        collectIdParamItems(parseJsonOrNull(elementText(param)), decoder);
                    else
                        decoder += attributeText(param, "Id") + elementText(param) + ";";
                }
            }
        decoder = dropLast(decoder);
    }

    // The references and bindings are gathered first because inputs must follow the order of the
    // signature, not that of the XML. If a region Param is repeated, the last one with text wins.
    std::string roiRef, soiRef, targetRef;
    std::vector<std::pair<std::string, std::string>> bindings;
    for (const XMLElement *p = property->FirstChildElement("Page"); p;
         p = p->NextSiblingElement("Page")) {
        if (attributeText(p, "Id") != "ID_Page_Setting")
            continue;
        for (const XMLElement *group = p->FirstChildElement("Group"); group;
             group = group->NextSiblingElement("Group")) {
            const std::string groupId = attributeText(group, "Id");
            for (const XMLElement *param = group->FirstChildElement("Param"); param;
                 param = param->NextSiblingElement("Param")) {
                if (!hasText(param))
                    continue;
                const std::string id = attributeText(param, "Id");
                if (groupId == "ID_Group_Area") {
                    if (id == "zqKitROI")
                        roiRef = elementText(param);
                    else if (id == "zqKitSOI")
                        soiRef = elementText(param);
                    else if (id == "zqKitTargetReference")
                        targetRef = elementText(param);
                } else if (groupId == "zqKitInputs" && param->Attribute("Id")) {
                    bindings.emplace_back(id, elementText(param));
                }
            }
        }
    }

    OJson inputs = OJson::array();
    // Signature inputs without a usable binding are skipped here. Some are added after this loop,
    // either as defaults or as region inputs.
    for (const SignatureEntry &entry : signature.inputs) {
        // The node's own settings are passed as a pointer to where they are stored: a path of "r",
        // "g", "k" and uuid "u1" give "g,k@u1".
        if (entry.id == method) {
            if (located)
                inputs.push_back(inputObject(entry.id, entry.type, "FIXED",
                    keyPath[1] + "," + keyPath[2] + "@" + uuid));
            continue;
        }
        if (entry.id == "zqAIBDDecoder") {
            inputs.push_back(inputObject(entry.id, entry.type, "FIXED", decoder));
            continue;
        }
        // The first binding with a matching id wins, provided its text splits into at least one
        // piece, since the first piece is read right after this loop.
        const std::pair<std::string, std::string> *binding = nullptr;
        for (const auto &b : bindings)
            if (b.first == entry.id && !splitTrimmed(b.second, ':').empty()) {
                binding = &b;
                break;
            }
        if (!binding)
            continue;
        const std::string &b = binding->second;
        // Two forms of the text are in use from here on: b is the whole binding and r the part
        // before the first colon, so "n1#image:x" gives r as "n1#image".
        const std::string r = splitTrimmed(b, ':')[0];
        if (entry.id == "zqFeatureLibrary") {
            inputs.push_back(inputObject(entry.id, entry.type, "FIXED", b));
        } else if (entry.id == "pos_correct") {
            // Three forms are accepted: a reference to a node, a switch, or nothing.
            // "n1#locate_infos" becomes "n1@locator_infos", other output names stay as they are.
            // "1" or "true" refers to the current benchmark node if there is one, and anything
            // else gives a NULL input.
            if (r.find('#') != std::string::npos) {
                const auto parts = splitTrimmed(r, '#');
                if (parts.size() != 2) {
                    outLine("pos_correct dep_value_vec.size()!= 2;");
                    return -1;
                }
                const std::string output = parts[1] == "locate_infos" ? "locator_infos" : parts[1];
                inputs.push_back(
                    inputObject(entry.id, entry.type, "DEPENDENCY", parts[0] + "@" + output));
            } else if ((r == "1" || r == "true") && !benchmarkUuid.empty()) {
                inputs.push_back(inputObject(
                    entry.id, entry.type, "DEPENDENCY", benchmarkUuid + "@locator_infos"));
            } else {
                inputs.push_back(inputObject(entry.id, entry.type, "NULL", ""));
            }
        } else if (r == "ZQ_INPUT_IMAGE") {
            // This test and the next come before the one for basic types, so a char* input bound
            // to "NULL" becomes a NULL input and not the literal word.
            inputs.push_back(inputObject(entry.id, entry.type, "DEPENDENCY", "SRC"));
        } else if (r == "NULL" || r.empty()) {
            inputs.push_back(inputObject(entry.id, entry.type, "NULL", ""));
        } else if (entry.id == "zqKitOutPutRlst" || entry.id == "zqKitOutPutImage") {
            inputs.push_back(inputObject(entry.id, entry.type, "FIXED", r));
        } else if (entry.id == "zqKitTmpl") {
            // The whole binding is parsed, because JSON contains colons and r would be cut off
            // inside it. Only the path member is kept.
            const OJson tmpl = parseJsonOrNull(b);
            if (tmpl.is_object() && tmpl.contains("path") && tmpl.at("path").is_string())
                inputs.push_back(inputObject(
                    entry.id, entry.type, "FIXED", tmpl.at("path").get<std::string>()));
            else
                inputs.push_back(inputObject(entry.id, entry.type, "NULL", ""));
        } else if (isBasicTypeName(entry.type)) {
            // Literal values keep their colons, so the whole binding is stored and not just r.
            inputs.push_back(inputObject(entry.id, entry.type, "FIXED", b));
        } else {
            // What remains must be a node and an output: "n1#image" becomes "n1@image". Any other
            // number of fields ends the conversion of this node list.
            const auto parts = splitTrimmed(r, '#');
            if (parts.size() != 2) {
                outLine("dep_value_vec.size()!= 2;");
                return -1;
            }
            inputs.push_back(
                inputObject(entry.id, entry.type, "DEPENDENCY", parts[0] + "@" + parts[1]));
        }
    }

    bool listsSoi = false, listsTarget = false, listsToi = false, listsTemplate = false;
    for (const SignatureEntry &entry : signature.inputs) {
        // Only the benchmark node has its unbound inputs filled from signature defaults. This runs
        // after the bindings so that a bound value takes precedence, and it skips the input that
        // carries the node's own settings.
        if (method == "zqBenchMarkMap" && entry.id != method)
            addBenchmarkDefaultInput(inputs, entry);
        listsSoi = listsSoi || entry.id == "zqKitSOI";
        listsTarget = listsTarget || entry.id == "zqKitTargetReference";
        listsToi = listsToi || entry.id == "zqKitTOI";
        listsTemplate = listsTemplate || entry.id == "zqKitTemplateReference";
    }
    // Added only when the function declares the input, nothing has supplied it yet and a benchmark
    // node is known to refer to.
    if (!containsNamedEntry(inputs, "zqKitTemplateReference") && listsTemplate
        && !benchmarkUuid.empty())
        inputs.push_back(inputObject("zqKitTemplateReference", "ZQ_IMAGE_INFO", "DEPENDENCY",
            benchmarkUuid + "@template_reference_image"));

    // A region drawn on this node comes before a reference to another node's region. Every tool
    // node that gets this far receives one zqKitROI input, with type "NULL" if no region is found.
    if (regions.roi.count(uuid)) {
        std::string text;
        filterRegionItems(regions.roi.at(uuid), "", "", text);
        inputs.push_back(fixedOrNull("zqKitROI", dropTrailingSemicolon(text)));
    } else if (!roiRef.empty()) {
        const auto parts = splitTrimmed(roiRef, '#');
        // A dynamic region exists only at run time, so it stays a reference. Otherwise the second
        // field selects items from the other node's table: if n1 has "A#x#y;B#u#v", the reference
        // "n1#B" gives "u#v".
        if (parts.size() >= 2 && parts[1] == "dynamic_roi") {
            inputs.push_back(inputObject("zqKitROI", "char*", "DEPENDENCY", parts[0] + "@dynamic_roi"));
        } else if (parts.size() >= 2) {
            std::string text;
            filterRegionItems(regionOf(regions.roi, parts[0]), parts[1], "", text);
            inputs.push_back(fixedOrNull("zqKitROI", dropTrailingSemicolon(text)));
        } else {
            inputs.push_back(fixedOrNull("zqKitROI", ""));
        }
    } else {
        inputs.push_back(fixedOrNull("zqKitROI", ""));
    }

    if (listsSoi) {
        std::string text;
        // The order is the node's own regions, then text already in the final "SOI#" form, then a
        // reference to another node's regions. If none applies the text stays empty and the input
        // becomes NULL.
        if (regions.soi.count(uuid)) {
            filterRegionItems(regions.soi.at(uuid), "", "SOI", text);
        } else if (startsWith(soiRef, "SOI#")) {
            text = soiRef;
        } else {
            const auto parts = splitTrimmed(soiRef, '#');
            if (parts.size() >= 2)
                filterRegionItems(regionOf(regions.soi, parts[0]), parts[1], "SOI", text);
        }
        inputs.push_back(fixedOrNull("zqKitSOI", dropTrailingSemicolon(text)));
    }
    if (listsTarget) {
        std::string text;
        // The node's own table wins here too. Otherwise the text of the Param is passed on as
        // written, without being looked up as a reference.
        if (regions.toi.count(uuid))
            filterRegionItems(regions.toi.at(uuid), "", "", text);
        else
            text = targetRef;
        inputs.push_back(fixedOrNull("zqKitTargetReference", dropTrailingSemicolon(text)));
    }
    if (listsToi) {
        // Three fields are needed, of which the second and third are kept: "T#p#q" gives "p#q".
        // With fewer, or with no table entry, the input is NULL.
        const auto parts = splitTrimmed(regionOf(regions.toi, uuid), '#');
        inputs.push_back(fixedOrNull("zqKitTOI",
            regions.toi.count(uuid) && parts.size() >= 3 ? parts[1] + "#" + parts[2] : ""));
    }

    node["inputs"] = std::move(inputs);
    node["outputs"] = outputsOf(signature);
    std::string judgment;
    // The member is written whenever the settings group exists, even if its text is empty.
    if (resultJudgment(page, judgment))
        node["result_judgment"] = judgment;
    out.push_back(std::move(node));
    return 0;
}

} // namespace

// Converts one list of sibling nodes and appends them to out. The condition pair is copied into
// each node of this list. benchmarkUuid is taken by value, so a benchmark node found inside a loop
// or branch does not affect the nodes outside it. A missing list returns -1.
int convertNodes(const ParamContext &context, const XMLElement *nodes, const RegionTables &regions,
    const std::string &conditionDepType, const std::string &conditionDepValue,
    std::string benchmarkUuid, OJson &out)
{
    if (!nodes)
        return -1;
    // Looks ahead for the first benchmark node, so that nodes placed before it can refer to it as
    // well. A uuid handed down from an outer list is kept until this list converts a benchmark
    // node of its own.
    if (benchmarkUuid.empty())
        for (const XMLElement *n = nodes->FirstChildElement("Node"); n;
             n = n->NextSiblingElement("Node"))
            if (attributeText(n, "Method") == "zqBenchMarkMap" && n->Attribute("Uuid")) {
                benchmarkUuid = attributeText(n, "Uuid");
                break;
            }
    for (const XMLElement *element = nodes->FirstChildElement("Node"); element;
         element = element->NextSiblingElement("Node")) {
        const std::string method = attributeText(element, "Method");
        const std::string uuid = attributeText(element, "Uuid");
        // A node without a settings page is skipped silently and does not count as a failure.
        if (!firstPage(element))
            continue;
        OJson node = OJson::object();
        node["uuid"] = uuid;
        node["function_name"] = method;
        node["condition_dep_type"] = conditionDepType;
        node["condition_dep_value"] = conditionDepValue;
        int result;
        if (method == "zqLoopNode")
            result = convertLoopNode(context, element, regions, benchmarkUuid, std::move(node), out);
        else if (method == "zqConditionNode")
            result = convertConditionNode(
                context, element, regions, benchmarkUuid, std::move(node), out);
        else
            result = convertToolNode(context, element, regions, benchmarkUuid, std::move(node), out);
        // The first failure ends this list, but nodes already appended stay in out, and the loop
        // and branch callers build on that.
        if (result != 0)
            return result;
        // The switch comes after the conversion, so a second benchmark node is itself converted
        // against the first, and the nodes after it refer to the second.
        if (method == "zqBenchMarkMap" && element->Attribute("Uuid"))
            benchmarkUuid = uuid;
    }
    return 0;
}

} // namespace zqkit
