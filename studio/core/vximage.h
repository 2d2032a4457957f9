#pragma once
#include "studio_core_global.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

// Raw device frames to BMP files and back, and the checks on image files and bytes.
// Sizes are 64-bit and every buffer comes with its size: nothing reads past an array.

STUDIO_CORE_TEST_EXPORT int bmpPaletteHeaderSize();
// Stride of a BMP pixel row: padded to a multiple of 4 bytes.
STUDIO_CORE_EXPORT qint64 bmpStride(qint64 width, int bitsPerPixel);

STUDIO_CORE_TEST_EXPORT bool buildGray8BmpHeader(uchar *header, int width, int height, qint64 size, int bitsPerPixel = 8);
STUDIO_CORE_TEST_EXPORT bool setBmpHeaderSizes(uchar *header, int width, int height, qint64 size, int bitsPerPixel = 8);
STUDIO_CORE_EXPORT bool appendGray8BmpHeader(int width, int height, qint64 size, QByteArray &out,
                          int bitsPerPixel = 8);
STUDIO_CORE_EXPORT bool toBmpRowOrder(QByteArray &pixels, int width, int height, qint64 size, int bitsPerPixel = 8);

// Minimum size of a semi-planar 4:2:0 frame of width x height.
STUDIO_CORE_TEST_EXPORT qint64 yuv420FrameSize(int width, int height);
// False (and nothing written) when a buffer is missing or too small for the sizes.
STUDIO_CORE_TEST_EXPORT bool yuv420ToRgb24(int width, int height, const uchar *yuv, qint64 yuvSize, uchar *out,
                   qint64 outSize);
STUDIO_CORE_TEST_EXPORT bool yuv420ToRgb24Ex(int width, int height, const uchar *yuv, qint64 yuvSize, uchar *out,
                     qint64 outSize, bool bt709, bool blueFirst, bool vBeforeU, bool flip);
STUDIO_CORE_EXPORT bool yuv420ToBmp(const QByteArray &yuv, int width, int rows, QByteArray &out);
STUDIO_CORE_TEST_EXPORT int rgb24ToYuv420(int width, int height, const uchar *rgb, uchar *y, uchar *u, uchar *v,
                  bool topDown);
STUDIO_CORE_TEST_EXPORT QByteArray rgb24ToGray8(const QByteArray &pixels, int width, int height, int bitsPerPixel);
STUDIO_CORE_TEST_EXPORT QPixmap centerOnBlackCanvas(const QPixmap &pixmap, int width, int height);

// An image file's picture, as QImage::fromData gives it; the plain 24-bit bitmaps the colour
// frames arrive as are read directly, at a fraction of the generic reader's cost. A bitmap
// whose header claims more than MaxDecodedPixels gives a null image.
constexpr qint64 MaxDecodedPixels = qint64(8192) * 8192;
STUDIO_CORE_EXPORT QImage decodeImageFile(const QByteArray &file);
// The same, a JPEG written into the pixels of reuse when nothing else holds them and they
// have the picture's size and format (reuse is then left null); otherwise as above.
STUDIO_CORE_EXPORT QImage decodeImageFile(const QByteArray &file, QImage *reuse);

// The pixmap QPixmap::fromImage makes of a picture; a grey frame (8 bits with the grey
// palette) is expanded to 32 bits directly, without the generic palette conversion.
STUDIO_CORE_EXPORT QPixmap pixmapOfImage(const QImage &image);

STUDIO_CORE_TEST_EXPORT QByteArray readBmpFile(const QString &path, int &width, int &height);
// The same reader over bytes already in memory.
STUDIO_CORE_TEST_EXPORT QByteArray readBmpBytes(const QByteArray &file, int &width, int &height);
STUDIO_CORE_TEST_EXPORT int readImageBitDepth(const QString &path);

// Whether colour frames may take the vector path where the processor has it (the tables
// otherwise); gives the setting before.
STUDIO_CORE_TEST_EXPORT bool setYuvVectorPath(bool allowed);

// The plain evaluation of the conversion for one pixel (reference for the fast path).
STUDIO_CORE_TEST_EXPORT void yuvPixelReference(int y, int u, int v, bool bt709, uchar rgb[3]);
