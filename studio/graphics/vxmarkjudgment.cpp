#include "vxmarkjudgment.h"

#include "vxvisionsettings.h"

#include <QPainter>

VXMarkJudgment::VXMarkJudgment(QObject *parent) : VXMarkBase(parent)
{
    readSettings();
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
    m_ok = data.toByteArray().trimmed().toInt(&ok) == 1 && ok;
    m_imageRect = rect;
    m_badge = QRectF(rect.topLeft(), QSizeF(180, 150));
    m_outline = QPolygonF({m_badge.topLeft(), m_badge.topRight(), QPointF(m_badge.right() - 20, m_badge.bottom()),
                           m_badge.bottomLeft()});
    VXMarkBase::parse(rect, data);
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
    QColor frame = color();
    frame.setAlpha(162);
    QPen pen = painter->pen();
    pen.setWidth(5);
    pen.setColor(frame);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_imageRect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(frame, Qt::SolidPattern));
    painter->drawPolygon(m_outline, Qt::OddEvenFill);
    QFont font = painter->font();
    font.setPointSize(48);
    font.setWeight(75);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(m_badge, Qt::AlignHCenter | Qt::AlignVCenter, m_ok ? QStringLiteral("OK") : QStringLiteral("NG"));
    painter->restore();
}
