/*
 * Keeps one tickable row per device id and reports which readers are ticked. Rows are created and
 * wired in a single place, and the other methods find them again through the ids of the base list.
 */
#include "statisticsdevicelist.h"

#include "statisticsdeviceitem.h"

#include <QCheckBox>

StatisticsDeviceList::StatisticsDeviceList(QWidget *parent)
    : DeviceRowList(60, parent)
{
}

StatisticsDeviceItem *StatisticsDeviceList::item(const QString &deviceId) const
{
    return static_cast<StatisticsDeviceItem *>(rowWidget(deviceId));
}

bool StatisticsDeviceList::addDevice(const QString &deviceId, const VXDeviceInfoMap &info)
{
    // A known id only has its information refreshed: its tick survives, and the signal is not
    // connected a second time.
    if (StatisticsDeviceItem *row = item(deviceId)) {
        row->setDeviceInfo(info);
        return true;
    }
    auto *row = new StatisticsDeviceItem(deviceId, content());
    row->setDeviceInfo(info);
    connect(row, &StatisticsDeviceItem::stateChanged, this, &StatisticsDeviceList::stateChanged);
    insertRow(deviceId, row, ipv4Of(info));
    return true;
}

void StatisticsDeviceList::getCheckedDevices(StatisticsDevicesLst &out) const
{
    // Ticked readers are appended in the order of the ids; whatever the caller's list already
    // holds stays in it.
    for (const QString &id : deviceIds()) {
        StatisticsDeviceItem *row = item(id);
        if (row->checkBox()->isChecked())
            out.append({ id, row->deviceInfoMap() });
    }
}

bool StatisticsDeviceList::isAllChecked() const
{
    const QStringList ids = deviceIds();
    // Without this test an empty list would count as fully ticked.
    if (ids.isEmpty())
        return false;
    for (const QString &id : ids) {
        if (!item(id)->checkBox()->isChecked())
            return false;
    }
    return true;
}

void StatisticsDeviceList::setAllChecked(bool checked)
{
    for (const QString &id : deviceIds())
        item(id)->checkBox()->setChecked(checked);
}
