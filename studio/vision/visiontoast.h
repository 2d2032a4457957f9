#pragma once

#include "studio_vision_global.h"

#include <QString>

class QListWidget;
class QWidget;

// The vision editors' toast: 3000 ms over the widget at 12 points.
STUDIO_VISION_EXPORT void showToast(QWidget *widget, const QString &text);
// A text key's translation.
STUDIO_VISION_EXPORT QString visionText(const char *key);
// The vision managers' list of selectable cards (solutions, resource groups): one selection,
// spacing 8, rounded white rows, the selected one filled with the accent.
STUDIO_VISION_EXPORT void setupCardList(QListWidget *list);
// The managers' grid of resource tiles.
STUDIO_VISION_EXPORT void setupTileList(QListWidget *list);
