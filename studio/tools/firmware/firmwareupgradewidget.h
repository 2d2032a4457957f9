#pragma once

// Writes a firmware package to one device: the user picks a package and starts; the transfer
// runs on a pool thread while a 100 ms poll of the kit's state fills the progress bar and a log
// of block and step names, ending with a success or failure line. The opener turns USB change
// notifications and the kit's off-line check off around the modal run.

#include "studio_tools_global.h"
#include "vxdevicekittypes.h"
#include "wdialogex.h"

#include <QPointer>

#include <atomic>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class VXDeviceConnector;

class STUDIO_TOOLS_EXPORT FirmwareUpgradeWidget : public WDialogEx
{
    Q_OBJECT
public:
    // alreadyConnected: the opener holds the device's connection; there is no connect, no
    // product check and no device information box.
    FirmwareUpgradeWidget(QPointer<VXDeviceConnector> connector, bool alreadyConnected,
                          QWidget *parent = nullptr);
    ~FirmwareUpgradeWidget() override;

    // The texts of the kit's block types, steps and result codes in the current language.
    static QString upgradeBlockText(int blockType);
    static QString upgradeStepText(int step);
    static QString upgradeErrorText(int code);
    // "VXS-FR100 SN123 127.0.0.5": model, serial number and address (or COM port) of a device.
    static QString deviceName(const VXDeviceInfoMap &info);
    // The code a failed transfer reports: the kit's own, or "not open" when the kit found no
    // connection to write to and named no cause.
    static int failureCode(unsigned error) { return error ? int(error) : 203; }

    // Set just before a transfer starts: the opener refreshes the device list after closing.
    bool needsDeviceRefresh() const { return m_needsDeviceRefresh; }
    bool isRunning() const { return m_running; }
    QLineEdit *filePathEdit() const { return m_filePathEdit; }
    QPlainTextEdit *progressLog() const { return m_progressLog; }
    QPlainTextEdit *deviceInfoView() const { return m_deviceInfoView; }
    QProgressBar *progressBar() const { return m_bar; }

signals:
    void UpgradeEnd(bool bRet, int nError);
    void requestUserChoose();

public slots:
    void onBtnClickedSelectFile();
    void onBtnClickedUpgrade();
    void slotUpgradeEnd(bool bRet, int nError);
    void slotUserChoose();

private slots:
    void onProgressTimer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void runUpgrade();
    // Asks one question of the firmware dialog, naming the device, after the detail when
    // there is one; true for OK.
    bool askUser(const QString &textKey, const QString &detail = QString()) const;
    void appendLog(const QString &line);
    void logSteps();

    QLineEdit *m_filePathEdit = nullptr;
    QPlainTextEdit *m_progressLog = nullptr;
    QPlainTextEdit *m_deviceInfoView = nullptr;
    QPushButton *m_btnFile = nullptr;
    QPushButton *m_btnUpgrade = nullptr;
    QProgressBar *m_bar = nullptr;
    int m_progress = 0;
    int m_lastBlockIndex = -1;
    int m_lastBlockType = -1;
    int m_lastStep = -1;
    QPointer<VXDeviceConnector> m_connector;
    VXDeviceConnector *m_taskConnector = nullptr;
    QTimer *m_progressTimer = nullptr;
    std::atomic<bool> m_needsDeviceRefresh { false };
    const bool m_alreadyConnected;
    std::atomic<bool> m_mismatchAccepted { false };
    // The answer to the question after a refusal, written by slotUserChoose.
    std::atomic<bool> m_retryAccepted { false };
    bool m_isIfpPackage = false;
    bool m_running = false;
    QString m_firmwarePath;
};
