/*
 * Flattens a JSON parameter description into a list of property rows for one function. The
 * function's id map is looked up first, KeySearch finds where that key stands in the descriptions,
 * and the subtree at the first three steps of its path is flattened into packed texts of
 * "#key=value" parts. fillItem parses each text back into a row, finishPropertyItems merges
 * ranges, numbers the ids and rewrites the conditions, and writePropertyItems copies the rows into
 * the caller's fixed-size buffers. The packed text is the contract between flattening and parsing:
 * a key emitted by the first must be known to the second.
 */
#include "propertyitems.h"

#include <algorithm>
#include <utility>

namespace zqkit {

// Ignores surrounding whitespace and ASCII case, so an empty text, " null " and "Struct-None" all
// count as no type.
bool isNullTypeName(const std::string &text)
{
    std::string upper = trimWhitespace(text);
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper.empty() || upper == "NULL" || upper == "STRUCT-NONE";
}

// Returns -1 and leaves the signature untouched when the function is unknown. An absent id_map
// falls back to the function's own key, while one that is null or not a string becomes "NULL",
// which isNullTypeName recognises later.
int readFunctionSignature(
    const OJson &functions, const std::string &entryName, FunctionSignature &signature)
{
    const std::string key = functionKey(entryName);
    if (!functions.is_object() || !functions.contains(key)) {
        errLine("Function not found in JSON");
        return -1;
    }
    const OJson &entry = functions.at(key);
    signature = FunctionSignature();
    signature.idMap = key;
    if (entry.is_object() && entry.contains("id_map")) {
        const OJson &idMap = entry.at("id_map");
        if (idMap.is_string()) {
            signature.idMap = idMap.get<std::string>();
        } else {
            // A null id_map is an accepted way to say there is none, so a message is printed just
            // for other types.
            if (!idMap.is_null())
                outLine("Function '" + key + "' id_map must be string or null");
            signature.idMap = "NULL";
        }
    }
    // A list that is missing or not an array simply stays empty. Defaults are read for inputs
    // alone.
    auto readList = [&](const char *member, std::vector<SignatureEntry> &list, bool defaults) {
        if (!entry.is_object() || !entry.contains(member) || !entry.at(member).is_array())
            return;
        for (const OJson &param : entry.at(member)) {
            SignatureEntry e;
            e.type = stringMember(param, "type");
            e.id = stringMember(param, "id");
            e.name = stringMember(param, "name");
            if (defaults) {
                // Only a default given as a string is taken; a number such as 3 leaves
                // defaultValue as it was.
                const auto it = param.find("default");
                if (it != param.end() && it->is_string())
                    e.defaultValue = it->get<std::string>();
            }
            list.push_back(std::move(e));
        }
    };
    readList("input_params", signature.inputs, true);
    readList("output_params", signature.outputs, false);
    return 0;
}

// Depth-first search that tests a name before descending into its value. The resulting path ends
// with the key itself; on failure every pushed step has been popped again. With members "b"
// holding "x" and "a" holding an array whose first object has "x", searching "x" gives "a", "[0]",
// "x".
bool findKeyPath(const OJson &value, const std::string &key, std::vector<std::string> &path)
{
    if (value.is_object()) {
        // Names in ascending order, as a name-sorted copy of the document would hold them.
        std::vector<std::pair<const std::string *, const OJson *>> members;
        members.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it)
            members.emplace_back(&it.key(), &it.value());
        std::sort(members.begin(), members.end(),
            [](const auto &a, const auto &b) { return *a.first < *b.first; });
        for (const auto &[name, member] : members) {
            path.push_back(*name);
            if (*name == key)
                return true;
            if (findKeyPath(*member, key, path))
                return true;
            path.pop_back();
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The bracket form is what childByName reads back, so the two must agree.
            path.push_back("[" + std::to_string(i) + "]");
            if (findKeyPath(value[i], key, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

// Remembers misses as well as hits, so a key is searched for once. The cached paths hold only
// while the document stays unchanged. On a miss the caller's path is left alone.
bool KeySearch::find(const std::string &key, std::vector<std::string> &path)
{
    auto it = m_found.find(key);
    if (it == m_found.end()) {
        std::vector<std::string> found;
        const bool ok = m_document && findKeyPath(*m_document, key, found);
        it = m_found.emplace(key, std::make_pair(ok, std::move(found))).first;
    }
    if (it->second.first)
        path = it->second.second;
    return it->second.first;
}

namespace {

// The item key of one "key=value" piece, trimmed.
std::string itemKey(const std::string &item)
{
    const auto pieces = splitTrimmed(item, '=');
    return pieces.empty() ? std::string() : pieces[0];
}

// Returns just the second piece: "Cond=a=1" gives "a". That is enough for its use here, the StTy
// value.
std::string itemValue(const std::string &item)
{
    const auto pieces = splitTrimmed(item, '=');
    return pieces.size() >= 2 ? pieces[1] : std::string();
}

// A hidden parent wins over everything below it. Otherwise the first well-formed Visi item
// decides, and any value other than "0" keeps the inherited state.
int groupVisibility(const std::vector<std::string> &items, int inherited)
{
    if (inherited == 0)
        return 0;
    for (const std::string &item : items) {
        const auto pieces = splitTrimmed(item, '=');
        if (pieces.size() == 2 && pieces[0] == "Visi")
            return pieces[1] == "0" ? 0 : inherited;
    }
    return inherited;
}

// Appended after the description, so fillItem meets these keys last. For a top-level member under
// root a,b,c it adds Fath=a,b,c, an empty Fath_cond, Fath_visi=1 and Leve=1.
std::string tail(const std::string &path, const std::string &condition, int visible, int level)
{
    return " #Fath=" + path + " #Fath_cond=" + condition + " #Fath_visi="
        + std::to_string(visible) + " #Leve=" + std::to_string(level + 1);
}

std::string joinPath(const std::string &path, const std::string &name)
{
    return path.empty() ? name : path + "," + name;
}

// Declared ahead because it and flattenMember call each other.
void flattenParamDescription(const std::string &path, const std::string &condition,
    const OJson &node, std::vector<std::string> &packed, int level, int visible);

// A string becomes a row and an array is flattened element by element under its name. An object is
// judged by the StTy item of its description: "group" produces no row and passes its condition and
// visibility down, any other StTy produces one row and stops the descent, and a description
// without items makes the object a plain container. Numbers, booleans and null produce nothing.
void flattenMember(const std::string &path, const std::string &condition, const std::string &name,
    const OJson &value, std::vector<std::string> &packed, int level, int visible)
{
    // The description belongs to the enclosing object and was already read when that object was
    // visited.
    if (name == "description")
        return;
    if (value.is_string()) {
        packed.push_back("Id=" + name + " #" + value.get<std::string>()
            + tail(path, condition, visible, level));
    } else if (value.is_array()) {
        for (const OJson &element : value)
            flattenParamDescription(
                joinPath(path, name), condition, element, packed, level + 1, visible);
    } else if (value.is_object()) {
        const auto it = value.find("description");
        if (it == value.end() || !it->is_string())
            throw Malformed("\"" + name + "\" has no description text");
        const std::string description = it->get<std::string>();
        const auto items = splitTrimmed(description, '#');
        const std::string *structType = nullptr;
        std::string structValue;
        for (const std::string &item : items) {
            if (itemKey(item) == "StTy") {
                structValue = itemValue(item);
                structType = &structValue;
                break;
            }
        }
        if (structType && *structType == "group") {
            std::string groupCondition;
            for (const std::string &item : items)
                if (itemKey(item) == "Cond")
                    groupCondition = item;
            // Outer conditions come first, joined by ":" and each keeping its "Cond=" prefix. A
            // group with "Cond=mode=1" inside one with "Cond=use=2" passes down
            // "Cond=use=2:Cond=mode=1"; fillItem strips the prefixes to get "use=2:mode=1".
            std::string joined = condition;
            if (!groupCondition.empty())
                joined = joined.empty() ? groupCondition : joined + ":" + groupCondition;
            flattenParamDescription(joinPath(path, name), joined, value, packed, level + 1,
                groupVisibility(items, visible));
        } else if (structType) {
            packed.push_back("Id=" + name + " #" + description + tail(path, condition, visible, level));
        } else if (items.empty()) {
            flattenParamDescription(joinPath(path, name), condition, value, packed, level + 1, visible);
        }
    }
}

// Members are visited in document order, which becomes the row order. Array elements are named by
// their index, and a scalar node yields nothing.
void flattenParamDescription(const std::string &path, const std::string &condition,
    const OJson &node, std::vector<std::string> &packed, int level, int visible)
{
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it)
            flattenMember(path, condition, it.key(), it.value(), packed, level, visible);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            flattenMember(path, condition, std::to_string(i), node[i], packed, level, visible);
    }
}

// One row from one packed text; false when the text is invalid.
bool fillItem(const std::string &text, const std::string &rootPath, PropItem &item)
{
    item = PropItem();
    // Kept aside until all parts are read, because the row's own Visi would otherwise overwrite it
    // or be overwritten, depending on their order.
    int fatherVisible = 1;
    for (const std::string &part : splitTrimmed(text, '#')) {
        const auto pieces = splitTrimmed(part, '=');
        const std::string key = pieces.empty() ? std::string() : pieces[0];
        // Handled before the general piece count, since a joined condition holds more "=" signs
        // than the two or three pieces accepted below.
        if (key == "Fath_cond") {
            if (pieces.size() == 1)
                continue;
            // Takes the raw text after the 10 characters of "Fath_cond=", because the split pieces
            // have lost the "=" signs needed here.
            const std::size_t at = part.find("Fath_cond=");
            const std::string rest = at == std::string::npos ? std::string() : part.substr(at + 10);
            std::string joined;
            for (const std::string &condition : splitTrimmed(rest, ':')) {
                const auto c = splitTrimmed(condition, '=');
                // Two pieces are a condition without "=" of its own, such as "Cond=mode!0", which
                // gives "mode!0". Three are an equality such as "Cond=mode=1", which gives
                // "mode=1".
                if (c.size() == 2)
                    joined += ":" + c[1];
                else if (c.size() == 3)
                    joined += ":" + c[1] + "=" + c[2];
            }
            if (!joined.empty())
                joined.erase(0, 1);
            // The row's own Cond precedes the appended tail, so it is already stored and the outer
            // conditions are put in front of it. If Cond came later, its plain assignment would
            // discard them.
            if (!joined.empty())
                item.condition = item.condition.empty() ? joined : joined + ":" + item.condition;
            continue;
        }
        std::string value;
        // Three pieces put back an "=" inside the value: "Cond=mode=1" gives "mode=1". Any other
        // count refuses the text, except for Tips, which then stays empty.
        if (pieces.size() == 2) {
            value = pieces[1];
        } else if (pieces.size() == 3) {
            value = pieces[1] + "=" + pieces[2];
        } else {
            errLine("vec_each_ele_str.size():" + std::to_string(pieces.size()));
            if (key != "Tips")
                return false;
        }
        if (key == "Id") {
            item.id = value;
            // "struct-zqRDConfig-RD_parser" gives the type "zqRDConfig", while
            // "int-min_char_width" gives "int" and a three-part enum id gives just "enum".
            const auto typeParts = splitTrimmed(value, '-');
            if (typeParts.size() == 3 && typeParts[0] == "struct")
                item.type = typeParts[1];
            else
                item.type = typeParts.empty() ? std::string() : typeParts[0];
        } else if (key == "Fath") {
            // Cuts the root off the path, so "a,b,c,d" under root "a,b,c" leaves "d", and a direct
            // child of the root gets an empty father.
            item.father = value.size() > rootPath.size() ? value.substr(rootPath.size()) : std::string();
            if (!item.father.empty() && item.father[0] == ',')
                item.father.erase(0, 1);
        } else if (key == "Fath_visi" || key == "Leve" || key == "Visi") {
            int number = 0;
            try {
                // std::invalid_argument and std::out_of_range both derive from the logic_error
                // caught below, so either one refuses the text.
                number = parseInt(value);
            } catch (const std::logic_error &) {
                errLine("key_str:" + key + " is not an integer: " + value);
                return false;
            }
            if (key == "Fath_visi")
                fatherVisible = number;
            else if (key == "Leve")
                item.level = number;
            else
                item.visible = number;
        } else if (key == "DiNa") {
            item.dispName = value;
        } else if (key == "CtTy") {
            item.ctrlType = value;
        } else if (key == "MoTy") {
            item.moType = value;
        } else if (key == "Min") {
            item.min = value;
        } else if (key == "Max") {
            item.max = value;
        } else if (key == "Step") {
            item.step = value;
        } else if (key == "Cond") {
            item.condition = value;
        } else if (key == "Limi") {
            item.limit = value;
        } else if (key == "Defa") {
            item.defaultVal = value;
        } else if (key == "Pair") {
            item.pair = value;
        } else if (key == "UsrD") {
            item.usrData = value;
        } else if (key == "Tips") {
            item.tips = value;
        } else if (key != "StTy") {
            // StTy has done its work during flattening and passes silently; any other unlisted key
            // refuses the whole text.
            errLine("key_str:" + key + "  no match!");
            return false;
        }
    }
    // A hidden father hides the row even when its own text says Visi=1.
    if (fatherVisible == 0)
        item.visible = 0;
    return true;
}

std::string beforePercent(const std::string &id)
{
    return id.substr(0, id.find('%'));
}

// Merges ranges, numbers the ids and rewrites conditions; false for a Pair without "-".
bool finishPropertyItems(std::vector<PropItem> &items)
{
    // dropped marks rows absorbed by another; survivor marks rows that already took one in, so
    // that they are not absorbed in turn.
    std::vector<bool> dropped(items.size(), false), survivor(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (dropped[i])
            continue;
        // Two rows sharing the Pair "int-min_w|int-max_w", with defaults 1 and 9, become one row
        // with id "int-min_w-max_w" and default "1|9". A Pair without exactly two names is left as
        // it is.
        const auto ab = splitTrimmed(items[i].pair, '|');
        if (ab.size() != 2)
            continue;
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k == i || dropped[k] || survivor[k] || items[k].pair != items[i].pair
                || items[k].id == items[i].id)
                continue;
            const auto bParts = splitTrimmed(ab[1], '-');
            if (bParts.size() < 2)
                return false;
            std::string first, second;
            // Defaults are assigned by matching ids, not by position, so the lower bound comes
            // first whichever row stands earlier in the list.
            for (std::size_t x : { i, k }) {
                if (items[x].id == ab[0])
                    first = items[x].defaultVal;
                if (items[x].id == ab[1])
                    second = items[x].defaultVal;
            }
            items[i].id = ab[0] + "-" + bParts[1];
            items[i].defaultVal = first + "|" + second;
            survivor[i] = true;
            dropped[k] = true;
            break;
        }
    }
    std::vector<PropItem> kept;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (dropped[i])
            continue;
        PropItem item = std::move(items[i]);
        const std::size_t j = kept.size();
        // Must run before the number is added: pair records the plain id. A row "int-x" without a
        // partner ends up with the pair "int-x|".
        item.pair = item.id + "|" + item.pair;
        // Numbers count the kept rows, so they run from 0 without gaps after the merge.
        item.id += "%" + std::to_string(j);
        kept.push_back(std::move(item));
    }
    // Needs a second pass, because a condition may name a row further down whose number was not
    // known during the first.
    for (PropItem &item : kept) {
        if (item.condition.empty())
            continue;
        std::string rewritten;
        for (const std::string &piece : splitTrimmed(item.condition, ':')) {
            std::string name, value, op;
            const auto bang = splitTrimmed(piece, '!');
            if (bang.size() == 2) {
                name = bang[0];
                value = bang[1];
                op = "!=";
            } else {
                const auto eq = splitTrimmed(piece, '=');
                if (eq.size() < 2)
                    continue;
                name = eq[0];
                value = eq[1];
                op = "=";
            }
            // Each row whose plain id matches contributes a piece, so "mode!0" becomes "mode%3!=0"
            // when that row is number 3. A condition that matches no row disappears.
            for (const PropItem &other : kept)
                if (beforePercent(other.id) == name)
                    rewritten += ":" + other.id + op + value;
        }
        item.condition = rewritten.empty() ? std::string() : rewritten.substr(1);
    }
    items = std::move(kept);
    return true;
}

// Follows one step of a path made by findKeyPath: a member name in an object, or "[2]" in an
// array. A missing member, an index past the end or a scalar node gives a null pointer.
const OJson *childByName(const OJson &node, const std::string &name)
{
    if (node.is_object()) {
        const auto it = node.find(name);
        return it == node.end() ? nullptr : &*it;
    }
    if (node.is_array() && name.size() > 2 && name.front() == '[' && name.back() == ']') {
        const std::size_t index = std::stoul(name.substr(1, name.size() - 2));
        return index < node.size() ? &node[index] : nullptr;
    }
    return nullptr;
}

} // namespace

// Returns -3 when the function has no type, -1 when the function, key or path cannot be used, and
// -2 for an invalid description. After -2 items may still hold rows, which the caller can show.
// The output list and the path are cleared first, but idMap is set only once the function is
// found.
int buildPropertyItems(const OJson &descriptions, KeySearch &keySearch,
    const OJson &functions, const std::string &entryName, std::vector<PropItem> &items,
    std::string &idMap, std::vector<std::string> &keyPath)
{
    items.clear();
    keyPath.clear();
    FunctionSignature signature;
    const int found = readFunctionSignature(functions, entryName, signature);
    if (found != 0)
        return found;
    idMap = signature.idMap;
    if (isNullTypeName(idMap))
        return -3;
    if (!keySearch.find(idMap, keyPath)) {
        outLine("Key '" + idMap + "' not found");
        return -1;
    }
    if (keyPath.size() < 3) {
        outLine("Key '" + idMap + "' path depth is invalid");
        return -1;
    }
    const OJson *node = &descriptions;
    // Stops after three steps even when the key lies deeper: a path a,b,c,d flattens everything
    // under a,b,c.
    for (std::size_t i = 0; i < 3 && node; ++i)
        node = childByName(*node, keyPath[i]);
    if (!node)
        return -1;
    const std::string rootPath = keyPath[0] + "," + keyPath[1] + "," + keyPath[2];
    std::vector<std::string> packed;
    try {
        flattenParamDescription(rootPath, std::string(), *node, packed, 0, 1);
    } catch (const Malformed &e) {
        // Rows are parsed after flattening has finished, so a Malformed description leaves the
        // list empty.
        errLine(e.what());
        return -2;
    }
    for (const std::string &text : packed) {
        PropItem item;
        // Rows parsed before the refused text remain, but without merging or numbered ids, since
        // finishPropertyItems has not run.
        if (!fillItem(text, rootPath, item))
            return -2;
        items.push_back(std::move(item));
    }
    if (!finishPropertyItems(items)) {
        errLine("Pair of '" + entryName + "' names a key without \"-\"");
        return -2;
    }
    return 0;
}

// Writes row by row, so a text that does not fit throws with the earlier rows complete and the
// count matching them. A null rows pointer runs the same checks without storing anything.
void writePropertyItems(const std::vector<PropItem> &items, zqPropertyItem *rows,
    std::size_t capacity, const std::string &entry, int *written)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string row = entry + " row " + std::to_string(i);
        if (i >= capacity)
            throw DoesNotFit(entry, "row " + std::to_string(i));
        const PropItem &item = items[i];
        // Without rows only the fit is checked.
        zqPropertyItem scratch {};
        // Gives every text field a non-null pointer so the length check applies to all of them.
        // Nothing is written through it, because the loop moves on before copying.
        static char probe[1];
        if (!rows)
            scratch = zqPropertyItem { probe, probe, probe, 0, probe, probe, probe, probe, probe,
                probe, 0, probe, probe, probe, probe, probe, probe };
        zqPropertyItem &out = rows ? rows[i] : scratch;
        const struct
        {
            char *buffer;
            const std::string &text;
            const char *field;
        } texts[] = { { out.id, item.id, "id" }, { out.type, item.type, "type" },
            { out.father, item.father, "father" }, { out.dispName, item.dispName, "dispName" },
            { out.ctrlType, item.ctrlType, "ctrlType" }, { out.moType, item.moType, "moType" },
            { out.min, item.min, "min" }, { out.max, item.max, "max" },
            { out.step, item.step, "step" }, { out.limit, item.limit, "limit" },
            { out.condition, item.condition, "condition" },
            { out.defaultVal, item.defaultVal, "defaultVal" }, { out.pair, item.pair, "pair" },
            { out.usrData, item.usrData, "usrData" }, { out.tips, item.tips, "tips" } };
        // Check every field first so a row is written whole or not at all.
        for (const auto &t : texts)
            if (t.buffer && t.text.size() + 1 > ZQ_TEXT_CAP)
                throw DoesNotFit(item.id.empty() ? row : item.id, t.field);
        if (!rows)
            continue;
        for (const auto &t : texts)
            copyText(t.buffer, ZQ_TEXT_CAP, t.text, row, t.field);
        out.level = item.level;
        out.visible = item.visible;
        // Updated after the whole row is stored, so the count does not include an unfinished one.
        if (written)
            *written = int(i + 1);
    }
}

} // namespace zqkit

#include "exportbodies.h"

#include <fstream>

namespace zqkit {

// On -1 the count is left as the caller had it, on -3 it is set to 0, and on -2 the rows that
// could be parsed are still delivered. Parse errors and texts that do not fit leave as exceptions.
int getStudioPropertyItems(const char *descriptionPath, const char *functionPath,
    const char *entryName, int *count, zqPropertyItem *items)
{
    if (!descriptionPath || !entryName || !count || !items)
        return -1;
    OJson functions;
    {
        std::ifstream in(functionPath ? functionPath : "", std::ios::binary);
        if (!functionPath || !in.is_open()) {
            errLine("Error opening file");
            return -1;
        }
        in >> functions;
        requireDepth(functions);
    }
    // The shared pointer must stay in scope to the end: the reference below and the pointer inside
    // KeySearch both refer to this document.
    const std::shared_ptr<const OJson> kept = loadJsonStreamKept(descriptionPath);
    if (!kept)
        return -1;
    const OJson &descriptions = *kept;
    KeySearch sorted(&descriptions);
    std::vector<PropItem> rows;
    std::string idMap;
    std::vector<std::string> keyPath;
    const int result
        = buildPropertyItems(descriptions, sorted, functions, entryName, rows, idMap, keyPath);
    if (result == -3) {
        *count = 0;
        return -3;
    }
    if (result != 0 && result != -2)
        return result;
    // Rows parsed before an invalid description stay, as the caller's count says.
    *count = 0;
    // With more than ZQ_MAX_PROPS rows, those that fit are written and counted before the
    // exception is thrown.
    writePropertyItems(rows, items, ZQ_MAX_PROPS, entryName, count);
    return result;
}

} // namespace zqkit
