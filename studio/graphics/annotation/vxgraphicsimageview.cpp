/*
 * Sets up a graphics view that tracks the pointer without a pressed button, repaints its whole
 * viewport and smooths its drawing.
 */
#include "vxgraphicsimageview.h"

VXGraphicsImageView::VXGraphicsImageView(QWidget *parent) : QGraphicsView(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

VXGraphicsImageView::~VXGraphicsImageView() = default;
