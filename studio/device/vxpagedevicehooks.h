#pragma once

// Connects the property pages to the device layer: the layout-condition rules for extend
// events. The pages reach their device through the context their frame hands them
// (vxdevicecontext.h).

#include "studio_device_global.h"

STUDIO_DEVICE_EXPORT void installPropertyPageDeviceHooks();
