#pragma once

// Connects the property pages to the device layer: the button link over the connector of
// the open edit frame and the layout-condition rules for extend events.

#include "studio_device_global.h"

#include <QPointer>

#include <functional>

class VXDeviceConnector;

STUDIO_DEVICE_EXPORT void installPropertyPageDeviceHooks();

// Where the link finds its connector: the edit panel's current one unless a host (a tool,
// a test) hands in its own.
using VXPageConnectorSource = std::function<QPointer<VXDeviceConnector>()>;
STUDIO_DEVICE_EXPORT void setPageConnectorSource(const VXPageConnectorSource &source);
