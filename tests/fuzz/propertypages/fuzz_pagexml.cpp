// Page XML from device resource packages: the reader and every grammar on every attribute.
#include "vxcontrolcreator.h"
#include "vxpropertyinfo.h"

#include <QDomDocument>

#include "fuzzquiet.h"

#include <cstdint>

// Loads the bytes as a page document and, if that works, walks its pages, groups and items,
// handing their texts to the parsers. Whether or not it loads, the start of the raw bytes then
// goes through two of those parsers. No result is checked, so the target looks for crashes only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    silenceQtMessages();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QDomDocument doc;
    if (loadDomDocumentFromData(bytes, QStringLiteral("fuzz"), &doc)) {
        QScopedPointer<_tagVXPropertyInfo> info(readPropertyDocument(doc));
        for (_tagVXPropertyPage *p : qAsConst(info->pages)) {
            for (_tagVXPropertyGroup *g : qAsConst(p->groups)) {
                for (_tagVXPropertyItem *item : qAsConst(g->items)) {
                    QStringList texts = {item->stringList, item->stringListHide, item->limit};
                    for (const QVariant &a : qAsConst(item->attributes))
                        texts << a.toString();
                    // Each text meets all four parsers, whichever field it came from, so a parser
                    // also sees strings written for another grammar. The containers are new for
                    // each text and nothing carries over.
                    for (const QString &t : qAsConst(texts)) {
                        QVariantList options;
                        parseStringList(t, &options);
                        QVector<_tagVXPropertyTrigger> triggers;
                        parseTriggers(t, &triggers, QStringLiteral(";"));
                        QStringList range;
                        parseRangeList(t, &range);
                        VXValuePairs pairs;
                        parseValuePairs(t, &pairs);
                    }
                    item->optionText(item->value.toString());
                    // The trigger state passed in is the item's own id with its own value.
                    item->isVisibleByTriggers({{item->id, item->value}});
                }
            }
            p->hasTriggerOn(QStringLiteral("A"));
        }
        info->isCoveredBy({QStringLiteral("A")});
    }
    // The raw text through the grammars as well, so they see what no well-formed file holds.
    const QString text = QString::fromUtf8(bytes.left(4096));
    QVariantList options;
    parseStringList(text, &options);
    QStringList range;
    parseRangeList(text, &range);
    return 0;
}
