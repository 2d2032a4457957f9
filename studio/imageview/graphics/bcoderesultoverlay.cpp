#include "bcoderesultoverlay.h"

#include <QPainter>
#include <QPolygonF>

#include <memory>

void BCodeResultOverlay::reset() { m_codes.clear(); }

bool BCodeResultOverlay::parseExtData(const QVariant &extData)
{
    reset();
    const QByteArray data = extData.toByteArray();
    const int hash = data.indexOf('#');
    if (hash < 0 || hash + 1 >= data.size())
        return false;
    // The header names the request ("IMGTGT2T0R0F"); its "T" value is the result kind.
    int kind = 0;
    if (hash > 6)
        VXSplit(QString::fromLatin1(data.mid(6, hash - 6)), false).toInt(QStringLiteral("T"), kind);
    const QByteArray text = data.mid(hash + 1);
    auto block = std::make_unique<CodePositionBlock>();
    VXSplit::parseCodePositions(kind, text.constData(), text.size(), block.get());
    for (int i = 0; i < block->count; ++i)
        m_codes.append(block->records[i]);
    return !m_codes.isEmpty();
}

void BCodeResultOverlay::paint(QPainter *painter, const QRectF &target, double imageWidth,
                               double imageHeight) const
{
    if (!painter || m_codes.isEmpty() || imageWidth <= 0 || imageHeight <= 0)
        return;
    const double sx = target.width() / imageWidth, sy = target.height() / imageHeight;
    painter->save();
    QPen pen(QColor(0, 220, 0));
    pen.setWidth(2);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (const CodePositionRecord &c : m_codes) {
        const QPointF corners[4] = {{qreal(c.x1), qreal(c.y1)}, {qreal(c.x2), qreal(c.y2)},
                                    {qreal(c.x3), qreal(c.y3)}, {qreal(c.x4), qreal(c.y4)}};
        QPolygonF shape;
        for (const QPointF &p : corners)
            shape << QPointF(target.left() + p.x() * sx, target.top() + p.y() * sy);
        painter->drawPolygon(shape);
    }
    painter->restore();
}
