#pragma once
#include "vxgraphicsroibase.h"

#include <QLineF>
#include <QPainterPath>

// The annotation line between two ends, with an optional border band borderWidth to each side
// and two direction arrows on its right, showing which way the line is crossed.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROILine : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    // What a line and each polyline segment derive from their line and width.
    struct Band
    {
        QPainterPath linePath;   // 10 units wide about the line
        QPainterPath borderPath; // 2 x width wide, only with the border
        QPointF borderAnchor;    // corner at the second end, left of the line
        QLineF directionArrow;   // corners at both ends, right of the line
    };
    // Rebuilds band for line; the border parts only with the border, the arrows only with both.
    static void buildBand(const QLineF &line, double width, bool border, bool arrows, Band &band);

    explicit VXGraphicsROILine(QObject *parent = nullptr);
    VXGraphicsROILine(const VXGraphicsROILine &other) = default;
    VXGraphicsROILine &operator=(const VXGraphicsROILine &other) = default;
    ~VXGraphicsROILine() override;

    int typeCode() const override { return 10; }
    QString typeName() const override { return QStringLiteral("line"); }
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

    QLineF line() const { return m_lineItem; }
    double borderWidth() const { return m_borderWidth; }
    QPointF borderAnchor() const { return m_band.borderAnchor; }
    QLineF directionArrow() const { return m_band.directionArrow; }
    int mousePressCount() const { return m_mousePressCount; }
    void updatePath();

private:
    int m_mousePressCount = 0;
    QLineF m_lineItem;
    double m_borderWidth = 25.0;
    Band m_band;
    bool m_hasPaths = false;
};
