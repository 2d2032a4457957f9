#pragma once

// Factories of the services modules above the device model attach to each device: the
// vision module registers its solution, resource and tool catalogue from its register
// function. Without a factory the device has no such service.

#include "studio_device_global.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class VXDeviceConnector;
class VXDeviceResource;
class VXDeviceService;
class VXToolCatalogue;

class STUDIO_DEVICE_EXPORT VXDeviceServices
{
public:
    using LoginFactory = std::function<VXDeviceService *(VXDeviceConnector *)>;
    using CatalogueFactory = std::function<VXToolCatalogue *(VXDeviceResource *)>;

    // Made once per connector at its first login, in the order registered; registering a
    // name again replaces its factory.
    static void registerLoginService(const QString &name, const LoginFactory &make);
    static QList<QPair<QString, LoginFactory>> loginServices();

    static void registerToolCatalogue(const CatalogueFactory &make);
    static VXToolCatalogue *makeToolCatalogue(VXDeviceResource *resource);
};
