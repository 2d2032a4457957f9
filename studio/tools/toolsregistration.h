#pragma once

#include "studio_tools_global.h"

// Fills what lower floors open of the maintenance tools: the statistics frame for its edit
// mode, and the barcode frame's device log, log connections and setting-code sheet.
STUDIO_TOOLS_EXPORT void registerStudioTools();
