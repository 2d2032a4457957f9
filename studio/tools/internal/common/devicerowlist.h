#pragma once

// A scrolling column of device rows ordered by ascending IPv4 address (rows without one
// first, equal addresses in arrival order), keyed by device id.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QVBoxLayout;

class STUDIO_TOOLS_TEST_EXPORT DeviceRowList : public QWidget
{
    Q_OBJECT
public:
    DeviceRowList(int rowHeight, QWidget *parent = nullptr);

    // The address a row sorts by: "Ip Address" as IPv4, 0 when missing or not IPv4.
    static quint32 ipv4Of(const VXDeviceInfoMap &info);
    QWidget *rowWidget(const QString &deviceId) const { return m_items.value(deviceId); }
    // The rows top to bottom.
    QList<QWidget *> rowWidgets() const;
    // Ids in ascending order.
    QStringList deviceIds() const { return m_items.keys(); }
    void clear();

protected:
    // Places a new row by its address.
    void insertRow(const QString &deviceId, QWidget *row, quint32 address);
    QWidget *content() const { return m_content; }

private:
    const int m_rowHeight;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QMap<QString, QWidget *> m_items;
    QList<quint32> m_rowAddresses;
};
