/*
 * Draws one image place as a button: thumbnail, caption and a state mark. show() stores the entry
 * and slot number and asks for a repaint; paintEvent reads both again through label() and
 * stateOf(). The entry is kept as a plain pointer, so it must stay alive until another one, or
 * null, is set.
 */
#include "visionwallitem.h"

#include "vxtr.h"
#include "vxuihelper.h"
#include "wallimageentry.h"

#include <QPainter>

using VXText::tr_;

VisionWallItem::VisionWallItem(QWidget *parent)
    : QPushButton(parent)
{
}

void VisionWallItem::show(WallImageEntry *entry, int slotNumber)
{
    m_entry = entry;
    m_slotNumber = slotNumber;
    // A place without an image is not shown, as before the first one came: an empty button
    // would draw nothing to press.
    if (bool(entry) == isHidden())
        setVisible(entry != nullptr);
    update();
}

static int stateOf(const WallImageEntry *entry)
{
    // An entry without the value gives -1, for which paintEvent draws neither icon nor frame.
    return entry->statistics.value(QStringLiteral("CurStat"), QStringLiteral("-1")).toInt();
}

QString VisionWallItem::label() const
{
    if (!m_entry)
        return QString();
    // Slot 7 reads "07" and slot 12 "12".
    if (m_slotNumber >= 1)
        return QStringLiteral("%1").arg(m_slotNumber, 2, 10, QLatin1Char('0'));
    if (stateOf(m_entry) == 999)
        return tr_("#IDS_Image_BenchMarkMap");
    return QString();
}

void VisionWallItem::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_entry)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(75);
    painter.setFont(f);
    painter.setPen(Qt::white);
    QRect textRect = rect();
    // The top is derived from the bottom, so the bottom moves first. In a button 100 high with a
    // font height of 15, the bottom goes from 99 to 94 and the top to 94 - 4 - 15 = 75; the
    // picture then spans rows 10 to 75.
    textRect.setBottom(textRect.bottom() - 5);
    textRect.setTop(textRect.bottom() - 4 - painter.fontMetrics().height());
    const int state = stateOf(m_entry);
    const QString text = label();
    if (!text.isEmpty()) {
        if (m_slotNumber < 1)
            painter.setPen(m_entry->thumbnail.isNull() ? Qt::red : Qt::green);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom, text);
    }
    if (!m_entry->thumbnail.isNull()) {
        const QRect target(QPoint(10, 10), QPoint(width() - 11, textRect.top()));
        painter.drawPixmap(target, m_entry->thumbnail);
    }
    if (state == 999) {
        // The frame keeps the colour the caption left in the pen.
        QPen pen = painter.pen();
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(3, 3, -3, -3));
    } else if (state != -1) {
        VXUIHelper::runStateIcon(&painter, rect().topLeft() + QPoint(1, 1), state == 1, QSize(30, 30));
    }
}
