#pragma once
#include "studio_workflow_global.h"

// The kit controls of node pages register through registerWorkflowControls().
#include "workflowregistration.h"
