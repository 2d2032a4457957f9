/*
 * Decides which signals a notice is due, from the enabled state and a single pending flag.
 */
#include "usbchangegate.h"

UsbChangeGate::Notice UsbChangeGate::notify(bool add, bool remove, const QString &path)
{
    Notice n;
    const QString lower = path.toLower();
    if (lower.isEmpty()
        || (!lower.contains(QLatin1String("hid")) && !lower.contains(QLatin1String("usb"))))
        return n;
    n.arrival = true;
    n.add = add;
    n.remove = remove;
    n.path = lower;
    m_pending = true;
    if (m_enabled) {
        m_pending = false;
        n.change = true;
    }
    return n;
}

UsbChangeGate::Notice UsbChangeGate::setEnable(bool enable)
{
    Notice n;
    m_enabled = enable;
    // Three notices while disabled set one flag, so enabling yields one change; enabling again
    // yields none.
    if (enable && m_pending) {
        m_pending = false;
        n.change = true;
        n.add = true;
    }
    return n;
}
