/*
 * Keeps a tree in which a page set owns its pages, pages own groups and groups own items, each
 * level deleting its children in its destructor. Searches walk the tree in stored order and hand
 * out borrowed pointers, which die with the tree or when removeItems() deletes the item. An empty
 * id to look up finds nothing, while an empty group or page filter means no restriction.
 * Visibility joins the own flag of an item or group with its triggers, evaluated against values
 * the caller passes in.
 */
#include "vxpropertyinfo.h"

#include "propertypageslogging.h"

#include <QDebug>

// linkSet tells whether a link is already known and links keeps first-seen order: conditions on A,
// B and A again leave A, B. Add conditions through here, because hasTriggerOn() reads linkSet and
// triggerLinks() returns links, and neither would notice an entry put straight into conditions.
void _tagVXPropertyTriggers::addCondition(const _tagVXPropertyTriggerCondition &condition)
{
    conditions.append(condition);
    for (const _tagVXPropertyTrigger &t : condition.conditions) {
        if (linkSet.contains(t.link))
            continue;
        linkSet.insert(t.link, true);
        links.append(t.link);
    }
}

// ---- item -----------------------------------------------------------------------------

QVariant _tagVXPropertyItem::attribute(const QString &name) const
{
    return attributes.value(name);
}

bool _tagVXPropertyItem::setAttribute(const QString &name, const QString &text)
{
    if (name.isEmpty())
        return false;
    attributes.insert(name, QVariant(text));
    return true;
}

bool _tagVXPropertyItem::setElementValue(const QString &name, const QVariantList &list)
{
    if (name.isEmpty())
        return false;
    elements.insert(name, list);
    return true;
}

// Falls back to the value itself when no option has it or the limit refuses it. With options
// "0:Off|1:On" and limit "1", value "1" gives "On" but "0" gives "0". A non-empty stringList wins
// over the child elements.
QString _tagVXPropertyItem::optionText(const QString &value) const
{
    // Binding a page set asks this once per item, so look the value up in the texts
    // rather than building the option and limit lists.
    QString text;
    bool found = false;
    if (!stringList.isEmpty()) {
        found = findStringListText(stringList, value, &text);
    } else {
        // The key is compared without regard to case, so the map cannot be asked directly. Only
        // the first matching key is searched, even when it does not hold the value.
        for (auto it = elements.constBegin(); it != elements.constEnd(); ++it) {
            if (it.key().compare(QLatin1String("StringList"), Qt::CaseInsensitive) != 0)
                continue;
            const QVariantList options = it.value().toList();
            for (const QVariant &v : options) {
                const VXFeatureInfo f = v.value<VXFeatureInfo>();
                if (f.value == value) {
                    text = f.text.toString();
                    found = true;
                    break;
                }
            }
            break;
        }
    }
    // Every candidate carries the same value, so the limit admits the first or none.
    if (!found || !rangeListAllows(limit, value))
        return value;
    return text;
}

namespace {
bool visibleBy(bool visible, const _tagVXPropertyTriggers &triggers, const QMap<QString, QVariant> &values)
{
    // evaluateTriggers() returns false for an empty condition list once there are values, so
    // without the isEmpty() test everything that has no triggers would be hidden.
    return visible && (triggers.isEmpty() || evaluateTriggers(triggers.conditions, values));
}
} // namespace

bool _tagVXPropertyItem::isVisibleByTriggers(const QMap<QString, QVariant> &values) const
{
    return visibleBy(visible, triggers, values);
}

// The presence of the attribute decides, in any letter case; its text is not looked at.
bool _tagVXPropertyItem::isSecret() const
{
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        if (it.key().compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- group ----------------------------------------------------------------------------

_tagVXPropertyGroup::~_tagVXPropertyGroup() { qDeleteAll(items); }

// A non-empty ids list decides alone and controlTypes is then ignored; with both lists empty
// nothing is removed. Matching items are deleted, so pointers to them from earlier searches dangle
// afterwards. The returned ids are in stored order.
QStringList _tagVXPropertyGroup::removeItems(const QStringList &ids, const QStringList &controlTypes)
{
    QStringList removed;
    // The index advances only past items that stay, because remove() moves the next item into the
    // current slot.
    for (int i = 0; i < items.size();) {
        _tagVXPropertyItem *item = items.at(i);
        const bool hit = ids.isEmpty() ? controlTypes.contains(item->controlType) : ids.contains(item->id);
        if (!hit) {
            ++i;
            continue;
        }
        removed.append(item->id);
        items.remove(i);
        delete item;
    }
    return removed;
}

bool _tagVXPropertyGroup::isVisibleByTriggers(const QMap<QString, QVariant> &values) const
{
    return visibleBy(visible, triggers, values);
}

// ---- page -----------------------------------------------------------------------------

_tagVXPropertyPage::~_tagVXPropertyPage() { qDeleteAll(groups); }

_tagVXPropertyItem *_tagVXPropertyPage::findPropertyInfo(const QString &itemId, const QString &groupId) const
{
    if (itemId.isEmpty())
        return nullptr;
    for (_tagVXPropertyGroup *g : groups) {
        if (!groupId.isEmpty() && g->id != groupId)
            continue;
        for (_tagVXPropertyItem *item : qAsConst(g->items)) {
            if (item->id == itemId)
                return item;
        }
    }
    return nullptr;
}

QList<_tagVXPropertyItem *> _tagVXPropertyPage::findItemsOfType(const QString &controlType,
                                                                const QString &groupId) const
{
    QList<_tagVXPropertyItem *> found;
    if (controlType.isEmpty())
        return found;
    for (_tagVXPropertyGroup *g : groups) {
        if (!groupId.isEmpty() && g->id != groupId)
            continue;
        for (_tagVXPropertyItem *item : qAsConst(g->items)) {
            if (item->controlType == controlType)
                found.append(item);
        }
    }
    return found;
}

// Looks at group triggers as well as item triggers, so a caller can tell whether a change of this
// id may affect visibility on the page.
bool _tagVXPropertyPage::hasTriggerOn(const QString &id) const
{
    if (id.isEmpty())
        return false;
    for (_tagVXPropertyGroup *g : groups) {
        if (g->triggers.linkSet.contains(id))
            return true;
        for (_tagVXPropertyItem *item : qAsConst(g->items)) {
            if (item->triggers.linkSet.contains(id))
                return true;
        }
    }
    return false;
}

// ---- page set -------------------------------------------------------------------------

_tagVXPropertyInfo::~_tagVXPropertyInfo()
{
    qCDebug(lcPropertyPages) << "_tagVXPropertyInfo::~_tagVXPropertyInfo()...";
    qDeleteAll(pages);
}

_tagVXPropertyPage *_tagVXPropertyInfo::page(const QString &pageId) const
{
    if (pageId.isEmpty())
        return nullptr;
    for (_tagVXPropertyPage *p : pages) {
        if (p->id == pageId)
            return p;
    }
    return nullptr;
}

// Needs both ids, unlike findGroup(), where an empty page id searches all pages and the first page
// holding the group wins.
_tagVXPropertyGroup *_tagVXPropertyInfo::group(const QString &pageId, const QString &groupId) const
{
    _tagVXPropertyPage *p = page(pageId);
    if (!p || groupId.isEmpty())
        return nullptr;
    for (_tagVXPropertyGroup *g : qAsConst(p->groups)) {
        if (g->id == groupId)
            return g;
    }
    return nullptr;
}

_tagVXPropertyGroup *_tagVXPropertyInfo::findGroup(const QString &groupId, const QString &pageId) const
{
    if (groupId.isEmpty())
        return nullptr;
    for (_tagVXPropertyPage *p : pages) {
        if (!pageId.isEmpty() && p->id != pageId)
            continue;
        for (_tagVXPropertyGroup *g : qAsConst(p->groups)) {
            if (g->id == groupId)
                return g;
        }
    }
    return nullptr;
}

_tagVXPropertyItem *_tagVXPropertyInfo::findPropertyInfo(const QString &itemId, const QString &groupId,
                                                         const QString &pageId) const
{
    if (itemId.isEmpty())
        return nullptr;
    for (_tagVXPropertyPage *p : pages) {
        if (!pageId.isEmpty() && p->id != pageId)
            continue;
        if (_tagVXPropertyItem *item = p->findPropertyInfo(itemId, groupId))
            return item;
    }
    return nullptr;
}

QList<_tagVXPropertyItem *> _tagVXPropertyInfo::findItemsOfType(const QString &controlType,
                                                                const QString &groupId,
                                                                const QString &pageId) const
{
    QList<_tagVXPropertyItem *> found;
    for (_tagVXPropertyPage *p : pages) {
        if (pageId.isEmpty() || p->id == pageId)
            found += p->findItemsOfType(controlType, groupId);
    }
    return found;
}

_tagVXPropertyPage *_tagVXPropertyInfo::pageOfItem(const QString &itemId) const
{
    if (itemId.isEmpty())
        return nullptr;
    for (_tagVXPropertyPage *p : pages) {
        if (p->findPropertyInfo(itemId))
            return p;
    }
    return nullptr;
}

// True when each item in the set has its id in ids. A set without items is covered by any list,
// even an empty one; a single item makes an empty list fail.
bool _tagVXPropertyInfo::isCoveredBy(const QStringList &ids) const
{
    for (_tagVXPropertyPage *p : pages) {
        for (_tagVXPropertyGroup *g : qAsConst(p->groups)) {
            for (_tagVXPropertyItem *item : qAsConst(g->items)) {
                if (ids.isEmpty() || !ids.contains(item->id))
                    return false;
            }
        }
    }
    return true;
}

QStringList _tagVXPropertyInfo::removeItems(const QStringList &ids, const QStringList &controlTypes)
{
    QStringList removed;
    for (_tagVXPropertyPage *p : qAsConst(pages)) {
        for (_tagVXPropertyGroup *g : qAsConst(p->groups))
            removed += g->removeItems(ids, controlTypes);
    }
    return removed;
}

bool _tagVXPropertyInfo::setButtons(QStringList list)
{
    buttons = std::move(list);
    return true;
}

// Pages with an id already present give their groups to the existing page and stay in incoming as
// empty shells that the caller still owns. The others move into this set and leave incoming. With
// A here and A, B coming in, A gains the new groups, B is added, and incoming still holds the
// emptied A.
bool _tagVXPropertyInfo::mergePages(QVector<_tagVXPropertyPage *> &incoming)
{
    QVector<_tagVXPropertyPage *> kept;
    // Walking backwards keeps remove(i) from shifting entries not yet visited, and prepend()
    // restores the original order of the pages taken over.
    for (int i = incoming.size() - 1; i >= 0; --i) {
        _tagVXPropertyPage *in = incoming.at(i);
        _tagVXPropertyPage *target = in->id.isEmpty() ? nullptr : page(in->id);
        if (target) {
            target->groups += in->groups;
            // A page deletes its groups in its destructor, so the shell must let go of them or
            // they would be deleted twice.
            in->groups.clear();
        } else {
            kept.prepend(in);
            incoming.remove(i);
        }
    }
    pages += kept;
    return true;
}
