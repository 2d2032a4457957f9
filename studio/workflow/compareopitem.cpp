/*
 * Shows one comparison as a list row with its name, its readable expression and a delete button.
 * The row does not remove itself: it emits its list item and leaves the decision to the owner.
 */
#include "compareopitem.h"

#include "conditionopentry.h"
#include "vxcommoncontrols.h"
#include "workflowlogging.h"

#include <QLabel>
#include <QToolButton>

CompareOpItem::CompareOpItem(QWidget *parent)
    : QWidget(parent)
{
    conditionopentry::build(this, m_name, m_expression, m_delete);
    // m_item is read at the moment of the click, so the owner may set it after construction.
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteItem(m_item); });
}

CompareOpItem::~CompareOpItem() { qCDebug(lcWorkflow) << "CompareOpItem::~CompareOpItem()..."; }

void CompareOpItem::setData(const QVariantList &candidates, const CompareOpData &data)
{
    m_data = data;
    setObjectName(data.id);
    m_name->setText(data.name);
    QString left;
    QString right = data.right_dep_type == QLatin1String("FIXED") ? data.right_dep_value : QString();
    for (const QVariant &v : candidates) {
        if (!left.isEmpty() && !right.isEmpty())
            break;
        const VXFeatureInfo info = toFeatureInfo(v);
        // An unset operand id is empty too and would otherwise match this candidate.
        if (info.value.isEmpty())
            continue;
        if (info.value == data.left_dep_value)
            left = info.text.toString();
        if (right.isEmpty() && data.right_dep_type != QLatin1String("FIXED") && info.value == data.right_dep_value)
            right = info.text.toString();
    }
    // Operand texts come from node names and typed literals, the operator may be "<":
    // all of it is escaped before it meets the rich-text label.
    const QString expression = QStringLiteral("%1 %2 %3")
                                   .arg(left.toHtmlEscaped(), conditionopentry::redOperator(data.op),
                                        right.toHtmlEscaped());
    m_expression->setText(expression);
    setToolTip(expression);
}
