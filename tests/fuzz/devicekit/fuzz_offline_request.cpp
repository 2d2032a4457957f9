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
    // The demo camera: length-framed camera commands and the pushes after a run.
    static VXOffLineAdaptor *camera = [] {
        auto *a = new VXOffLineAdaptor;
        const QString dir = QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/");
        a->loadConfig(dir + "offline/VXS-VC200.xml", dir + "offLineCfg.xml");
        return a;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    camera->write(bytes);
    QByteArray framed("\x7e\x07", 2);
    const QByteArray text = "#" + bytes;
    for (int i = 0; i < 4; ++i)
        framed += char((quint32(text.size() + 2) >> (8 * i)) & 0xff);
    camera->write(framed + text + ";\x03");
    QByteArray answers;
    camera->read_ex(answers, 0, 0, 0, nullptr);
    adaptor->write(bytes);
    // The same body as a well-formed request, so the answering paths see every input.
    adaptor->write(QByteArray("\x7e\x01" "0000#", 7) + bytes + ";\x03");
    QByteArray out;
    adaptor->read_ex(out, 0, 0, 0, nullptr);
    return 0;
}
