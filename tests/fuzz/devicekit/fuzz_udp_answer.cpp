// Discovery answers as they come off the network: acceptance, pairs, Base/Gun keys, results.
#include "vxudpprotocol.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray d(reinterpret_cast<const char *>(data), int(size));
    VXUdpProtocol::Answer a;
    if (VXUdpProtocol::acceptAnswer(d, a)) {
        int r = 0;
        VXUdpProtocol::requestResult(a, r);
        if (a.deviceId.isEmpty())
            __builtin_trap(); // accepted answers always carry an id
    }
    VXUdpProtocol::isValidGroupText(QString::fromLatin1(d));
    return 0;
}
