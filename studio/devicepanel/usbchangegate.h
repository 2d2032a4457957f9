#pragma once

#include "studio_devicepanel_global.h"

// The hold-back and replay of USB change notices, apart from where the notices come from:
// every relevant notice is an arrival for the device kit; the change for the device list
// passes only while enabled, and what was held back is replayed once as one arrival.

#include <QString>

class STUDIO_DEVICEPANEL_TEST_EXPORT UsbChangeGate
{
public:
    static constexpr int kRescanDelayMs = 2000;

    struct Notice
    {
        bool arrival = false; // signal_DeviceArrival is due
        bool change = false; // signal_DeviceChange is due
        bool add = false;
        bool remove = false;
        QString path; // lower-cased
        int delayMs = kRescanDelayMs;
    };

    // One notice of the platform layer. A path that names neither a HID nor a USB device
    // (after lower-casing) is no notice at all.
    Notice notify(bool add, bool remove, const QString &path);
    // change is true when a held-back notice is replayed: add, no remove, empty path.
    Notice setEnable(bool enable);

    bool isEnabled() const { return m_enabled; }
    bool isPending() const { return m_pending; }

private:
    bool m_enabled = true;
    bool m_pending = false;
};
