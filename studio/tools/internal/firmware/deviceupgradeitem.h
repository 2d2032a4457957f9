#pragma once

// One device's row in the batch firmware dialog: the device row with a status text and a
// progress bar, its check box and its own upgrade button.

#include "devicerowitem.h"

class QCheckBox;
class QProgressBar;
class QPushButton;

class STUDIO_TOOLS_TEST_EXPORT DeviceUpgradeItem : public DeviceRowItem
{
    Q_OBJECT
public:
    DeviceUpgradeItem(const QString &deviceId, QWidget *parent = nullptr);

    void setProgress(int progress);
    void setStatusText(const QString &text, bool good);
    // Running: button and check box hidden, bar shown at 0, status cleared.
    void startUpgrade();
    void finishUpgrade();

    QCheckBox *checkBox() const { return m_check; }
    QPushButton *upgradeButton() const { return m_button; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *statusLabel() const { return m_status; }
    // The whole status text; the label shows it cut to its width, the row's tool tip whole.
    QString statusText() const { return m_statusText; }

signals:
    void signal_deviceUpgrade(QString device_id);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showStatus();

    QString m_statusText;
    QLabel *m_status = nullptr;
    QProgressBar *m_bar = nullptr;
    QCheckBox *m_check = nullptr;
    QPushButton *m_button = nullptr;
};
