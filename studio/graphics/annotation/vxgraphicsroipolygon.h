#pragma once
#include "vxgraphicsroibase.h"

#include <QPainterPath>
#include <QPolygonF>

// A closed polygon built click by click and closed by a double click; vertices are dragged one
// by one, the body inside the picture.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIPolygon : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    // More are refused: outside text must not make a shape without bound.
    static constexpr int MaxVertices = 65536;

    explicit VXGraphicsROIPolygon(QObject *parent = nullptr);
    VXGraphicsROIPolygon(const VXGraphicsROIPolygon &other) = default;
    VXGraphicsROIPolygon &operator=(const VXGraphicsROIPolygon &other) = default;
    ~VXGraphicsROIPolygon() override;

    int typeCode() const override { return 5; }
    QString typeName() const override { return QStringLiteral("polygon"); }
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(QGraphicsItem *item, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(QGraphicsItem *item, const QPointF &pos, int hitIndex) override;
    void mouseMove(QGraphicsItem *item, const QPointF &pos) override;
    void mouseRelease(QGraphicsItem *item, const QPointF &pos) override;
    void mouseDoubleClick(QGraphicsItem *item, const QPointF &pos) override;
    void moveBy(QGraphicsItem *item, const QPointF &delta) override;
    QJsonObject toLabelMeShape() const override;
    bool fromJson(const QJsonObject &obj) override;
    QJsonObject toJson() const override;
    QPainterPath outlinePath() const override;

    QPolygonF points() const { return m_polygonPoints; }
    QPointF startPos() const { return m_startPos; }
    void addPoint(QGraphicsItem *item, const QPointF &pos, bool finish);
    void setPoints(const QPolygonF &points);
    void updatePath();

private:
    QPolygonF m_polygonPoints;
    QPainterPath m_polygonPath;
    bool m_hasPath = false;
};
