#pragma once
#include "studio_workflow_global.h"

// Registers the region controls of tool pages ("ROI", "SOI", "TOI"); the start-up's control
// hook calls it.
STUDIO_WORKFLOW_TEST_EXPORT void registerRoiControls();
