/*
 * Gives the reader controls short ways to reach the current device, show a translated toast and
 * encode text as hex.
 */
#include "vxreaderdevice.h"

#include "vxcurrentdevice.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"

QPointer<VXDeviceConnector> VXReaderDevice::connector(QString *context)
{
    return VXCurrentDevice::connector(context);
}

QPointer<VXDeviceCommand> VXReaderDevice::command(QString *context)
{
    // The connector is tested first, so a missing one gives a null command instead of a crash.
    const QPointer<VXDeviceConnector> c = connector(context);
    return c ? c->command() : QPointer<VXDeviceCommand>();
}

void VXReaderDevice::toast(const QString &textKey)
{
    VXNotifier::toast(VXI18nUtil::translate(textKey), 3000, 12, -1, -1);
}

// "A1" becomes "4131", and a character outside ASCII gives several pairs: "é" becomes "C3A9".
QString VXReaderDevice::utf8Hex(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}
