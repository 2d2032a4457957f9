#pragma once

// The camera's local folder under the data folder's "devices", named after its serial
// number (its id when that is empty); empty when none can be made.

#include "studio_vision_global.h"

#include <QString>

class VXDeviceConnector;

QString visionDeviceFolder(const VXDeviceConnector *connector);
