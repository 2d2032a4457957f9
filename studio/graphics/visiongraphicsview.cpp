/*
 * Sets up a graphics view that tracks the mouse without buttons and repaints its whole viewport.
 */
#include "visiongraphicsview.h"

VisionGraphicsView::VisionGraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    setMouseTracking(true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}
