/*
 * Draws, reads and edits a region made of a fixed number of circles. While the region is
 * incomplete, each press sets a centre, the moves stretch a rubber band and the release adds one
 * circle; the region becomes valid once m_count circles exist. After that hitTest chooses the
 * circle that editMove changes, through m_active, so a hit test must come before a drag. The
 * geometry of a single circle is left to VisionROIDisc.
 */
#include "visionroicircle.h"

#include "visionroidisc.h"
#include "vxsaferound.h"

#include <QLineF>
#include <QPainter>

#include <cmath>

VisionROICircle::VisionROICircle(int code, const QString &name, int count, QObject *parent)
    : VisionROIBase(parent), m_code(code), m_name(name), m_count(count)
{
}

QString VisionROICircle::infoText() const
{
    if (!m_valid || m_circles.size() != 1)
        return QString();
    const VXRoiCircle &c = m_circles.first();
    return QStringLiteral("X:%1  Y:%2  R:%3")
        .arg(vxRoundToInt(c.centre.x()))
        .arg(vxRoundToInt(c.centre.y()))
        .arg(vxFloorToInt(c.radius));
}

double VisionROICircle::rubberRadius() const { return QLineF(m_createCentre, m_hoverPos).length(); }

void VisionROICircle::paintSubLabels(QPainter *painter)
{
    // A single circle gets its text from paintLabel instead; the numbers are for telling several
    // circles apart.
    if (m_count < 2)
        return;
    for (int i = 0; i < m_circles.size(); ++i)
        drawLabel(painter, m_circles.at(i).centre, QString::number(i + 1), 18);
}

void VisionROICircle::paint(QPainter *painter, bool selected)
{
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    for (const VXRoiCircle &c : qAsConst(m_circles)) {
        painter->drawEllipse(c.centre, c.radius, c.radius);
        painter->drawLine(c.centre, QPointF(c.centre.x() + c.radius, c.centre.y()));
        if (selected)
            VisionROIDisc::paintHandles(painter, c);
    }
    // Circles finished by earlier drags are already drawn above; this adds the one still being
    // stretched.
    if (m_creating) {
        const double r = rubberRadius();
        painter->setPen(m_shapePen);
        painter->drawEllipse(m_createCentre, r, r);
        painter->drawLine(m_createCentre, QPointF(m_createCentre.x() + r, m_createCentre.y()));
        drawHandle(painter, m_createCentre);
    }
    paintSubLabels(painter);
    painter->restore();
}

void VisionROICircle::paintLabel(QPainter *painter, const QString &text)
{
    if (m_circles.size() != 1)
        return;
    const VXRoiCircle &c = m_circles.first();
    drawLabel(painter, QPointF(c.centre.x() + c.radius, c.centre.y()), text, 28);
}

QString VisionROICircle::toString() const { return roiCirclesToString(m_circles); }

bool VisionROICircle::fromString(VisionGraphicsItem *item, const QVariant &value)
{
    const QString text = value.toString();
    // finiteText runs first, so a text with an infinite or NaN value is refused before m_circles
    // is handed to the parser.
    if (!finiteText(text) || !roiCirclesFromString(text, m_count, m_circles))
        return false;
    return finishRead(item);
}

int VisionROICircle::hitTest(const QPointF &pos)
{
    if (!m_valid)
        return HitNone;
    for (int i = 0; i < m_circles.size(); ++i) {
        const int code = VisionROIDisc::hit(m_circles.at(i), pos);
        if (code != HitNone) {
            // The index is remembered for editMove; where circles overlap, the first one in the
            // list wins.
            m_active = i;
            return code;
        }
    }
    return HitNone;
}

void VisionROICircle::mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode)
{
    if (!m_valid) {
        ++m_pressCount;
        // Starting the hover position at the centre gives the rubber band a radius of 0 until the
        // first move.
        m_createCentre = m_hoverPos = pos;
        m_creating = true;
    }
    VisionROIBase::mousePress(item, pos, hitCode);
}

void VisionROICircle::creatingMove(VisionGraphicsItem *item, const QPointF &pos)
{
    // The rubber band follows only circles that stay in the picture.
    if (m_creating && inImage(item, m_createCentre, QLineF(m_createCentre, pos).length()))
        m_hoverPos = pos;
}

void VisionROICircle::editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d)
{
    if (m_active >= 0 && m_active < m_circles.size())
        VisionROIDisc::edit(item, m_circles[m_active], m_hitCode, pos, d);
}

void VisionROICircle::mouseRelease(VisionGraphicsItem *item, const QPointF &pos)
{
    if (!m_valid && m_creating) {
        double r = QLineF(m_createCentre, pos).length();
        // A release too far out falls back to the last radius that fitted. With the centre in the
        // middle of a 100 by 100 picture, a release 60 px away doesn't fit, so a rubber band last
        // seen at 45 gives a circle of 45.
        if (!inImage(item, m_createCentre, r))
            r = rubberRadius();
        // A plain click has a radius near 0 and adds no circle. New circles need more than 5 px,
        // whereas resizing in VisionROIDisc::edit accepts 16 or more.
        if (inImage(item, m_createCentre, r) && r > 5)
            m_circles.append(VXRoiCircle{m_createCentre, r});
        m_creating = false;
        m_valid = m_circles.size() == m_count;
    }
    VisionROIBase::mouseRelease(item, pos);
}
