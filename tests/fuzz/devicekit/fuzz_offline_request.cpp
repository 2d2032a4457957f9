// Request bytes against the offline store of the sample reader.
#include "vxofflineadaptor.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static VXOffLineAdaptor *adaptor = [] {
        auto *a = new VXOffLineAdaptor;
        const QString dir = QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/");
        a->loadConfig(dir + "offline/VXSample.xml", dir + "offLineCfg.xml");
        return a;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    adaptor->write(bytes);
    // The same body as a well-formed request, so the answering paths see every input.
    adaptor->write(QByteArray("\x7e\x01" "0000#", 7) + bytes + ";\x03");
    QByteArray out;
    adaptor->read_ex(out, 0, 0, 0, nullptr);
    return 0;
}
