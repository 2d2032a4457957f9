/*
 * Lists the serial ports the device kit reports under COM names and turns such a name back into
 * its number.
 */
#include "os/serialports.h"

#include "vxdevicekit.h"

#include <QPair>
#include <QRegularExpression>

QList<SerialPortEntry> serialPorts()
{
    QList<SerialPortEntry> out;
    for (const VXSerialPortInfo &port : VXDeviceKit::serialPorts()) {
        SerialPortEntry e;
        e.number = port.number;
        e.kind = port.kind;
        e.name = QStringLiteral("COM%1").arg(e.number);
        out.append(e);
    }
    return out;
}

QStringList serialPortNames()
{
    QStringList names;
    for (const SerialPortEntry &e : serialPorts())
        names.append(e.name);
    return names;
}

int serialPortNumber(const QString &name)
{
    // At most five digits without a leading zero, so toInt cannot overflow. " com12 " gives 12,
    // while "COM0" and "COM03" give 0, the answer for no valid port.
    static const QRegularExpression re(QStringLiteral("^COM([1-9][0-9]{0,4})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name.trimmed());
    if (!m.hasMatch())
        return 0;
    const int n = m.captured(1).toInt();
    // Five digits still allow 99999, which is above 65535 and becomes 0.
    return n <= 65535 ? n : 0;
}

QList<QPair<QString, int>> serialStopBitChoices()
{
    // Label and value differ: "1" carries 0 and "2" carries 2, so pass on the value, not the
    // label.
    return {{QStringLiteral("1"), 0}, {QStringLiteral("2"), 2}};
}
