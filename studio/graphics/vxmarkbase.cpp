/*
 * Provides the base of the result marks and the two that show text. Parsing stores the text and an
 * inset rect and sets m_valid; painting then picks a font size from that rect, measures the text
 * and asks VXLabelPass for a free place before drawing. The string mark differs only in how it
 * reads data that is not JSON.
 */
#include "vxmarkbase.h"

#include "vxjson.h"
#include "vxlabelplacement.h"

#include <QFontMetricsF>
#include <QPainter>

VXMarkBase::VXMarkBase(QObject *parent) : QObject(parent) {}

void VXMarkBase::parse(const QRectF &, const QVariant &) { m_valid = true; }

void VXMarkBase::paint(QPainter *) {}

QColor VXMarkBase::color() const
{
    switch (m_state) {
    case 1:
        return QColor(Qt::green);
    case 0:
        return QColor(Qt::red);
    default:
        return QColor(Qt::yellow);
    }
}

VXMarkText::VXMarkText(QObject *parent) : VXMarkBase(parent) {}

bool VXMarkText::parseCommon(const QRectF &rect, const QVariant &data)
{
    // An image under 20 high or wide makes this rect negative, which pixelSize answers with 0.
    m_rect = QRectF(rect.left() + 10, rect.top() + 10, rect.width() - 20, rect.height() - 20);
    m_sizeHint = 36;
    const bool json = isJsonVariant(data);
    if (json) {
        // JSON without an "info" member leaves m_text as it was.
        const QVariant info = jsonValueFromBytes(data.toByteArray(), QStringLiteral("info"));
        if (info.isValid())
            m_text = info.toString();
    }
    return json;
}

void VXMarkText::parse(const QRectF &rect, const QVariant &data)
{
    parseCommon(rect, data);
    VXMarkBase::parse(rect, data);
}

int VXMarkText::pixelSize() const
{
    // An image 720 high leaves 700 after the inset, which gives 20 pixels.
    const double size = m_rect.height() / 35.0;
    // A negative or absurd rect is no size at all rather than an undefined conversion.
    return size >= 1 && size < 1e6 ? int(size) : 0;
}

int VXMarkText::drawFlags(const QFont &font) const
{
    int flags = m_alignment;
    if (QFontMetricsF(font).horizontalAdvance(m_text) > m_rect.width())
        flags |= Qt::TextWordWrap;
    return flags;
}

void VXMarkText::paint(QPainter *painter)
{
    if (!painter || m_text.isEmpty())
        return;
    painter->save();
    painter->setPen(QPen(color(), 2));
    QFont font = painter->font();
    // Qt warns on every paint for a pixel size of 0; that size means "keep the painter's".
    if (const int px = pixelSize())
        font.setPixelSize(px);
    painter->setFont(font);
    const int flags = drawFlags(font);
    // Measured with the same font and flags as the drawing below, so the place reserved matches
    // the text drawn.
    const QRectF wanted = painter->boundingRect(m_rect, flags, m_text);
    const QRectF box = VXLabelPass::place(painter, wanted);
    // The whole rect moves by the shift the label was given, which keeps alignment and wrapping: a
    // box moved from y 10 to y 40 moves the rect down 30.
    painter->drawText(m_rect.translated(box.topLeft() - wanted.topLeft()), flags, m_text);
    painter->restore();
}

VXMarkString::VXMarkString(QObject *parent) : VXMarkText(parent) {}

void VXMarkString::parse(const QRectF &rect, const QVariant &data)
{
    // parseCommon comes first because it also sets the rect, whatever the data is.
    if (!parseCommon(rect, data) && data.canConvert<QByteArray>())
        m_text = QString::fromUtf8(data.toByteArray());
    VXMarkBase::parse(rect, data);
}

bool isJsonVariant(const QVariant &data)
{
    return !data.isNull() && data.canConvert<QByteArray>() && isValidJson(data.toByteArray());
}
