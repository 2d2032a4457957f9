// Raw frames from cameras: the first four bytes give width and row count, the rest is
// the frame. Conversions refuse frames too small for their sizes.
#include "vximage.h"

#include <QtEndian>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const int width = qFromLittleEndian<quint16>(data) % 512;
    const int rows = qFromLittleEndian<quint16>(data + 2) % 768;
    const QByteArray frame(reinterpret_cast<const char *>(data + 4), int(size - 4));
    QByteArray bmp;
    yuv420ToBmp(frame, width, rows, bmp);
    const int height = 2 * (rows / 3);
    QByteArray rgb(qMax(0, width * height * 3), '\0');
    yuv420ToRgb24(width, height, reinterpret_cast<const uchar *>(frame.constData()), frame.size(),
                  reinterpret_cast<uchar *>(rgb.data()), rgb.size());
    QByteArray grey = frame;
    toBmpRowOrder(grey, width, height, qint64(width) * height);
    rgb24ToGray8(frame, width, height, 24);
    return 0;
}
