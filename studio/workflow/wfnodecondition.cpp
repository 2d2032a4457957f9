/*
 * Keeps the comparisons and logic operations of a condition row and moves them between stored
 * JSON, memory and the workflow XML. Stored settings are parsed into m_data when values arrive,
 * and toNodeElement writes from m_data. Comparisons can read outputs of other nodes, so
 * dropOwnBindings clears the references whose node no longer passes the caller's test.
 */
#include "wfnodecondition.h"

#include "wfnodelistwidget.h"
#include "wfnodesettingsjson.h"
#include "wfrowparts.h"

#include <QDomDocument>

namespace {
const bool registered = WFNodeListWidget::registerRowType(
    VXTools::condition(), [](QWidget *parent) -> WFNode * { return new WFNodeCondition(parent); });
} // namespace

WFNodeCondition::WFNodeCondition(QWidget *parent)
    : WFNodeContainer(parent)
{
}

QString WFNodeCondition::toConditionsJson(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic)
{
    return WFNodeSettingsJson::conditionsToJson(compare, logic);
}

bool WFNodeCondition::fromConditionsJson(const QString &text, QList<CompareOpData> &compare,
                                         QList<LogicOpData> &logic)
{
    return WFNodeSettingsJson::conditionsFromJson(text, compare, logic);
}

ConditionData WFNodeCondition::conditionData() const
{
    // The row's own uuid even before values arrive: branch and loop references are built on it.
    ConditionData data = m_data;
    data.uuid = uuid();
    return data;
}

void WFNodeCondition::setConditionData(const ConditionData &data) { m_data = data; }

// Clears each side of a comparison bound to a node that exists() rejects, and returns one label
// per affected comparison, even if both sides were cleared. With left bound to a rejected node and
// right FIXED, the left value is emptied, the right stays, and one name is returned.
QStringList WFNodeCondition::dropOwnBindings(const std::function<bool(const QString &uuid)> &exists)
{
    QStringList cleared;
    for (CompareOpData &c : m_data.compareOps) {
        bool gone = false;
        const QString left = boundNode(c.left_dep_value);
        if (!left.isEmpty() && !exists(left)) {
            c.left_dep_value.clear();
            gone = true;
        }
        // A FIXED right side is a literal, so it is never looked up as a node.
        const QString right = c.right_dep_type == QLatin1String("FIXED") ? QString() : boundNode(c.right_dep_value);
        if (!right.isEmpty() && !exists(right)) {
            c.right_dep_value.clear();
            gone = true;
        }
        // The id stands in for an unnamed comparison, so the notice can still point to it.
        if (gone)
            cleared.append(c.name.isEmpty() ? c.id : c.name);
    }
    // The stored JSON must follow m_data, or the next parse would bring the cleared bindings back.
    if (!cleared.isEmpty())
        setConditionsJson(toConditionsJson(m_data.compareOps, m_data.logicOps));
    return cleared;
}

void WFNodeCondition::onSetPropertyValues()
{
    m_data.uuid = uuid();
    QString json;
    if (wfrowparts::storedSettings(this, json))
        fromConditionsJson(json, m_data.compareOps, m_data.logicOps);
}

QDomElement WFNodeCondition::toNodeElement(QDomDocument &doc, int &index, const VXNodeData &override, bool &found)
{
    QDomElement element = makeNodeElement(doc, index, QStringLiteral("Node"));
    // A test's override never applies to the condition itself: it holds no tool values.
    wfrowparts::appendValuesWith(this, element, toConditionsJson(m_data.compareOps, m_data.logicOps));
    wfrowparts::appendChildElements(this, element, doc, index, override, found);
    return element;
}
