/*
 * Paints the measured figures over the mounting picture. Its owner sets the text fields and the
 * failed flag and then calls update; an empty text is not drawn.
 */
#include "setuplabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>

SetupLabel::SetupLabel(QWidget *parent)
    : QLabel(parent)
{
}

QPoint SetupLabel::heightPos() const
{
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setPlainText(heightText);
    return {width() - int(doc.idealWidth()) - 10, 54};
}

// Scales with the label: at 273 by 300 a text 80 pixels wide starts at x 96, y 145. The weight
// must match paintEvent, or the width measured here would not centre the text drawn there.
QPoint SetupLabel::rangePos() const
{
    QFont f = font();
    f.setWeight(75);
    const int w = QFontMetrics(f).horizontalAdvance(rangeText);
    // Centred under the reader (x 136 of the 273-pixel picture), near the top of the field
    // (y 121 to 249), where no line of the picture runs.
    return {qMax(0, 136 * width() / 273 - w / 2), 145 * height() / 300};
}

QColor SetupLabel::rangeColor(bool failed)
{
    return failed ? QColor(0xC6, 0x28, 0x28) : QColor(0x1B, 0x6E, 0x20);
}

void SetupLabel::paintEvent(QPaintEvent *e)
{
    // The picture goes first, since it would otherwise cover the texts.
    QLabel::paintEvent(e);
    QPainter p(this);
    QFont f = p.font();
    f.setWeight(75);
    p.setFont(f);
    p.setPen(QColor(Qt::blue));
    if (!horizontalText.isEmpty())
        p.drawText(horizontalPos(), horizontalText);
    if (!verticalText.isEmpty())
        p.drawText(verticalPos(), verticalText);
    if (!heightText.isEmpty())
        p.drawText(heightPos(), heightText);
    if (!rangeText.isEmpty()) {
        p.setPen(rangeColor(failed));
        p.drawText(rangePos(), rangeText);
    }
}
