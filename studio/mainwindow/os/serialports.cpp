#include "os/serialports.h"

#include "vxds.h"

#include <QPair>
#include <QRegularExpression>

#include <vector>

QList<SerialPortEntry> serialPorts()
{
    // A machine has few ports; the table grows when it fills anyway.
    std::vector<SerialSettings> ports(64);
    int count = 0;
    for (;;) {
        count = vxds_enum_serial_ports(ports.data(), int(ports.size()));
        if (count < int(ports.size()) || ports.size() >= 65536)
            break;
        ports.resize(ports.size() * 4);
    }
    QList<SerialPortEntry> out;
    for (int i = 0; i < count; ++i) {
        SerialPortEntry e;
        e.number = ports[size_t(i)].port;
        e.kind = ports[size_t(i)].kind;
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
    static const QRegularExpression re(QStringLiteral("^COM([1-9][0-9]{0,4})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name.trimmed());
    if (!m.hasMatch())
        return 0;
    const int n = m.captured(1).toInt();
    return n <= 65535 ? n : 0;
}

QList<QPair<QString, int>> serialStopBitChoices()
{
    return {{QStringLiteral("1"), 0}, {QStringLiteral("2"), 2}};
}
