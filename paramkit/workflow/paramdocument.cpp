/*
 * Turns the node tree of a solution into one parameter document in two passes. parseNodes walks
 * the XML and appends a CollectedNode for each leaf node, with ids, flags and values as parallel
 * lists. buildParamDocument then takes these nodes in order and writes the rows from
 * buildPropertyItems first and the values from the XML after them. Both kinds of row go through a
 * NodeBlock, which finds the node's place in the document once and hands the nested path below it
 * to setValueAtPath.
 */
#include "typedvalues.h"
#include "workflow.h"

#include <utility>

using tinyxml2::XMLElement;

namespace zqkit {

// Reduces a JSON object with a string "path" to that string and returns other text unchanged:
// {"path":"a/b.bin"} gives a/b.bin, while {"path":5} comes back whole.
std::string normalizeParamValue(const std::string &raw)
{
    // Only text whose first non-blank character is a brace reaches the parser. Empty or blank text
    // gives npos, which must be tested before raw is indexed with it.
    const std::size_t first = raw.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || raw[first] != '{')
        return raw;
    try {
        const OJson value = parseStrict(raw);
        if (value.is_object() && value.contains("path") && value.at("path").is_string())
            return value.at("path").get<std::string>();
    } catch (const std::exception &) {
    }
    // Text that starts with a brace but does not parse also ends here and is kept as ordinary
    // text.
    return raw;
}

// Collects in document order. Loop and condition nodes are not collected themselves; the recursion
// puts their children into the same flat list. A null list is an empty one, and the result is 0 on
// every path.
int parseNodes(const XMLElement *nodes, std::vector<CollectedNode> &collected)
{
    if (!nodes)
        return 0;
    for (const XMLElement *element = nodes->FirstChildElement("Node"); element;
         element = element->NextSiblingElement("Node")) {
        const std::string method = attributeText(element, "Method");
        // The loop over pages below dereferences "Property" without a test and relies on this
        // check. It also comes before the container cases, so a container without a page is passed
        // over with its children.
        if (!firstPage(element))
            continue;
        if (method == "zqLoopNode") {
            parseNodes(element->FirstChildElement("Nodes"), collected);
            continue;
        }
        if (method == "zqConditionNode") {
            // A condition holds one "Nodes" element per branch, so all of them are walked, where a
            // loop node has just its first one read.
            for (const XMLElement *b = element->FirstChildElement("Nodes"); b;
                 b = b->NextSiblingElement("Nodes"))
                parseNodes(b, collected);
            continue;
        }
        CollectedNode node;
        node.method = method;
        node.uuid = attributeText(element, "Uuid");
        for (const XMLElement *page = element->FirstChildElement("Property")->FirstChildElement("Page");
             page; page = page->NextSiblingElement("Page"))
            for (const XMLElement *group = page->FirstChildElement("Group"); group;
                 group = group->NextSiblingElement("Group")) {
                // A group that names another method is left out; a group with no Id at all is
                // accepted.
                if (group->Attribute("Id") && attributeText(group, "Id") != method)
                    continue;
                for (const XMLElement *param = group->FirstChildElement("Param"); param;
                     param = param->NextSiblingElement("Param")) {
                    if (!param->Attribute("Id"))
                        continue;
                    const std::string id = attributeText(param, "Id");
                    const std::string raw = elementText(param);
                    std::string value = raw;
                    try {
                        value = normalizeParamValue(raw);
                    } catch (const std::exception &e) {
                        errLine("[ParseNodes catch std::exception] paramId=" + id + ", paramValue=["
                            + raw + "], what=" + e.what());
                    }
                    // The three lists must grow together, because buildParamDocument reads them
                    // with one shared index.
                    node.ids.push_back(id);
                    node.flags.push_back(attributeText(param, "Flags"));
                    node.values.push_back(std::move(value));
                }
            }
        collected.push_back(std::move(node));
    }
    return 0;
}

namespace {

// Cuts the id at its first '%', so "gain%2" becomes "gain". Without a '%', find gives npos and the
// whole id is kept.
std::string typedKeyOf(const std::string &id)
{
    return id.substr(0, id.find('%'));
}

// Walks (creating) the objects named by location, then writes one typed value there.
int setValueAtPath(OJson &document, const std::vector<std::string> &location,
    const std::string &key, const std::string &value)
{
    OJson *at = &document;
    for (const std::string &name : location) {
        // Empty names add no level, so an empty path writes straight into the given document.
        if (name.empty())
            continue;
        if (!at->is_object() && !at->is_null())
            throw Malformed("\"" + name + "\" runs through a value that is not an object");
        at = &(*at)[name];
    }
    if (!at->is_object() && !at->is_null())
        throw Malformed("\"" + key + "\" goes into a value that is not an object");
    // With no path to follow, a new block is still null here and has to become an object before a
    // member is written.
    if (at->is_null())
        *at = OJson::object();
    return writeTypedValue(key, value, *at);
}

// A node's block, found once per node (members are looked up one by one in an
// insertion-ordered document, and a solution has many nodes of one tool).
class NodeBlock
{
public:
    // keyPath needs at least three entries. The third is joined with the uuid, so "blob" and "u1"
    // give "blob@u1", which keeps two nodes of one tool apart.
    NodeBlock(OJson &document, const std::vector<std::string> &keyPath, const std::string &uuid)
        : m_document(document)
        , m_location { keyPath[0], keyPath[1], keyPath[2] + "@" + uuid }
    {
    }
    int write(const std::string &extra, const std::string &key, const std::string &value)
    {
        // The levels are created on the first write, so a node without rows leaves nothing in the
        // document.
        if (!m_block) {
            m_block = &m_document;
            for (const std::string &name : m_location) {
                if (!m_block->is_object() && !m_block->is_null())
                    throw Malformed("\"" + name + "\" runs through a value that is not an object");
                m_block = &(*m_block)[name];
            }
        }
        return setValueAtPath(*m_block, splitTrimmed(extra, ','), key, value);
    }

private:
    OJson &m_document;
    std::vector<std::string> m_location;
    OJson *m_block = nullptr; // stays valid: only this node's members are added meanwhile
};

} // namespace

int buildParamDocument(
    const ParamContext &context, const std::vector<CollectedNode> &nodes, OJson &document)
{
    // Earlier content of document is dropped. On an error return it holds whatever was written up
    // to then.
    document = OJson::object();
    for (const CollectedNode &node : nodes) {
        std::vector<PropItem> items;
        std::string idMap;
        std::vector<std::string> keyPath;
        const int result = buildPropertyItems(context.paramDescription, context.keySearch,
            context.functionDescription, node.method, items, idMap, keyPath);
        // The code -3 skips just this node; any other nonzero code ends the whole build.
        if (result == -3)
            continue;
        if (result != 0)
            return result;
        // The same rows the studio's page would get: no more, and no text cut short.
        writePropertyItems(items, nullptr, ZQ_MAX_PROPS, node.method, nullptr);
        NodeBlock block(document, keyPath, node.uuid);
        for (const PropItem &item : items)
            if (block.write(item.father, typedKeyOf(item.id), item.defaultVal) != 0)
                return -1;
        // Flags plays the part that father plays for the rows above: "a,b" puts the value into
        // object b inside object a.
        for (std::size_t i = 0; i < node.ids.size(); ++i)
            if (block.write(node.flags[i], typedKeyOf(node.ids[i]), node.values[i]) != 0)
                return -1;
    }
    return 0;
}

} // namespace zqkit
