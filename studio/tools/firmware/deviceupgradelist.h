#pragma once

// The rows of the batch firmware dialog in a scroll area, ordered by ascending IPv4 address
// (rows without one first; equal addresses keep their arrival order).

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QList>
#include <QMap>
#include <QWidget>

class DeviceUpgradeItem;
class QVBoxLayout;

class STUDIO_TOOLS_EXPORT DeviceUpgradeList : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceUpgradeList(QWidget *parent = nullptr);

    void updateDevice(const QString &deviceId, const VXDeviceInfoMap &info);
    // Ids of the rows ticked and not running, in ascending id order.
    QStringList checkedDeviceIds() const;
    DeviceUpgradeItem *deviceItem(const QString &deviceId) const { return m_items.value(deviceId); }
    // The rows top to bottom.
    QList<DeviceUpgradeItem *> rows() const;
    void clear();
    // Ticks every row, and the rows that arrive later.
    void setAllChecked(bool checked);

signals:
    void signal_deviceUpgrade(QString device_id);

public slots:
    void slot_deviceUpgrade(QString device_id);

private:
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QMap<QString, DeviceUpgradeItem *> m_items;
    QList<quint32> m_rowAddresses;
    bool m_allChecked = false;
};
