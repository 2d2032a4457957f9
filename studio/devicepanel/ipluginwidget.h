#pragma once

// The interface of every page the main window or an edit frame shows: which device it works
// on, when it is shown and left, and whether it may be left or closed.

#include "studio_devicepanel_global.h"
#include "vxpageitem.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class VXDeviceConnector;

enum MainFramePanel { MainFramePanel_Home = 0, MainFramePanel_DeviceEdit = 1 };

// A fixed underlying type: modes arrive as plain numbers (settings, queued calls), and one
// outside the list must be a value the panel can refuse, not undefined behaviour.
enum DeviceEditMode : int {
    DeviceEditMode_None = 0,
    DeviceEditMode_QuickSettings = 1,
    DeviceEditMode_AdvancedSettings = 2,
    DeviceEditMode_Vision = 3,
    DeviceEditMode_Rfid = 4,
    DeviceEditMode_Statistics = 5,
};

class STUDIO_DEVICEPANEL_EXPORT IPluginWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::close;
    using QWidget::QWidget;
    ~IPluginWidget() override;

    virtual bool init(QPointer<VXDeviceConnector> connector, const QVariant &param)
    {
        Q_UNUSED(connector)
        Q_UNUSED(param)
        return false;
    }
    virtual bool init(const QString &device_id, const QVariant &param)
    {
        Q_UNUSED(device_id)
        Q_UNUSED(param)
        return false;
    }
    virtual bool canLeave() { return true; }
    virtual bool canClose() { return canLeave(); }
    virtual bool isBusy() { return false; }
    virtual bool stopBusy() { return true; }
    virtual bool enter(const QVariant &param)
    {
        Q_UNUSED(param)
        return true;
    }
    virtual bool leave(const QVariant &param)
    {
        Q_UNUSED(param)
        return true;
    }
    virtual bool close(const QVariant &param)
    {
        Q_UNUSED(param)
        return true;
    }
    virtual void refreshPages(const QVariant &value) { Q_UNUSED(value) }
    // Shows the page and control of a search hit; a frame without such pages ignores it.
    virtual void locatePageItem(const VXPageItem &item) { Q_UNUSED(item) }
};

class STUDIO_DEVICEPANEL_EXPORT IMainFramePanel : public IPluginWidget
{
    Q_OBJECT
public:
    using IPluginWidget::IPluginWidget;
    ~IMainFramePanel() override;
    virtual MainFramePanel panelId() = 0;
};

Q_DECLARE_METATYPE(MainFramePanel)
Q_DECLARE_METATYPE(DeviceEditMode)
