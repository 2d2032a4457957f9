/*
 * Varies the two-segment shape it derives from in how it is drawn, painted and written as text,
 * while picking, dragging and JSON stay inherited. Three clicks complete it: the first press adds
 * a ready segment, the second opens another, and the third release closes that one and makes the
 * shape valid.
 */
#include "vxgraphicsroipline.h"

#include <QGraphicsItem>
#include <QPainter>

VXGraphicsROIPLine::VXGraphicsROIPLine(QObject *parent) : VXGraphicsROILines(parent) {}

VXGraphicsROIPLine::~VXGraphicsROIPLine() = default;

void VXGraphicsROIPLine::paint(QPainter *painter, bool selected)
{
    if (!m_enableShow)
        return;
    painter->save();
    drawSegments(painter, false);
    if (selected)
        drawHandles(painter);
    painter->restore();
}

QString VXGraphicsROIPLine::toString() const { return segmentsText(); }

bool VXGraphicsROIPLine::fromString(QGraphicsItem *item, const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
    // The text carries no count, so exactly two triples are required and reading starts at field
    // 0.
    if (parts.size() != 6 || m_lineInfos.size() + 2 > MaxSegments || !readSegments(parts, 0))
        return false;
    bValid = true;
    repaint(item);
    return true;
}

void VXGraphicsROIPLine::mousePress(QGraphicsItem *, const QPointF &pos, int hitIndex)
{
    m_lastPos = m_currPos = pos;
    m_curHitIndex = hitIndex;
    if (bValid)
        return;
    ++m_mousePressCount;
    // A press at (100,80) gives a segment from (75,80) to (125,80).
    if (m_mousePressCount == 1)
        appendSegment(QLineF(pos.x() - 25.0, pos.y(), pos.x() + 25.0, pos.y()), 0.0);
    else if (m_mousePressCount == 2)
        startDrawing(pos);
}

void VXGraphicsROIPLine::mouseRelease(QGraphicsItem *item, const QPointF &pos)
{
    if (!bValid) {
        if (m_mousePressCount == 3 && m_drawing) {
            finishDrawing(pos);
            bValid = true;
        }
        if (item)
            item->update();
    }
    m_curHitIndex = HitNone;
}

QJsonObject VXGraphicsROIPLine::toLabelMeShape() const { return labelMeOf(QStringLiteral("pline")); }
