/*
 * Decodes hex digits into JSON and keeps it in two forms: a flat map from key to text, and a node
 * tree holding the names, kinds and order. A key is the nested names joined by underscores, and
 * each leaf node carries its own. Building walks the tree for the structure and looks up each
 * leaf's new text by that key, so the nodes from parse must be kept until the value is written
 * back as hex.
 */
#include "vxcqdtpsvalue.h"

#include "vxjsontext.h"

#include <cjson/cJSON.h>

namespace {
// Whatever is none of the three tested kinds becomes Other, which readLeaf refuses.
_tagCQDTPSNode::Kind kindOf(const cJSON *node)
{
    if (VXJsonText::isNumber(node))
        return _tagCQDTPSNode::Number;
    if (cJSON_IsString(node))
        return _tagCQDTPSNode::String;
    if (cJSON_IsObject(node))
        return _tagCQDTPSNode::Object;
    return _tagCQDTPSNode::Other;
}

// A number or string member: its node, and its text under the key.
bool readLeaf(const cJSON *member, const QString &key, _tagCQDTPSValue &doc, _tagCQDTPSNode &node)
{
    const _tagCQDTPSNode::Kind kind = kindOf(member);
    // Refusing before anything is written leaves doc and node untouched, so parse can go on to use
    // the same node for an object.
    if (kind != _tagCQDTPSNode::Number && kind != _tagCQDTPSNode::String)
        return false;
    node.kind = kind;
    node.name = QString::fromUtf8(member->string);
    node.key = key;
    doc.values.insert(key, kind == _tagCQDTPSNode::Number ? VXJsonText::numberText(member)
                                                          : QString::fromUtf8(member->valuestring));
    return true;
}
} // namespace

bool _tagCQDTPSValue::parse(const QString &text)
{
    const VXJsonText::Ptr root = VXJsonText::parse(VXJsonText::hexDigitsToBytes(text.toLatin1()));
    // Returning before the clear keeps the earlier contents when the text can't be parsed.
    if (!root)
        return false;
    values.clear();
    nodes.clear();
    // Valid JSON that isn't an object counts as success and leaves both lists empty.
    if (!cJSON_IsObject(root.get()))
        return true;
    for (const cJSON *section = root->child; section; section = section->next) {
        _tagCQDTPSNode sectionNode;
        sectionNode.kind = kindOf(section);
        sectionNode.name = QString::fromUtf8(section->string);
        sectionNode.key = sectionNode.name;
        if (cJSON_IsObject(section)) {
            for (const cJSON *field = section->child; field; field = field->next) {
                const QString fieldName = QString::fromUtf8(field->string);
                _tagCQDTPSNode child;
                // For {"A":{"B":{"C":"x"}}} the map gets A_B_C = x, and the tree becomes A, B, C
                // with that key on the C node. A field that is neither leaf nor object gets no
                // node, so it isn't written back.
                if (readLeaf(field, sectionNode.name + QLatin1Char('_') + fieldName, *this, child)) {
                    sectionNode.children << child;
                } else if (cJSON_IsObject(field)) {
                    child.kind = _tagCQDTPSNode::Object;
                    child.name = fieldName;
                    for (const cJSON *inner = field->child; inner; inner = inner->next) {
                        _tagCQDTPSNode leaf;
                        const QString key = sectionNode.name + QLatin1Char('_') + fieldName + QLatin1Char('_')
                                            + QString::fromUtf8(inner->string);
                        // Nesting ends at this level: an object found here is no leaf and is
                        // dropped.
                        if (readLeaf(inner, key, *this, leaf))
                            child.children << leaf;
                    }
                    sectionNode.children << child;
                }
            }
        }
        nodes << sectionNode;
    }
    return true;
}

// Compares the leaf texts by key, so the order of members or spacing in the JSON makes no
// difference.
bool isCQDTPSValueEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    _tagCQDTPSValue da;
    _tagCQDTPSValue db;
    da.parse(a);
    db.parse(b);
    return da.values == db.values;
}

// Recurses along the node tree and adds members to object in node order. An object node is written
// even when none of its leaves has a value, while a leaf without an entry in controlValues is left
// out.
void writeCQDTPSNodes(cJSON *object, const QList<_tagCQDTPSNode> &nodes,
                      const QMap<QString, QString> &controlValues, const QMap<QString, QString> &returnTypes,
                      const QMap<QString, QString> &asRead)
{
    for (const _tagCQDTPSNode &node : nodes) {
        const QByteArray name = node.name.toUtf8();
        if (node.kind == _tagCQDTPSNode::Object) {
            cJSON *child = cJSON_CreateObject();
            if (!child)
                continue;
            // Once attached, the child belongs to the parent's tree and is freed with it. cJSON
            // copies the name, so the local byte array may go out of scope.
            cJSON_AddItemToObject(object, name.constData(), child);
            writeCQDTPSNodes(child, node.children, controlValues, returnTypes, asRead);
            continue;
        }
        const auto value = controlValues.constFind(node.key);
        if (value == controlValues.constEnd())
            continue;
        const QString text = value.value();
        const auto type = returnTypes.constFind(node.key);
        cJSON *member = nullptr;
        // Without a return type the value goes out as a JSON string, even if the node was read as
        // a number.
        if (type == returnTypes.constEnd()) {
            member = cJSON_CreateString(text.toUtf8().constData());
        } else if (type.value() == QLatin1String("int")) {
            bool ok = false;
            // Text that isn't a whole int is written as 0: " 12 " gives 12, "3.5" gives 0.
            const int number = text.trimmed().toInt(&ok);
            member = cJSON_CreateRaw(QByteArray::number(ok ? number : 0).constData());
        } else if (type.value() == QLatin1String("float") || node.kind == _tagCQDTPSNode::Number) {
            // The text as typed: rewriting it (3.50 as 3.5) would read as a change.
            QString literal = text.trimmed();
            const QString read = asRead.value(node.key);
            bool ok = false;
            bool readOk = false;
            // If the number is unchanged, the spelling that was read is kept: with "3.50" read and
            // "3.5" in the control, 3.50 is written. The comparison comes before ok and readOk
            // because it is what sets them.
            if (!read.isEmpty() && literal.toDouble(&ok) == read.toDouble(&readOk) && ok && readOk
                && VXJsonText::isNumberLiteral(read))
                literal = read;
            member = VXJsonText::createNumberText(literal);
        } else {
            member = cJSON_CreateString(text.toUtf8().constData());
        }
        // A null member, from a failed creation, is skipped and the rest is still written.
        if (member)
            cJSON_AddItemToObject(object, name.constData(), member);
    }
}

QString buildCQDTPSValue(const QList<_tagCQDTPSNode> &nodes, const QMap<QString, QString> &controlValues,
                         const QMap<QString, QString> &returnTypes, const QMap<QString, QString> &asRead)
{
    // The smart pointer frees the whole tree on return, including what the recursion attached.
    VXJsonText::Ptr root(cJSON_CreateObject());
    if (!root)
        return QString();
    writeCQDTPSNodes(root.get(), nodes, controlValues, returnTypes, asRead);
    return QString::fromLatin1(VXJsonText::printCompact(root.get()).toHex().toUpper());
}
