#pragma once

// The studio as a user reaches the reader fields topic: the main window's home page opens a
// reader (the fake over TCP or the offline FR100) on the advanced page, and a topic button
// shows the topic's page.

#include "../barcode/barcodetest.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "devicefixture.h"
#include "deviceeditclient.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "toolbuttonex.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxreadercontrols.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"
#include "devicelistwidget.h"

#include <QStackedWidget>
#include <QTest>

namespace fieldstest {

inline void registerControls()
{
    VXControlsMnt::instance()->registerDefaultControls();
    registerDataFormatControls();
    registerReaderControls();
}

inline BCodeEditFrame *currentFrame(MainFrame &main)
{
    if (!DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000))
        return nullptr;
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    return panel ? qobject_cast<BCodeEditFrame *>(panel->currentFrame()) : nullptr;
}

// The fake reader, clicked on the home page and opened on the advanced page.
inline BCodeEditFrame *openFake(MainFrame &main, DeviceFixture &device)
{
    if (!device.connect(DeviceFixture::Tcp))
        return nullptr;
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    if (!DeviceFixture::waitFor([&] { return !device.connector() || !device.connector()->isConnected(); }))
        return nullptr;
    main.homePage()->OnDeviceClicked(device.deviceId(), info);
    main.homePage()->connectToEdit(DeviceEditMode_AdvancedSettings);
    return currentFrame(main);
}

// An offline demo reader from the home page's list, on the advanced page.
inline BCodeEditFrame *openOffline(MainFrame &main, const QString &model)
{
    MainPageClient *home = main.homePage();
    const QString id = QStringLiteral("offLine_") + model;
    VXDeviceInfoMap info;
    for (WDeviceGroupItem *g : home->deviceList()->allDevicesList()->groups())
        if (WBaseDeviceListItem *row = g->findItem(id, true))
            info = row->deviceInfos();
    if (info.isEmpty())
        return nullptr;
    home->OnDeviceClicked(id, info);
    home->connectToEdit(DeviceEditMode_AdvancedSettings);
    return currentFrame(main);
}

inline CommandPropertyWidget *openTopic(BCodeEditFrame *frame, const QString &pageFile)
{
    AdvancedSettingsWidget *advanced = frame ? frame->advancedPage() : nullptr;
    if (!advanced)
        return nullptr;
    for (ToolButtonEx *b : advanced->navigatorButtons()) {
        if (b->property("propertyId").toString() == pageFile) {
            b->click();
            return qobject_cast<CommandPropertyWidget *>(advanced->pageStack()->currentWidget());
        }
    }
    return nullptr;
}

} // namespace fieldstest
