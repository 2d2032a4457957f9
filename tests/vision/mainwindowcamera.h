#pragma once

// The fake camera's row on the home page of a real main window, opened in its vision edit
// mode as a user reaches the run view. The fixture's own connection (from connectCamera) is
// closed first: the studio's path connects and logs in by itself.

#include "deviceeditclient.h"
#include "devicefixture.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "visioneditframe.h"

#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace visiontest {

inline VisionEditFrame *openCameraInMainWindow(DeviceFixture &camera, std::unique_ptr<MainFrame> &main)
{
    if (!camera.connector())
        return nullptr;
    const VXDeviceInfoMap info = camera.connector()->deviceInfoMap();
    camera.connector()->disconnectDevice(true);
    if (!DeviceFixture::waitFor([&] { return !camera.connector() || !camera.connector()->isConnected(); }))
        return nullptr;
    camera.clearFrames();
    main = std::make_unique<MainFrame>();
    main->resize(1500, 950);
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        return nullptr;
    MainPageClient *home = main->homePage();
    home->OnDeviceClicked(camera.deviceId(), info);
    home->connectToEdit(DeviceEditMode_Vision);
    MainFrame *window = main.get();
    if (!DeviceFixture::waitFor([&] { return window->getCurPanelId() == MainFramePanel_DeviceEdit; }, 20000))
        return nullptr;
    auto *panel = qobject_cast<DeviceEditClient *>(window->pages()->currentWidget());
    return panel ? qobject_cast<VisionEditFrame *>(panel->currentFrame()) : nullptr;
}

} // namespace visiontest
