#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

// Raw device frames to BMP files and back, and the checks on image files and bytes.
// Sizes are 64-bit and every buffer comes with its size: nothing reads past an array.

int bmpPaletteHeaderSize();
// Stride of a BMP pixel row: padded to a multiple of 4 bytes.
qint64 bmpStride(qint64 width, int bitsPerPixel);

bool buildGray8BmpHeader(uchar *header, int width, int height, qint64 size, int bitsPerPixel = 8);
bool setBmpHeaderSizes(uchar *header, int width, int height, qint64 size, int bitsPerPixel = 8);
bool appendGray8BmpHeader(int width, int height, qint64 size, QByteArray &out,
                          int bitsPerPixel = 8);
bool toBmpRowOrder(QByteArray &pixels, int width, int height, qint64 size, int bitsPerPixel = 8);

// Minimum size of a semi-planar 4:2:0 frame of width x height.
qint64 yuv420FrameSize(int width, int height);
// False (and nothing written) when a buffer is missing or too small for the sizes.
bool yuv420ToRgb24(int width, int height, const uchar *yuv, qint64 yuvSize, uchar *out,
                   qint64 outSize);
bool yuv420ToRgb24Ex(int width, int height, const uchar *yuv, qint64 yuvSize, uchar *out,
                     qint64 outSize, bool bt709, bool blueFirst, bool vBeforeU, bool flip);
bool yuv420ToBmp(const QByteArray &yuv, int width, int rows, QByteArray &out);
int rgb24ToYuv420(int width, int height, const uchar *rgb, uchar *y, uchar *u, uchar *v,
                  bool topDown);
QByteArray rgb24ToGray8(const QByteArray &pixels, int width, int height, int bitsPerPixel);
QPixmap centerOnBlackCanvas(const QPixmap &pixmap, int width, int height);

QByteArray readBmpFile(const QString &path, int &width, int &height);
// The same reader over bytes already in memory.
QByteArray readBmpBytes(const QByteArray &file, int &width, int &height);
int readImageBitDepth(const QString &path);

// The plain evaluation of the conversion for one pixel (reference for the fast path).
void yuvPixelReference(int y, int u, int v, bool bt709, uchar rgb[3]);
