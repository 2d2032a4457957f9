#pragma once

// The edit frames of the device panel by edit mode: each frame module registers its frame
// from its register function, and the panel makes the frame a mode asks for.

#include "ipluginwidget.h"
#include "studio_devicepanel_global.h"

#include <functional>
#include <initializer_list>

class QWidget;

class STUDIO_DEVICEPANEL_EXPORT VXEditFrames
{
public:
    using Factory = std::function<IPluginWidget *(QWidget *parent)>;
    using Test = std::function<bool(const IPluginWidget *frame)>;

    // Registering a mode again replaces its frame.
    static void registerFrame(DeviceEditMode mode, const Factory &make, const Test &isFrame);
    template<typename Frame> static void registerFrame(std::initializer_list<DeviceEditMode> modes)
    {
        for (DeviceEditMode mode : modes)
            registerFrame(
                mode, [](QWidget *parent) -> IPluginWidget * { return new Frame(parent); },
                [](const IPluginWidget *frame) {
                    return qobject_cast<const Frame *>(frame) != nullptr;
                });
    }

    static bool isRegistered(DeviceEditMode mode);
    // Null for a mode without a frame.
    static IPluginWidget *create(DeviceEditMode mode, QWidget *parent);
    // Whether the frame is the one the mode makes; any frame fits a mode without one.
    static bool fits(DeviceEditMode mode, const IPluginWidget *frame);
};
