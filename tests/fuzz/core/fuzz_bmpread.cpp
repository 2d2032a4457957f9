// BMP files as the studio reads them (the file reader wraps this one).
#include "vximage.h"
#include "vxuihelper.h"

#include <QImage>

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
    // The direct reader of colour frames gives the picture the generic reader gives.
    const QImage direct = decodeImageFile(file);
    const QImage generic = QImage::fromData(file);
    if (direct.size() != generic.size() || direct.format() != generic.format())
        std::abort();
    return 0;
}
