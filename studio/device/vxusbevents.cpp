#include "vxusbevents.h"

VXUsbEvents *VXUsbEvents::instance()
{
    static VXUsbEvents *events = new VXUsbEvents;
    return events;
}
