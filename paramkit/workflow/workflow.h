#pragma once

// Solution XML to the runtime's workflow document and node parameter document.
#include "kitcore.h"
#include "propertyitems.h"

#include <tinyxml2.h>

#include <map>
#include <string>
#include <vector>

namespace zqkit {

using RegionTable = std::map<std::string, std::string>;

struct RegionTables
{
    RegionTable roi, toi, soi;
};

// Texts of XML elements and attributes, empty when absent.
std::string attributeText(const tinyxml2::XMLElement *element, const char *name);
std::string elementText(const tinyxml2::XMLElement *element);
bool hasText(const tinyxml2::XMLElement *element);
// The "Property" > first "Page" of a node, or null.
const tinyxml2::XMLElement *firstPage(const tinyxml2::XMLElement *node);

OJson parseJsonOrNull(const std::string &text);

// Appends one node object per convertible Node child; 0, or -1 (missing element or a
// malformed binding).
int convertNodes(const ParamContext &context, const tinyxml2::XMLElement *nodes,
    const RegionTables &regions, const std::string &conditionDepType,
    const std::string &conditionDepValue, std::string benchmarkUuid, OJson &out);

// Condition, branch and loop nodes; node holds the four common members already.
int convertLoopNode(const ParamContext &context, const tinyxml2::XMLElement *element,
    const RegionTables &regions, const std::string &benchmarkUuid, OJson node, OJson &out);
int convertConditionNode(const ParamContext &context, const tinyxml2::XMLElement *element,
    const RegionTables &regions, const std::string &benchmarkUuid, OJson node, OJson &out);

std::string normalizeOutputImage(const std::string &text);

struct CollectedNode
{
    std::string method, uuid;
    std::vector<std::string> ids, flags, values;
};

int parseNodes(const tinyxml2::XMLElement *nodes, std::vector<CollectedNode> &collected);
std::string normalizeParamValue(const std::string &raw);
// 0, or the code that ends the export (-1, -2, -4 by exception).
int buildParamDocument(
    const ParamContext &context, const std::vector<CollectedNode> &nodes, OJson &document);

} // namespace zqkit
