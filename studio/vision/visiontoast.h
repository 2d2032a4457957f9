#pragma once

#include "studio_vision_global.h"

#include <QString>

class QWidget;

// The vision editors' toast: 3000 ms over the widget at 12 points.
STUDIO_VISION_EXPORT void showToast(QWidget *widget, const QString &text);
// A text key's translation.
STUDIO_VISION_EXPORT QString visionText(const char *key);
