/*
 * Converts property values between a nested page, group and parameter map, XML, JSON and the item
 * tree of a _tagVXPropertyInfo. collectValues takes a map out of the tree and applyValues writes
 * one back by matching ids, while the export and import functions carry the same map to and from
 * text. withEdits merges what a user changed into a loaded map, and findParam and setParam reach
 * single records whose page or group may be unknown. Values are compared and exported as text
 * through valueText, so a record's variant type can change on a round trip while its text stays.
 */
#include "vxpropertywidget.h"

#include "vxpropertyinfo.h"

#include <QDomDocument>
#include <QVector>

#include <algorithm>
#include <climits>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// These types are left out of JSON, so a record of type "int" comes back from importJson without a
// type, while one of type "enum" keeps it.
bool isImpliedType(const QString &type)
{
    return type == QLatin1String("string") || type == QLatin1String("int") || type == QLatin1String("float")
        || type == QLatin1String("double");
}

// A variant that has no string form, an invalid one included, becomes empty text. Exports and the
// comparison in withEdits therefore treat it like an empty string.
QString valueText(const QVariant &value)
{
    return value.canConvert<QString>() ? value.toString() : QString();
}

// The initializer runs during static initialization, and its result serves only to trigger the
// calls. Registering the names lets Qt handle these types at run time, for example as arguments of
// queued signals.
const int s_registered = [] {
    qRegisterMetaType<VXPropertyValue>("VXPropertyValue");
    qRegisterMetaType<_tagVXPropertyParam>("_tagVXPropertyParam");
    qRegisterMetaType<VXFeatureInfo>("VXFeatureInfo");
    return 0;
}();

} // namespace

// Builds the tree with doc as node factory but doesn't attach it, so the caller decides where the
// returned element goes.
QDomElement VXPropertyWidget::exportElement(const VXPropertyValue &values, QDomDocument &doc)
{
    QDomElement root = doc.createElement(QStringLiteral("Property"));
    for (auto page = values.constBegin(); page != values.constEnd(); ++page) {
        QDomElement pageElement = doc.createElement(QStringLiteral("Page"));
        pageElement.setAttribute(QStringLiteral("Id"), page.key());
        for (auto group = page->constBegin(); group != page->constEnd(); ++group) {
            // An empty group is dropped here, since collectValues may deliver groups without
            // records.
            if (group->isEmpty())
                continue;
            QDomElement groupElement = doc.createElement(QStringLiteral("Group"));
            groupElement.setAttribute(QStringLiteral("Id"), group.key());
            // Records read from a document keep its order; the others follow in key order.
            QVector<QPair<QString, const _tagVXPropertyParam *>> records;
            for (auto p = group->constBegin(); p != group->constEnd(); ++p)
                records.append({p.key(), &p.value()});
            // Negative orders count as INT_MAX and go last. For keys A, B, C with orders -1, 1, 0
            // the output is C, B, A. The sort must be stable, or several unordered records could
            // lose their key order.
            std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
                const int x = a.second->order < 0 ? INT_MAX : a.second->order;
                const int y = b.second->order < 0 ? INT_MAX : b.second->order;
                return x < y;
            });
            for (const auto &r : qAsConst(records)) {
                const auto *p = r.second;
                QDomElement param = doc.createElement(QStringLiteral("Param"));
                param.setAttribute(QStringLiteral("Id"), r.first);
                // Every type the record has: the camera reads "int" and "float" as well.
                if (!p->type.isEmpty())
                    param.setAttribute(QStringLiteral("Type"), p->type);
                if (!p->flags.isEmpty())
                    param.setAttribute(QStringLiteral("Flags"), p->flags);
                // An empty value gives a Param element without a text node. importXml reads that
                // as an empty string, so an invalid variant comes back as a valid, empty one.
                const QString text = valueText(p->value);
                if (!text.isEmpty())
                    param.appendChild(doc.createTextNode(text));
                groupElement.appendChild(param);
            }
            pageElement.appendChild(groupElement);
        }
        // A page whose groups were all empty has no children by now and is omitted.
        if (pageElement.hasChildNodes())
            root.appendChild(pageElement);
    }
    return root;
}

bool VXPropertyWidget::exportXml(const VXPropertyValue &values, QString &xml)
{
    QDomDocument doc;
    doc.appendChild(exportElement(values, doc));
    // The argument indents nested elements by one space per level.
    xml = doc.toString(1);
    return true;
}

// Both failure returns come before the first insert, so values is untouched when the text can't be
// loaded or its root isn't Property.
bool VXPropertyWidget::importXml(const QString &xml, VXPropertyValue &values)
{
    QDomDocument doc;
    if (!loadDomDocumentFromData(xml.toUtf8(), QStringLiteral("<value set>"), &doc))
        return false;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("Property"))
        return false;
    VXPropertyValue read;
    for (QDomElement page = root.firstChildElement(QStringLiteral("Page")); !page.isNull();
         page = page.nextSiblingElement(QStringLiteral("Page"))) {
        VXPropertyGroups groups;
        for (QDomElement group = page.firstChildElement(QStringLiteral("Group")); !group.isNull();
             group = group.nextSiblingElement(QStringLiteral("Group"))) {
            VXPropertyParams params;
            // Numbering restarts in each group and counts accepted parameters only. With ids
            // "Width", "" and "Gain", Width gets 0 and Gain gets 1, which lets exportElement write
            // Width first although Gain sorts before it.
            int order = 0;
            for (QDomElement p = group.firstChildElement(QStringLiteral("Param")); !p.isNull();
                 p = p.nextSiblingElement(QStringLiteral("Param"))) {
                const QString id = p.attribute(QStringLiteral("Id"));
                if (id.isEmpty())
                    continue;
                _tagVXPropertyParam record;
                record.order = order++;
                // The value stays text whatever Type says; no conversion to a number happens here.
                record.value = QVariant(p.text());
                record.type = p.attribute(QStringLiteral("Type"));
                record.flags = p.attribute(QStringLiteral("Flags"));
                params.insert(id, record);
            }
            // Groups and pages without a usable parameter leave no entry behind.
            if (!params.isEmpty())
                groups.insert(group.attribute(QStringLiteral("Id")), params);
        }
        if (!groups.isEmpty())
            values.insert(page.attribute(QStringLiteral("Id")), groups);
    }
    return true;
}

// Adds one member per page to json, each holding group arrays; members already there under other
// names stay. Records are written in map order, and their order field isn't stored.
bool VXPropertyWidget::exportJson(const VXPropertyValue &values, QJsonObject &json)
{
    for (auto page = values.constBegin(); page != values.constEnd(); ++page) {
        QJsonObject pageObject;
        for (auto group = page->constBegin(); group != page->constEnd(); ++group) {
            QJsonArray array;
            for (auto p = group->constBegin(); p != group->constEnd(); ++p) {
                QJsonObject param;
                param.insert(QStringLiteral("Id"), p.key());
                if (!p->type.isEmpty() && !isImpliedType(p->type))
                    param.insert(QStringLiteral("Type"), p->type);
                if (!p->flags.isEmpty())
                    param.insert(QStringLiteral("Flags"), p->flags);
                // Every record, as text: numbers and flags must survive a JSON round trip.
                param.insert(QStringLiteral("Param"), valueText(p->value));
                array.append(param);
            }
            if (!array.isEmpty())
                pageObject.insert(group.key(), array);
        }
        if (!pageObject.isEmpty())
            json.insert(page.key(), pageObject);
    }
    return true;
}

// Compact format puts the whole object on one line without extra whitespace.
bool VXPropertyWidget::exportJsonText(const VXPropertyValue &values, QString &text)
{
    QJsonObject json;
    const bool ok = exportJson(values, json);
    if (ok)
        text = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
    return ok;
}

// Reads leniently: entries of the wrong kind are skipped and the result is still true. A page
// found in json replaces the page of that id in values as a whole, and pages it doesn't name
// remain.
bool VXPropertyWidget::importJson(const QJsonObject &json, VXPropertyValue &values)
{
    for (auto page = json.constBegin(); page != json.constEnd(); ++page) {
        // toObject and toArray return empty containers for other JSON kinds, so a malformed page
        // or group simply runs its loop zero times.
        const QJsonObject pageObject = page.value().toObject();
        VXPropertyGroups groups;
        for (auto group = pageObject.constBegin(); group != pageObject.constEnd(); ++group) {
            const QJsonArray array = group.value().toArray();
            VXPropertyParams params;
            for (const QJsonValue &element : array) {
                const QJsonObject o = element.toObject();
                if (!o.contains(QStringLiteral("Id")))
                    continue;
                // Only a JSON string gives an id; a number such as 7 turns into empty text and the
                // entry is skipped.
                const QString id = o.value(QStringLiteral("Id")).toString();
                if (id.isEmpty())
                    continue;
                _tagVXPropertyParam record;
                // Going through a variant accepts non-string values as well, so a Flags number 5
                // becomes "5", where toString on the JSON value itself would give empty text.
                if (o.contains(QStringLiteral("Type")))
                    record.type = o.value(QStringLiteral("Type")).toVariant().toString();
                if (o.contains(QStringLiteral("Flags")))
                    record.flags = o.value(QStringLiteral("Flags")).toVariant().toString();
                // When Param is absent, the record is still stored and keeps its default value.
                const QJsonValue param = o.value(QStringLiteral("Param"));
                if (param.isDouble())
                    record.value = QVariant(param.toDouble()); // integers too: JSON has one number type
                else if (!param.isUndefined())
                    record.value = param.toVariant();
                params.insert(id, record);
            }
            if (!params.isEmpty())
                groups.insert(group.key(), params);
        }
        if (!groups.isEmpty())
            values.insert(page.key(), groups);
    }
    return true;
}

// Starts from loaded and overwrites only records whose text differs between shown and current, so
// parameters that aren't in current survive. Comparing with shown rather than loaded matters when
// display changes the notation: with loaded "4.0", shown "4" and current "4", nothing was edited
// and "4.0" is kept.
VXPropertyValue VXPropertyWidget::withEdits(const VXPropertyValue &loaded, const VXPropertyValue &shown,
                                            const VXPropertyValue &current)
{
    VXPropertyValue result = loaded;
    for (auto page = current.constBegin(); page != current.constEnd(); ++page) {
        for (auto group = page->constBegin(); group != page->constEnd(); ++group) {
            // value returns an empty map for a missing page or group, so lookups need no separate
            // checks, and an id absent from shown counts as edited.
            const VXPropertyParams before = shown.value(page.key()).value(group.key());
            const VXPropertyParams kept = loaded.value(page.key()).value(group.key());
            for (const QString &id : group->uniqueKeys()) {
                _tagVXPropertyParam record = group->value(id);
                if (before.contains(id) && valueText(before.value(id).value) == valueText(record.value))
                    continue;
                if (kept.contains(id)) {
                    const _tagVXPropertyParam old = kept.value(id);
                    // The loaded position and any loaded type win over those in current, so an
                    // edited record stays in its place on export. Loaded flags only fill in when
                    // the current ones are empty.
                    record.order = old.order;
                    if (!old.type.isEmpty())
                        record.type = old.type;
                    if (record.flags.isEmpty())
                        record.flags = old.flags;
                }
                VXPropertyParams &target = result[page.key()][group.key()];
                // Removing first guarantees a single record for the id, even if the container
                // permits duplicate keys.
                target.remove(id);
                target.insert(id, record);
            }
        }
    }
    return result;
}

// Maps each page holding paramId to one group. If several groups of a page hold it, the last one
// visited overwrites the others. The result tests the whole map, so pageGroups must be empty on
// entry.
bool VXPropertyWidget::findParamGroups(const VXPropertyValue &values, const QString &paramId,
                                       QMap<QString, QString> &pageGroups)
{
    for (auto page = values.constBegin(); page != values.constEnd(); ++page) {
        for (auto group = page->constBegin(); group != page->constEnd(); ++group) {
            if (group->contains(paramId))
                pageGroups.insert(page.key(), group.key());
        }
    }
    return !pageGroups.isEmpty();
}

// An empty groupId or pageId means any, and the first match in map order wins. record is assigned
// only on success, so a caller can preset a fallback.
bool VXPropertyWidget::findParam(const VXPropertyValue &values, const QString &paramId,
                                 _tagVXPropertyParam &record, const QString &groupId, const QString &pageId)
{
    auto searchPage = [&](const VXPropertyGroups &groups) -> bool {
        if (!groupId.isEmpty()) {
            const auto g = groups.constFind(groupId);
            if (g == groups.constEnd() || !g->contains(paramId))
                return false;
            record = g->value(paramId);
            return true;
        }
        for (auto g = groups.constBegin(); g != groups.constEnd(); ++g) {
            if (g->contains(paramId)) {
                record = g->value(paramId);
                return true;
            }
        }
        return false;
    };
    // A given page restricts the search strictly; other pages aren't tried when it lacks the
    // parameter.
    if (!pageId.isEmpty()) {
        const auto page = values.constFind(pageId);
        return page != values.constEnd() && searchPage(*page);
    }
    for (auto page = values.constBegin(); page != values.constEnd(); ++page) {
        if (searchPage(*page))
            return true;
    }
    return false;
}

// Missing ids are filled in from where paramId already exists. If both are given they are used as
// they are, and the page and group are created when absent.
bool VXPropertyWidget::setParam(VXPropertyValue &values, const QString &paramId,
                                const _tagVXPropertyParam &record, const QString &groupId,
                                const QString &pageId, bool replace)
{
    QString page = pageId;
    QString group = groupId;
    QMap<QString, QString> located;
    if (findParamGroups(values, paramId, located)) {
        if (!page.isEmpty() && group.isEmpty()) {
            // This yields an empty group when the parameter isn't on the given page, and the check
            // below then rejects the call.
            group = located.value(page);
        } else if (page.isEmpty() && !group.isEmpty()) {
            for (auto it = located.constBegin(); it != located.constEnd(); ++it) {
                if (it.value() == group) {
                    page = it.key();
                    break;
                }
            }
        } else if (page.isEmpty() && group.isEmpty()) {
            // With neither id given, the lowest page key wins: if located holds P1 to G2 and P2 to
            // G1, the record goes to P1 and G2.
            page = located.firstKey();
            group = located.first();
        }
    }
    // A parameter not yet present can only be added with both ids. The check must precede
    // operator[], which would otherwise create empty entries.
    if (page.isEmpty() || group.isEmpty())
        return false;
    VXPropertyParams &params = values[page][group];
    if (replace)
        params.remove(paramId);
    params.insert(paramId, record);
    return true;
}

// Flattens the tree to effective values by item id, using the default where no value is set. If an
// id occurs in several places, the last one visited wins.
QMap<QString, QVariant> VXPropertyWidget::itemValues(const _tagVXPropertyInfo *info)
{
    QMap<QString, QVariant> result;
    if (!info)
        return result;
    for (const _tagVXPropertyPage *page : info->pages) {
        for (const _tagVXPropertyGroup *group : page->groups) {
            for (const _tagVXPropertyItem *item : group->items)
                result.insert(item->id, item->value.isValid() ? item->value : item->defaultValue);
        }
    }
    return result;
}

// With visibleOnly, groups and items hidden by their triggers are left out. Triggers are evaluated
// against the values of the whole tree, so a condition may depend on an item on another page or on
// one that is itself hidden.
VXPropertyValue VXPropertyWidget::collectValues(const _tagVXPropertyInfo *info, bool visibleOnly)
{
    VXPropertyValue result;
    if (!info)
        return result;
    const QMap<QString, QVariant> values = itemValues(info);
    for (const _tagVXPropertyPage *page : info->pages) {
        VXPropertyGroups groups;
        for (const _tagVXPropertyGroup *group : page->groups) {
            if (visibleOnly && !group->isVisibleByTriggers(values))
                continue;
            VXPropertyParams params;
            for (const _tagVXPropertyItem *item : group->items) {
                if (visibleOnly && !item->isVisibleByTriggers(values))
                    continue;
                _tagVXPropertyParam record;
                // Takes the item's own value without the default that itemValues would substitute,
                // so an unset item gives an invalid variant.
                record.value = item->value;
                record.type = item->returnType;
                record.flags = item->flags;
                params.insert(item->id, record);
            }
            // Inserted even without records, so the result mirrors the page and group structure;
            // the exports drop such empty groups.
            groups.insert(group->id, params);
        }
        result.insert(page->id, groups);
    }
    return result;
}

// Writes values into the items that info points to. Items without a matching record keep their
// value, and records without a matching item are ignored, so true doesn't mean that anything was
// applied.
bool VXPropertyWidget::applyValues(_tagVXPropertyInfo *info, const VXPropertyValue &values)
{
    if (!info)
        return false;
    if (values.isEmpty())
        return true;
    for (_tagVXPropertyPage *page : qAsConst(info->pages)) {
        const auto pv = values.constFind(page->id);
        if (pv == values.constEnd())
            continue;
        for (_tagVXPropertyGroup *group : qAsConst(page->groups)) {
            const auto gv = pv->constFind(group->id);
            if (gv == pv->constEnd())
                continue;
            for (_tagVXPropertyItem *item : qAsConst(group->items)) {
                const auto rec = gv->constFind(item->id);
                // The variant is assigned unconverted, so after importXml the item holds a string
                // even if it held a number before.
                if (rec != gv->constEnd())
                    item->value = rec->value;
            }
        }
    }
    return true;
}
