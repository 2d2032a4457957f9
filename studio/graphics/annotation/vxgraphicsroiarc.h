#pragma once
#include "vxgraphicsroibase.h"

#include <QPainterPath>

#include <optional>


// The annotation arc: the band between an outer and an inner circle cut to an angular range.
// Drawn as a full ring; seven handles then cut it open, turn its ends, bend it through a third
// point, change the band width or move it. Angles are those of QPainterPath::arcTo.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIArc : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    explicit VXGraphicsROIArc(QObject *parent = nullptr);
    VXGraphicsROIArc(const VXGraphicsROIArc &other);
    VXGraphicsROIArc &operator=(const VXGraphicsROIArc &other) = default;
    ~VXGraphicsROIArc() override;

    int typeCode() const override { return 30; }
    QString typeName() const override { return QStringLiteral("arc"); }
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
    QPointF pointA1() const { return m_pointA1; }
    QPointF pointA2() const { return m_pointA2; }
    QPointF pointR1() const { return m_pointR1; }
    QPointF pointR2() const { return m_pointR2; }
    QPointF pointW1() const { return m_pointW1; }
    QPointF pointW2() const { return m_pointW2; }
    double radius() const { return m_radius; }
    double width() const { return m_width; }
    double defaultWidth() const { return m_defaultWidth; }
    double startAngle() const { return m_startAngle; }
    double angleLength() const { return m_angleLength; }
    bool isFullRing() const;
    void updatePath();

    static QPointF pointTowards(const QPointF &p, const QPointF &o, double d);
    // Degrees in (0, 360]: a point straight right of o gives 360.
    static double angleOfPoint(const QPointF &p, const QPointF &o);
    static double angleBetween(const QPointF &p, const QPointF &q, const QPointF &o);
    static QPointF rotatePoint(const QPointF &o, const QPointF &p, double angle);
    QPointF pointAtAngle(double angle) const;
    // The circle through pointR1, pointR2 and pointA1; false (nothing set) when they are on one
    // line or coincide.
    bool circleThroughPoints();

private:
    void drawArc(QPainter *painter);
    void drawHandles(QPainter *painter);
    void moveAll(const QPointF &d);
    void placeBandHandles();
    void applyWidthRule(double previousRadius, bool ends);
    void bend(const QPointF &pos);
    void moveEnd(const QPointF &pos, bool first);

    QPointF m_center;
    QPointF m_pointA1;
    QPointF m_pointA2;
    QPointF m_pointR1;
    QPointF m_pointR2;
    QPointF m_pointW1;
    QPointF m_pointW2;
    double m_radius = 0.0;
    double m_width = 0.0;
    double m_defaultWidth = 0.0;
    double m_startAngle = 0.0;
    double m_angleLength = 360.0;
    std::optional<QPainterPath> m_path;
};
