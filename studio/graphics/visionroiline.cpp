/*
 * Lets the user draw, edit and store a set of straight lines, which become bands with a width when
 * the border is on. Creation takes two presses per line and repeats until the wanted count is
 * reached; until then hitTest() reports no hit. hitTest() also records which band was hit, and
 * editMove() works on that one, so it has to run before an edit. Changes to a line, a width or the
 * flags are followed by rebuild(), which hands the border and orientation flags to the bands.
 */
#include "visionroiline.h"

#include "vxroistrings.h"

#include <QPainter>

VisionROILine::VisionROILine(int code, const QString &name, int count, QObject *parent)
    : VisionROIBase(parent), m_code(code), m_name(name), m_count(count)
{
    m_orientation = true;
}

void VisionROILine::rebuild()
{
    for (VisionROIBand &b : m_lines)
        b.rebuild(m_border, m_orientation);
}

void VisionROILine::setAttribute(const QString &name, const QVariant &value)
{
    // The base takes the value first, so that the rebuild works with the flags as they stand
    // afterwards.
    VisionROIBase::setAttribute(name, value);
    rebuild();
}

void VisionROILine::paintBand(const VisionROIBase *shape, QPainter *painter, const VisionROIBand &band,
                              bool selected)
{
    if (shape->hasBorder()) {
        painter->drawPolygon(band.bandPath);
        if (shape->hasOrientation()) {
            // QLineF angles run counter-clockwise from the x axis, so a line pointing right (0)
            // gives 90 and one pointing straight up (90) gives 0.
            const double a = 90 - band.line.angle();
            shape->drawArrow(painter, band.orient1, a);
            shape->drawArrow(painter, band.orient2, a);
        }
    } else {
        painter->drawLine(band.line);
    }
    if (selected) {
        drawRoundHandle(painter, band.line.p1());
        drawRoundHandle(painter, band.line.p2());
        if (shape->hasBorder())
            drawHandle(painter, band.widthHandle);
    }
}

void VisionROILine::paint(QPainter *painter, bool selected)
{
    painter->save();
    painter->setPen(m_shapePen);
    painter->setBrush(Qt::NoBrush);
    for (const VisionROIBand &b : qAsConst(m_lines))
        paintBand(this, painter, b, selected);
    if (m_pressCount > 0) {
        painter->setPen(m_shapePen);
        painter->drawLine(m_createStart, m_hoverPos);
        drawRoundHandle(painter, m_createStart);
    }
    if (m_count > 1)
        for (int i = 0; i < m_lines.size(); ++i)
            drawLabel(painter, m_lines.at(i).line.p2(), QString::number(i + 1), 18);
    painter->restore();
}

void VisionROILine::paintLabel(QPainter *painter, const QString &text)
{
    if (m_lines.size() == 1)
        drawLabel(painter, m_lines.first().line.p2(), text, 28);
}

QString VisionROILine::toString() const
{
    QVector<VXRoiLine> lines;
    for (const VisionROIBand &b : m_lines)
        lines.append(VXRoiLine{b.line, b.width});
    return roiLinesToString(lines, m_border);
}

bool VisionROILine::fromString(VisionGraphicsItem *item, const QVariant &value)
{
    const QString text = value.toString();
    QVector<VXRoiLine> lines;
    if (!finiteText(text) || !roiLinesFromString(text, m_count, lines, m_border))
        return false;
    // Reached only when the text parsed, so a refused text adds no bands.
    for (const VXRoiLine &l : qAsConst(lines)) {
        VisionROIBand b;
        b.line = l.line;
        b.width = l.width;
        m_lines.append(b);
    }
    rebuild();
    return finishRead(item);
}

int VisionROILine::hitTest(const QPointF &pos)
{
    if (!m_valid)
        return HitNone;
    // Where bands overlap, the one with the lowest index wins. A miss leaves m_active as it was.
    for (int i = 0; i < m_lines.size(); ++i) {
        const int code = m_lines.at(i).hit(pos, m_border);
        if (code != HitNone) {
            m_active = i;
            return code;
        }
    }
    return HitNone;
}

void VisionROILine::mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode)
{
    if (!m_valid) {
        // Hover starts at the press point too, so the preview line begins with zero length instead
        // of reaching to an older hover position.
        if (m_pressCount == 0)
            m_createStart = m_hoverPos = pos;
        ++m_pressCount;
    }
    VisionROIBase::mousePress(item, pos, hitCode);
}

void VisionROILine::editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d)
{
    if (m_active >= 0 && m_active < m_lines.size()) {
        m_lines[m_active].edit(m_hitCode, pos, d);
        rebuild();
    }
}

void VisionROILine::mouseRelease(VisionGraphicsItem *item, const QPointF &pos)
{
    // The first press and release only fix the start; the release after the second press sets the
    // end. Resetting the press count lets the next line begin: with m_count 2, the second release
    // stores one line and stays in creation, and the fourth makes the shape valid.
    if (!m_valid && m_pressCount >= 2) {
        VisionROIBand b;
        b.line = QLineF(m_createStart, pos);
        b.width = 25;
        m_lines.append(b);
        m_pressCount = 0;
        rebuild();
        m_valid = m_lines.size() == m_count;
    }
    VisionROIBase::mouseRelease(item, pos);
}
