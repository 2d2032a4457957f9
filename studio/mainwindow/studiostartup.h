#pragma once

#include "studio_mainwindow_global.h"

// What the studio decides before its application object exists.

// "HighDpiScalingEnable" of the studio's registry values: true only for the number 1.
STUDIO_MAINWINDOW_EXPORT bool readHighDpiScalingEnable();
// On: scaling and high-DPI pixmaps with the pass-through rounding; off: scaling off, the rest
// at Qt's defaults.
STUDIO_MAINWINDOW_EXPORT void applyHighDpiScaling(bool enable);
