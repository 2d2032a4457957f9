#pragma once

#include "studio_imageview_graphics_global.h"
// The code areas and decode regions drawn on the barcode image: the rotatable rectangle and the
// point, with their drawing, hit test, mouse handling and text form, and the entry-string factory.

#include <QObject>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVariant>

class QGraphicsItem;
class QPainter;

// Everything is in item coordinates of the image item: image pixels, (0, 0) the top-left pixel.
// A shape is created incomplete; it becomes valid when the user finishes drawing it or when it
// reads itself from text. The item passed to the handlers is the one repainted and, for a move,
// the rectangle a shape may not leave.
class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeROIBase : public QObject
{
    Q_OBJECT
public:
    // Hit codes of hitTest, kept in the current interaction.
    enum Hit {
        HitNone = -100,
        HitTopLeft = -50,
        HitTopRight = -49,
        HitBottomRight = -48,
        HitBottomLeft = -47,
        HitLeft = -46,
        HitRight = -45,
        HitTop = -44,
        HitBottom = -43,
        HitRotate = -42,
        HitInside = -39,
    };
    enum TypeCode { RectType = 2, PointType = 20 };

    explicit BCodeROIBase(QObject *parent = nullptr);
    ~BCodeROIBase() override;

    virtual int typeCode() const = 0;
    virtual QString typeName() const = 0;
    virtual void paint(QPainter *painter, bool highlighted) = 0;
    // The label (an area's number) in labelPen, not rotated with the shape.
    virtual void drawLabel(QPainter *painter, const QString &text) = 0;
    // The geometry without id and type: "x1,y1|x2,y2[|angle]" or "x,y".
    virtual QString toString() const = 0;
    // Reads what toString writes; false leaves the shape as it was.
    virtual bool fromString(QGraphicsItem *item, const QVariant &value) = 0;
    // "hasBorder", "hasDirectionArrow" (and "rotatable", "bounding" for a rectangle), any case;
    // a value that does not convert to bool is ignored.
    virtual void setAttribute(const QString &name, const QVariant &value);
    virtual QVariant attribute(const QString &name) const;
    virtual int hitTest(const QPointF &pos) const;
    virtual void onMousePress(QGraphicsItem *item, const QPointF &pos, int hit);
    virtual void onMouseMove(QGraphicsItem *item, const QPointF &pos);
    virtual void onMouseRelease(QGraphicsItem *item, const QPointF &pos);
    virtual void onMouseDoubleClick(QGraphicsItem *item, const QPointF &pos);
    // While the shape is being created: remembers the cursor for the rubber band.
    virtual void onHoverMove(QGraphicsItem *item, const QPointF &pos);
    // Outline colour: yellow for 1, blue for 2, green otherwise.
    virtual void setRoiState(int state);

    bool isValid() const { return bValid; }
    QString roiUUID() const { return m_roiUUID; }
    // An empty text keeps the current id.
    void setRoiUUID(const QString &text);
    // "id#type#geometry".
    QString toEntryString() const;
    // Handles, labels and pens follow the application's "penWidthRate"/"penHeighRate".
    void applyScale();

    int roiState() const { return m_roiState; }
    int hitIndex() const { return curHitIndex; }
    QPointF hoverPos() const { return hoverMovePos; }
    QPen outlinePen() const { return pen; }
    QPen labelPenUsed() const { return labelPen; }
    double labelFontSize() const { return fontSize; }
    int handleSide() const { return handleSize; }
    int handleTolerance() const { return handleHalf; }
    QPoint pointLabelOffset() const { return QPoint(pointLabelOffsetX, pointLabelOffsetY); }
    QPoint rectLabelOffset() const { return QPoint(rectLabelOffsetX, rectLabelOffsetY); }

protected:
    static void repaint(QGraphicsItem *item);

    int curHitIndex = HitNone;
    QPointF lastPos;
    QPointF currPos;
    QPointF hoverMovePos;
    bool bValid = false;
    QPen pen;
    bool hasBorder = true;
    bool hasDirectionArrow = true;
    QPen crossPen;
    QPen labelPen;
    int m_roiState = 0;
    QString m_roiUUID;
    double fontSize = 28;
    int pointLabelOffsetX = 16;
    int pointLabelOffsetY = 8;
    int rectLabelOffsetX = 16;
    int rectLabelOffsetY = 48;
    int handleSize = 16;
    int handleHalf = 8;
};

// An unrotated rectangle (bounding) turned by angle degrees about its centre, clockwise on
// screen. Only a rotatable one has a rotation handle and writes its angle.
class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeROIRect : public BCodeROIBase
{
    Q_OBJECT
public:
    // Sides never shrink below this while a handle is dragged.
    static constexpr double kMinSide = 16;
    // Distance of the rotation handle above the top edge.
    static constexpr double kRotateHandleDistance = 36;

    explicit BCodeROIRect(QObject *parent = nullptr);
    ~BCodeROIRect() override;

    int typeCode() const override { return RectType; }
    QString typeName() const override { return QStringLiteral("rect"); }
    void paint(QPainter *painter, bool highlighted) override;
    void drawLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(QGraphicsItem *item, const QVariant &value) override;
    void setAttribute(const QString &name, const QVariant &value) override;
    QVariant attribute(const QString &name) const override;
    int hitTest(const QPointF &pos) const override;
    void onMousePress(QGraphicsItem *item, const QPointF &pos, int hit) override;
    void onMouseMove(QGraphicsItem *item, const QPointF &pos) override;
    void onMouseRelease(QGraphicsItem *item, const QPointF &pos) override;
    void setRoiState(int state) override;

    QRectF bounding() const { return m_bounding; }
    double angle() const { return m_angle; }
    bool isRotatable() const { return rotatable; }
    QPointF rotateHandle() const { return m_rotateHandle; }
    // The outline as painted and hit: bounding turned by the angle.
    QPolygonF rotatedOutline() const;

private:
    QTransform rotation() const;
    void rebuild();

    bool rotatable = false;
    QPointF m_rotateHandle;
    double m_angle = 0;
    QRectF m_bounding;
    QPainterPath m_path;
};

// A point with a cross; hit within a circle of radius 10.
class STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeROIPoint : public BCodeROIBase
{
    Q_OBJECT
public:
    static constexpr double kHitRadius = 10;

    explicit BCodeROIPoint(QObject *parent = nullptr);
    ~BCodeROIPoint() override;

    int typeCode() const override { return PointType; }
    QString typeName() const override { return QStringLiteral("point"); }
    void paint(QPainter *painter, bool highlighted) override;
    void drawLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(QGraphicsItem *item, const QVariant &value) override;
    int hitTest(const QPointF &pos) const override;
    void onMousePress(QGraphicsItem *item, const QPointF &pos, int hit) override;
    void onMouseMove(QGraphicsItem *item, const QPointF &pos) override;
    void onMouseRelease(QGraphicsItem *item, const QPointF &pos) override;

    QPointF position() const { return m_position; }

private:
    void rebuild();

    QPointF m_position;
    QPainterPath m_path;
};

// A new incomplete shape of a type code (2 rectangle, 20 point), or null for any other code.
STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeROIBase *createBCodeROIShape(int typeCode, QObject *parent);
// A complete shape read from an entry "id#type#geometry" (exactly three parts): the id replaces
// the random one when not empty, the sizes follow the pen rates, the geometry is read with
// fromString. Null for another part count, an unknown type or geometry that does not read.
STUDIO_IMAGEVIEW_GRAPHICS_TEST_EXPORT BCodeROIBase *createBCodeROIShapeFromEntry(
    const QString &entry, QGraphicsItem *item, QObject *parent);
