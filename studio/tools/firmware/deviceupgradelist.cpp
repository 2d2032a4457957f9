#include "deviceupgradelist.h"

#include "deviceupgradeitem.h"

#include <QCheckBox>

DeviceUpgradeList::DeviceUpgradeList(QWidget *parent)
    : DeviceRowList(70, parent)
{
}

DeviceUpgradeItem *DeviceUpgradeList::deviceItem(const QString &deviceId) const
{
    return static_cast<DeviceUpgradeItem *>(rowWidget(deviceId));
}

void DeviceUpgradeList::updateDevice(const QString &deviceId, const VXDeviceInfoMap &info)
{
    if (DeviceUpgradeItem *row = deviceItem(deviceId)) {
        row->setDeviceInfo(info);
        return;
    }
    auto *row = new DeviceUpgradeItem(deviceId, content());
    row->checkBox()->setChecked(m_allChecked);
    row->setDeviceInfo(info);
    insertRow(deviceId, row, ipv4Of(info));
    connect(row, &DeviceUpgradeItem::signal_deviceUpgrade, this, &DeviceUpgradeList::slot_deviceUpgrade);
}

QStringList DeviceUpgradeList::checkedDeviceIds() const
{
    QStringList ids;
    for (const QString &id : deviceIds()) {
        const QCheckBox *box = deviceItem(id)->checkBox();
        if (box->isChecked() && !box->isHidden())
            ids.append(id);
    }
    return ids;
}

QList<DeviceUpgradeItem *> DeviceUpgradeList::rows() const
{
    QList<DeviceUpgradeItem *> out;
    for (QWidget *w : rowWidgets())
        out.append(static_cast<DeviceUpgradeItem *>(w));
    return out;
}

void DeviceUpgradeList::setAllChecked(bool checked)
{
    m_allChecked = checked;
    for (DeviceUpgradeItem *row : rows())
        row->checkBox()->setChecked(checked);
}

void DeviceUpgradeList::slot_deviceUpgrade(QString device_id)
{
    emit signal_deviceUpgrade(device_id);
}
