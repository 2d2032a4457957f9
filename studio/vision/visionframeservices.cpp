/*
 * Lets a widget find the services, and through them the camera, handed to it or to an object above
 * it, and picks the text shown when a command fails.
 */
#include "visionframeservices.h"

#include "vxdeviceconnector.h"
#include "vxhanded.h"
#include "vxtr.h"

VisionFrameServices::~VisionFrameServices() = default;

void VisionFrameServices::handTo(QObject *host, VisionFrameServices *services)
{
    VXHanded::handTo(host, staticMetaObject, services);
}

VisionFrameServices *VisionFrameServices::of(const QObject *object)
{
    return VXHanded::above<VisionFrameServices>(object);
}

QPointer<VXDeviceConnector> VisionFrameServices::connectorOf(const QObject *object)
{
    const VisionFrameServices *services = of(object);
    return services ? services->connector() : QPointer<VXDeviceConnector>();
}

QString VisionFrameServices::commandFailedText(const VXDeviceConnector *connector)
{
    // A null connector gets the general failure text.
    return VXText::tr_(connector && connector->sessionLost() ? "#IDS_Vision_NotSent_NoSession" : "#IDS_ExecuteCmd_Failed");
}
