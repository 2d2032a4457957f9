#pragma once
#include "studio_graphics_global.h"

// The view of the vision image scene: tracks the mouse, repaints its whole viewport and
// draws smoothly.

#include <QGraphicsView>

class STUDIO_GRAPHICS_TEST_EXPORT VisionGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit VisionGraphicsView(QWidget *parent = nullptr);
};
