#pragma once
#include "studio_graphics_global.h"

#include <QBrush>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QVariant>

#include <initializer_list>

class QGraphicsItem;
class QPainter;

// An annotation shape drawn on a training picture. Not a graphics item: the ROI kit owns it,
// feeds it mouse positions in the image item's coordinates (image pixels) and paints it on the
// item. A shape is not valid while it is being drawn; then hitTest answers -100 and paint
// shows the rubber band to hoverMovePos.
class STUDIO_GRAPHICS_EXPORT VXGraphicsROIBase : public QObject
{
    Q_OBJECT
public:
    // Hit codes shared by the family.
    static constexpr int HitNone = -100;
    static constexpr int HitBody = -33;

    // Class-wide sizes in item coordinates, by annotation mode and zoom.
    static double shapePenWidth;
    static double textPenWidth;
    static double markPenWidth;
    static double handleSize;
    static double handleTolerance;
    static double minResizeSize;

    explicit VXGraphicsROIBase(QObject *parent = nullptr);
    VXGraphicsROIBase(const VXGraphicsROIBase &other);
    // The shape's state as the copy takes it; the QObject side stays this object's.
    VXGraphicsROIBase &operator=(const VXGraphicsROIBase &other);
    ~VXGraphicsROIBase() override;

    virtual int typeCode() const = 0;
    virtual QString typeName() const = 0;
    virtual void paint(QPainter *painter, bool selected) = 0;
    virtual void paintLabel(QPainter *painter, const QString &text) = 0;
    virtual QString toString() const = 0;
    virtual bool fromString(QGraphicsItem *item, const QVariant &value) = 0;
    virtual void setAttribute(const QString &name, const QVariant &value);
    virtual int hitTest(const QPointF &pos);
    virtual void mousePress(QGraphicsItem *item, const QPointF &pos, int hitIndex);
    virtual void mouseMove(QGraphicsItem *item, const QPointF &pos);
    virtual void mouseRelease(QGraphicsItem *item, const QPointF &pos);
    virtual void mouseDoubleClick(QGraphicsItem *item, const QPointF &pos);
    virtual void hoverMove(QGraphicsItem *item, const QPointF &pos);
    virtual void moveBy(QGraphicsItem *item, const QPointF &delta);
    virtual QJsonObject toLabelMeShape() const = 0;
    virtual void setShapeStyle(int style);
    // The full state: the common keys, then the class's own. A missing key or a number that is
    // not finite gives false; the caller drops the entry.
    virtual bool fromJson(const QJsonObject &obj);
    virtual QJsonObject toJson() const;
    // The body that hitTest answers -33 for, in item coordinates; empty until the shape has one.
    virtual QPainterPath outlinePath() const;

    QPointF lastPos() const { return m_lastPos; }
    bool isValid() const { return bValid; }
    bool isSelected() const { return selected; }
    QString roiText() const { return m_roiText; }
    QString roiUUID() const { return m_roiUUID; }
    int shapeStyle() const { return m_shapeStyle; }
    int roiState() const { return m_roiState; }
    bool hasBorder() const { return m_hasBorder; }
    bool hasDirectionArrow() const { return m_hasDirectionArrow; }
    bool enableShow() const { return m_enableShow; }
    bool showStartMark() const { return m_showStartMark; }
    QString borderColor() const { return m_borderColor; }
    QString textColor() const { return m_textColor; }
    const QPen &shapePen() const { return m_shapePen; }
    const QPen &textPen() const { return m_textPen; }
    const QPen &markPen() const { return m_markPen; }
    const QBrush &fillBrush() const { return m_fillBrush; }
    int curHitIndex() const { return m_curHitIndex; }

    void setROIText(const QString &text) { m_roiText = text; }
    void setColorName(const QString &name);
    void setSelected(bool on);
    void setHighlighted(bool on);
    void setROIState(int state);
    void setROIUUID(const QString &uuid);
    void setShowStartMark(bool on) { m_showStartMark = on; }
    void setEnableShow(bool on) { m_enableShow = on; }
    void applyPenWidths();

    static void resetSizes();
    static void scaleSizes(double factor);
    static bool isOcrMode();
    // Refreshes the mode copy from the training project and applies its defaults once.
    static void refreshMode();

    void drawLabelText(QPainter *painter, const QPointF &pos, const QString &text, double pointSize) const;
    void drawHandle(QPainter *painter, const QPointF &centre, bool circular, const QColor &colour) const;
    void drawArrowHead(QPainter *painter, const QPointF &tip, double angle) const;
    static bool isNearPoint(const QPointF &a, const QPointF &b);

protected:
    // Reads numbers of obj into out in key order; false when one is missing or not finite.
    static bool readNumbers(const QJsonObject &obj, std::initializer_list<const char *> keys, double *out);
    static QJsonArray pointArray(const QPointF &p);
    // The press of circle, ring and arc: keeps the hit code; while creating, fixes the centre.
    void pressAtCentre(QPointF *center, const QPointF &pos, int hitIndex);
    // While the shape is drawn: the rubber band follows pos; true when it did.
    bool followWhileDrawing(QGraphicsItem *item, const QPointF &pos);
    // currPos = pos; the step from lastPos; lastPos = pos.
    QPointF stepTo(const QPointF &pos);
    static void repaint(QGraphicsItem *item);
    // A step that would carry box out of the item on one axis is dropped on that axis.
    static QPointF clampedStep(QGraphicsItem *item, const QRectF &box, QPointF d);
    // The LabelMe object without "label".
    static QJsonObject labelMe(const QString &shapeType, const QJsonArray &points);

    int m_curHitIndex = HitNone;
    QPointF m_lastPos;
    QPointF m_currPos;
    QPointF m_startPos;
    QPointF m_hoverMovePos;
    bool bValid = false;
    QPen m_shapePen;
    bool m_hasBorder = true;
    bool m_hasDirectionArrow = true;
    QPen m_markPen;
    QPen m_textPen;
    int m_shapeStyle = 0;
    QString m_roiUUID;
    int m_roiState = 0;
    QBrush m_fillBrush;
    bool m_enableShow = true;
    bool m_showStartMark = false;
    QString m_roiText;
    bool selected = false;
    QString m_borderColor;
    QString m_textColor;
};
