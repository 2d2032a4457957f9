#pragma once
#include "vxgraphicsroibase.h"

#include <QPainterPath>

#include <optional>


// The annotation ring: an outer and an inner radius about one centre; a click makes a ring
// without a hole.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIRing : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    explicit VXGraphicsROIRing(QObject *parent = nullptr);
    VXGraphicsROIRing(const VXGraphicsROIRing &other);
    VXGraphicsROIRing &operator=(const VXGraphicsROIRing &other) = default;
    ~VXGraphicsROIRing() override;

    int typeCode() const override { return 4; }
    QString typeName() const override { return QStringLiteral("ring"); }
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(QGraphicsItem *item, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(QGraphicsItem *item, const QPointF &pos, int hitIndex) override;
    void mouseMove(QGraphicsItem *item, const QPointF &pos) override;
    void mouseRelease(QGraphicsItem *item, const QPointF &pos) override;
    void moveBy(QGraphicsItem *item, const QPointF &delta) override;
    QJsonObject toLabelMeShape() const override;
    bool fromJson(const QJsonObject &obj) override;
    QJsonObject toJson() const override;
    QPainterPath outlinePath() const override;

    QPointF center() const { return m_center; }
    double radius1() const { return m_radius1; }
    double radius2() const { return m_radius2; }
    bool hasHole() const { return m_innerPath.has_value(); }
    void updatePath();
    void drawRing(QPainter *painter);

private:
    QPointF m_center;
    double m_radius1 = 0.0;
    double m_radius2 = 0.0;
    std::optional<QPainterPath> m_outerPath;
    std::optional<QPainterPath> m_innerPath;
    // The band between the two, filled and hit on every paint: built with the paths.
    QPainterPath m_band;
};
