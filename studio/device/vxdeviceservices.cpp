/*
 * Keeps a list of named login factories and a single tool catalogue factory, both in
 * function-local statics, so each exists by the time the first registration reaches it, even one
 * made during static initialisation.
 */
#include "vxdeviceservices.h"

#include "vxtoolcatalogue.h"

namespace {
QList<QPair<QString, VXDeviceServices::LoginFactory>> &loginFactories()
{
    static QList<QPair<QString, VXDeviceServices::LoginFactory>> list;
    return list;
}

VXDeviceServices::CatalogueFactory &catalogueFactory()
{
    static VXDeviceServices::CatalogueFactory make;
    return make;
}
} // namespace

void VXDeviceServices::registerLoginService(const QString &name, const LoginFactory &make)
{
    auto &list = loginFactories();
    for (auto &entry : list) {
        if (entry.first == name) {
            entry.second = make;
            return;
        }
    }
    list.append({ name, make });
}

// Returns a copy, so a registration made while a caller walks the result does not disturb that
// walk.
QList<QPair<QString, VXDeviceServices::LoginFactory>> VXDeviceServices::loginServices()
{
    return loginFactories();
}

void VXDeviceServices::registerToolCatalogue(const CatalogueFactory &make)
{
    catalogueFactory() = make;
}

VXToolCatalogue *VXDeviceServices::makeToolCatalogue(VXDeviceResource *resource)
{
    const CatalogueFactory &make = catalogueFactory();
    return make ? make(resource) : nullptr;
}
