#pragma once

// The device being edited, for controls and dialogs below the edit frames: each frame kind
// registers how to reach its live frame and that frame's device (the barcode frame as
// "BCodeEdit", the camera's as "VisionEdit", the RFID reader's as "RFIDEdit"); a host without
// a frame (a tool, a test) sets an override.

#include "studio_device_global.h"

#include <QPointer>
#include <QString>

#include <functional>

class QObject;
class VXDeviceConnector;

class STUDIO_DEVICE_EXPORT VXCurrentDevice
{
public:
    using ConnectorSource = std::function<QPointer<VXDeviceConnector>()>;
    using FrameSource = std::function<QObject *()>;

    // A frame kind, asked in rank order (lowest first); registering a context again replaces it.
    static void registerFrame(const QString &context, int rank, const FrameSource &live,
        const ConnectorSource &connector);
    // The live frame of a kind, and its device; null without one.
    static QObject *liveFrame(const QString &context);
    static QPointer<VXDeviceConnector> frameConnector(const QString &context);

    // The device of the override while one is set, else of the first kind with a live frame;
    // context names where it came from.
    static QPointer<VXDeviceConnector> connector(QString *context = nullptr);
    // An empty source clears the override.
    static void setOverride(const ConnectorSource &source, const QString &context);
};
