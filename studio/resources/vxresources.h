#pragma once
#include "studio_resources_global.h"

// The compiled-in resources live in a static library, so nothing registers them behind
// the program's back: these calls do (registering twice has no further effect).
STUDIO_RESOURCES_TEST_EXPORT void vxInitResources();     // all three bundles
void vxInitCoreResources(); // the icon fonts and arrows under ":/libcore_res"
void vxCleanupCoreResources();
