#pragma once

// Checks on the main window's widgets that several of its tests make.

#include "mainframe.h"
#include "vxi18nutil.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QStringList>

namespace mwtest {

// Whether the main window showed the toast of this translation key.
inline bool toasted(const QString &key)
{
    const QString text = VXI18nUtil::translate(key);
    for (const MainFrame::ToastCall &c : MainFrame::toastCalls())
        if (c.text == text)
            return true;
    return false;
}

// The object names of a device group's items, in their order.
inline QStringList itemIds(const WDeviceGroupItem *g)
{
    QStringList out;
    for (WBaseDeviceListItem *i : g->items())
        out << i->objectName();
    return out;
}

} // namespace mwtest
