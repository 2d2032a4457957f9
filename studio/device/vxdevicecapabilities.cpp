// What a device offers, asked once and remembered.
#include "vxdevicecapabilities.h"

#include "configlib.h"
#include "vxdevicecommandthread.h"
#include "vxdeviceconnector.h"
#include "vxdevicekit.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxmodellink.h"

bool VXDeviceCapabilities::isSupportMPCADD()
{
    // A negative value means not asked yet; 0 and 1 are remembered answers, as in the other
    // yes-or-no checks here.
    if (m_capMPCADD < 0)
        m_capMPCADD = m_values.isCmdSupported(QStringLiteral("MPCADD")) ? 1 : 0;
    return m_capMPCADD == 1;
}

bool VXDeviceCapabilities::isSupportMPCQL0()
{
    // Only the text 0 means no; any other text, an empty one included, counts as support.
    if (m_capMPCQL0 < 0)
        m_capMPCQL0 = m_values.getOriginalValueString(QStringLiteral("MPCQL0")) != QLatin1String("0") ? 1 : 0;
    return m_capMPCQL0 == 1;
}

bool VXDeviceCapabilities::hasDBGCNT()
{
    if (m_capDBGCNT < 0)
        m_capDBGCNT = m_values.isCmdSupported(QStringLiteral("DBGCNT")) ? 1 : 0;
    return m_capDBGCNT == 1;
}

void VXDeviceCapabilities::requestStatistics(bool reset)
{
    // Does nothing when the device lacks the command or there is no command thread.
    if (hasDBGCNT() && m_link.commandThread())
        m_link.commandThread()->requestStatistics(reset);
}

bool VXDeviceCapabilities::isComType0()
{
    if (m_capComType0 < 0)
        m_capComType0 = m_link.connector()
                && m_link.connector()->deviceInfo(QStringLiteral("COM Type")) == QLatin1String("0")
            ? 1
            : 0;
    return m_capComType0 == 1;
}

bool VXDeviceCapabilities::isSupportGetImage()
{
    if (m_capImage >= 0)
        return m_capImage == 1;
    const auto info = [this](const char *key) {
        return m_link.connector() ? m_link.connector()->deviceInfo(QLatin1String(key)) : QString();
    };
    // isOffline() comes first and is true without a connector; the empty texts info() returns in
    // that case would pass the comparisons that follow.
    bool supported = !isOffline() && m_values.isCmdSupported(QStringLiteral("IMGGET")) && !isComType0()
        && info("TranCode") != QLatin1String("1") && info("Device Type") != QLatin1String("USB Device")
        && info("Base Som") != QLatin1String("1") && info("Base Ip Address").isEmpty();
    m_capImage = supported ? 1 : 0;
    return supported;
}

bool VXDeviceCapabilities::isOffline() const
{
    return !m_link.connector() || m_link.connector()->isOffLine();
}

bool VXDeviceCapabilities::isDeviceRemoved() const
{
    // Without a connector the device counts as offline but not as removed.
    return m_link.connector() && VXDeviceKit::Instance()->isDeviceRemove(m_link.connector()->deviceId());
}

bool VXDeviceCapabilities::isCmdInConfigLib(const QString &cmd)
{
    // The empty check has to come before first(), which needs a list with an entry. Only the first
    // library is asked for the key.
    return isSupportMPCADD() && !m_journal.configLibs().isEmpty() && m_journal.configLibs().first()->hasKey(cmd);
}

int VXDeviceCapabilities::incqfeLevel()
{
    if (m_incqfe < 0) {
        const QString text = m_values.getOriginalValueString(QStringLiteral("INCQFE"));
        // Texts other than 1 and 2 give level 0, so 3 does as well.
        m_incqfe = text == QLatin1String("1") ? 1 : text == QLatin1String("2") ? 2 : 0;
    }
    return m_incqfe;
}

