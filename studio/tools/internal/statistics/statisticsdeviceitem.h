#pragma once

// One reader's row in the statistics device selection: a check box before the device row.

#include "devicerowitem.h"

class QCheckBox;

class STUDIO_TOOLS_TEST_EXPORT StatisticsDeviceItem : public DeviceRowItem
{
    Q_OBJECT
public:
    StatisticsDeviceItem(const QString &deviceId, QWidget *parent = nullptr);
    QCheckBox *checkBox() const { return m_check; }

signals:
    void stateChanged(int state);

private:
    QCheckBox *m_check = nullptr;
};
