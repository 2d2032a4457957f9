#pragma once

#include <QColor>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

// Solid-colour pictures written to a temporary folder, so state icons and images can be
// told apart by one pixel.
class TestPictures
{
public:
    QString make(const QString &name, const QColor &color, QSize size = QSize(16, 16))
    {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(color);
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        img.save(path);
        return path;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Colour in the middle of an icon (an invalid colour for a null icon).
inline QColor iconColor(const QIcon &icon)
{
    if (icon.isNull())
        return QColor();
    const QImage img = icon.pixmap(16, 16).toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

inline QImage grabImage(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}
