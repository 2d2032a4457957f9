#pragma once

// Stand-in for the device edit panel's client side: which connector the open edit frame
// works on. The edit panel replaces it.

#include <QPointer>

class VXDeviceConnector;

class DeviceEditClient
{
public:
    static QPointer<VXDeviceConnector> currentConnector();
    // The edit frame (or a test) hands its connector over; null when it closes.
    static void setCurrentConnector(VXDeviceConnector *connector);
};

// Connects the property pages to the device layer: the button link over the current
// connector and the layout-condition rules for extend events.
void installPropertyPageDeviceHooks();
