/*
 * Gives every region shape its shared part: id, pens, attributes, pointer bookkeeping, bounds
 * checks and drawing helpers. mousePress records where a drag starts, mouseMove sends each step to
 * creatingMove or editMove depending on m_valid, and mouseRelease ends the drag. A subclass
 * replaces those hooks and uses m_hitCode before the base release clears it. Text input goes
 * through finiteText before parsing and through finishRead after it, which marks the shape as
 * complete.
 */
#include "visionroibase.h"

#include "graphicslogging.h"
#include "visiongraphicsitem.h"
#include "vxroistrings.h"
#include "vxsaferound.h"
#include "vxuihelper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdlib>

VisionROIBase::VisionROIBase(QObject *parent)
    : QObject(parent), m_shapePen(Qt::red, 5), m_arrowPen(Qt::red, 5), m_crossPen(Qt::red, 5),
      m_labelPen(Qt::green, 5), m_id(VXUIHelper::getRandString(6))
{
}

VisionROIBase::~VisionROIBase() { qCDebug(lcGraphics) << "VisionROIBase::~VisionROIBase()..."; }

QString VisionROIBase::entryString() const { return roiEntryString(m_id, typeName(), toString()); }

void VisionROIBase::setId(const QString &id)
{
    // An empty id is ignored, so the random one from the constructor stays in place.
    if (!id.isEmpty())
        m_id = id;
}

// Returns false for types and texts it can't read and then leaves out untouched. Numbers follow
// the usual rule that nonzero is true; text is trimmed and lowercased first, so " TRUE " and "1"
// give true, while "yes" or "2" is refused.
bool VisionROIBase::boolValue(const QVariant &value, bool &out)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        out = value.toBool();
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString t = value.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            out = true;
        else if (t == QLatin1String("false") || t == QLatin1String("0"))
            out = false;
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

void VisionROIBase::setAttribute(const QString &name, const QVariant &value)
{
    bool on = false;
    if (!boolValue(value, on))
        return;
    if (name.compare(QLatin1String("hasBorder"), Qt::CaseInsensitive) == 0)
        m_border = on;
    else if (name.compare(QLatin1String("Orientation"), Qt::CaseInsensitive) == 0)
        m_orientation = on;
}

QVariant VisionROIBase::attribute(const QString &name) const
{
    if (name.compare(QLatin1String("hasBorder"), Qt::CaseInsensitive) == 0)
        return m_border;
    if (name.compare(QLatin1String("Orientation"), Qt::CaseInsensitive) == 0)
        return m_orientation;
    return QVariant();
}

void VisionROIBase::mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode)
{
    // Both positions start at the press, so the first step is measured from there: a press at
    // (10,10) and a move to (13,14) give d = (3,4), and a further move to (15,14) gives (2,0).
    m_lastPos = m_curPos = pos;
    m_hitCode = hitCode;
    repaint(item);
}

void VisionROIBase::mouseMove(VisionGraphicsItem *item, const QPointF &pos)
{
    m_curPos = pos;
    if (!m_valid) {
        creatingMove(item, pos);
    } else {
        const QPointF d = m_curPos - m_lastPos;
        // m_lastPos advances even when editMove turns the step down, so a refused step is not made
        // up later.
        m_lastPos = m_curPos;
        editMove(item, pos, d);
    }
    repaint(item);
}

void VisionROIBase::creatingMove(VisionGraphicsItem *, const QPointF &pos) { m_hoverPos = pos; }

void VisionROIBase::editMove(VisionGraphicsItem *, const QPointF &, const QPointF &) {}

void VisionROIBase::mouseRelease(VisionGraphicsItem *item, const QPointF &)
{
    m_hitCode = HitNone;
    repaint(item);
}

void VisionROIBase::finishCreate(VisionGraphicsItem *, const QPointF &) {}

void VisionROIBase::hoverMove(VisionGraphicsItem *item, const QPointF &pos)
{
    m_hoverPos = pos;
    // A finished shape doesn't depend on the hover position, so only one still being created is
    // repainted.
    if (!m_valid)
        repaint(item);
}

void VisionROIBase::setColorState(int state)
{
    m_colorState = state;
    applyPens();
}

void VisionROIBase::setDisplayState(int state)
{
    m_displayState = state;
    applyPens();
}

void VisionROIBase::applyPens()
{
    QColor c = m_colorState == 1 ? QColor(Qt::yellow) : m_colorState == 2 ? QColor(Qt::blue) : QColor(Qt::red);
    m_arrowPen.setColor(c);
    // Display state 1 greys only the outline; the arrow keeps the colour of the colour state.
    m_shapePen.setColor(m_displayState == 1 ? QColor(Qt::gray) : c);
}

// Checks that no token between '|' and ',' stands for an infinite, NaN or out-of-range number. It
// isn't a syntax check: empty tokens and plain words pass, and the parser has to deal with them.
bool VisionROIBase::finiteText(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[|,]"));
    const QStringList tokens = text.split(separators);
    for (const QString &raw : tokens) {
        const QString token = raw.trimmed();
        bool ok = false;
        const double v = token.toDouble(&ok);
        if (!std::isfinite(v))
            return false;
        if (!ok && !token.isEmpty()) {
            const QByteArray bytes = token.toLatin1();
            errno = 0;
            const double c = std::strtod(bytes.constData(), nullptr);
            if (!std::isfinite(c) || (errno == ERANGE && c != 0))
                return false;
        }
    }
    return true;
}

void VisionROIBase::repaint(VisionGraphicsItem *item) const
{
    if (item)
        item->refresh();
}

QRectF VisionROIBase::imageRect(const VisionGraphicsItem *item) { return item ? item->boundingRect() : QRectF(); }

// Tells whether a square reaching m to each side of p fits in the picture, edges included. In a
// picture from 0 to 100, p = (10,50) fits with m = 10 but not with 11. Comparing the edges one by
// one also works for m = 0, where QRectF::contains would refuse the empty box.
bool VisionROIBase::inImage(const VisionGraphicsItem *item, const QPointF &p, double m)
{
    const QRectF box(p.x() - m, p.y() - m, 2 * m, 2 * m);
    const QRectF image = imageRect(item);
    return box.left() >= image.left() && box.top() >= image.top() && box.right() <= image.right()
        && box.bottom() <= image.bottom();
}

bool VisionROIBase::near(const QPointF &a, const QPointF &b)
{
    // The tolerance matches the 16 by 16 squares of drawHandle, so the grab area is what the user
    // sees.
    return std::abs(a.x() - b.x()) <= 8 && std::abs(a.y() - b.y()) <= 8;
}

QPointF VisionROIBase::keepInside(const VisionGraphicsItem *item, const QRectF &box, const QPointF &d)
{
    const QRectF image = imageRect(item);
    QPointF out = d;
    // Each axis is tested alone, so a shape stopped at one side can still slide along it. With a
    // picture 100 wide, a box from 80 to 95 and d = (10,3), the right edge would reach 105, so the
    // result is (0,3). The blocked part is dropped whole, not shortened to fit.
    const QRectF h = box.translated(d.x(), 0);
    if (h.left() < image.left() || h.right() > image.right())
        out.setX(0);
    const QRectF v = box.translated(0, d.y());
    if (v.top() < image.top() || v.bottom() > image.bottom())
        out.setY(0);
    return out;
}

void VisionROIBase::drawHandle(QPainter *painter, const QPointF &p)
{
    painter->fillRect(QRectF(p.x() - 8, p.y() - 8, 16, 16), Qt::cyan);
}

void VisionROIBase::drawRoundHandle(QPainter *painter, const QPointF &p)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::cyan);
    painter->drawEllipse(QRectF(p.x() - 8, p.y() - 8, 16, 16));
    painter->restore();
}

void VisionROIBase::drawCross(QPainter *painter, const QPointF &p) const
{
    painter->save();
    painter->setPen(m_crossPen);
    painter->drawLine(QPointF(p.x() - 4, p.y()), QPointF(p.x() + 4, p.y()));
    painter->drawLine(QPointF(p.x(), p.y() - 4), QPointF(p.x(), p.y() + 4));
    painter->restore();
}

void VisionROIBase::drawArrow(QPainter *painter, const QPointF &p, double angle) const
{
    const QTransform t = roiRotationTransform(p, angle);
    painter->save();
    painter->setPen(m_arrowPen);
    painter->drawLine(t.map(QPointF(p.x() - 12, p.y() - 6)), p);
    painter->drawLine(t.map(QPointF(p.x() - 12, p.y() + 6)), p);
    painter->restore();
}

void VisionROIBase::drawLabel(QPainter *painter, const QPointF &p, const QString &text, int pointSize) const
{
    // Callers may pass an empty text to mean no label; without this check a narrow empty box would
    // appear.
    if (text.isEmpty())
        return;
    painter->save();
    QFont font = painter->font();
    font.setPointSize(pointSize);
    painter->setFont(font);
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    const double h = fm.height();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 128, 128, 160));
    // The box starts 3 px left of the text and is 6 px wider, which leaves 3 px on both sides.
    painter->drawRect(QRectF(p.x() + 12, p.y() + 15 - h, w + 6, h));
    painter->setPen(m_labelPen);
    painter->drawText(QPoint(vxTruncToInt(p.x() + 15), vxTruncToInt(p.y() + 5)), text);
    painter->restore();
}

void VisionROIBase::drawRectLabel(QPainter *painter, const QRectF &rect, const QString &text, int pointSize) const
{
    // The box and text sit 40 px lower than beside a point, inside the rectangle's corner.
    drawLabel(painter, QPointF(rect.left(), rect.top() + 40), text, pointSize);
}

bool VisionROIBase::finishRead(VisionGraphicsItem *item)
{
    // Call this only after the text has been parsed, since m_valid switches the pointer handling
    // from creating to editing.
    m_valid = true;
    repaint(item);
    return true;
}
