/*
 * Produces the bytes a decoder takes, from a picture in memory or from a bitmap file. convertFile
 * checks the format, the sides and the header's bit count, then hands the picture to convertImage,
 * which chooses the layout: grey bytes from greyBytes, or Y with interleaved U and V from
 * nv12Bytes. Both helpers expect RGB888 input. Every refusal returns an empty array with `size`
 * invalid, so callers need to test just one of them.
 */
#include "localimagedecode.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace localimage {

namespace {
QByteArray greyBytes(const QImage &rgb)
{
    // The weights add up to 256, so the shift by 8 keeps the full range: white gives 255 * 256 >>
    // 8 = 255. Each row is fetched anew because scan lines are padded to four bytes.
    const int w = rgb.width(), h = rgb.height();
    QByteArray out(w * h, Qt::Uninitialized);
    char *dst = out.data();
    for (int y = 0; y < h; ++y) {
        const uchar *row = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x, row += 3)
            *dst++ = char((77 * row[0] + 151 * row[1] + 28 * row[2]) >> 8);
    }
    return out;
}

// BT.601 studio range, as common converters compute it; U and V sampled at the top-left
// pixel of each 2 x 2 block, as those converters do (a mean would differ from them by up to
// 15 on noisy pictures).
QByteArray nv12Bytes(const QImage &rgb)
{
    // Both sides must be even. At 3 x 2 the buffer would have 9 bytes, while 6 Y bytes and two U,
    // V pairs need 10.
    const int w = rgb.width(), h = rgb.height();
    QByteArray out(w * h * 3 / 2, Qt::Uninitialized);
    uchar *yPlane = reinterpret_cast<uchar *>(out.data());
    uchar *uv = yPlane + w * h;
    for (int y = 0; y < h; ++y) {
        const uchar *row = rgb.constScanLine(y);
        uchar *dst = yPlane + y * w;
        for (int x = 0; x < w; ++x, row += 3)
            dst[x] = uchar(((66 * row[0] + 129 * row[1] + 25 * row[2] + 128) >> 8) + 16);
        if (y % 2)
            continue;
        row = rgb.constScanLine(y);
        for (int x = 0; x < w; x += 2, row += 6) {
            const int r = row[0], g = row[1], b = row[2];
            *uv++ = uchar(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            *uv++ = uchar(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
    return out;
}
} // namespace

QByteArray convertImage(const QImage &image, int sourceDepth, QSize deviceSize, int deviceFormat, QSize &size)
{
    size = QSize();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return QByteArray();
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // A fitted picture is grey even with deviceFormat 1. Each axis is placed on its own: 600
    // pixels on a 640 canvas start at 20, while a longer side starts at 0 and loses its right or
    // bottom end.
    if (sourceDepth > 8 && deviceSize.isValid() && !deviceSize.isEmpty() && image.size() != deviceSize) {
        if (deviceSize.width() > kMaxSide || deviceSize.height() > kMaxSide)
            return QByteArray();
        QImage canvas(deviceSize, QImage::Format_RGB888);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        p.drawImage(QPoint(qMax(0, (deviceSize.width() - image.width()) / 2),
                           qMax(0, (deviceSize.height() - image.height()) / 2)),
                    rgb);
        p.end();
        rgb = canvas;
        size = deviceSize;
        return greyBytes(rgb);
    }
    size = rgb.size();
    const bool yuv = sourceDepth == 24 && deviceFormat == 1 && rgb.width() % 2 == 0 && rgb.height() % 2 == 0;
    return yuv ? nv12Bytes(rgb) : greyBytes(rgb);
}

QByteArray convertFile(const QString &path, QSize deviceSize, int deviceFormat, QSize &size, QImage *shown)
{
    size = QSize();
    QImageReader reader(path);
    if (!reader.canRead() || reader.format().toLower() != "bmp")
        return QByteArray();
    const QSize fileSize = reader.size();
    if (!fileSize.isValid() || fileSize.width() > kMaxSide || fileSize.height() > kMaxSide)
        return QByteArray();
    const QImage image = reader.read();
    if (image.isNull())
        return QByteArray();
    // The file's own bit count (Qt reads 24-bit files as 32-bit images, small palettes as 8-bit).
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(30);
    if (head.size() < 30 || !head.startsWith("BM"))
        return QByteArray();
    const int bitCount = quint8(head.at(28)) | (quint8(head.at(29)) << 8);
    // Palettes of 1 or 4 bits count as 8, so such pictures keep their size; 16 bits stays 16 and
    // is refused below.
    const int depth = bitCount <= 8 ? 8 : bitCount;
    if (depth != 8 && depth != 24 && depth != 32)
        return QByteArray();
    const QByteArray raw = convertImage(image, depth, deviceSize, deviceFormat, size);
    if (shown && !raw.isEmpty()) {
        if (size == image.size()) {
            *shown = image;
        } else {
            *shown = QImage(size, QImage::Format_RGB32);
            shown->fill(Qt::black);
            // Uses the same offsets as convertImage, so a position in the raw image is the same
            // position in the picture shown.
            QPainter p(shown);
            p.drawImage(QPoint(qMax(0, (size.width() - image.width()) / 2), qMax(0, (size.height() - image.height()) / 2)),
                        image);
        }
    }
    return raw;
}

} // namespace localimage
