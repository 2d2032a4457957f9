#pragma once
#include "studio_training_global.h"

// Fills the annotation view's shape store and mark registry and the shapes of the project's
// annotation documents from the ROI store.
void registerTrainingRoistore();
