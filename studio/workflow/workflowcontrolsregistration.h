#pragma once
#include "studio_workflow_global.h"

// Registers every tool-parameter control of node pages with the page framework by type key
// (the region controls among them); the start-up's control hook, the page viewer and tests
// call it after the registry is made.

STUDIO_WORKFLOW_EXPORT void registerWorkflowControls();
