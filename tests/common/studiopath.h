#pragma once

// The studio as a user reaches a reader: the main window's home page opens a device (the fake
// reader over TCP or an offline demo device from its list) in an edit mode, and on the
// advanced page a topic button shows the topic's page. Each step answers null when it fails.

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "devicefixture.h"
#include "deviceeditclient.h"
#include "devicelistwidget.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "toolbuttonex.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QDebug>
#include <QStackedWidget>
#include <QTest>

namespace studiopath {

// The frame of the device edit panel once the main window shows it.
// The main window at the size the frames' tests are laid out for, on screen.
inline bool showMain(MainFrame &main)
{
    main.resize(1500, 900);
    main.show();
    return QTest::qWaitForWindowExposed(&main);
}

inline BCodeEditFrame *currentFrame(MainFrame &main, int timeoutMs = 20000)
{
    if (!DeviceFixture::waitFor([&] { return main.getCurPanelId() == MainFramePanel_DeviceEdit; }, timeoutMs))
        return nullptr;
    auto *panel = qobject_cast<DeviceEditClient *>(main.pages()->currentWidget());
    return panel ? qobject_cast<BCodeEditFrame *>(panel->currentFrame()) : nullptr;
}

// A device clicked on the home page and opened in the given mode.
inline BCodeEditFrame *openDevice(MainFrame &main, const QString &id, const VXDeviceInfoMap &info,
                                  DeviceEditMode mode, int timeoutMs = 20000)
{
    main.homePage()->OnDeviceClicked(id, info);
    main.homePage()->connectToEdit(mode);
    return currentFrame(main, timeoutMs);
}

// The connected fake's description, with the fixture's own link dropped so that the studio
// can take the reader; empty when the link does not let go.
inline VXDeviceInfoMap releaseFake(DeviceFixture &device)
{
    const VXDeviceInfoMap info = device.connector()->deviceInfoMap();
    device.connector()->disconnectDevice(true);
    if (!DeviceFixture::waitFor([&] { return !device.connector() || !device.connector()->isConnected(); }))
        return {};
    return info;
}

// The released fake opened from the home page in the given mode. The device list's first
// scan, a moment after the window is built, drops the network devices that have no open
// connection, as the released fake has not: the fake is listed again once that scan has
// started, as a reader that answers it is, and only then clicked.
inline BCodeEditFrame *openReleased(MainFrame &main, DeviceFixture &device, const VXDeviceInfoMap &info,
                                    DeviceEditMode mode, int timeoutMs = 20000)
{
    if (!DeviceFixture::waitFor([&] { return main.homePage()->deviceList()->isScanStarted(); }, timeoutMs)
        || !device.announce())
        return nullptr;
    return openDevice(main, device.deviceId(), info, mode, timeoutMs);
}

// The fake reader over TCP (serving table), opened from the home page in the given mode.
inline BCodeEditFrame *openFake(MainFrame &main, DeviceFixture &device, DeviceEditMode mode, int timeoutMs = 20000,
                                const QString &table = FakeReaderProcess::sampleTable())
{
    if (!device.connect(DeviceFixture::Tcp, table))
        return nullptr;
    const VXDeviceInfoMap info = releaseFake(device);
    if (info.isEmpty())
        return nullptr;
    return openReleased(main, device, info, mode, timeoutMs);
}

// The row of the home page's device list with this id, as the list describes it.
inline VXDeviceInfoMap listedDevice(MainFrame &main, const QString &id)
{
    VXDeviceInfoMap info;
    for (WDeviceGroupItem *g : main.homePage()->deviceList()->allDevicesList()->groups())
        if (WBaseDeviceListItem *row = g->findItem(id, true))
            info = row->deviceInfos();
    return info;
}

// An offline demo device ("offLine_" + model) from the home page's list, in the given mode.
inline BCodeEditFrame *openOffline(MainFrame &main, const QString &model, DeviceEditMode mode, int timeoutMs = 20000)
{
    const QString id = QStringLiteral("offLine_") + model;
    const VXDeviceInfoMap info = listedDevice(main, id);
    if (info.isEmpty()) {
        qWarning() << "no listed device" << id;
        return nullptr;
    }
    return openDevice(main, id, info, mode, timeoutMs);
}

// The advanced page's topic whose page file is pageFile, shown as a click on its button shows it.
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

} // namespace studiopath
