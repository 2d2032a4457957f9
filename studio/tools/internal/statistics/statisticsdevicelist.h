#pragma once

// The readers offered for statistics mode, by address.

#include "devicerowlist.h"
#include "statisticsdeviceslst.h"

class StatisticsDeviceItem;

class STUDIO_TOOLS_TEST_EXPORT StatisticsDeviceList : public DeviceRowList
{
    Q_OBJECT
public:
    explicit StatisticsDeviceList(QWidget *parent = nullptr);

    bool addDevice(const QString &deviceId, const VXDeviceInfoMap &info);
    // The ticked readers in ascending id order.
    void getCheckedDevices(StatisticsDevicesLst &out) const;
    bool isAllChecked() const;
    void setAllChecked(bool checked);
    StatisticsDeviceItem *item(const QString &deviceId) const;

signals:
    void stateChanged(int state);
};
