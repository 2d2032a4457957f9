/*
 * Shows one logic operation as a row: its name, its operands joined by the operator, and a delete
 * button that emits deleteItem with the m_item held at the click.
 */
#include "logicopitem.h"

#include "conditionopentry.h"
#include "workflowlogging.h"

#include <QLabel>
#include <QToolButton>

LogicOpItem::LogicOpItem(QWidget *parent)
    : QWidget(parent)
{
    conditionopentry::build(this, m_name, m_operands, m_delete);
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteItem(m_item); });
}

LogicOpItem::~LogicOpItem() { qCDebug(lcWorkflow) << "LogicOpItem::~LogicOpItem()..."; }

void LogicOpItem::setData(const QList<CompareOpData> &compare, const QList<LogicOpData> &logic,
                          const LogicOpData &data)
{
    m_data = data;
    setObjectName(data.id);
    m_name->setText(data.name);
    // Names follow the order of the two lists, not of dep_ids, and an id found in neither adds
    // nothing. A single operand shows no operator.
    QStringList names;
    for (const CompareOpData &c : compare)
        if (data.dep_ids.contains(c.id))
            names << c.name.toHtmlEscaped();
    for (const LogicOpData &l : logic)
        if (data.dep_ids.contains(l.id))
            names << l.name.toHtmlEscaped();
    const QString text = names.join(QStringLiteral(" %1 ").arg(conditionopentry::redOperator(data.op)));
    m_operands->setText(text);
    setToolTip(text);
}
