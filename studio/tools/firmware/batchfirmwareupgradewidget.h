#pragma once

// Writes one firmware package to many devices at once: every device the kit reports gets a
// row; each checked device (or a row's own button) gets its own connector and pool task, its
// progress polled every 100 ms into its row. While it exists, USB change notifications and the
// kit's off-line check are off, so readers rebooting into new firmware stay listed. It cannot
// be closed while a device upgrades.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"
#include "wdialogex.h"

#include <QMap>

#include <atomic>
#include <memory>

class DeviceUpgradeItem;
class DeviceUpgradeList;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class VXDeviceConnector;

class STUDIO_TOOLS_EXPORT BatchFirmwareUpgradeWidget : public WDialogEx
{
    Q_OBJECT
public:
    explicit BatchFirmwareUpgradeWidget(QWidget *parent = nullptr);
    ~BatchFirmwareUpgradeWidget() override;

    bool needsDeviceRefresh() const { return m_needsDeviceRefresh; }
    bool isBusy() const { return !m_upgrades.isEmpty(); }
    QLineEdit *filePathEdit() const { return m_filePathEdit; }
    DeviceUpgradeList *deviceList() const { return m_deviceList; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QCheckBox *matchDeviceBox() const { return m_matchDevice; }

signals:
    void signal_UpgradeEnd(QString device_id, bool bRet, int nError);
    void signal_deviceRefresh();

public slots:
    void onBtnClickedSelectFile();
    void onBtnClickedUpgrade();
    void onBtnClickedRefresh();
    void onBtnClickedSelectAll();
    void OnDeviceUpdated(QString device_id, VXDeviceInfoMap device_info);
    void slot_deviceUpgrade(QString device_id);
    void slot_UpgradeEnd(QString device_id, bool bRet, int nError);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onProgressTimer();

private:
    struct UpgradeRecord
    {
        DeviceUpgradeItem *item = nullptr;
        std::shared_ptr<VXDeviceConnector> connector;
        QString deviceId;
        QString packageProduct;
        // the package's key is its hardware name
        bool packageKeyIsHardware = false;
        // set by the task when the studio's own product check refused the device
        std::atomic<bool> productRefused { false };
        int progress = 0;
        int lastBlockIndex = -1;
        int lastBlockType = -1;
        int lastStep = -1;
        bool matchCheck = true;
    };

    bool startDeviceUpgrade(const QString &deviceId, const QString &path, const QString &productKey,
                            bool keyIsHardware);
    void runDeviceUpgrade(std::shared_ptr<UpgradeRecord> record, VXDeviceInfoMap info, QString path);
    void releaseRecord(UpgradeRecord &record);
    void setControlsEnabled(bool enabled);

    QLineEdit *m_filePathEdit = nullptr;
    DeviceUpgradeList *m_deviceList = nullptr;
    QPushButton *m_btnFile = nullptr;
    QPushButton *m_btnUpgrade = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QCheckBox *m_matchDevice = nullptr;
    QTimer *m_progressTimer = nullptr;
    QMap<QString, std::shared_ptr<UpgradeRecord>> m_upgrades;
    std::atomic<bool> m_needsDeviceRefresh { false };
    bool m_savedUsbNotify = true;
};
