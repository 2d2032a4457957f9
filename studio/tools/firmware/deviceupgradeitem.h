#pragma once

// One device's row in the batch firmware dialog: picture, name and address, serial number and
// firmware version, a status text with a progress bar, the check box and its own upgrade
// button. Its object name is the device id.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class STUDIO_TOOLS_EXPORT DeviceUpgradeItem : public QWidget
{
    Q_OBJECT
public:
    DeviceUpgradeItem(const QString &deviceId, QWidget *parent = nullptr);

    void setDeviceInfo(const VXDeviceInfoMap &info);
    VXDeviceInfoMap deviceInfoMap() const { return m_info; }
    void setProgress(int progress);
    void setStatusText(const QString &text, bool good);
    // Running: button and check box hidden, bar shown at 0, status cleared.
    void startUpgrade();
    void finishUpgrade();
    QString serialNumber() const { return m_info.value(QStringLiteral("Serial Number")); }

    QCheckBox *checkBox() const { return m_check; }
    QPushButton *upgradeButton() const { return m_button; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *infoLabel() const { return m_infoLabel; }

signals:
    void signal_deviceUpgrade(QString device_id);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_bar = nullptr;
    QCheckBox *m_check = nullptr;
    QPushButton *m_button = nullptr;
    bool m_hover = false;
    QColor m_normal { 240, 240, 240 };
    QColor m_hoverColor { 210, 210, 210 };
    VXDeviceInfoMap m_info;
};
