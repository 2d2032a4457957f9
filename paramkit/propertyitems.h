#pragma once

// Packed parameter descriptions of "zqParams_description.json" turned into the flat
// property rows of a settings page, and the function signature of "function_params.json".
#include "kitcore.h"
#include "zqkit/zqkit.h"

#include <string>
#include <vector>

namespace zqkit {

struct PropItem
{
    std::string id, type, father;
    int level = 0;
    std::string dispName, ctrlType, moType, min, max, step;
    int visible = 0;
    std::string limit, condition, defaultVal, pair, usrData, tips;
};

struct SignatureEntry
{
    std::string type, id, name, defaultValue;
};

struct FunctionSignature
{
    std::string idMap;
    std::vector<SignatureEntry> inputs;
    std::vector<SignatureEntry> outputs;
};

struct ParamContext
{
    OJson paramDescription;
    OJson functionDescription;
    SJson sortedDescription; // name-sorted copy for the key path search, made once
    std::string solutionPath, paramDocumentPath, workflowDocumentPath;
};

bool isNullTypeName(const std::string &text);
int readFunctionSignature(const OJson &functions, const std::string &entryName,
    FunctionSignature &signature);
bool findKeyPath(const SJson &value, const std::string &key, std::vector<std::string> &path);
SJson sortedCopy(const OJson &document);

// 0, -1, -2 (items holds the rows parsed before the failure) or -3.
int buildPropertyItems(const OJson &descriptions, const SJson &sortedDescriptions,
    const OJson &functions, const std::string &entryName, std::vector<PropItem> &items,
    std::string &idMap, std::vector<std::string> &keyPath);

// Copies rows into the caller's array of capacity rows; DoesNotFit when they do not fit.
void writePropertyItems(const std::vector<PropItem> &items, zqPropertyItem *rows,
    std::size_t capacity, const std::string &entry, int *written);

} // namespace zqkit
