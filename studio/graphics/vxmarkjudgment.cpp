/*
 * Shows the overall verdict as a frame round the image and an OK or NG badge in its top left
 * corner. parse turns the data into m_ok, the settings decide whether and in which colour it is
 * drawn, and paint finally reserves the badge area so that later labels avoid it.
 */
#include "vxmarkjudgment.h"

#include "vxlabelplacement.h"
#include "vxvisionsettings.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

VXMarkJudgment::VXMarkJudgment(QObject *parent) : VXMarkBase(parent)
{
    readSettings();
    // The two switches are cached, so they are read again on a change; the custom colour itself is
    // looked up each time color() runs.
    connect(VXVisionSettings::instance(), &VXVisionSettings::settingChanged, this, &VXMarkJudgment::readSettings);
}

void VXMarkJudgment::readSettings()
{
    m_border = VXVisionSettings::instance()->showOKNGBorder();
    m_customColor = VXVisionSettings::instance()->customColor();
}

void VXMarkJudgment::parse(const QRectF &rect, const QVariant &data)
{
    if (!data.canConvert<QByteArray>())
        return;
    bool ok = false;
    // Only the number 1 means OK, with spaces around it allowed; 0, 2 or text that is no number
    // means NG.
    m_ok = data.toByteArray().trimmed().toInt(&ok) == 1 && ok;
    m_imageRect = rect;
    VXMarkBase::parse(rect, data);
}

QRectF VXMarkJudgment::badgeRect() const
{
    // 180 x 150 image pixels, but never narrower on the screen than kMinScreenWidth however
    // far the picture is zoomed out, nor wider than the picture.
    const double factor = std::min(std::max(1.0, kMinScreenWidth / (180.0 * m_viewScale)), m_imageRect.width() / 180.0);
    // The picture's width has the last word: one 90 wide limits the factor to 0.5 and the badge to
    // 90 by 75. A negative width gives an empty badge.
    return QRectF(m_imageRect.topLeft(), QSizeF(180, 150) * std::max(factor, 0.0));
}

QColor VXMarkJudgment::color() const
{
    if (m_customColor)
        return VXVisionSettings::instance()->stateConfig(m_ok ? VXVisionSettings::OK : VXVisionSettings::NG).color;
    return m_ok ? QColor(0, 255, 0) : QColor(255, 0, 0);
}

void VXMarkJudgment::paint(QPainter *painter)
{
    if (!painter || !m_valid || !m_border)
        return;
    painter->save();
    const QRectF badge = badgeRect();
    // Everything in the badge scales by this: at 0.5 the slanted corner is cut by 10, the pen is
    // 2.5 wide and the font 32 pixels high.
    const double unit = badge.width() / 180.0;
    const QPolygonF outline({badge.topLeft(), badge.topRight(), QPointF(badge.right() - 20 * unit, badge.bottom()),
                             badge.bottomLeft()});
    QColor frame = color();
    frame.setAlpha(162);
    QPen pen = painter->pen();
    pen.setWidthF(std::max(1.0, 5 * unit));
    pen.setColor(frame);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_imageRect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(frame, Qt::SolidPattern));
    painter->drawPolygon(outline, Qt::OddEvenFill);
    QFont font = painter->font();
    // At least 1, because Qt refuses a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(64 * unit))));
    font.setWeight(75);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignHCenter | Qt::AlignVCenter, m_ok ? QStringLiteral("OK") : QStringLiteral("NG"));
    painter->restore();
    // No label of the marks drawn after it goes over the badge.
    VXLabelPass::keepClear(painter, badge);
}
