/*
 * Holds a list of circles behind the VisionROIBase interface. One class serves several shape
 * types: the constructor takes the type code, name and circle count, and the overrides report them
 * back. The base passes in presses, moves and releases, with creation moves and edit moves
 * arriving through separate protected hooks.
 */
#pragma once
#include "studio_graphics_global.h"

// "circle" (one) and "circle_circle" (two): each circle is drawn by press, drag and release.

#include "visionroibase.h"
#include "vxroistrings.h"

#include <QVector>

class STUDIO_GRAPHICS_TEST_EXPORT VisionROICircle : public VisionROIBase
{
    Q_OBJECT
public:
    VisionROICircle(int code, const QString &name, int count, QObject *parent = nullptr);

    int typeCode() const override { return m_code; }
    QString typeName() const override { return m_name; }
    QString infoText() const override;
    void paint(QPainter *painter, bool selected) override;
    void paintLabel(QPainter *painter, const QString &text) override;
    QString toString() const override;
    bool fromString(VisionGraphicsItem *item, const QVariant &value) override;
    int hitTest(const QPointF &pos) override;
    void mousePress(VisionGraphicsItem *item, const QPointF &pos, int hitCode) override;
    void mouseRelease(VisionGraphicsItem *item, const QPointF &pos) override;
    // True for a count of 1 only: with a count of 2, one drag yields the first circle and the
    // shape still lacks its second.
    bool createdByDrag() const override { return m_count == 1; }

    int count() const { return m_count; }
    // Returned by value, so changing the result leaves the shape untouched.
    QVector<VXRoiCircle> circles() const { return m_circles; }

protected:
    void creatingMove(VisionGraphicsItem *item, const QPointF &pos) override;
    void editMove(VisionGraphicsItem *item, const QPointF &pos, const QPointF &d) override;
    // The disc being dragged out from the creation centre.
    double rubberRadius() const;
    void paintSubLabels(QPainter *painter);

    int m_pressCount = 0;
    QPointF m_createCentre;
    bool m_creating = false;
    int m_active = -1;
    QVector<VXRoiCircle> m_circles;
    int m_code;
    QString m_name;
    int m_count;
};
