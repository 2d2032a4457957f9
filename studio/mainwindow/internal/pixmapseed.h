#pragma once
#include "studio_mainwindow_global.h"

#include <QPixmap>
#include <QString>

// Decodes an image file by its own format and leaves it in the pixmap cache where a
// file pixmap (a style sheet's image among them) is looked for before it is decoded.
// Qt's loader guesses a file's format by asking every image plugin first, which loads all
// of them; the first window's images are found here and load none. Returns the cached
// pixmap, a null one when the file cannot be read.
STUDIO_MAINWINDOW_TEST_EXPORT QPixmap seedPixmapCache(const QString &path);
