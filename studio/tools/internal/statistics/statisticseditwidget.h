#pragma once

// The card of one networked reader in statistics mode: its own connection, one long job on the
// reader's command thread that polls the read counters ("@DBGCNT", at most every 500 ms) and
// fetches images, the latest image with its decode results and counters, and the counters
// written to the reader's statistics log at the local setting's interval. Its buttons (history,
// drawn fields, counter reset) first pass the frame's screen lock.

#include "barcodeinfofields.h"
#include "studio_tools_global.h"
#include "vxdevicekittypes.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QStatisticsImageWidget;
class ToolButtonEx;
class VXDeviceCommand;
class VXDeviceConnector;

class STUDIO_TOOLS_TEST_EXPORT StatisticsEditWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 LogLimit = 512000;

    StatisticsEditWidget(const QString &deviceId, const VXDeviceInfoMap &info, QWidget *parent = nullptr);
    ~StatisticsEditWidget() override;

    // The reader's statistics log: "<data>/logStatistics/<serial>.log"; a serial that is no safe
    // file name is made one, an empty one becomes "device-" and a hash of the id.
    static QString logPathFor(const QString &deviceId, const VXDeviceInfoMap &info);
    // Reads "1250N1200M36000T"; false unless N, M and T are all numbers.
    static bool parseCounters(const QByteArray &value, qint64 *total, qint64 *successes, qint64 *timeSum);

    void stop() { *m_stop = true; }
    // Saves, ends the job and lets the reader go (logged out on the next turn of the loop).
    void shutdown();
    QString logPath() const { return m_logPath; }
    void setLogPath(const QString &path) { m_logPath = path; }
    QString currentLine() const { return m_current; }
    QString lastSavedLine() const { return m_lastSaved; }
    QStatisticsImageWidget *imageView() const { return m_image; }
    VXDeviceConnector *connector() const { return m_connector.get(); }
    BarcodeInfoFields fields() const { return m_fields; }
    // Milliseconds since some epoch; tests move it to pass save intervals.
    void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }
    // Writes the current line now (reset, leaving); true when written.
    bool saveStatistics();

signals:
    void signalConnectOK();

public slots:
    void onBtnClickedView();
    void onBtnClickedReset();
    void onBtnClickedSetBarcodeInfoField();
    void onSlotResultGetStatistics(QByteArray byteResponse);
    void OnImageReceived(bool bResult, QByteArray img_data, QByteArray ext_data, QImage image);
    void onDeviceConnectChanged(bool connected);
    void onConnectOK();

private:
    void initView();
    // The frame's screen-lock check; false without a frame or when refused.
    bool passLock();
    static void runStatistics(VXDeviceCommand *cmd, VXDeviceConnector *connector, QString deviceId,
                              std::shared_ptr<std::atomic<bool>> stop, QPointer<StatisticsEditWidget> card);

    QString m_deviceId;
    VXDeviceInfoMap m_info;
    std::unique_ptr<VXDeviceConnector> m_connector;
    QPointer<VXDeviceCommand> m_command;
    BarcodeInfoFields m_fields;
    QString m_current;
    QString m_lastSaved;
    qint64 m_lastSaveMs = -1;
    QString m_logPath;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_jobDone = std::make_shared<std::atomic<bool>>(true);
    std::function<qint64()> m_now;
    QLabel *m_icon = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_sn = nullptr;
    ToolButtonEx *m_btnView = nullptr;
    ToolButtonEx *m_btnFields = nullptr;
    ToolButtonEx *m_btnReset = nullptr;
    QStatisticsImageWidget *m_image = nullptr;
};
