/*
 * Tells the user what differs between a workflow snapshot and its present state. take stores the
 * rows, their order and the output and region XML; changes builds the same data anew and turns the
 * differences into translated lines, none when nothing differs.
 */
#include "wfchangesummary.h"

#include "vxpropertywidget.h"
#include "vxtr.h"
#include "wfnode.h"
#include "wfnodelistwidget.h"

using VXText::tr_;

// The map is sorted by uuid, so the row order is collected separately in the list, which must not
// be null when there is a node list.
QMap<QString, WFChangeSummary::Row> WFChangeSummary::rowsOf(const WFNodeListWidget *list, QStringList *order)
{
    QMap<QString, Row> rows;
    if (!list)
        return rows;
    for (WFNode *node : list->allNodes()) {
        Row row;
        row.name = node->displayText(true);
        VXPropertyWidget::exportXml(node->propertyValues(), row.values);
        rows.insert(node->uuid(), row);
        order->append(node->uuid());
    }
    return rows;
}

void WFChangeSummary::take(const WFNodeListWidget *list, const QString &outputsXml, const QString &roisXml)
{
    m_order.clear();
    m_rows = rowsOf(list, &m_order);
    m_outputs = outputsXml;
    m_rois = roisXml;
}

QStringList WFChangeSummary::changes(const WFNodeListWidget *list, const QString &outputsXml,
                                     const QString &roisXml) const
{
    QStringList order;
    const QMap<QString, Row> now = rowsOf(list, &order);
    QStringList changed, added, removed;
    for (const QString &uuid : qAsConst(order)) {
        // Nodes are matched by uuid and compared by their exported property values, so a node that
        // was only moved is not listed as changed.
        const auto was = m_rows.constFind(uuid);
        if (was == m_rows.constEnd())
            added << now.value(uuid).name;
        else if (was->values != now.value(uuid).values)
            changed << now.value(uuid).name;
    }
    for (const QString &uuid : m_order)
        if (!now.contains(uuid))
            removed << m_rows.value(uuid).name;
    const auto text = [](const char *key) { return tr_(key); };
    const QString separator = text("#IDS_ListSeparator");
    QStringList lines;
    if (!changed.isEmpty())
        lines << text("#IDS_WorkflowChanged_Nodes").arg(changed.join(separator));
    if (!added.isEmpty())
        lines << text("#IDS_WorkflowChanged_Added").arg(added.join(separator));
    if (!removed.isEmpty())
        lines << text("#IDS_WorkflowChanged_Removed").arg(removed.join(separator));
    // Adding or removing a node makes the order lists differ by itself, so order is reported only
    // without either: A,B to B,A gives the line, A,B to A,C,B does not.
    if (added.isEmpty() && removed.isEmpty() && order != m_order)
        lines << text("#IDS_WorkflowChanged_Order");
    if (roisXml != m_rois)
        lines << text("#IDS_WorkflowChanged_Regions");
    if (outputsXml != m_outputs)
        lines << text("#IDS_WorkflowChanged_Outputs");
    return lines;
}
