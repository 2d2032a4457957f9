#pragma once

// The rows of the batch firmware dialog, by address.

#include "devicerowlist.h"

class DeviceUpgradeItem;

class STUDIO_TOOLS_TEST_EXPORT DeviceUpgradeList : public DeviceRowList
{
    Q_OBJECT
public:
    explicit DeviceUpgradeList(QWidget *parent = nullptr);

    void updateDevice(const QString &deviceId, const VXDeviceInfoMap &info);
    // Ids of the rows ticked and not running, in ascending id order.
    QStringList checkedDeviceIds() const;
    DeviceUpgradeItem *deviceItem(const QString &deviceId) const;
    // The rows top to bottom.
    QList<DeviceUpgradeItem *> rows() const;
    // Ticks every row, and the rows that arrive later.
    void setAllChecked(bool checked);

signals:
    void signal_deviceUpgrade(QString device_id);

public slots:
    void slot_deviceUpgrade(QString device_id);

private:
    bool m_allChecked = false;
};
