/*
 * Declares a rectangle kept as an unrotated QRectF plus an angle, with a path and a rotate anchor
 * derived from it. Accessors return the stored, unrotated values; rotation() converts them to item
 * coordinates, and outlinePath() returns the outline already turned.
 */
#pragma once
#include "vxgraphicsroibase.h"

#include <QPainterPath>

#include <optional>

#include <QPolygonF>
#include <QRectF>


// The annotation rectangle: axis-aligned in its own frame and turned about its centre by a
// rotate handle. Object boxes and the text boxes of OCR annotation.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIRect : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    explicit VXGraphicsROIRect(QObject *parent = nullptr);
    VXGraphicsROIRect(const VXGraphicsROIRect &other);
    VXGraphicsROIRect &operator=(const VXGraphicsROIRect &other) = default;
    ~VXGraphicsROIRect() override;

    int typeCode() const override { return 2; }
    QString typeName() const override { return QStringLiteral("rect"); }
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(QGraphicsItem *item, const QVariant &value) override;
    void setAttribute(const QString &name, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(QGraphicsItem *item, const QPointF &pos, int hitIndex) override;
    void mouseMove(QGraphicsItem *item, const QPointF &pos) override;
    void mouseRelease(QGraphicsItem *item, const QPointF &pos) override;
    void moveBy(QGraphicsItem *item, const QPointF &delta) override;
    QJsonObject toLabelMeShape() const override;
    void setShapeStyle(int style) override;
    bool fromJson(const QJsonObject &obj) override;
    QJsonObject toJson() const override;
    QPainterPath outlinePath() const override;

    // Does not include the angle; map it through rotation() to get the place on screen.
    QRectF rect() const { return m_rectItem; }
    double angle() const { return m_angle; }
    bool isRotatable() const { return m_rotatable; }
    QPointF rotateAnchor() const { return m_rotateAnchor; }
    QPointF startPos() const { return m_startPos; }
    // Four corners of an OCR item; fewer change nothing.
    void setPoints(const QPolygonF &points);
    void updatePath();
    // Rectangle frame to item coordinates.
    QTransform rotation() const;

private:
    void drawHandles(QPainter *painter);

    // Governs the rotate handle and the angle part of toString(); a non-zero m_angle is still
    // applied when this is false.
    bool m_rotatable = true;
    // Derived by updatePath() and held in the unrotated frame.
    QPointF m_rotateAnchor;
    // In degrees, with 0 meaning that the rotate handle points straight up.
    double m_angle = 0.0;
    QRectF m_rectItem;
    // Unrotated outline, empty until the first updatePath(); hitTest() finds nothing without it.
    std::optional<QPainterPath> m_path;
};
