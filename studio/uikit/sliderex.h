#pragma once
#include "studio_uikit_global.h"

#include <QSlider>

// A slider that only its handle and code move: no wheel (left to the page), no keys, no
// steps from clicks beside the handle.
class STUDIO_UIKIT_EXPORT SliderEx : public QSlider
{
    Q_OBJECT
public:
    explicit SliderEx(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};
