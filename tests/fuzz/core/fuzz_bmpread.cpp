// BMP files as the studio reads them (the file reader wraps this one).
#include "vximage.h"
#include "vxuihelper.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), int(size));
    int width = 0;
    int height = 0;
    const QByteArray pixels = readBmpBytes(file, width, height);
    if (!pixels.isEmpty()) {
        const qint64 stride = (qint64(width) * 3 + 3) / 4 * 4;
        if (pixels.size() != stride * qAbs(qint64(height)) || pixels.size() > file.size())
            std::abort();
    }
    VXUIHelper::imageTypeOf(file);
    // The direct reader of colour frames gives the picture Qt's bitmap reader gives. Bitmaps
    // only: every other image reader behind the generic call is not ours to fuzz here.
    // Qt's reader makes the whole picture a header declares before it reads a row, up to a GB
    // for a file of a few bytes; only pictures the fuzzer's memory holds are compared.
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const QSize declared = QImageReader(&buffer, "BMP").size();
    // A header claiming more than the product decodes is refused whole, before any reader.
    const auto *head = reinterpret_cast<const uchar *>(file.constData());
    if (file.size() >= 26 && file.startsWith("BM") && qFromLittleEndian<quint32>(head + 14) >= 40
        && qAbs(qint64(qFromLittleEndian<qint32>(head + 18))) * qAbs(qint64(qFromLittleEndian<qint32>(head + 22)))
               > MaxDecodedPixels) {
        if (!decodeImageFile(file).isNull())
            std::abort();
        return 0;
    }
    if (file.startsWith("BM") && qAbs(qint64(declared.width()) * declared.height()) <= 16 * 1024 * 1024) {
        const QImage direct = decodeImageFile(file);
        const QImage generic = QImage::fromData(file, "BMP");
        if (direct.size() != generic.size() || direct.format() != generic.format())
            std::abort();
    }
    return 0;
}
