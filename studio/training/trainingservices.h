#pragma once
#include "studio_training_global.h"

// Fills the annotation view's project and label-colour interfaces from the training stores;
// called once from the program's start.
STUDIO_TRAINING_EXPORT void registerTrainingServices();
