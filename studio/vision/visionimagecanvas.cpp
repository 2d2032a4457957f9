/*
 * Turns a result's JSON into marks keyed by result index and paints them over the camera image.
 * Setters only store state and call update(); the drawing happens later in paintEvent(). Painting
 * and mouse tracking both take their geometry from imageRect(), which keeps picture, marks and
 * reported pixel aligned at any zoom. Marks are held in image pixels, so pen, font and cross sizes
 * are divided by the scale to keep their size on screen.
 */
#include "visionimagecanvas.h"

#include "vxjson.h"

#include <QJsonArray>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

VisionImageCanvas::VisionImageCanvas(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the hover readout
    // would stop.
    setMouseTracking(true);
    // Qt skips erasing the background, so paintEvent() has to fill the whole widget before it can
    // return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(100, 80);
}

void VisionImageCanvas::parseResultElements(const QByteArray &json, VisionRunMarks *marks)
{
    if (!marks || json.isEmpty())
        return;
    const QJsonObject root = jsonObjectFromBytes(json);
    const QJsonArray positions = jsonArrayOf(root, QStringLiteral("position"));
    // The key is the array index as text: the third position gets "2". A position without typed
    // elements adds no key.
    for (int i = 0; i < positions.size(); ++i) {
        QVector<VisionRunMark> list;
        for (const QJsonValue &v : positions.at(i).toObject().value(QStringLiteral("elements")).toArray()) {
            const QJsonObject e = v.toObject();
            QString type = e.value(QStringLiteral("type")).toString();
            if (type.isEmpty())
                continue;
            // drawMark() knows text only under this name and would skip a mark still typed "text".
            if (type == QLatin1String("text"))
                type = QStringLiteral("zqkit_text");
            list.append(VisionRunMark{e.value(QStringLiteral("id")).toString(), type, jsonObjectToBytes(e), true});
        }
        if (!list.isEmpty())
            marks->insert(QString::number(i), list);
    }
}

void VisionImageCanvas::setImageData(const QByteArray &bytes, const VisionRunMarks &marks)
{
    // Bytes that don't decode leave a null image, which replaces the old one: the view turns black
    // and showResult() returns false.
    QImage image;
    image.loadFromData(bytes);
    m_image = image;
    m_marks = marks;
    update();
}

void VisionImageCanvas::setImage(const QImage &image, const VisionRunMarks &marks)
{
    m_image = image;
    m_marks = marks;
    update();
}

bool VisionImageCanvas::showResult(const VisionRunMarks &marks)
{
    // With no picture to draw over, the stored marks stay as they were and the caller learns it
    // from false.
    if (m_image.isNull())
        return false;
    m_marks = marks;
    update();
    return true;
}

void VisionImageCanvas::zoom(int mode)
{
    // Zooming out of fit starts from the scale in view, so the first step doesn't jump: a 2000
    // pixel image shown 800 wide is at 0.4 and zooms in to 0.44. Without an image this gives 0,
    // which is fit again.
    const double current = m_scale > 0 ? m_scale : (imageRect().width() / qMax(1, m_image.width()));
    switch (mode) {
    case 1:
        m_scale = current * 1.1;
        break;
    case 2:
        m_scale = current * 0.9;
        break;
    case 4:
        m_scale = 1.0;
        break;
    default:
        m_scale = 0;
        break;
    }
    update();
}

void VisionImageCanvas::clearImage()
{
    m_image = QImage();
    m_marks.clear();
    update();
}

void VisionImageCanvas::setVisibleMarkIds(const QStringList &ids)
{
    m_visibleIds = ids;
    update();
}

void VisionImageCanvas::setLook(const Look &look)
{
    m_look = look;
    update();
}

QRectF VisionImageCanvas::imageRect() const
{
    if (m_image.isNull())
        return QRectF();
    QSizeF size = m_image.size();
    if (m_scale > 0)
        size *= m_scale;
    else
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    // An image larger than the widget gets a negative origin and is cropped evenly: 1000 wide in
    // an 800 wide widget starts at -100.
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

namespace {

QVector<QPointF> pointsOf(const QJsonObject &e)
{
    QVector<QPointF> points;
    for (const QJsonValue &v : e.value(QStringLiteral("points")).toArray()) {
        const QJsonArray pair = v.toArray();
        // Malformed entries are dropped, which can leave drawMark() with too few points for the
        // shape.
        if (pair.size() == 2)
            points.append(QPointF(pair.at(0).toDouble(), pair.at(1).toDouble()));
    }
    return points;
}

QColor styleColor(const QJsonObject &e)
{
    const QJsonObject style = e.value(QStringLiteral("style")).toObject();
    QColor c(style.value(QStringLiteral("color")).toString());
    if (!c.isValid())
        c = Qt::yellow;
    // Two alpha scales are accepted: above 1 counts as 0 to 255, from 0 to 1 as a fraction, so 128
    // and 0.5 are both about half. A missing alpha reads as -1 and leaves the colour's own.
    const double alpha = style.value(QStringLiteral("alpha")).toDouble(-1);
    if (alpha > 1)
        c.setAlpha(qBound(0, int(alpha), 255));
    else if (alpha >= 0)
        c.setAlphaF(alpha);
    return c;
}

} // namespace

void VisionImageCanvas::drawMark(QPainter &p, const VisionRunMark &mark, double scale) const
{
    if (mark.type == QLatin1String("judgment")) {
        // A judgment's data is a bare number, not element JSON; anything but 1 counts as NG.
        const bool ok = mark.data.toInt() == 1;
        const QColor c = ok ? m_look.ok : m_look.ng;
        const QRectF area(QPointF(0, 0), QSizeF(m_image.size()));
        QPen pen(c, m_look.penWidth * 3 / scale);
        p.setPen(pen);
        // The frame is inset by half its pen so the stroke stays inside the image. With penWidth 2
        // at scale 0.5 the pen is 12 image pixels, 6 on screen, and the inset is 6.
        if (m_look.border)
            p.drawRect(area.adjusted(pen.widthF() / 2, pen.widthF() / 2, -pen.widthF() / 2, -pen.widthF() / 2));
        const QRectF badge(area.topLeft(), QSizeF(180 / scale, 150 / scale));
        QPolygonF outline;
        outline << badge.topLeft() << badge.topRight() << QPointF(badge.right() - 20 / scale, badge.bottom())
                << badge.bottomLeft();
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawPolygon(outline);
        QFont f = p.font();
        f.setPixelSize(qMax(8, int(72 / scale)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, ok ? QStringLiteral("OK") : QStringLiteral("NG"));
        p.setBrush(Qt::NoBrush);
        return;
    }
    const QJsonObject e = jsonObjectFromBytes(mark.data);
    const QVector<QPointF> pts = pointsOf(e);
    if (pts.isEmpty())
        return;
    const QColor c = styleColor(e);
    QPen pen(c, m_look.penWidth / scale);
    p.setPen(pen);
    const bool filled = e.value(QStringLiteral("style")).toObject().value(QStringLiteral("filled")).toBool();
    p.setBrush(filled ? QBrush(c) : QBrush(Qt::NoBrush));
    QFont f = p.font();
    f.setPixelSize(qMax(6, int(m_look.fontSize / 2 / scale)));
    p.setFont(f);
    const QString &t = mark.type;
    const auto cross = [&](const QPointF &pt) {
        const double r = 4 / scale;
        p.drawLine(QPointF(pt.x() - r, pt.y()), QPointF(pt.x() + r, pt.y()));
        p.drawLine(QPointF(pt.x(), pt.y() - r), QPointF(pt.x(), pt.y() + r));
    };
    // Shapes with a fixed number of points are drawn only when the count fits. Otherwise the chain
    // ends in the return below, and the id isn't drawn either. A "zqkit_text" mark passes through
    // and shows just its id.
    if (t == QLatin1String("circle") && pts.size() == 1) {
        const double r = e.value(QStringLiteral("radius")).toDouble();
        p.drawEllipse(pts.first(), r, r);
        cross(pts.first());
    } else if (t == QLatin1String("rect") && pts.size() == 2) {
        p.drawRect(QRectF(pts.at(0), pts.at(1)));
    } else if (t == QLatin1String("line") && pts.size() == 2) {
        p.drawLine(pts.at(0), pts.at(1));
    } else if (t == QLatin1String("lines") && pts.size() % 2 == 0) {
        for (int i = 0; i + 1 < pts.size(); i += 2)
            p.drawLine(pts.at(i), pts.at(i + 1));
    } else if (t == QLatin1String("point") || t == QLatin1String("points")) {
        for (const QPointF &pt : pts)
            cross(pt);
    } else if (t == QLatin1String("polygon")) {
        p.drawPolygon(QPolygonF(pts));
    } else if (t != QLatin1String("zqkit_text")) {
        return;
    }
    if (!mark.id.isEmpty())
        p.drawText(pts.first() + QPointF(0, -4 / scale), mark.id);
}

void VisionImageCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    const QRectF target = imageRect();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = target.width() / m_image.width();
    // Translate before scale, so that image pixel (0, 0) lands on the picture's corner and marks
    // can be drawn in image coordinates.
    p.translate(target.topLeft());
    p.scale(scale, scale);
    // An empty m_visibleIds means no filter.
    for (auto it = m_marks.constBegin(); it != m_marks.constEnd(); ++it) {
        // The verdict is always drawn; the user chooses among the others.
        if (!m_visibleIds.isEmpty() && it.key() != QLatin1String("9999") && !m_visibleIds.contains(it.key()))
            continue;
        for (const VisionRunMark &mark : it.value())
            if (mark.enabled)
                drawMark(p, mark, scale);
    }
}

void VisionImageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QRectF target = imageRect();
    if (!m_image.isNull() && target.contains(event->localPos())) {
        const double scale = target.width() / m_image.width();
        const QPointF pt = (event->localPos() - target.topLeft()) / scale;
        // contains() accepts the right and bottom edges, where the position equals the image size;
        // the clamp turns x 640 of a 640 wide image into 639.
        emit hoverMoveEvent(pt, m_image.pixelColor(qBound(0, int(pt.x()), m_image.width() - 1),
                                                   qBound(0, int(pt.y()), m_image.height() - 1)));
    }
    QWidget::mouseMoveEvent(event);
}
