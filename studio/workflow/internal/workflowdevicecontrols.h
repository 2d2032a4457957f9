#pragma once
#include "studio_workflow_global.h"

// Registers the tool-parameter controls that talk to the camera or reader themselves:
// "ZqAutoFocus" (focus position), "ZqKitModel" (model resource) and "PREIMAGE" (image
// pre-processing chain). The start-up's control hook calls it.
STUDIO_WORKFLOW_TEST_EXPORT void registerWorkflowDeviceControls();
