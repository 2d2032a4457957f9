#include "wfimagebutton.h"

#include <QHash>
#include <QPainter>
#include <QStyle>

WFImageButton::WFImageButton(const QString &normal, const QString &hover, const QString &disabled, QWidget *parent)
    : QToolButton(parent), m_normal(picture(normal)), m_hover(picture(hover)), m_disabled(picture(disabled))
{
    setAttribute(Qt::WA_Hover);
}

QPixmap WFImageButton::picture(const QString &path)
{
    // GUI thread only, as the buttons are.
    static QHash<QString, QPixmap> pictures;
    auto it = pictures.find(path);
    if (it == pictures.end())
        it = pictures.insert(path, QPixmap(path));
    return it.value();
}

QPixmap WFImageButton::picture(const QString &path, const QSize &size)
{
    static QHash<QString, QPixmap> scaled;
    const QString key = QStringLiteral("%1|%2x%3").arg(path).arg(size.width()).arg(size.height());
    auto it = scaled.find(key);
    if (it == scaled.end()) {
        const QPixmap original = picture(path);
        it = scaled.insert(key, original.isNull() ? original
                                                  : original.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return it.value();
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
