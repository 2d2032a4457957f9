/*
 * Decides from the device's ranges which layout events hold, and applies value changes that depend
 * on other controls. Loading first turns the range list into value descriptions, then reads the
 * XML rules: events become trees of condition groups whose single results are settled at once,
 * extends become pairs of conditions and actions. isEventSatisfied() later only combines those
 * settled results and keeps the outcome, while applyExtend() compares with the widget's values at
 * the time of the call. A new range list therefore changes the events only through another load().
 */
#include "vxlayoutcondition.h"

#include "vxconfig.h"
#include "vxcontrolbase.h"
#include "vxdeviceconfig.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"

#include <QDomDocument>

namespace {
VXLayoutConditionStore *g_store = nullptr;
} // namespace

// The store is made on first use and lives until release(). A call after that makes a new, empty
// one, and pointers handed out earlier are no longer valid.
VXLayoutConditionStore *VXLayoutConditionStore::instance()
{
    if (!g_store)
        g_store = new VXLayoutConditionStore;
    return g_store;
}

VXLayoutConditionStore *layoutConditionStore()
{
    return VXLayoutConditionStore::instance();
}

void VXLayoutConditionStore::release()
{
    delete g_store;
    g_store = nullptr;
}

void VXLayoutConditionStore::clear()
{
    m_events.clear();
    m_extends.clear();
    m_descriptions.clear();
}

// The last byte of an answer is its status byte and is cut off. Data of four bytes leaves a text
// of three; an answer of the status byte alone has no text and gets no description.
void VXLayoutConditionStore::setValueDescriptions(const TagList &rangeList)
{
    m_descriptions.clear();
    for (const auto &entry : rangeList)
        for (const _tagDataStreamSubTag &st : entry.second)
            if (st.data.size() >= 2)
                m_descriptions.insert(entry.first + st.name, QString::fromUtf8(st.data.left(st.data.size() - 1)));
}

bool VXLayoutConditionStore::load(const TagList &rangeList)
{
    return load(rangeList, VXConfig::barcodeSettingDir() + QLatin1String("/LayoutCondition.xml"));
}

std::unique_ptr<VXConditionGroup> VXLayoutConditionStore::readGroup(const QDomElement &element) const
{
    auto group = std::make_unique<VXConditionGroup>();
    group->op = element.attribute(QStringLiteral("Operator")).toLower();
    for (const QDomElement &child : vxElementsBelow(element, QStringLiteral("Conditions")))
        group->groups.push_back(readGroup(child));
    for (const QDomElement &c : vxElementsBelow(element, QStringLiteral("Condition"))) {
        auto cond = std::make_unique<VXLayoutCondition>();
        cond->cmd = c.attribute(QStringLiteral("Id"));
        cond->range = c.attribute(QStringLiteral("Range"));
        cond->bNot = c.attribute(QStringLiteral("Not")) == QLatin1String("1");
        cond->enqReturn = c.attribute(QStringLiteral("ENQReturn")) == QLatin1String("1");
        auto it = m_descriptions.constFind(cond->cmd);
        QVariantList options;
        // Without a readable list of options the result is ENQReturn as it stands; Not does not
        // turn it round.
        if (it == m_descriptions.cend() || !parseStringList(it.value(), &options) || options.isEmpty()) {
            cond->result = cond->enqReturn;
        } else {
            // One common value is enough. Range "1|3" against the options 0, 1 and 2 is a hit
            // through 1, so the result is true, or false with Not="1".
            const QStringList accepted = cond->range.split(QLatin1Char('|'), Qt::SkipEmptyParts);
            bool hit = false;
            for (const QVariant &o : qAsConst(options))
                hit = hit || accepted.contains(o.value<VXFeatureInfo>().value);
            cond->result = cond->bNot ? !hit : hit;
        }
        group->conditions.push_back(std::move(cond));
    }
    return group;
}

bool VXLayoutConditionStore::load(const TagList &rangeList, const QString &path)
{
    // Old rules go before the file is read, so after a failed load no event has a rule and
    // isEventSatisfied() answers true for each.
    clear();
    setValueDescriptions(rangeList);
    QDomDocument doc;
    if (!vxReadXmlFile(path, doc) || doc.documentElement().tagName() != QLatin1String("Events"))
        return false;
    const QDomElement root = doc.documentElement();
    for (const QDomElement &event : vxElementsBelow(root, QStringLiteral("Event"))) {
        const QString id = event.attribute(QStringLiteral("Id"));
        if (id.isEmpty() || !event.hasChildNodes())
            continue;
        // Only the first child element is read as the event's group, and a later event with the
        // same Id replaces the earlier one.
        m_events[id] = readGroup(event.firstChildElement());
    }
    for (const QDomElement &extend : vxElementsBelow(root, QStringLiteral("Extend"))) {
        const QString id = extend.attribute(QStringLiteral("Id"));
        if (id.isEmpty() || !extend.hasChildNodes())
            continue;
        VXLayoutExtend rule;
        // Conditions and actions on commands without a description are dropped.
        const auto keep = [this](const QDomElement &e, QList<QPair<QString, QString>> &into) {
            const QString cmd = e.attribute(QStringLiteral("Id"));
            if (m_descriptions.contains(cmd))
                into.append({cmd, e.attribute(QStringLiteral("Value"))});
        };
        for (const QDomElement &list : vxElementsBelow(extend, QStringLiteral("Conditions")))
            for (const QDomElement &c : vxElementsBelow(list, QStringLiteral("Condition")))
                keep(c, rule.conditions);
        for (const QDomElement &list : vxElementsBelow(extend, QStringLiteral("Actions")))
            for (const QDomElement &a : vxElementsBelow(list, QStringLiteral("Action")))
                keep(a, rule.actions);
        // With nothing left the control counts as having no rule, and applyExtend() returns true
        // for it. A rule left with actions only is stored, and applyExtend() returns false.
        if (rule.conditions.isEmpty() && rule.actions.isEmpty())
            continue;
        m_extends[id] = rule;
    }
    return true;
}

// Any operator other than "or" works as "and". A group without members is thus false for "or" and
// true otherwise. The outcome can be cached because loading has already fixed the results below
// it.
bool VXConditionGroup::evaluate()
{
    if (cached >= 0)
        return cached == 1;
    const bool any = op == QLatin1String("or");
    bool result = !any;
    for (auto &g : groups) {
        const bool r = g->evaluate();
        result = any ? (result || r) : (result && r);
    }
    for (auto &c : conditions)
        result = any ? (result || c->result) : (result && c->result);
    cached = result ? 1 : 0;
    return result;
}

// An event without a rule counts as satisfied.
bool VXLayoutConditionStore::isEventSatisfied(const QString &event)
{
    auto it = m_events.find(event);
    return it == m_events.end() || it->second->evaluate();
}

// True means there is no rule for the control or its actions were carried out; false means the
// rule did not apply.
bool VXLayoutConditionStore::applyExtend(const QString &controlId, VXPropertyWidget *widget)
{
    auto it = m_extends.find(controlId);
    if (it == m_extends.end())
        return true;
    if (!widget || it->second.conditions.isEmpty())
        return false;
    for (const auto &c : it->second.conditions) {
        QVariant value;
        // A condition whose value the widget cannot give is passed over; only a value that was
        // read and differs stops the rule.
        if (widget->getValue(c.first, value) && value.toString() != c.second)
            return false;
    }
    // Reached once no condition has failed, so no control is changed for a rule that applies in
    // part. Controls the widget lacks are skipped.
    for (const auto &a : it->second.actions) {
        if (VXControlBase *control = widget->findControl(a.first))
            control->changeValue(a.second);
    }
    return true;
}
