#pragma once

// The per-device tool catalogue of a device's resource folder ("common/UILayout.xml" and
// its pages), as the device model reaches it; the vision model provides it through
// VXDeviceServices.

#include "studio_device_global.h"

#include <QObject>
#include <QString>

struct _tagVXPropertyInfo;

class STUDIO_DEVICE_EXPORT VXToolCatalogue : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void init(const QString &folder) = 0;
    // A page file of the catalogue's "common" folder, read; null when there is none. The
    // caller owns it.
    virtual _tagVXPropertyInfo *loadCommonXml(const QString &name) const = 0;
};
