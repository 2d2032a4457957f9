// Local image files as a user loads them for decoding: bytes as a bitmap file, or as the
// pixels of an image of a size and format taken from the input, converted for a device of
// a size and image format taken from the input. The raw image is empty, or exactly the
// reported size's w x h bytes (w x h x 3 / 2 for the YUV form).
#include "localimagedecode.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void check(const QByteArray &raw, QSize size, bool yuvPossible)
{
    if (raw.isEmpty())
        return;
    if (!size.isValid() || size.isEmpty() || size.width() > localimage::kMaxSide || size.height() > localimage::kMaxSide)
        abort();
    const qint64 grey = qint64(size.width()) * size.height();
    if (raw.size() != grey && !(yuvPossible && raw.size() == grey * 3 / 2))
        abort();
}

QString scratchFile()
{
    static QTemporaryDir dir;
    return dir.path() + QStringLiteral("/input.bmp");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // Devices up to 255 x 255 keep one run of the canvas path cheap.
    const QSize device(data[1], data[2]);
    const int deviceFormat = data[3] % 3;
    const QByteArray rest(reinterpret_cast<const char *>(data + 4), int(size - 4));
    QSize out(-1, -1);
    if (data[0] & 1) {
        QFile file(scratchFile());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(rest) != rest.size())
            return 0;
        file.close();
        QImage shown;
        const QByteArray raw = localimage::convertFile(file.fileName(), device, deviceFormat, out, &shown);
        check(raw, out, true);
        if (!raw.isEmpty() && shown.size() != out)
            abort(); // the view shows what the decoder gets
        return 0;
    }
    // Pixels: byte 0 picks the format and the depth the file had, the next two the size.
    if (rest.size() < 2)
        return 0;
    static const QImage::Format formats[] = {QImage::Format_Grayscale8, QImage::Format_RGB888,
                                             QImage::Format_RGB32, QImage::Format_Indexed8};
    const QImage::Format format = formats[(data[0] >> 1) % 4];
    const int depth = (data[0] >> 3) % 2 ? 24 : ((data[0] >> 4) % 2 ? 32 : 8);
    const int w = quint8(rest[0]) % 64 + 1, h = quint8(rest[1]) % 64 + 1;
    QImage image(w, h, format);
    if (format == QImage::Format_Indexed8) {
        QVector<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, 255 - i, i / 2));
        image.setColorTable(table);
    }
    const QByteArray pixels = rest.mid(2);
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.bytesPerLine(); ++x)
            line[x] = pixels.isEmpty() ? uchar(x + y) : uchar(pixels[(y * image.bytesPerLine() + x) % pixels.size()]);
    }
    const QByteArray raw = localimage::convertImage(image, depth, device, deviceFormat, out);
    check(raw, out, depth == 24);
    if (raw.isEmpty())
        abort(); // a valid image always converts
    return 0;
}
