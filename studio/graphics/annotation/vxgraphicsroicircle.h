/*
 * Declares a circle shape that plugs into the shared mouse, paint and JSON interface of its base.
 * Centre and radius are the real state; the path is derived from them and serves drawing and hit
 * tests.
 */
#pragma once
#include "vxgraphicsroibase.h"

#include <QPainterPath>

#include <optional>


// The annotation circle: a centre fixed by the press and a radius set by the release, resized
// by four handles and moved inside the picture.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROICircle : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    explicit VXGraphicsROICircle(QObject *parent = nullptr);
    VXGraphicsROICircle(const VXGraphicsROICircle &other);
    // Memberwise: the base operator copies the shared state, then centre, radius and path follow,
    // so the copied path already matches.
    VXGraphicsROICircle &operator=(const VXGraphicsROICircle &other) = default;
    ~VXGraphicsROICircle() override;

    int typeCode() const override { return 1; }
    QString typeName() const override { return QStringLiteral("circle"); }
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
    double radius() const { return m_radius; }
    // Rebuilds m_path from centre and radius; call it after changing either.
    void updatePath();

private:
    QPointF m_center;
    // In image pixels; stays 0 until a release or a load sets it.
    double m_radius = 0.0;
    // Empty until the first updatePath, so readers must check it first.
    std::optional<QPainterPath> m_path;
};
