#include "pixmapseed.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

namespace {
// Each byte of the value, lowest first, as two hex digits, lower nibble first: how the
// file pixmap loader writes the numbers of its cache key.
template <typename T>
void appendHex(QString &key, T value)
{
    static const char digits[] = "0123456789abcdef";
    for (uint i = 0; i < sizeof(T); ++i) {
        const uchar byte = uchar(quint64(value) >> (8 * i));
        key += QLatin1Char(digits[byte & 0xf]);
        key += QLatin1Char(digits[byte >> 4]);
    }
}

// The key QPixmap::load() looks the file up under: path, modification time, size and the
// pixmap type (a plain pixmap, 0).
QString fileCacheKey(const QFileInfo &info)
{
    QString key = QLatin1String("qt_pixmap") + info.absoluteFilePath();
    appendHex(key, uint(info.lastModified().toSecsSinceEpoch()));
    appendHex(key, quint64(info.size()));
    appendHex(key, uint(0));
    return key;
}
} // namespace

QPixmap seedPixmapCache(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray format = info.suffix().toLower().toLatin1();
    QFile file(path);
    if (format.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QPixmap();
    // Told the format and not to guess: no plugin is asked.
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    const QPixmap pixmap = QPixmap::fromImageReader(&reader);
    if (!pixmap.isNull())
        QPixmapCache::insert(fileCacheKey(info), pixmap);
    return pixmap;
}
