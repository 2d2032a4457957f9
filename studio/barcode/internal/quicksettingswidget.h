#pragma once

// Page 0 of the barcode edit frame, the reader's workbench: device card, configuration-library
// chooser and a column of tool buttons on the left; the live image with the tools bar, the
// result panes and the property tabs on the right. The tools start runs on the device's
// command thread (tests, focus, self-learning); the flags and counters a run shares with the
// page live in a QuickRunState both hold, so a job never touches the page itself. The runs
// reach the page through QuickRunHost, which the page implements.

#include "comboboxex.h"
#include "ipluginwidget.h"
#include "quickrunhost.h"
#include "vxdeviceconnector.h"
#include "vxresultrecords.h"
#include "studio_barcode_global.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class VXComposedCommands;
class BCodeImageView;
class BCodePropertyWidget;
struct VXPageItem;
class BCodeToolsWidget;
class CommandPropertyWidget;
class ConfigLibPropertyWidget;
class DeviceCardWidget;
class ListingOptions;
class PerfAnalysisWidget;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class ResultOutputBaseWidget;
class ResultOutputTestWidget;
class TabWidgetEx;
class ToolButtonIconAndArrow;
class VXBQWidget;
class VXDeviceCommand;
class QuickSettingsWidget;
class QuickSelfLearning;
class QuickFocusRun;
class QuickReadTests;

// What a run's job on the command thread shares with the page. The job keeps it by shared_ptr,
// so the flags stay valid when the page is destroyed mid-run; the page pointer in it is read
// only on the GUI thread (toPage), never by the job.
struct STUDIO_BARCODE_TEST_EXPORT QuickRunState
{
    // Set by the page's destructor: a running job ends at its next check.
    std::atomic<bool> pageGone{false};
    std::atomic<bool> learningIdle{true};
    std::atomic<bool> testIdle{true};
    std::atomic<bool> testExIdle{true};
    std::atomic<bool> testResultSeen{false};
    std::atomic<int> triggerCount{0};
    QPointer<QuickSettingsWidget> page;

    // Runs fn with the page on the GUI thread: at once when called there, queued otherwise;
    // dropped when the page is gone by then.
    void toPage(std::function<void(QuickSettingsWidget *)> fn) const;
};

// Time limits of the runs; tests shorten them.
struct STUDIO_BARCODE_TEST_EXPORT QuickRunTimings
{
    int focusLimitMs = 90000;
    int learningStartWaitMs = 1000;
    int tailMs = 500;
    int commandTimeoutMs = 60000;
    int stateQueryMs = 500;
    int monitorPollMs = 1000;
};

class STUDIO_BARCODE_TEST_EXPORT QuickSettingsWidget : public IPluginWidget, private QuickRunHost
{
    Q_OBJECT
public:
    explicit QuickSettingsWidget(QWidget *parent = nullptr);
    ~QuickSettingsWidget() override;

    bool init(QPointer<VXDeviceConnector> connector, const QVariant &param = QVariant()) override;
    bool init(const QString &, const QVariant &) override { return false; }
    bool enter(const QVariant &param) override;
    bool isBusy() override;
    bool stopBusy() override;
    bool close(const QVariant &param) override;
    // "Page Exposure Settings" makes the current-settings tab current, "Page Global Settings"
    // the global tab, and the item's row is then selected; anything else is ignored.
    void refreshPages(const QVariant &value) override;
    void setConfigLibName(int id, const QString &name);

    static void setRunTimings(const QuickRunTimings &timings);
    static QuickRunTimings runTimings();

    // The pieces tests and the frame look at.
    QTabWidget *propertyTabs() const;
    QWidget *currentSettingsContainer() const { return m_currentBox; }
    QWidget *globalContainer() const { return m_globalBox; }
    QWidget *bqContainer() const { return m_bqBox; }
    ConfigLibPropertyWidget *currentSettingsPage() const { return m_current; }
    // Shown in place of the current-settings page when it has nothing to show.
    QLabel *currentSettingsPlaceholder() const { return m_currentEmpty; }
    CommandPropertyWidget *globalPage() const { return m_global; }
    BCodeToolsWidget *toolsBar() const { return m_tools; }
    ComboBoxEx *configLibChooser() const { return m_chooser; }
    BCodeImageView *imageView() const override { return m_view; }
    ResultOutputBaseWidget *outputPane() const { return m_output; }
    ResultOutputTestWidget *testPane() const override { return m_test; }
    PerfAnalysisWidget *perfPane() const override { return m_perf; }
    VXBQWidget *bqPanel() const { return m_bq; }
    QTabWidget *resultTabs() const;
    ToolButtonIconAndArrow *toolButton(const QString &name) const override;
    QList<ToolButtonIconAndArrow *> toolButtons() const { return m_buttons; }
    QProgressBar *learningProgress() const override { return m_progress; }
    QList<bool> streamModeCalls() const { return m_streamCalls; }
    int closeCount() const { return m_closes; }
    int currentConfigLibId() const override;
    bool isPlaying() const { return m_playing; }
    bool isMonitoring() const { return m_monitoring; }
    bool isTestIdle() const { return m_run->testIdle; }
    bool isMonitorPolling() const { return m_checkMonitorState; }
    int triggerCount() const { return m_run->triggerCount; }
    QuickSelfLearning *selfLearning() const { return m_learning; }
    QuickFocusRun *focusRun() const { return m_focus; }
    QuickReadTests *readTests() const { return m_readTests; }
    // The reader's statistics answer: its "DBGCNT" entry as total N, read M and time T.
    // composed: the reader's composed commands.
    static bool readStatistics(const QByteArray &reply, const VXComposedCommands *composed, int *total, int *read,
                               int *time);

    // Runs (the tool buttons reach them).
    bool startMonitor(QToolButton *button, const QString &stopText);
    bool stopPlayMonitor(QToolButton *button);
    void setToolsEnabled(const QString &keep, bool enabled, bool propertyEnabled) override;
    void setConfigLibAreaVisible(bool show);
    void renameConfigLib();
    void clearDeviceStatistics() override;

signals:
    void OnSignalBarcodeImageViewMonitor(bool bMonitor, bool bMonitorFlag);
    void OnSignalConfigLibEnable();
    void OnSignalBtnDeviceLogClick();
    void OnSignalConfigLibStreamMode(bool bStream);
    void OnSignalAutoGetAndSaveImage();
    void OnSignalAddNG();
    void OnSignalTestTriggerTimeOut();
    void OnSignalSelfLearningProgress(int nProgress);

public slots:
    void OnBtnToolClicked();
    void batBarcodeReceived(QList<STRUCT_BARCODE_INFO> lstBarcodesInfo, bool bHasBQ);
    void OnSlotBarcodeImageViewPlay(bool bPlay);
    void OnSlotConfigLibStreamMode(bool bStream);
    void onSlotShowBQ(STRUCT_BQ struBQ, QString strBarcode, QString strBarcodeTypeDes);
    void OnSlotDbtDeviceArrival(bool bAdd, bool bRemove, QString strUsbPath);
    void onSlotResultGetStatistics(QByteArray byteResponse);
    void onSlotImportResultSpecialCmds(QStringList cmds);
    void onConfigLibChanged();

private slots:
    void OnSlotAutoGetAndSaveImage();
    void OnTimeoutCheckMonitorState();
    void decodeResultSlot(QString imageFile, bool decodeRes, QByteArray decodeData, int decodeTime);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The rest of the runs' host.
    QPointer<VXDeviceConnector> connector() const override { return m_connector; }
    const std::shared_ptr<QuickRunState> &runState() const override { return m_run; }
    int currentSettingsId() const override { return m_currentSettingsId; }
    void stopPlay() override { OnSlotBarcodeImageViewPlay(false); }
    void showTestPane() override;
    void showBQ(const STRUCT_BQ &bq, const QString &text, const QString &type) override
    {
        onSlotShowBQ(bq, text, type);
    }
    void configLibsLearned() override { emit OnSignalConfigLibEnable(); }
    void toast(const QString &message) override;
    // Focuses the item's row (or symbology tile) on the page and brings it into view.
    static void selectPageItem(BCodePropertyWidget *page, const VXPageItem &item);
    void initUi();
    void buildToolBar();
    ToolButtonIconAndArrow *addTool(const char *name, const char *textKey, bool arrow);
    void updatePropertyTabs();
    void updateCurrentPlaceholder();
    void onArrow(const QString &name);
    void onMonitorStateReply(bool ok, const QByteArray &reply);
    static int monitorStateResult(bool ok, const QByteArray &reply, QPointer<QObject> receiver,
                                  const QVariant &userData);
    QPointer<VXDeviceCommand> command() const override;
    bool hasCmd(const char *cmd) const;

    QPointer<VXDeviceConnector> m_connector;
    QList<QMetaObject::Connection> m_connectorLinks;
    QWidget *m_left = nullptr;
    DeviceCardWidget *m_card = nullptr;
    QWidget *m_libArea = nullptr;
    QLabel *m_libLabel = nullptr;
    ComboBoxEx *m_chooser = nullptr;
    QToolButton *m_btnEnable = nullptr;
    QToolButton *m_btnRename = nullptr;
    ListingOptions *m_nav = nullptr;
    BCodeToolsWidget *m_tools = nullptr;
    QWidget *m_viewArea = nullptr;
    QSplitter *m_splitter = nullptr;
    BCodeImageView *m_view = nullptr;
    QWidget *m_docked = nullptr;
    QWidget *m_content = nullptr;
    TabWidgetEx *m_resultTabs = nullptr;
    QStackedWidget *m_toolArea = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_toolbox = nullptr;
    QPushButton *m_btnExpand = nullptr;
    QWidget *m_property = nullptr;
    TabWidgetEx *m_propertyTabs = nullptr;
    QWidget *m_currentBox = nullptr;
    QLabel *m_currentEmpty = nullptr;
    QWidget *m_globalBox = nullptr;
    QWidget *m_bqBox = nullptr;
    ConfigLibPropertyWidget *m_current = nullptr;
    CommandPropertyWidget *m_global = nullptr;
    VXBQWidget *m_bq = nullptr;
    ResultOutputBaseWidget *m_output = nullptr;
    ResultOutputTestWidget *m_test = nullptr;
    PerfAnalysisWidget *m_perf = nullptr;
    QList<ToolButtonIconAndArrow *> m_buttons;
    QTimer *m_monitorTimer = nullptr;
    bool m_gradingSupported = false;

    bool m_playing = false;
    bool m_monitoring = false;
    bool m_checkMonitorState = true;
    bool m_monitorCommandReady = true;
    int m_currentSettingsId = 255;
    int m_streamLibId = -1;
    bool m_libChangedByUser = false;
    const std::shared_ptr<QuickRunState> m_run = std::make_shared<QuickRunState>();
    QuickSelfLearning *m_learning = nullptr;
    QuickFocusRun *m_focus = nullptr;
    QuickReadTests *m_readTests = nullptr;
    bool m_autoSaveIdle = true;

    QList<bool> m_streamCalls;
    int m_closes = 0;
};
