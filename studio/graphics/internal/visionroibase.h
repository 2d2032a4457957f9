#pragma once
#include "studio_graphics_global.h"

// One region of interest of a vision tool, drawn and edited on the camera image in image
// pixels. The ROI kit creates shapes by type code, routes the image item's mouse events to
// the one being drawn or edited, and stores them as "id#type#params" entries.

#include <QObject>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QVariant>

class QPainter;
class VisionGraphicsItem;

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIBase : public QObject
{
    Q_OBJECT
public:
    // Hit codes: what a press at a point takes hold of.
    enum HitCode {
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
        HitOuter = -41,
        HitInner = -40,
        HitBody = -39,
        HitLineStart = 1,
        HitLineEnd = 2,
        HitLineWidth = 3,
    };

    explicit VisionROIBase(QObject *parent = nullptr);
    ~VisionROIBase() override;

    virtual int typeCode() const = 0;
    virtual QString typeName() const = 0;
    // The size read-out while the shape is dragged; empty while incomplete.
    virtual QString infoText() const = 0;
    virtual void paint(QPainter *painter, bool selected) = 0;
    virtual void paintLabel(QPainter *painter, const QString &text) = 0;
    virtual QString toString() const = 0;
    // Reads a parameter string into the shape; complete and repainted on success.
    virtual bool fromString(VisionGraphicsItem *item, const QVariant &value) = 0;
    virtual void setAttribute(const QString &name, const QVariant &value);
    virtual QVariant attribute(const QString &name) const;
    virtual int hitTest(const QPointF &pos) = 0;
    virtual void mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode);
    virtual void mouseMove(VisionGraphicsItem *item, const QPointF &pos);
    virtual void mouseRelease(VisionGraphicsItem *item, const QPointF &pos);
    // Ends a shape made by clicks (the polygon closes here).
    virtual void finishCreate(VisionGraphicsItem *item, const QPointF &pos);
    virtual void hoverMove(VisionGraphicsItem *item, const QPointF &pos);
    // True when one press-drag-release makes the shape, so an incomplete one is dropped.
    virtual bool createdByDrag() const { return false; }
    virtual void setColorState(int state);

    bool isValid() const { return m_valid; }
    QString entryString() const;
    QString id() const { return m_id; }
    void setId(const QString &id);
    // 1 draws the outline gray; anything else the colour of the colour state.
    void setDisplayState(int state);
    int displayState() const { return m_displayState; }
    int colorState() const { return m_colorState; }
    int hitCode() const { return m_hitCode; }
    bool hasBorder() const { return m_border; }
    bool hasOrientation() const { return m_orientation; }
    QColor outlineColor() const { return m_shapePen.color(); }

    // Every number of a parameter string is finite (no nan, inf or overflowing exponent).
    static bool finiteText(const QString &text);
    // Whether a value reads as a bool: a bool, a number, or "true", "false", "1", "0".
    static bool boolValue(const QVariant &value, bool &out);

    // Geometry and drawing helpers every shape and its parts use.
    static QRectF imageRect(const VisionGraphicsItem *item);
    // The square of half-size margin about p lies inside the image.
    static bool inImage(const VisionGraphicsItem *item, const QPointF &p, double margin);
    static bool near(const QPointF &a, const QPointF &b);
    // The step d limited so that a box moved by it stays in the image, each axis alone.
    static QPointF keepInside(const VisionGraphicsItem *item, const QRectF &box, const QPointF &d);
    static void drawHandle(QPainter *painter, const QPointF &p);
    static void drawRoundHandle(QPainter *painter, const QPointF &p);
    void drawCross(QPainter *painter, const QPointF &p) const;
    void drawArrow(QPainter *painter, const QPointF &p, double angle) const;
    void drawLabel(QPainter *painter, const QPointF &p, const QString &text, int pointSize) const;
    void drawRectLabel(QPainter *painter, const QRectF &rect, const QString &text, int pointSize) const;

protected:
    // A move while the shape is being drawn: the rubber band follows.
    virtual void creatingMove(VisionGraphicsItem *item, const QPointF &pos);
    // A move of a complete shape by the step d since the last one, with the press's hit code.
    virtual void editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d);
    void applyPens();
    void repaint(VisionGraphicsItem *item) const;
    bool finishRead(VisionGraphicsItem *item);

    int m_hitCode = HitNone;
    QPointF m_lastPos;
    QPointF m_curPos;
    QPointF m_hoverPos;
    bool m_valid = false;
    bool m_border = true;
    QPen m_shapePen;
    bool m_orientation = false;
    QPen m_arrowPen;
    QPen m_crossPen;
    QPen m_labelPen;
    int m_colorState = 0;
    QString m_id;
    int m_displayState = 0;
};
