#pragma once
#include "studio_graphics_global.h"

// "polygon": a vertex per click, closed by a double click once it has three.

#include "visionroibase.h"

#include <QPolygonF>

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIPolygon : public VisionROIBase
{
    Q_OBJECT
public:
    // More vertices than this in a parameter string are refused.
    static constexpr int kMaxVertices = 65536;

    explicit VisionROIPolygon(QObject *parent = nullptr);

    int typeCode() const override { return 5; }
    QString typeName() const override { return QStringLiteral("polygon"); }
    QString infoText() const override { return QString(); }
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(VisionGraphicsItem *item, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode) override;
    void finishCreate(VisionGraphicsItem *item, const QPointF &pos) override;

    QPolygonF vertices() const { return m_vertices; }

protected:
    void editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d) override;

private:
    QPolygonF m_vertices;
};
