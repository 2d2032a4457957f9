#include "setuplabel.h"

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

void SetupLabel::paintEvent(QPaintEvent *e)
{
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
        p.setPen(QColor(failed ? Qt::red : Qt::green));
        p.drawText(rangePos(), rangeText);
    }
}
