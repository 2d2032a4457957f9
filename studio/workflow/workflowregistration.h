#pragma once

#include "studio_workflow_global.h"

// What the workflow editor registers with the studio: its tool-parameter controls (by type
// key, with the property page framework) and the editor frame the solution editor opens.

// A unit that registers controls adds its registration function here from a static
// initialiser; registerWorkflowControls() runs them all, as often as the studio rebuilds its
// control registry.
using WorkflowControlRegistrar = void (*)();
STUDIO_WORKFLOW_TEST_EXPORT bool addWorkflowControlRegistrar(WorkflowControlRegistrar registrar);

// The workflow editor's controls: ROI, SOI, TOI and every registered unit's.
STUDIO_WORKFLOW_EXPORT void registerWorkflowControls();

// Fills the solution editor's workflow-editor factory.
STUDIO_WORKFLOW_EXPORT void registerWorkflowEditor();
