/*
 * A single-part shape whose whole state is one VXRoiRing plus a flag for the creation drag. The
 * mouse overrides and fromString are its ways in, toString its way out to text.
 */
#pragma once
#include "studio_graphics_global.h"

// "ring": a centre with an outer and an inner radius, made by one drag (inner radius 0).

#include "visionroibase.h"
#include "vxroistrings.h"

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIRing : public VisionROIBase
{
    Q_OBJECT
public:
    explicit VisionROIRing(QObject *parent = nullptr);

    int typeCode() const override { return 4; }
    QString typeName() const override { return QStringLiteral("ring"); }
    QString infoText() const override { return QString(); }
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    // Writes m_ring as it stands, without checking here that the ring is complete.
    QString toString() const override { return roiRingToString(m_ring); }
    bool fromString(VisionGraphicsItem *item, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode) override;
    void mouseRelease(VisionGraphicsItem *item, const QPointF &pos) override;
    // Unconditional, unlike the circle shape's test of its count, because a ring has just one part
    // to drag.
    bool createdByDrag() const override { return true; }

    VXRoiRing ring() const { return m_ring; }

protected:
    void editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d) override;

private:
    VXRoiRing m_ring;
    bool m_creating = false;
};
