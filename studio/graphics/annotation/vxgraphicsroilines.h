#pragma once
#include "vxgraphicsroiline.h"

#include <QList>

// Two line segments, each with its own border band and direction arrows, drawn by pairs of
// clicks; the painter numbers them. The pline shape shares all of it but the drawing.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROILines : public VXGraphicsROIBase
{
    Q_OBJECT
public:
    // More are refused: outside text must not make a shape without bound.
    static constexpr int MaxSegments = 65536;

    struct LineInfo
    {
        QLineF lineItem;
        double borderWidth = 25.0;
        VXGraphicsROILine::Band band;
    };

    explicit VXGraphicsROILines(QObject *parent = nullptr);
    VXGraphicsROILines(const VXGraphicsROILines &other) = default;
    VXGraphicsROILines &operator=(const VXGraphicsROILines &other) = default;
    ~VXGraphicsROILines() override;

    int typeCode() const override { return 11; }
    QString typeName() const override { return QStringLiteral("lines"); }
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *, const QString &) override {}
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

    const QList<LineInfo> &segments() const { return m_lineInfos; }
    int currentSegment() const { return m_currentSegment; }
    int mousePressCount() const { return m_mousePressCount; }
    bool isDrawingSegment() const { return m_drawing; }

protected:
    // Appends a segment; width is taken when it is 1 or more, else the segment gets 25.
    void appendSegment(const QLineF &line, double width);
    void rebuildSegment(LineInfo &info) const;
    void drawSegments(QPainter *painter, bool numbers);
    void drawHandles(QPainter *painter);
    QString segmentsText() const;
    // Reads count segments from parts at 0, 3, 6 ...; false at the first end that is no point.
    bool readSegments(const QStringList &parts, int first);
    QJsonObject labelMeOf(const QString &shapeType) const;
    void startDrawing(const QPointF &pos);
    void finishDrawing(const QPointF &pos);

    int m_mousePressCount = 0;
    bool m_drawing = false;
    QLineF m_drawingLine;
    int m_currentSegment = -1;
    QList<LineInfo> m_lineInfos;
};
