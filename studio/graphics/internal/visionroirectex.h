#pragma once
#include "studio_graphics_global.h"

// "rect": a rectangle drawn by a drag, turned about its centre by the rotation handle when
// rotatable; corners and edge midpoints resize it in its own frame.

#include "visionroibase.h"
#include "vxroistrings.h"

#include <QPolygonF>
#include <QVector>

class STUDIO_GRAPHICS_TEST_EXPORT VisionROIRectEx : public VisionROIBase
{
    Q_OBJECT
public:
    // One rectangle with the geometry built from it.
    struct Box
    {
        QRectF rect;   // unrotated
        double angle = 0; // clockwise on screen
        bool hasRotateHandle = false;
        QPointF rotateHandle;
        QPointF corners[4]; // top-left, top-right, bottom-right, bottom-left
        QPointF middles[4]; // left, top, right, bottom
        QPolygonF outline;
        void rebuild(bool rotatable);
    };

    VisionROIRectEx(int code, const QString &name, int count, QObject *parent = nullptr);

    int typeCode() const override { return m_code; }
    QString typeName() const override { return m_name; }
    QString infoText() const override;
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(VisionGraphicsItem *item, const QVariant &value) override;
    void setAttribute(const QString &name, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode) override;
    void mouseRelease(VisionGraphicsItem *item, const QPointF &pos) override;
    bool createdByDrag() const override { return m_count == 1; }

    bool isRotatable() const { return m_rotatable; }
    QVector<Box> boxes() const { return m_boxes; }

protected:
    void editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d) override;

private:
    void edit(const VisionGraphicsItem *item, Box &box, const QPointF &p, const QPointF &d);

    int m_pressCount = 0;
    QPointF m_createCorner;
    bool m_creating = false;
    int m_active = -1;
    QVector<Box> m_boxes;
    int m_code;
    QString m_name;
    int m_count;
    bool m_rotatable = true;
};
