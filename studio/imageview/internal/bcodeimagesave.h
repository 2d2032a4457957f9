#pragma once

#include "studio_imageview_global.h"

// Names, formats and the free-space rule of the images the view saves on its own.

#include <QDateTime>
#include <QString>

namespace imagesave {

// "imageFileType": "0" ".jpg", "1" ".bmp", "2" ".png", "3" ".tiff"; anything else none.
STUDIO_IMAGEVIEW_TEST_EXPORT QString extension(const QString &fileType);
// "imageQuality" choice to JPEG quality: 0 30, 1 60, 2 90, 3 60, 4 100, else 60.
STUDIO_IMAGEVIEW_TEST_EXPORT int jpegQuality(int choice);
// The nine-digit number of a file name from a 32-bit random value.
STUDIO_IMAGEVIEW_TEST_EXPORT int nameNumber(quint32 random);
// Decoded text fit for one file-name part: cut to 50 characters and to 240 minus the length
// of the path before it, never inside a surrogate pair; control characters, 127, the
// characters no file name holds and ".." become "#". Empty when nothing is left.
STUDIO_IMAGEVIEW_TEST_EXPORT QString codeForFileName(const QString &code, int pathLength);
// folder (ending in "/") + "yyyy-MM-dd_HH-mm-ss_NNNNNNNNN" [+ "_barcode_" + code] + extension.
STUDIO_IMAGEVIEW_TEST_EXPORT QString imagePath(const QString &folder, const QString &fileType,
    const QString &code, const QDateTime &now, quint32 random);
// The free-space rule: whether an image may be written to path.
STUDIO_IMAGEVIEW_TEST_EXPORT bool saveAllowed(const QString &path);

} // namespace imagesave
