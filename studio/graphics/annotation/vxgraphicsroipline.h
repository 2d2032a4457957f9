#pragma once
#include "vxgraphicsroilines.h"

// Two segments, the first a 50-unit horizontal one placed by a single click, the second drawn
// freely by the next two; no segment numbers.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIPLine : public VXGraphicsROILines
{
    Q_OBJECT
public:
    explicit VXGraphicsROIPLine(QObject *parent = nullptr);
    VXGraphicsROIPLine(const VXGraphicsROIPLine &other) = default;
    VXGraphicsROIPLine &operator=(const VXGraphicsROIPLine &other) = default;
    ~VXGraphicsROIPLine() override;

    int typeCode() const override { return 12; }
    QString typeName() const override { return QStringLiteral("pline"); }
    void paint(QPainter *painter, bool selected) override;
    QString toString() const override;
    bool fromString(QGraphicsItem *item, const QVariant &value) override;
    void mousePress(QGraphicsItem *item, const QPointF &pos, int hitIndex) override;
    void mouseRelease(QGraphicsItem *item, const QPointF &pos) override;
    QJsonObject toLabelMeShape() const override;
};
