#pragma once
#include "studio_graphics_global.h"

#include <QGraphicsView>

// The view of the annotation scene: mouse tracking, full repaints, smooth pictures.
class STUDIO_GRAPHICS_TEST_EXPORT VXGraphicsImageView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit VXGraphicsImageView(QWidget *parent = nullptr);
    ~VXGraphicsImageView() override;
};
