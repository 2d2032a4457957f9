#include "statisticssettingwidget.h"

#include "statisticsdevicelist.h"
#include "vxdevicekit.h"
#include "vxstyle.h"
#include "vxtr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using VXText::tr_;

bool StatisticsSettingWidget::isEligible(const VXDeviceInfoMap &info)
{
    return info.value(QStringLiteral("ZQI SUPPORT")) != QLatin1String("1") && info.value(QStringLiteral("rfid")) != QLatin1String("1")
        && info.value(QStringLiteral("Base Ip Address")).isEmpty();
}

StatisticsSettingWidget::StatisticsSettingWidget(QWidget *parent)
    : WDialogEx(parent)
{
    setObjectName(QStringLiteral("StatisticsSettingWidget"));
    initLayout();
    setStyleSheet(QStringLiteral("font-size:14px;"));
    setFixedSize(800, 600);
    setTitle(tr_("#ID_STATISTICS_SELECT_DEVICES"));
    auto *v = new QVBoxLayout(contentWidget());
    auto *top = new QVBoxLayout;
    top->setSpacing(10);
    top->setContentsMargins(5, 5, 5, 5);
    m_list = new StatisticsDeviceList(contentWidget());
    top->addWidget(m_list);
    v->addLayout(top, 1);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->setContentsMargins(5, 5, 5, 5);
    m_selectAll = new QCheckBox(tr_("#IDS_SelectAll"), contentWidget());
    m_selectAll->setObjectName(QStringLiteral("selectAllBox"));
    auto *ok = new QPushButton(tr_("#IDS_OK"), contentWidget());
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setMinimumWidth(80);
    ok->setStyleSheet(VXStyle::qssButton);
    row->addWidget(m_selectAll);
    row->addStretch(1);
    row->addWidget(ok);
    v->addLayout(row);
    connect(m_selectAll, &QCheckBox::clicked, this, &StatisticsSettingWidget::onBtnClickedSelectAll);
    connect(ok, &QPushButton::clicked, this, &StatisticsSettingWidget::slotOK);
    QMap<QString, VXDeviceInfoMap> devices;
    VXDeviceKit::Instance()->getAllNetDevices(devices);
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        if (isEligible(it.value()))
            m_list->addDevice(it.key(), it.value());
    }
    connect(m_list, &StatisticsDeviceList::stateChanged, this, &StatisticsSettingWidget::slotStateChanged);
}

void StatisticsSettingWidget::getCheckedDevices(StatisticsDevicesLst &out) const
{
    m_list->getCheckedDevices(out);
}

StatisticsDevicesLst StatisticsSettingWidget::getCheckedDevices() const
{
    StatisticsDevicesLst out;
    getCheckedDevices(out);
    return out;
}

void StatisticsSettingWidget::onBtnClickedSelectAll()
{
    m_list->setAllChecked(m_selectAll->isChecked());
}

void StatisticsSettingWidget::slotStateChanged(int)
{
    const QSignalBlocker block(m_selectAll);
    m_selectAll->setChecked(m_list->isAllChecked());
}

void StatisticsSettingWidget::slotOK()
{
    accept();
}
