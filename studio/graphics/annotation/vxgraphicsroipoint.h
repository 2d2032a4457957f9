/*
 * Declares a shape that consists of one position and a circle path cached from it. The cross and
 * the label are drawn from the position itself, while hitTest(), outlinePath() and the selection
 * ring use the cached circle.
 */
#pragma once
#include "vxgraphicsroibase.h"

#include <QPainterPath>

// A single annotated point, shown as a small cross and hit within a radius of 10.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIPoint : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    explicit VXGraphicsROIPoint(QObject *parent = nullptr);
    // Path and flag are copied together with the position, so the copy needs no rebuild() of its
    // own.
    VXGraphicsROIPoint(const VXGraphicsROIPoint &other) = default;
    VXGraphicsROIPoint &operator=(const VXGraphicsROIPoint &other) = default;
    ~VXGraphicsROIPoint() override;

    int typeCode() const override { return 20; }
    QString typeName() const override { return QStringLiteral("point"); }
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

    QPointF point() const { return m_point; }

private:
    void rebuild();

    QPointF m_point;
    // Out of date after a change of m_point until rebuild() runs.
    QPainterPath m_pointPath;
    // False until the first rebuild(); until then hitTest() finds nothing and outlinePath() is
    // empty.
    bool m_hasPath = false;
};
