/*
 * Hands the device services three factories, two under a login service name and one for the tool
 * catalogue; the objects are built when those factories are called.
 */
#include "visionservices.h"

#include "vxdeviceconnector.h"
#include "vxdeviceresource.h"
#include "vxdeviceservices.h"
#include "vxvisionresource.h"
#include "vxvisionsolution.h"
#include "vxvisiontools.h"

void registerVisionServices()
{
    VXDeviceServices::registerLoginService(
        QStringLiteral("VisionSolution"), [](VXDeviceConnector *c) -> VXDeviceService * {
            // The connector is passed twice, as a guarded pointer that turns null once it is
            // destroyed and as a plain one.
            return new VXVisionSolution(QPointer<VXDeviceConnector>(c), c);
        });
    VXDeviceServices::registerLoginService(
        QStringLiteral("VisionResource"), [](VXDeviceConnector *c) -> VXDeviceService * {
            return new VXVisionResource(QPointer<VXDeviceConnector>(c), c);
        });
    VXDeviceServices::registerToolCatalogue([](VXDeviceResource *r) -> VXToolCatalogue * {
        return new VXVisionTools(QPointer<VXDeviceResource>(r), r);
    });
}
