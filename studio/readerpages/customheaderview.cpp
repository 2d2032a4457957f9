#include "customheaderview.h"

#include <QPainter>

CustomHeaderView::CustomHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

void CustomHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->save();
    // Set here: the table is disabled, whose palette would paint the titles in faint grey.
    painter->setPen(QColor(0x33, 0x33, 0x33));
    painter->drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
    painter->setPen(QColor(204, 204, 204));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
