#pragma once

// The main page of a vision smart camera (edit mode 3): the live image with its marks, the
// image wall and the result text, OK/NG statistics, run once, run and stop of the solution
// in use, and the solution editor beside them. The editors it hosts reach it through its
// services().

#include "executeasyncfuncwithretry.h"
#include "ipluginwidget.h"
#include "studio_vision_global.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <atomic>

class ComboBoxEx;
class DeviceImageSaver;
class PushButtonEx;
class QLabel;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class ResultStaticsWidget;
class SolutionEditFrame;
class TabWidgetEx;
class ToolButtonEx;
class VisionImageWidget;
class VisionImageView;
class VisionFrameServices;
class VisionResultOutput;
class VXDeviceConnector;
class VXVisionSolution;

class STUDIO_VISION_EXPORT VisionEditFrame : public IPluginWidget
{
    Q_OBJECT
public:
    explicit VisionEditFrame(QWidget *parent = nullptr);
    ~VisionEditFrame() override;

    QPointer<VXDeviceConnector> connector() const { return m_connector; }
    // What the editors it hosts ask of it; handed to the solution editor when it is made.
    VisionFrameServices *services() const { return m_services; }

    bool init(const QString &device_id, const QVariant &param) override;
    using IPluginWidget::init;
    bool setDevice(const QString &deviceId, const QVariant &param);
    bool canLeave() override;
    bool canClose() override;
    bool close(const QVariant &param) override;
    using IPluginWidget::close;

    void setSolutionChanged(bool changed);
    void setWorkflowEditing(bool editing);
    void setTriggerIds(const QStringList &ids);
    void incTestCount();
    void decTestCount();
    int testCount() const { return m_testCount.load(); }
    bool isSolutionRunning() const;
    // The solution manager, as the toolbar's Solutions opens it.
    void openSolutionManager();

    // Camera images and the wall's reference image.
    QString getImageAsync(bool useEditorSettings, const std::function<void(bool, QByteArray)> &completion,
                          QObject *context);
    void getImage(bool useEditorSettings);
    void setTemplateImage(const QVariant &value);
    void clearImageWall();
    void setImageWallLimit(bool shown);
    VisionImageWidget *getImageWidget() const;

    // The "CountMsg" object cut out of a result text by a brace scan; empty when not found.
    static QByteArray countMessage(const QByteArray &json);
    // The state, counters and timings of a count message; false when one of "CurStat",
    // "TotalOK", "TotalNG" is missing.
    static bool readCountMessage(const QJsonObject &count, int &state, int &ok, int &ng,
                                 QMap<QString, QString> &statistics);
    bool updateStatistics(const QJsonObject &count, int &state, int &total, QMap<QString, QString> &statistics);
    void showResult(const QByteArray &payload);

    VisionImageView *imageView() const { return m_imageView; }
    VisionResultOutput *resultOutput() const;
    ResultStaticsWidget *resultStatics() const { return m_statics; }
    SolutionEditFrame *solutionEditor() const { return m_solutionEditor; }
    int resultIntervalMs() const { return m_resultInterval; }
    int resultQueueLimit() const { return m_resultQueueLimit; }
    bool perfLogEnabled() const { return m_perfLog; }
    int queuedResults() const { return m_resultQueue.size(); }
    // Results shown so far (tests and the benchmark count them).
    quint64 shownResults() const { return m_shownResults; }
    // The clock the throttle reads, in ms; replaced in tests.
    std::function<qint64()> clock;

    static QString executeAsyncFuncWithRetry(QPointer<VXVisionSolution> service, QObject *context,
                                             const VXAsyncCompletion &completion, int attempts, int delayMs);

signals:
    // One result reached the views (after the throttle).
    void resultShown(int totalCount);

protected slots:
    void OnToolBarBtnClicked();
    void on_btnRunOnce_clicked();
    void on_btnRun_clicked();
    void on_btnStop_clicked();
    void OnMessageReceived(QByteArray data);
    void OnResetResultStatics();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initUI();
    void initToolBar();
    void onResultTimer();
    bool loadCurrentSolution();
    void updateToolbarState();
    void setRunState(bool running);
    void showResultOutput(bool show);
    void applyDockedRule();
    void runCommand(int op);
    void onLinkChanged(bool connected);
    void onSessionRenewed(bool ok);
    enum class SessionState { Live, LinkDown, Refused };
    void setSessionState(SessionState state);
    void resetShownCount();
    QString deviceTitle() const;
    qint64 now() const;

    QList<QByteArray> m_resultQueue;
    QTimer *m_resultTimer = nullptr;
    qint64 m_lastResultTime = 0;
    bool m_workflowEditing = false;
    bool m_solutionChanged = false;
    std::atomic<int> m_testCount{0};
    QWidget *m_toolbar = nullptr;
    QStackedWidget *m_dockStack = nullptr;
    QPointer<VisionResultOutput> m_resultOutput;
    DeviceImageSaver *m_imageSaver = nullptr;
    SolutionEditFrame *m_solutionEditor = nullptr;
    VisionFrameServices *m_services = nullptr;
    int m_resultInterval = 80;
    int m_resultQueueLimit = 6;
    bool m_perfLog = false;
    QPointer<VXDeviceConnector> m_connector;
    SessionState m_session = SessionState::Live;
    // A run under way when the link dropped: stopped on the camera once it is back.
    bool m_runCut = false;
    QLabel *m_labSession = nullptr;
    quint64 m_shownResults = 0;
    // Since the run started: results the camera pushed, shown, and skipped by the throttle.
    quint64 m_runReceived = 0;
    quint64 m_runShown = 0;
    quint64 m_runSkipped = 0;
    // The last state, OK and NG counts the camera sent.
    static constexpr int kNoCounts = -2;
    int m_lastCounts[3] = {kNoCounts, 0, 0};

    QStackedWidget *m_stackToolbar = nullptr;
    QWidget *m_widgetTools = nullptr;
    PushButtonEx *m_btnCameraMode = nullptr;
    PushButtonEx *m_btnImageMode = nullptr;
    PushButtonEx *m_btnSendCmd = nullptr;
    PushButtonEx *m_btnResultOutput = nullptr;
    PushButtonEx *m_btnShowHistory = nullptr;
    QSplitter *m_splitter = nullptr;
    VisionImageView *m_imageView = nullptr;
    QWidget *m_widgetDocked = nullptr;
    QWidget *m_widgetContent = nullptr;
    TabWidgetEx *m_tabWidget = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QWidget *m_pagePreview = nullptr;
    QWidget *m_widgetRun = nullptr;
    ResultStaticsWidget *m_statics = nullptr;
    QWidget *m_widgetCtrl = nullptr;
    QLabel *m_labTriggerId = nullptr;
    ComboBoxEx *m_cbxTriggerId = nullptr;
    PushButtonEx *m_btnRunOnce = nullptr;
    PushButtonEx *m_btnRun = nullptr;
    PushButtonEx *m_btnStop = nullptr;
    QWidget *m_widgetEdit = nullptr;
    QStackedWidget *m_stackedWidgetEdit = nullptr;
};

// Registers the frame for its edit mode (vxeditframes.h).
STUDIO_VISION_EXPORT void registerVisionEditFrame();
