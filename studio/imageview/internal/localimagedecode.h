#pragma once

#include "studio_imageview_global.h"
// Turning a local image file into the raw pixels a reader's decoder takes.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace localimage {

// Files larger than this on either side are refused before they are read.
constexpr int kMaxSide = 8192;

// Grey of one pixel as the reader's core computes it.
inline int grey(QRgb c) { return (77 * qRed(c) + 151 * qGreen(c) + 28 * qBlue(c)) >> 8; }

// The raw image for the decoder: exactly w x h grey bytes, rows top-down (deviceFormat other
// than 1, 8-bit sources, or a size other than the device's: then centred on a black canvas of
// the device size, cut when larger); or, for a 24-bit source of the device size with
// deviceFormat 1, the Y plane and interleaved U, V (w x h x 3 / 2 bytes). 8-bit sources keep
// their own size. `size` receives the size of the raw image; empty (size 0 x 0) when the image
// is null or too large.
STUDIO_IMAGEVIEW_TEST_EXPORT QByteArray convertImage(
    const QImage &image, int sourceDepth, QSize deviceSize, int deviceFormat, QSize &size);

// The same from a file: only bitmaps ("bmp"), size checked before the pixels are read;
// `shown` receives the image as the view shows it (the canvas for a fitted image).
STUDIO_IMAGEVIEW_TEST_EXPORT QByteArray convertFile(
    const QString &path, QSize deviceSize, int deviceFormat, QSize &size, QImage *shown = nullptr);

} // namespace localimage
