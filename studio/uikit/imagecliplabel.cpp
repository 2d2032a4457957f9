#include "imagecliplabel.h"

#include "uikitlogging.h"

#include <QMouseEvent>
#include <QPainter>

ImageClipLabel::ImageClipLabel(QWidget *parent)
    : QLabel(parent)
    , m_pen(Qt::green, 2)
{
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
}

void ImageClipLabel::setImageData(const QByteArray &bytes, const QRect &initialClip)
{
    m_data = bytes;
    m_picture = QPixmap();
    // A truncated or foreign blob decodes to nothing; loadFromData then leaves it null.
    if (!bytes.isEmpty())
        m_picture.loadFromData(bytes);
    m_initialClip = initialClip;
    updateScaledImage();
}

void ImageClipLabel::setPickMode(bool on)
{
    m_pickMode = on;
    update();
}

void ImageClipLabel::setBottomWidget(QWidget *w)
{
    m_bottomWidget = w;
    placeBottomWidget();
}

void ImageClipLabel::updateScaledImage()
{
    const int pw = m_picture.width(), ph = m_picture.height();
    const int lw = width(), lh = height();
    if (m_picture.isNull() || pw <= 0 || ph <= 0 || lw <= 0 || lh <= 0) {
        // Nothing to fit: no picture, no image rectangle, the scale left alone.
        m_imageRect = QRect();
        m_shown = QPixmap();
        clear();
        return;
    }
    if (qint64(lh) * pw >= qint64(lw) * ph) {
        m_scale = double(lw) / pw;
        const int sh = int(m_scale * ph);
        m_imageRect = QRect(0, (lh - sh) / 2, lw, sh);
    } else {
        m_scale = double(lh) / ph;
        const int sw = int(m_scale * pw);
        m_imageRect = QRect((lw - sw) / 2, 0, sw, lh);
    }
    m_shown = m_picture.scaled(m_imageRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(m_shown);
    placeClipRect();
}

void ImageClipLabel::placeClipRect()
{
    if (m_initialClip.width() <= 0 || m_initialClip.height() <= 0)
        return;
    m_clipRect = QRect(m_imageRect.left() + int(m_initialClip.left() * m_scale),
                       m_imageRect.top() + int(m_initialClip.top() * m_scale),
                       int(m_initialClip.width() * m_scale),
                       int(m_initialClip.height() * m_scale));
}

void ImageClipLabel::placeBottomWidget()
{
    if (!m_bottomWidget)
        return;
    m_bottomWidget->move(x() + (width() - m_bottomWidget->width()) / 2,
                         height() - m_bottomWidget->height() - 10);
}

int ImageClipLabel::hitTest(const QPoint &pt) const
{
    const QRect &r = m_clipRect;
    const int cx = r.left() + r.width() / 2;
    const int cy = r.top() + r.height() / 2;
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    const struct {
        QPoint p;
        int region;
    } handles[] = {
        {{right, cy}, 5}, {{right, bottom}, 6}, {{cx, bottom}, 7}, {{r.left(), bottom}, 8},
        {{r.left(), cy}, 9}, {{r.left(), r.top()}, 2}, {{cx, r.top()}, 3}, {{right, r.top()}, 4},
    };
    for (const auto &h : handles) {
        if (2 * qAbs(pt.x() - h.p.x()) <= m_handleSize && 2 * qAbs(pt.y() - h.p.y()) <= m_handleSize)
            return h.region;
    }
    if (pt.x() > r.left() && pt.x() < right && pt.y() > r.top() && pt.y() < bottom)
        return 1;
    return 0;
}

void ImageClipLabel::updateCursor()
{
    if (m_region == 0)
        setCursor(Qt::ArrowCursor);
    else if (m_region == 1)
        setCursor(Qt::SizeAllCursor);
}

void ImageClipLabel::mousePressEvent(QMouseEvent *e)
{
    if (m_imageRect.isEmpty())
        return;
    const QPoint pos = e->pos();
    if (m_pickMode) {
        if (!m_imageRect.contains(pos))
            return;
        const QPoint pt(int((pos.x() - m_imageRect.left()) / m_scale),
                        int((pos.y() - m_imageRect.top()) / m_scale));
        emit mouseClick(pt);
        qCDebug(lcUiKit) << "ImageClipLabel::mousePressEvent()..." << pt << m_scale << pos;
        m_pickMode = false;
        update();
        return;
    }
    m_lastPoint = m_currentPoint = pos;
    m_pressed = true;
}

void ImageClipLabel::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
}

void ImageClipLabel::mouseMoveEvent(QMouseEvent *e)
{
    m_currentPoint = e->pos();
    if (!m_dragging) {
        m_region = hitTest(m_currentPoint);
        updateCursor();
    }
    if (!m_pressed || !m_imageRect.contains(m_currentPoint))
        return;
    int dx = m_currentPoint.x() - m_lastPoint.x();
    int dy = m_currentPoint.y() - m_lastPoint.y();
    m_lastPoint = m_currentPoint;
    m_dragging = true;
    if (m_region == 1) {
        const QRect &img = m_imageRect;
        const QRect &c = m_clipRect;
        // A step that would leave the picture is dropped for that axis, not clamped.
        if ((dx > 0 && c.left() + c.width() + dx > img.left() + img.width())
            || (dx < 0 && c.left() + dx < img.left()))
            dx = 0;
        if ((dy > 0 && c.top() + c.height() + dy > img.top() + img.height())
            || (dy < 0 && c.top() + dy < img.top()))
            dy = 0;
        m_clipRect.translate(dx, dy);
        emit clipImageChanged();
    }
    update();
}

void ImageClipLabel::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    QPainter p(this);
    p.setPen(m_pen);
    if (!m_clipRect.isNull())
        p.drawRect(m_clipRect);
    if (m_pickMode && !m_shown.isNull())
        p.drawRect(m_imageRect);
}

void ImageClipLabel::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    updateScaledImage();
    placeBottomWidget();
}
