#pragma once

// A settings page that edits one configuration library of the device: controls on it send
// their values into that library instead of the device's live settings.

#include "studio_device_global.h"

class ConfigLib;

class STUDIO_DEVICE_EXPORT VXConfigLibPage
{
public:
    virtual ~VXConfigLibPage();
    virtual ConfigLib *configLib() const = 0;
};
