/*
 * Joins two unlike parts, a circle used as a point and a banded line, in one shape behind the
 * VisionROIBase interface. Its type code and name are fixed here, unlike the circle shape, which
 * is given them by its constructor. Creation takes several presses, so progress has to be kept
 * between mouse events.
 */
#pragma once
#include "studio_graphics_global.h"

// "point_line": a point with its radius (press and release) and then a line (second press
// the start, third release the end).

#include "visionroiband.h"
#include "visionroibase.h"
#include "vxroistrings.h"

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIPointLine : public VisionROIBase
{
    Q_OBJECT
public:
    explicit VisionROIPointLine(QObject *parent = nullptr);

    int typeCode() const override { return 13; }
    QString typeName() const override { return QStringLiteral("point_line"); }
    QString infoText() const override { return QString(); }
    void paint(QPainter *painter, bool selected) override;
    // Draws nothing, so a label text handed to this shape does not appear.
    void paintLabel(QPainter *, const QString &) override {}
    QString toString() const override;
    bool fromString(VisionGraphicsItem *item, const QVariant &value) override;
    void setAttribute(const QString &name, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode) override;
    void mouseRelease(VisionGraphicsItem *item, const QPointF &pos) override;

    VXRoiCircle point() const { return m_point; }
    VisionROIBand line() const { return m_line; }

protected:
    void editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d) override;

private:
    int m_pressCount = 0;
    // Kept apart from m_point because that is a plain value which exists before any point has been
    // drawn.
    bool m_hasPoint = false;
    VXRoiCircle m_point;
    VisionROIBand m_line;
    int m_activePart = -1;
};
