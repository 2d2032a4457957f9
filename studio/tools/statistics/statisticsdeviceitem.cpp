/*
 * Lays out one reader row with a tick box in front of the picture, name and information labels
 * supplied by the base row, and forwards the box's state changes as the row's own signal, which
 * the device list passes on.
 */
#include "statisticsdeviceitem.h"

#include "vxtr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using VXText::tr_;

StatisticsDeviceItem::StatisticsDeviceItem(const QString &deviceId, QWidget *parent)
    : DeviceRowItem(deviceId, 60, parent)
{
    m_check = makeTickBox();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 10, 2);
    row->addSpacing(6);
    row->addWidget(m_check);
    row->addWidget(pictureLabel());
    auto *col = new QVBoxLayout;
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(nameLabel());
    col->addWidget(infoLabel());
    row->addLayout(col);
    row->addStretch(1);
    connect(m_check, &QCheckBox::stateChanged, this, &StatisticsDeviceItem::stateChanged);
}
