#pragma once

// Chooses a device of the home page's list, with the row's own information, as a click on
// its row does.

#include "devicelistwidget.h"
#include "mainpageclient.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

namespace mwtest {

inline void selectListedDevice(MainPageClient *home, const QString &id)
{
    VXDeviceInfoMap info;
    for (WDeviceGroupItem *g : home->deviceList()->allDevicesList()->groups())
        if (WBaseDeviceListItem *row = g->findItem(id, true))
            info = row->deviceInfos();
    home->OnDeviceClicked(id, info);
}

} // namespace mwtest
