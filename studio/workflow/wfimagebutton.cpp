/*
 * Draws a tool button as one centred picture, with no frame or text of its own. The constructor
 * gets the normal, hover and disabled pictures through the application-wide QPixmapCache, painting
 * picks one from the enabled and mouse state, and mouse enter and leave ask for the repaint that
 * swaps them.
 */
#include "wfimagebutton.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>

WFImageButton::WFImageButton(const QString &normal, const QString &hover, const QString &disabled, QWidget *parent)
    : QToolButton(parent), m_normal(picture(normal)), m_hover(picture(hover)), m_disabled(picture(disabled))
{
    setAttribute(Qt::WA_Hover);
}

QPixmap WFImageButton::picture(const QString &path)
{
    const QString key = QStringLiteral("vx.wfbutton:") + path;
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(path);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QPixmap WFImageButton::picture(const QString &path, const QSize &size)
{
    const QString key = QStringLiteral("vx.wfbutton:%1|%2x%3").arg(path).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const QPixmap original = picture(path);
        // The picture is fitted inside size with its proportions kept: 100x50 asked for at 32x32
        // becomes 32x16. A null picture is passed on unscaled.
        pixmap = original.isNull() ? original : original.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QPixmap WFImageButton::currentPicture() const
{
    if (!isEnabled())
        return m_disabled;
    return underMouse() ? m_hover : m_normal;
}

void WFImageButton::paintEvent(QPaintEvent *)
{
    const QPixmap shown = currentPicture();
    if (shown.isNull())
        return;
    QPainter painter(this);
    // Pixmap sizes count device pixels, so a 64 pixel picture at ratio 2 takes 32 logical pixels
    // here.
    const QSize size = shown.size() / shown.devicePixelRatio();
    painter.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size, rect()), shown);
}

void WFImageButton::enterEvent(QEvent *event)
{
    QToolButton::enterEvent(event);
    update();
}

void WFImageButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    update();
}
