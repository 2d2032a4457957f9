#pragma once
#include "studio_graphics_global.h"

// Where the labels of one paint of result marks go. While a pass lives, every label drawn
// through its painter (point, rectangle and text labels alike) keeps out of the way of the
// labels drawn before it and of the areas marked as taken (the verdict badge), within the
// image. A label with room where it asks to be stays there.

#include <QRectF>
#include <QVector>

class QPainter;

class STUDIO_GRAPHICS_TEST_EXPORT VXLabelPass
{
public:
    // bounds: the image the labels stay in; a null rectangle leaves them unbounded.
    explicit VXLabelPass(const QPainter *painter, const QRectF &bounds = QRectF());
    ~VXLabelPass();
    VXLabelPass(const VXLabelPass &) = delete;
    VXLabelPass &operator=(const VXLabelPass &) = delete;

    // No label of the painter's pass goes over area from now on.
    static void keepClear(const QPainter *painter, const QRectF &area);
    // Where a label that asks for box goes: box itself outside a pass; inside one, moved into
    // the bounds and then down (or, at the image's foot, up) clear of what is taken, which it
    // then takes itself.
    static QRectF place(const QPainter *painter, const QRectF &box);
    // The labels placed in the painter's pass so far, in drawing order.
    static QVector<QRectF> labels(const QPainter *painter);

private:
    const QPainter *m_painter;
};
