#pragma once

// Registers the data-format controls with the control registry. Called from the control
// hook of the studio, the page viewer and the test mains: a static initialiser in a static
// library would be dropped by the linker.

#include "studio_dataformat_controls_global.h"

STUDIO_DATAFORMAT_CONTROLS_EXPORT void registerDataFormatControls();
