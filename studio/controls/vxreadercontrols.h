#pragma once

// Registers the reader setting controls with the control registry. Called by the hosts'
// control hooks (the studio, the page viewer, tests) before the first page is built;
// "VXVIBRAT" is in the registry's own table.

#include "studio_controls_global.h"

STUDIO_CONTROLS_EXPORT void registerReaderControls();
