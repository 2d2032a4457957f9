/*
 * Translates between Base64-coded JSON documents and the structures the OCR controls edit. One
 * path reads a catalogue of units, matches the entries of a saved value to them as rows, and
 * writes rows back into the catalogue's "cfg_body" template. The other flattens a type's
 * "user_config" into keyed texts and rebuilds the same tree from edited texts. The catalogue has
 * to be read first and must outlive the rows, which point at its units. Entries that match no unit
 * travel through the rows as stored JSON, so that saving keeps them.
 */
#include "vxaiocrconfig.h"

#include "devicecodec.h"
#include "vxjsontext.h"
#include "vxtr.h"

#include <QSet>

#include <cjson/cJSON.h>

#include <cstring>
#include <limits>

using VXText::tr_;

namespace VXAIOCRText {
// The caller owns the returned tree; the callers here put it straight into a Doc or a Ptr. Text
// that decodes to nothing gives null.
cJSON *decodeDocument(const QString &text)
{
    const QByteArray bytes = QByteArray::fromBase64(toDeviceBytes(text));
    if (bytes.isEmpty())
        return nullptr;
    return VXJsonText::parse(bytes).release();
}

QString encodeDocument(const cJSON *root)
{
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(VXJsonText::printCompact(root).toBase64());
}
} // namespace VXAIOCRText

namespace {
// A missing or non-text member gives an empty string. A null object is fine too, as
// cJSON_GetObjectItem returns null for it; readUnit relies on that when a unit has no global
// entry.
QString stringMember(const cJSON *object, const char *name)
{
    const cJSON *m = cJSON_GetObjectItem(object, name);
    return cJSON_IsString(m) ? QString::fromUtf8(m->valuestring) : QString();
}

// A number's text: the mend keeps 12.7 as written rather than cutting it to 12.
QString leafText(const cJSON *m)
{
    // valuestring is read on the assumption that the item is a string, so callers must test isLeaf
    // first.
    return VXJsonText::isNumber(m) ? VXJsonText::numberText(m) : QString::fromUtf8(m->valuestring);
}

bool isLeaf(const cJSON *m) { return VXJsonText::isNumber(m) || cJSON_IsString(m); }

_tagOCRNode::Kind leafKind(const cJSON *m)
{
    return VXJsonText::isNumber(m) ? _tagOCRNode::Number : _tagOCRNode::String;
}

// The object that holds "globalConfig" and "sopGroup": the root's first child (an object's
// first member or an array's first element).
cJSON *configHolder(cJSON *root)
{
    if (!root || !(cJSON_IsObject(root) || cJSON_IsArray(root)))
        return nullptr;
    // An array holding one object yields that object. An empty root has a null child, for which
    // cJSON_IsObject is false, so the result is null.
    cJSON *first = root->child;
    return cJSON_IsObject(first) ? first : nullptr;
}

// Takes ownership of the replacement and changes existing members only: where the name is absent,
// the replacement is freed and nothing is added.
void replaceMember(cJSON *object, const char *name, cJSON *replacement)
{
    cJSON *old = cJSON_GetObjectItem(object, name);
    if (!old || !replacement) {
        cJSON_Delete(replacement);
        return;
    }
    // The lookup ignores case, so the member's own spelling is passed on and survives the
    // replacement.
    cJSON_ReplaceItemInObject(object, old->string, replacement);
}

// Frees the tree on every return path; cJSON_Delete accepts null.
struct Doc
{
    cJSON *root;
    explicit Doc(cJSON *r) : root(r) {}
    ~Doc() { cJSON_Delete(root); }
};
} // namespace

// Builds two views of "user_config": nodes keeps the order and nesting for writing, values maps
// flat keys to texts. For type "date", a member "a" gets the key "date_a", and a member "c" inside
// an object "b" gets "date_b_c". The type name is read first because every key starts with it.
// Without a "user_config" object the result is false, though typeName may already be set.
bool _tagOCRTypeConfig::readOcrTypeNode(const cJSON *object, bool valueDocument)
{
    const cJSON *name = cJSON_GetObjectItem(object, valueDocument ? "ocrtype" : "type_name");
    if (cJSON_IsString(name))
        typeName = QString::fromUtf8(name->valuestring);
    const cJSON *config = cJSON_GetObjectItem(object, "user_config");
    if (!cJSON_IsObject(config))
        return false;
    for (const cJSON *m = config->child; m; m = m->next) {
        const QString memberName = QString::fromUtf8(m->string);
        if (isLeaf(m)) {
            _tagOCRNode node;
            node.kind = leafKind(m);
            node.name = memberName;
            node.key = typeName + QLatin1Char('_') + memberName;
            values.insert(node.key, leafText(m));
            nodes << node;
        } else if (cJSON_IsObject(m)) {
            _tagOCRNode node;
            node.kind = _tagOCRNode::Object;
            node.name = memberName;
            for (const cJSON *c = m->child; c; c = c->next) {
                // One level of nesting is kept: deeper objects, arrays, booleans and nulls get no
                // node, so writeUserConfig has nothing to write for them.
                if (!isLeaf(c))
                    continue;
                _tagOCRNode leaf;
                leaf.kind = leafKind(c);
                leaf.name = QString::fromUtf8(c->string);
                leaf.key = typeName + QLatin1Char('_') + memberName + QLatin1Char('_') + leaf.name;
                values.insert(leaf.key, leafText(c));
                node.children << leaf;
            }
            nodes << node;
        }
    }
    return true;
}

bool _tagOCRTypeConfig::decodeOcrValue(const QString &text)
{
    Doc doc(VXAIOCRText::decodeDocument(text));
    return doc.root && readOcrTypeNode(doc.root, true);
}

// Walks the nodes in their stored order and looks up each leaf by its flat key. A leaf without a
// control value is left out, while an object node is written even when none of its children are.
void writeUserConfig(cJSON *object, const QList<_tagOCRNode> &nodes, const QMap<QString, QString> &controlValues,
                     const QMap<QString, QString> &returnTypes)
{
    for (const _tagOCRNode &node : nodes) {
        const QByteArray name = node.name.toUtf8();
        if (node.kind == _tagOCRNode::Object) {
            cJSON *child = cJSON_AddObjectToObject(object, name.constData());
            if (child)
                writeUserConfig(child, node.children, controlValues, returnTypes);
            continue;
        }
        const auto value = controlValues.constFind(node.key);
        if (value == controlValues.constEnd())
            continue;
        const QString text = value.value().trimmed();
        const auto type = returnTypes.constFind(node.key);
        cJSON *member = nullptr;
        // The declared type outranks the node's kind. "int" turns " 12 " into 12, and "12.5" into
        // 0 because toInt rejects it.
        if (type != returnTypes.constEnd() && type.value() == QLatin1String("int")) {
            bool ok = false;
            const int n = text.toInt(&ok);
            // cJSON_CreateRaw copies its text, so the temporary byte array may go away.
            member = cJSON_CreateRaw(QByteArray::number(ok ? n : 0).constData());
        } else if (type != returnTypes.constEnd()
                   && (node.kind == _tagOCRNode::Number || type.value() == QLatin1String("float"))) {
            member = VXJsonText::createNumberText(text);
        } else {
            // Reached for text, and for any node without a declared type, even a numeric one. The
            // untrimmed value is used, so spaces typed by the user stay.
            member = cJSON_CreateString(value.value().toUtf8().constData());
        }
        if (member)
            cJSON_AddItemToObject(object, name.constData(), member);
    }
}

// The nodes must have been read before, since they decide which members exist and in what order;
// control values with no matching node are ignored. A failed allocation gives an empty string.
QString _tagOCRTypeConfig::encodeOcrValue(const QString &type, const QMap<QString, QString> &controlValues,
                                          const QMap<QString, QString> &returnTypes) const
{
    Doc doc(cJSON_CreateObject());
    if (!doc.root)
        return QString();
    cJSON_AddStringToObject(doc.root, "ocrtype", type.toUtf8().constData());
    cJSON *config = cJSON_AddObjectToObject(doc.root, "user_config");
    if (!config)
        return QString();
    writeUserConfig(config, nodes, controlValues, returnTypes);
    return VXAIOCRText::encodeDocument(doc.root);
}

// Compares the flat maps instead of the encoded texts, so member order and spacing do not count as
// a change. The type name takes part through the key prefixes. A text that cannot be decoded
// yields an empty map.
bool isOcrValueEqual(const QString &a, const QString &b)
{
    _tagOCRTypeConfig da;
    _tagOCRTypeConfig db;
    da.decodeOcrValue(a);
    db.decodeOcrValue(b);
    return da.values == db.values;
}

_tagAIOCRConfig::_tagAIOCRConfig()
{
    // Looked up in both directions and matched exactly against the documents' type names, so the
    // spellings here must stay as they are.
    typeCodes = {{QStringLiteral("machine_readable_document"), QStringLiteral("0")},
                 {QStringLiteral("date"), QStringLiteral("1")},
                 {QStringLiteral("general"), QStringLiteral("2")},
                 {QStringLiteral("singence"), QStringLiteral("3")},
                 {QStringLiteral("hukou_registration"), QStringLiteral("4")},
                 {QStringLiteral("checkMICR"), QStringLiteral("5")}};
}

// Row lists hold pointers to units of these groups and must not be used after this.
_tagAIOCRConfig::~_tagAIOCRConfig()
{
    qDeleteAll(groups);
    qDeleteAll(types);
}

namespace {
// A JSON number as a count; a number no int holds (or no number at all) leaves the fallback.
int countMember(const cJSON *number, int fallback)
{
    if (!VXJsonText::isNumber(number))
        return fallback;
    const double count = VXJsonText::numberText(number).toDouble();
    // Tested before the cast because converting a double outside int's range is undefined. 3.7
    // becomes 3, while 1e12 leaves the fallback.
    if (count >= std::numeric_limits<int>::min() && count <= std::numeric_limits<int>::max())
        return int(count);
    return fallback;
}

_tagSOPUnit *readUnit(const cJSON *object, const cJSON *globals)
{
    auto *unit = new _tagSOPUnit;
    unit->name = stringMember(object, "name");
    unit->data = stringMember(object, "data");
    // "data" is JSON inside a JSON string, so it needs its own parse. If that fails, the signature
    // stays empty and the unit can be found by name alone.
    if (const VXJsonText::Ptr data = VXJsonText::parse(unit->data.toUtf8()))
        unit->signature = _tagAIOCRConfig::unitSignature(cJSON_GetObjectItem(data.get(), "ServiceUnits"));
    if (!unit->name.isEmpty())
        unit->displayText = tr_(QLatin1Char('#') + unit->name);
    const cJSON *repeats = cJSON_GetObjectItem(object, "max_repeats");
    unit->maxRepeats = countMember(repeats, unit->maxRepeats);
    // The global part is filed under the unit's name; writeSOPValue later merges it into the
    // result's "globalConfig".
    if (globals && !unit->name.isEmpty()) {
        const cJSON *global = cJSON_GetObjectItem(globals, unit->name.toUtf8().constData());
        unit->globalData = stringMember(global, "data");
    }
    return unit;
}

// A member that is not an array counts as a group of one unit, which lets "cfg_body" and
// "sopGroup" share this reader. Null tells the caller that the member is missing.
_tagSOPGroup *readGroup(const char *name, const cJSON *root, const cJSON *globals)
{
    const cJSON *member = cJSON_GetObjectItem(root, name);
    if (!member)
        return nullptr;
    auto *group = new _tagSOPGroup;
    group->name = QString::fromLatin1(name);
    if (cJSON_IsArray(member)) {
        for (const cJSON *e = member->child; e; e = e->next) {
            if (!cJSON_IsNull(e))
                group->units << readUnit(e, globals);
        }
    } else {
        group->units << readUnit(member, globals);
    }
    return group;
}
} // namespace

// Both groups are required. Each is stored as soon as it is read, so the destructor frees
// "cfg_body" even when "sopGroup" is missing. An absent or unusable item limit leaves maxItems at
// its earlier value.
bool _tagAIOCRConfig::readServiceCatalogue(const QString &text)
{
    Doc doc(VXAIOCRText::decodeDocument(text));
    if (!doc.root)
        return false;
    _tagSOPGroup *body = readGroup("cfg_body", doc.root, nullptr);
    if (!body)
        return false;
    groups << body;
    _tagSOPGroup *sop = readGroup("sopGroup", doc.root, cJSON_GetObjectItem(doc.root, "globalConfig"));
    if (!sop)
        return false;
    groups << sop;
    const cJSON *most = cJSON_GetObjectItem(doc.root, "sopGroup_max_items");
    maxItems = countMember(most, maxItems);
    return true;
}

// Identifies an entry by the services that carry "customAttrJson". Names are sorted and repeats
// dropped, so array order has no effect: b, a, b with the attribute and c without it give "a\nb".
// readSOPRows splits at the same newline.
QString _tagAIOCRConfig::unitSignature(const cJSON *array)
{
    if (!array)
        return QString();
    QStringList names;
    for (const cJSON *e = array->child; e; e = e->next) {
        if (cJSON_GetObjectItem(e, "customAttrJson"))
            names << stringMember(e, "name");
    }
    names.sort(Qt::CaseSensitive);
    names.removeDuplicates();
    return names.join(QLatin1Char('\n'));
}

// A key may be a group's name, which stands for its first unit, or a unit's name or signature.
// Groups are searched in the order read, and the first match wins.
_tagSOPUnit *_tagAIOCRConfig::findUnit(const QString &key) const
{
    for (const _tagSOPGroup *group : groups) {
        if (group->units.isEmpty())
            continue;
        if (group->name == key)
            return group->units.first();
        for (_tagSOPUnit *unit : group->units) {
            if (unit->name == key || unit->signature == key)
                return unit;
        }
    }
    return nullptr;
}

// An unlisted name falls back to "0", the code of "machine_readable_document", whereas typeNameOf
// answers an unlisted code with an empty string.
QString _tagAIOCRConfig::typeCodeOf(const QString &typeName) const
{
    return typeCodes.value(typeName, QStringLiteral("0"));
}

QString _tagAIOCRConfig::typeNameOf(const QString &code) const
{
    for (auto it = typeCodes.cbegin(); it != typeCodes.cend(); ++it) {
        if (it.value() == code)
            return it.key();
    }
    return QString();
}

_tagOCRTypeConfig *_tagAIOCRConfig::findTypeConfig(const QString &typeName) const
{
    for (_tagOCRTypeConfig *type : types) {
        if (type->typeName == typeName)
            return type;
    }
    return nullptr;
}

// Merges every type's flat values into one map and notes in keyCodes which type's code each key
// belongs to. The codes are joined in list order, so "date" and "general" give "1|2" under
// typeKey. A type without a code still adds its values. One entry without "user_config" ends the
// read with false.
bool _tagAIOCRConfig::readOcrTypeCapability(const QString &text)
{
    Doc doc(VXAIOCRText::decodeDocument(text));
    if (!doc.root)
        return false;
    const cJSON *list = cJSON_GetObjectItem(doc.root, "ocrtype");
    if (!cJSON_IsArray(list))
        return false;
    QString codes;
    for (const cJSON *e = list->child; e; e = e->next) {
        if (cJSON_IsNull(e))
            continue;
        auto *entry = new _tagOCRTypeConfig;
        if (!entry->readOcrTypeNode(e, false)) {
            delete entry;
            return false;
        }
        types << entry;
        const bool known = typeCodes.contains(entry->typeName);
        const QString code = typeCodes.value(entry->typeName);
        if (known) {
            if (!codes.isEmpty())
                codes += QLatin1Char('|');
            codes += code;
        }
        for (auto it = entry->values.cbegin(); it != entry->values.cend(); ++it) {
            values.insert(it.key(), it.value());
            if (known)
                keyCodes.insert(it.key(), code);
        }
    }
    values.insert(typeKey, codes);
    return true;
}

// Makes one row per stored entry, in order, and passes ownership of the rows to the caller. A
// value that cannot be decoded or has no "sopGroup" gives an empty list.
QList<_tagSOPRow *> readSOPRows(const _tagAIOCRConfig &config, const QString &value, const QString &unknownText)
{
    QList<_tagSOPRow *> rows;
    VXJsonText::Ptr root(VXAIOCRText::decodeDocument(value));
    cJSON *holder = configHolder(root.get());
    const cJSON *group = holder ? cJSON_GetObjectItem(holder, "sopGroup") : nullptr;
    if (!group)
        return rows;
    const cJSON *globals = cJSON_GetObjectItem(holder, "globalConfig");
    for (const cJSON *e = group->child; e; e = e->next) {
        const QString signature = _tagAIOCRConfig::unitSignature(cJSON_GetObjectItem(e, "ServiceUnits"));
        // An empty signature is not looked up, because findUnit would match it to any unit whose
        // own signature is empty.
        const _tagSOPUnit *unit = signature.isEmpty() ? nullptr : config.findUnit(signature);
        if (!unit) {
            // When the full set matches no unit, its services are tried singly in sorted order:
            // "a\nb" looks for a, then b.
            for (const QString &part : signature.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if ((unit = config.findUnit(part)))
                    break;
            }
        }
        auto *row = new _tagSOPRow;
        const cJSON *name = cJSON_GetObjectItem(e, "sopName");
        row->name = cJSON_IsString(name) ? QString::fromUtf8(name->valuestring) : QString();
        if (unit) {
            row->unit = unit;
            row->typeText = unit->displayText;
        } else {
            // Dropping it would delete the reader's setting on the next OK: keep it as it was,
            // and name its services so that the user knows which entry it is.
            row->keptEntry = VXJsonText::printCompact(e);
            QStringList serviceNames;
            const cJSON *services = cJSON_GetObjectItem(e, "ServiceUnits");
            for (const cJSON *s = services ? services->child : nullptr; s; s = s->next) {
                const cJSON *serviceName = cJSON_GetObjectItem(s, "name");
                if (cJSON_IsString(serviceName))
                    serviceNames << QString::fromUtf8(serviceName->valuestring);
                if (!cJSON_IsString(serviceName) || !globals)
                    continue;
                for (const cJSON *g = globals->child; g; g = g->next) {
                    if (g->string && std::strcmp(g->string, serviceName->valuestring) == 0) {
                        // Wrapped in an object of its own so that the member's name is stored with
                        // its content. The copy is needed because g still belongs to the tree
                        // being read.
                        VXJsonText::Ptr one(cJSON_CreateObject());
                        cJSON_AddItemToObject(one.get(), g->string, cJSON_Duplicate(g, 1));
                        row->keptGlobals << VXJsonText::printCompact(one.get());
                    }
                }
            }
            const QString names = serviceNames.isEmpty() ? QStringLiteral("?") : serviceNames.join(QStringLiteral(" + "));
            row->typeText = unknownText.contains(QLatin1String("%1")) ? unknownText.arg(names) : unknownText;
        }
        // Gives the table something to show. For a known unit this name is also what the next save
        // writes; a kept entry is saved from its stored JSON.
        if (row->name.isEmpty())
            row->name = row->typeText;
        rows << row;
    }
    return rows;
}

// Fills a fresh copy of the "cfg_body" template, so the result holds its fixed parts plus what the
// rows add. The output is assigned at the very end, and a failure leaves the caller's old value
// intact.
bool writeSOPValue(const _tagAIOCRConfig &config, const QList<_tagSOPRow *> &rows, QString *value)
{
    const _tagSOPUnit *body = config.findUnit(QStringLiteral("cfg_body"));
    if (!body)
        return false;
    VXJsonText::Ptr root = VXJsonText::parse(body->data.toUtf8());
    cJSON *holder = configHolder(root.get());
    cJSON *globals = holder ? cJSON_GetObjectItem(holder, "globalConfig") : nullptr;
    cJSON *group = holder ? cJSON_GetObjectItem(holder, "sopGroup") : nullptr;
    if (!cJSON_IsObject(globals) || !cJSON_IsArray(group))
        return false;
    int n = 0;
    for (const _tagSOPRow *row : rows) {
        VXJsonText::Ptr entry;
        if (row->unit) {
            if (const VXJsonText::Ptr global = VXJsonText::parse(row->unit->globalData.toUtf8())) {
                cJSON *first = global->child;
                // Only the first member is merged, under its own name. It is duplicated because
                // the parsed tree is freed at the end of this block.
                if (first && first->string && *first->string)
                    cJSON_AddItemToObject(globals, first->string, cJSON_Duplicate(first, 1));
            }
            entry = VXJsonText::parse(row->unit->data.toUtf8());
            if (!entry)
                continue;
            replaceMember(entry.get(), "sopName", cJSON_CreateString(row->name.toUtf8().constData()));
        } else {
            for (const QByteArray &kept : row->keptGlobals) {
                if (const VXJsonText::Ptr one = VXJsonText::parse(kept)) {
                    if (one->child)
                        cJSON_AddItemToObject(globals, one->child->string, cJSON_Duplicate(one->child, 1));
                }
            }
            entry = VXJsonText::parse(row->keptEntry);
            if (!entry)
                continue;
        }
        // Numbers the entries from 0 in row order, kept ones included. n grows only for entries
        // written, so if the second of three rows is skipped, the others get 0 and 1.
        replaceMember(entry.get(), "sopID", cJSON_CreateNumber(n));
        // release() hands the entry to the array, which frees it together with the root.
        cJSON_AddItemToArray(group, entry.release());
        ++n;
    }
    *value = VXAIOCRText::encodeDocument(root.get());
    return true;
}
