// Any bytes as the JSON of the AI OCR documents: the catalogue, the OCR type capability, a
// value document and a stored service configuration. Reading never fails hard; a value
// document written back from its own texts reads as equal; the rows of a configuration
// survive writing it on the sample catalogue's template.
#include "fuzzquiet.h"
#include "vxaiocrconfig.h"
#include "vxi18nutil.h"
#include "vxjsontext.h"

#include <cstdint>

// The fuzzer links no text tables: keys stand for themselves.
QString VXI18nUtil::translate(const QString &key, const QString &, bool *found)
{
    if (found)
        *found = false;
    return key.startsWith(QLatin1Char('#')) ? key.mid(1) : key;
}

namespace {
QString b64(const QByteArray &json) { return QString::fromLatin1(json.toBase64()); }

const _tagAIOCRConfig &sampleCatalogue()
{
    static _tagAIOCRConfig config;
    static const bool read = config.readServiceCatalogue(b64(
        "{\"cfg_body\":{\"data\":\"{\\\"c\\\":{\\\"globalConfig\\\":{},\\\"sopGroup\\\":[]}}\"},"
        "\"globalConfig\":{\"T\":{\"data\":\"{\\\"T\\\":{\\\"b\\\":4}}\"}},"
        "\"sopGroup\":[{\"name\":\"T\",\"data\":\"{\\\"sopID\\\":0,\\\"sopName\\\":\\\"\\\","
        "\\\"ServiceUnits\\\":[{\\\"name\\\":\\\"ocr\\\",\\\"customAttrJson\\\":{}}]}\",\"max_repeats\":0}]}"));
    (void)read;
    return config;
}

bool literalNumbers(const QList<_tagOCRNode> &nodes, const QMap<QString, QString> &values)
{
    for (const _tagOCRNode &n : nodes) {
        if (n.kind == _tagOCRNode::Number && !VXJsonText::isNumberLiteral(values.value(n.key)))
            return false;
        if (!literalNumbers(n.children, values))
            return false;
    }
    return true;
}

void typesOf(const QList<_tagOCRNode> &nodes, QMap<QString, QString> &types)
{
    for (const _tagOCRNode &n : nodes) {
        if (n.kind == _tagOCRNode::Number)
            types.insert(n.key, QStringLiteral("float"));
        typesOf(n.children, types);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    const QByteArray json(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 1 << 15)));
    const QString text = b64(json);

    _tagAIOCRConfig catalogue;
    if (catalogue.readServiceCatalogue(text)) {
        catalogue.findUnit(QStringLiteral("cfg_body"));
        for (const _tagSOPGroup *g : catalogue.groups)
            for (const _tagSOPUnit *u : g->units)
                catalogue.findUnit(u->signature);
    }
    _tagAIOCRConfig capability;
    capability.readOcrTypeCapability(text);
    for (const _tagOCRTypeConfig *t : capability.types)
        t->encodeOcrValue(t->typeName, t->values, {});

    _tagOCRTypeConfig value;
    if (value.decodeOcrValue(text) && literalNumbers(value.nodes, value.values)) {
        QMap<QString, QString> types;
        typesOf(value.nodes, types);
        // A key read twice, once a number and once a string, keeps one form only.
        bool mixed = false;
        for (auto it = value.values.cbegin(); it != value.values.cend(); ++it)
            mixed |= types.contains(it.key()) && !VXJsonText::isNumberLiteral(it.value());
        const QString written = value.encodeOcrValue(value.typeName, value.values, types);
        if (!mixed && !isOcrValueEqual(text, written))
            __builtin_trap();
    }

    const _tagAIOCRConfig &sample = sampleCatalogue();
    QList<_tagSOPRow *> rows = readSOPRows(sample, text, QStringLiteral("unknown"));
    QString out;
    if (!writeSOPValue(sample, rows, &out))
        __builtin_trap(); // the sample template is usable
    int written = 0;
    for (const _tagSOPRow *row : rows)
        written += (row->unit || VXJsonText::parse(row->keptEntry)) ? 1 : 0;
    QList<_tagSOPRow *> again = readSOPRows(sample, out, QStringLiteral("unknown"));
    if (again.size() != written)
        __builtin_trap();
    for (int i = 0; i < again.size() && i < rows.size(); ++i) {
        if (rows.at(i)->unit && (again.at(i)->unit != rows.at(i)->unit || again.at(i)->name != rows.at(i)->name))
            __builtin_trap();
    }
    qDeleteAll(rows);
    qDeleteAll(again);
    return 0;
}
