// Identification answers of a serial or USB reader: the five replies of one identification
// (separated by a 0x00 byte in the input) and the key-value lines inside them.
#include "vxserialportdeviceenum.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray d(reinterpret_cast<const char *>(data), int(size));
    VXDeviceInfoMap lines;
    VXReadKeyValueLines(d, lines);

    const QList<QByteArray> replies = d.split('\0');
    int next = 0;
    VXDeviceInfoMap info;
    const bool ok = VXQueryDeviceInfo(
        [&](const QByteArray &, QByteArray &reply) {
            if (next >= replies.size())
                return -2;
            reply = replies.at(next++);
            return 0;
        },
        info);
    if (ok) {
        const QString state = info.value(QStringLiteral("BaseState"));
        if (state != QLatin1String("0") && state != QLatin1String("1")
            && state != QLatin1String("2"))
            __builtin_trap();
    }
    const int net = int(info.contains(QStringLiteral("NETDEN")))
        + info.contains(QStringLiteral("NETLPA")) + info.contains(QStringLiteral("NETSMK"))
        + info.contains(QStringLiteral("NETGIP"));
    if (net != 0 && net != 4)
        __builtin_trap(); // the network values come all together or not at all
    return 0;
}
