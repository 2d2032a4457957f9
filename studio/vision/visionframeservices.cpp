#include "visionframeservices.h"

#include "vxdeviceconnector.h"

namespace {
// Holds the services handed to a host: host and services live apart, so a weak pointer.
class ServicesHolder final : public QObject
{
public:
    explicit ServicesHolder(QObject *host) : QObject(host) {}
    QPointer<VisionFrameServices> services;
};

ServicesHolder *holderOf(const QObject *host)
{
    for (QObject *child : host->children())
        if (auto *holder = dynamic_cast<ServicesHolder *>(child))
            return holder;
    return nullptr;
}

} // namespace

VisionFrameServices::~VisionFrameServices() = default;

void VisionFrameServices::handTo(QObject *host, VisionFrameServices *services)
{
    if (!host)
        return;
    ServicesHolder *holder = holderOf(host);
    if (!holder && services)
        holder = new ServicesHolder(host);
    if (holder)
        holder->services = services;
}

VisionFrameServices *VisionFrameServices::of(const QObject *object)
{
    // Asked while a page is built or on a click, never per value: the walk up is short.
    for (const QObject *o = object; o; o = o->parent()) {
        if (const ServicesHolder *holder = holderOf(o))
            if (holder->services)
                return holder->services;
    }
    return nullptr;
}

QPointer<VXDeviceConnector> VisionFrameServices::connectorOf(const QObject *object)
{
    const VisionFrameServices *services = of(object);
    return services ? services->connector() : QPointer<VXDeviceConnector>();
}
