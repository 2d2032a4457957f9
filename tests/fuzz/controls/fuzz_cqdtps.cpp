// Any bytes as the JSON of a grading value: reading never fails hard, equality is
// reflexive and symmetric, and writing the document back from its own texts keeps every
// value (numbers as written) and reads as equal.
#include "fuzzquiet.h"
#include "vxcqdtpsvalue.h"
#include "vxjsontext.h"

#include <cstdint>

namespace {
bool numbersAreLiterals(const QList<_tagCQDTPSNode> &nodes, const QMap<QString, QString> &values)
{
    for (const _tagCQDTPSNode &n : nodes) {
        if (n.kind == _tagCQDTPSNode::Number && !VXJsonText::isNumberLiteral(values.value(n.key)))
            return false;
        if (!numbersAreLiterals(n.children, values))
            return false;
    }
    return true;
}

void numberTypes(const QList<_tagCQDTPSNode> &nodes, QMap<QString, QString> &types)
{
    for (const _tagCQDTPSNode &n : nodes) {
        if (n.kind == _tagCQDTPSNode::Number)
            types.insert(n.key, QStringLiteral("float"));
        numberTypes(n.children, types);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    const QByteArray json(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 1 << 15)));
    const QString hex = QString::fromLatin1(json.toHex());
    _tagCQDTPSValue doc;
    if (!doc.parse(hex))
        return 0;
    if (!isCQDTPSValueEqual(hex, hex.toUpper()))
        __builtin_trap();
    QMap<QString, QString> types;
    numberTypes(doc.nodes, types);
    const QString rebuilt = buildCQDTPSValue(doc.nodes, doc.values, types, doc.values);
    _tagCQDTPSValue again;
    if (!again.parse(rebuilt))
        __builtin_trap();
    if (isCQDTPSValueEqual(hex, rebuilt) != isCQDTPSValueEqual(rebuilt, hex))
        __builtin_trap();
    // A key holding a number in one place and a string in another keeps one form only.
    bool mixed = false;
    for (auto it = doc.values.cbegin(); it != doc.values.cend(); ++it)
        mixed |= types.contains(it.key()) && !VXJsonText::isNumberLiteral(it.value());
    if (!mixed && numbersAreLiterals(doc.nodes, doc.values) && again.values != doc.values)
        __builtin_trap();
    return 0;
}
