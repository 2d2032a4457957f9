#pragma once

// Registers the vision model's per-device services with the device model
// (vxdeviceservices.h): the solution and resource made at a camera's login, and the tool
// catalogue of every device's resource folder. Safe to call more than once.

#include "studio_vision_global.h"

STUDIO_VISION_EXPORT void registerVisionServices();
