#pragma once

// A service a module above the device model attaches to each logged-in device (the camera's
// vision solution and resource), made by the factories registered with VXDeviceServices.

#include "studio_device_global.h"

#include <QObject>

class STUDIO_DEVICE_EXPORT VXDeviceService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Made ready at login; false fails the login.
    virtual bool init() = 0;
};
