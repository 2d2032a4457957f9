#pragma once

// Packed parameter descriptions of "zqParams_description.json" turned into the flat
// property rows of a settings page, and the function signature of "function_params.json".
#include "kitcore.h"
#include "zqkit/zqkit.h"

#include <map>
#include <string>
#include <utility>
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

// The key path search over a description document, members visited in ascending order of
// their names; a conversion asks for the same key once per node, so answers are kept.
class KeySearch
{
public:
    explicit KeySearch(const OJson *document = nullptr)
        : m_document(document)
    {
    }
    void setDocument(const OJson *document)
    {
        m_document = document;
        m_found.clear();
    }
    bool find(const std::string &key, std::vector<std::string> &path);

private:
    const OJson *m_document;
    std::map<std::string, std::pair<bool, std::vector<std::string>>> m_found;
};

struct ParamContext
{
    OJson paramDescription;
    OJson functionDescription;
    mutable KeySearch keySearch;
    std::string solutionPath, paramDocumentPath, workflowDocumentPath;
};

bool isNullTypeName(const std::string &text);
int readFunctionSignature(const OJson &functions, const std::string &entryName,
    FunctionSignature &signature);
bool findKeyPath(const OJson &value, const std::string &key, std::vector<std::string> &path);

// 0, -1, -2 (items holds the rows parsed before the failure) or -3.
int buildPropertyItems(const OJson &descriptions, KeySearch &keySearch,
    const OJson &functions, const std::string &entryName, std::vector<PropItem> &items,
    std::string &idMap, std::vector<std::string> &keyPath);

// Copies rows into the caller's array of capacity rows; DoesNotFit when they do not fit.
void writePropertyItems(const std::vector<PropItem> &items, zqPropertyItem *rows,
    std::size_t capacity, const std::string &entry, int *written);

} // namespace zqkit
