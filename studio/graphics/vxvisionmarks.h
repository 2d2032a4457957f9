#pragma once
#include "studio_graphics_global.h"

// Registers the vision result marks ("circle", "zqkit_text", "line", "lines", "point",
// "points", "polygon", "rect", "judgment"); the start-up's mark hook calls it after the
// default marks.
STUDIO_GRAPHICS_EXPORT void registerVisionMarks();
