// The quick-settings page's runs: play and monitor and the three read tests (focus is
// QuickFocusRun, self-learning QuickSelfLearning). Jobs run on the device's command thread; the values they take from the page
// (settings, chooser, capabilities) are read on the GUI thread before they are queued. A job
// never touches the page, which the GUI thread may destroy at any time: it shares only the
// run state, and reaches the page through QuickRunState::toPage.

#include "quicksettingswidget.h"

#include "quickfocusrun.h"
#include "quickrunsend.h"
#include "quickselflearning.h"

#include "barcodelogging.h"
#include "bcodeeditframe.h"
#include "bcodeimageview.h"
#include "bcodeimagewidget.h"
#include "configlib.h"
#include "dosavechangedcmds.h"
#include "focusdialogs.h"
#include "perfanalysiswidget.h"
#include "resultoutputbasewidget.h"
#include "resultoutputtestwidget.h"
#include "tabwidgetex.h"
#include "testsettingsdlg.h"
#include "toastlabel.h"
#include "toolbuttoniconandarrow.h"
#include "vxbqwidget.h"
#include "vxdatastreamparser.h"
#include "vxdevicecommand.h"
#include "vxi18nutil.h"
#include "vxnotifier.h"
#include "vxsettings.h"
#include "vxsplit.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

using VXText::tr_;

namespace {
int settingInt(const char *group, const char *key, const char *def)
{
    return VXSettings::instance()
        ->value(QLatin1String(key), QLatin1String(group), QString::fromLatin1(def))
        .toString()
        .toInt();
}

bool send(VXDeviceCommand *cmd, const char *command, const QByteArray &value, QByteArray *answer = nullptr)
{
    return quickRunSend(cmd, command, value, answer);
}

// Keeps the command thread's own work going while a job waits; ends early on either flag.
void waitWhileProcessing(VXDeviceCommand *cmd, int ms, QElapsedTimer &timer, bool statistics,
                         const std::atomic<bool> *a, const std::atomic<bool> *b)
{
    if (ms <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if ((a && *a) || (b && *b))
            return;
        if (!cmd->processOnce(timer, statistics))
            QThread::msleep(20);
    }
}

QString stopText(const char *key) { return QStringLiteral("  ") + tr_(key); }
} // namespace

void QuickRunState::toPage(std::function<void(QuickSettingsWidget *)> fn) const
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Copying the guard only takes a reference; it is read where the page lives.
    auto run = [guard = page, fn = std::move(fn)] {
        if (guard)
            fn(guard.data());
    };
    if (QThread::currentThread() == app->thread())
        run();
    else
        QMetaObject::invokeMethod(app, std::move(run), Qt::QueuedConnection);
}

// ---- dispatch ------------------------------------------------------------------------------

void QuickSettingsWidget::OnBtnToolClicked()
{
    QPointer<VXDeviceCommand> cmd = command();
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!cmd || !button)
        return;
    const QString name = button->objectName();
    if (name == QLatin1String("Id_Tool_Monitor")) {
        if (!m_playing && !m_monitoring) {
            if (!startMonitor(button, stopText("#IDS_StopMonitor")))
                button->setChecked(false);
        } else {
            stopPlayMonitor(button);
        }
    } else if (name == QLatin1String("Id_Tool_Play")) {
        if (!m_playing) {
            cmd->stopImageFetching();
            m_playing = true;
            button->setChecked(true);
            button->setText(stopText("#IDS_StopPaly"));
            emit OnSignalBarcodeImageViewMonitor(true, false);
        } else {
            stopPlayMonitor(button);
        }
    } else if (name == QLatin1String("Id_Tool_AutoFocus")) {
        m_focus->startAuto();
    } else if (name == QLatin1String("Id_Tool_SelfLearning")) {
        m_learning->toggle();
    } else if (name == QLatin1String("Id_Tool_Test")) {
        toggleTest();
    } else if (name == QLatin1String("Id_Tool_TestEx")) {
        toggleTestEx();
    } else if (name == QLatin1String("Id_Tool_Trigger")) {
        toggleTriggerTest();
    }
}

void QuickSettingsWidget::onArrow(const QString &name)
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd)
        return;
    if (name == QLatin1String("Id_Tool_AutoFocus")) {
        AutoFocusSettingDlg dlg(nullptr);
        dlg.init(cmd->incqfeLevel() == 0);
        const int result = dlg.exec();
        if (result == 10)
            m_focus->startAuto();
        else if (result == 11)
            m_focus->startPoint();
    } else if (name == QLatin1String("Id_Tool_SelfLearning")) {
        if (m_learning->showSettings())
            m_learning->toggle();
    } else if (name == QLatin1String("Id_Tool_Test")) {
        TestSettingsDlg dlg(cmd, nullptr);
        if (dlg.exec() == QDialog::Accepted)
            toggleTest();
    } else if (name == QLatin1String("Id_Tool_TestEx") || name == QLatin1String("Id_Tool_Trigger")) {
        const bool ex = name == QLatin1String("Id_Tool_TestEx");
        TestExSettingsDlg dlg(QLatin1String(ex ? "TestEx" : "TestTrigger"),
                              cmd->isCmdSupported(QStringLiteral("CCFBML")), nullptr);
        if (dlg.exec() == QDialog::Accepted) {
            if (ex)
                toggleTestEx();
            else
                toggleTriggerTest();
        }
    }
}

// ---- play and monitor --------------------------------------------------------------------

void QuickSettingsWidget::OnSlotBarcodeImageViewPlay(bool bPlay)
{
    ToolButtonIconAndArrow *button = toolButton(QStringLiteral("Id_Tool_Play"));
    if (!button)
        button = toolButton(QStringLiteral("Id_Tool_Monitor"));
    if (bPlay) {
        m_playing = true;
        m_monitoring = false;
        if (button)
            button->setText(tr_("#IDS_StopPaly"));
    } else if (button) {
        stopPlayMonitor(button);
    }
}

bool QuickSettingsWidget::startMonitor(QToolButton *button, const QString &text)
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd || !m_monitorCommandReady)
        return false;
    m_monitorCommandReady = false;
    // Sent from the GUI thread, which keeps processing events while it waits.
    const bool ok = send(cmd, "@SCNMTR", "1") && cmd;
    if (ok) {
        cmd->stopImageFetching();
        if (m_checkMonitorState) {
            m_monitorTimer->stop();
            m_monitorTimer->start(runTimings().monitorPollMs);
        }
        m_monitoring = true;
        if (button) {
            button->setChecked(true);
            button->setText(text);
            emit OnSignalBarcodeImageViewMonitor(true, true);
        }
    }
    m_monitorCommandReady = true;
    return ok;
}

bool QuickSettingsWidget::stopPlayMonitor(QToolButton *button)
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd)
        return false;
    m_playing = false;
    cmd->clearRequests();
    if (m_monitoring) {
        cmd->processAsync(
            [](VXDeviceCommandPtr c) {
                if (c)
                    send(c, "@SCNMTR", "0");
                return VXJobResult{{QStringLiteral("result"), "0"}};
            },
            nullptr);
        m_monitoring = false;
    }
    if (button) {
        button->setChecked(false);
        button->setText(tr_(button->objectName() == QLatin1String("Id_Tool_Monitor") ? "#IDS_StartMonitor"
                                                                                     : "#IDS_StartPaly"));
        emit OnSignalBarcodeImageViewMonitor(false, false);
    }
    return true;
}

void QuickSettingsWidget::OnTimeoutCheckMonitorState()
{
    QPointer<VXDeviceCommand> cmd = command();
    if (!m_checkMonitorState || !cmd)
        return;
    cmd->queueCmds(QStringLiteral("SCNMTG"), "*", QLatin1Char('@'), 0, &QuickSettingsWidget::monitorStateResult,
                   this, QVariant());
}

int QuickSettingsWidget::monitorStateResult(bool ok, const QByteArray &reply, QPointer<QObject> receiver,
                                            const QVariant &)
{
    if (!receiver)
        return -1;
    auto *page = qobject_cast<QuickSettingsWidget *>(receiver.data());
    if (!page)
        return 0;
    page->onMonitorStateReply(ok, reply);
    return 1;
}

void QuickSettingsWidget::onMonitorStateReply(bool ok, const QByteArray &reply)
{
    // A reader without the query answers once with failure: polling stops for the page's life.
    if (!ok) {
        m_checkMonitorState = false;
        return;
    }
    const QMap<QString, QByteArray> map = VXDataStreamParser(reply, DataTypeAnswer).getTagMap(true);
    if (map.isEmpty()) {
        m_checkMonitorState = false;
        return;
    }
    if (map.value(QStringLiteral("SCNMTG")).toInt() == 0) {
        m_monitorTimer->stop();
        if (ToolButtonIconAndArrow *b = toolButton(QStringLiteral("Id_Tool_Monitor")))
            stopPlayMonitor(b);
    }
}

void QuickSettingsWidget::OnSlotDbtDeviceArrival(bool bAdd, bool bRemove, QString strUsbPath)
{
    if (!m_connector)
        return;
    m_connector->forwardDeviceArrival(bAdd, bRemove, strUsbPath);
    if ((m_playing || m_monitoring) && m_connector->isDeviceRemove())
        OnSlotBarcodeImageViewPlay(false);
}

// ---- tests -----------------------------------------------------------------------------------

bool QuickSettingsWidget::beginTest(const char *tool, const char *stopKey, int paneMode, int resultMode,
                                    bool propertyEnabled)
{
    ToolButtonIconAndArrow *button = toolButton(QLatin1String(tool));
    if (!m_run->testIdle) {
        if (button)
            button->setEnabled(false);
        m_run->testIdle = true;
        return false;
    }
    QPointer<VXDeviceCommand> cmd = command();
    if (!cmd || !m_test)
        return false;
    OnSlotBarcodeImageViewPlay(false);
    m_resultTabs->setCurrentWidget(m_test);
    m_test->clear();
    m_run->testIdle = false;
    if (button) {
        button->setPlainMode(false);
        button->setText(tr_(stopKey));
    }
    setToolsEnabled(QLatin1String(tool), false, propertyEnabled);
    m_test->testMode = paneMode;
    m_connector->setResultMode(resultMode);
    cmd->stopImageFetching();
    if (m_perf)
        m_perf->resetStatistics();
    m_test->resetCounters();
    return true;
}

void QuickSettingsWidget::finishTest(const char *tool, const char *startKey, bool exTest)
{
    // The run began with play stopped and ends so.
    if (QPointer<VXDeviceCommand> cmd = command()) {
        cmd->stopImageFetching();
        cmd->clearRequests();
    }
    clearDeviceStatistics();
    setToolsEnabled(QLatin1String(tool), true, true);
    if (ToolButtonIconAndArrow *button = toolButton(QLatin1String(tool))) {
        button->setText(tr_(startKey));
        button->setPlainMode(true);
        button->setEnabled(true);
        button->refreshHover();
    }
    m_run->testIdle = true;
    if (exTest)
        m_run->testExIdle = true;
    if (m_connector)
        m_connector->setResultMode(0);
    if (m_test) {
        int reads = 0, good = 0, time = 0;
        m_test->counters(reads, good, time);
        ToastLabel::toast(this, runSummary(reads, good), 3000, 12);
    }
}

QString QuickSettingsWidget::runSummary(int reads, int good)
{
    const QString rate = reads > 0 ? QString::number(good * 100.0 / reads, 'f', 2) : QStringLiteral("0.00");
    return tr_("#IDS_TestRunSummary").arg(reads).arg(good).arg(rate);
}

void QuickSettingsWidget::toggleTest()
{
    const bool noDeviceType = m_connector && m_connector->deviceInfo(QStringLiteral("Device Type")).isEmpty();
    if (!beginTest("Id_Tool_Test", "#IDS_StopTest", noDeviceType ? 2 : 1, 1, false))
        return;
    QPointer<VXDeviceCommand> cmd = command();
    const int libIdx = settingInt("test", "configLibIndex", "255");
    QString libParam = QStringLiteral("0A0B");
    if (cmd->configLib(libIdx))
        libParam = QStringLiteral("1A%1B").arg(libIdx + 1);
    else if (libIdx == -1)
        libParam = QStringLiteral("2A0B");
    int offset = settingInt("test", "timeOffset", "3000");
    m_autoTriggerTest = settingInt("test", "autoTrigger", "0");
    if (offset > 0 && offset == cmd->getEditedValueString(QStringLiteral("ORTSET")).toInt())
        offset += 500;
    const int interval = cmd->imageParams().nInterval;
    const bool statistics = m_perf != nullptr;
    const bool autoTrigger = m_autoTriggerTest != 0;
    QPointer<QuickSettingsWidget> self(this);
    QPointer<ResultOutputTestWidget> pane(m_test);
    const std::shared_ptr<QuickRunState> run = m_run;
    cmd->processAsync(
        [run, pane, libParam, offset, interval, statistics, autoTrigger](VXDeviceCommandPtr c) -> VXJobResult {
            if (!c || run->pageGone || !send(c, "@TESLIB", libParam.toLatin1()))
                return {{QStringLiteral("result"), "0"}};
            if (autoTrigger)
                send(c, "@TESSEN", "2");
            // The pane is a widget: its counters are reset on the GUI thread.
            c->onModelThread([pane] {
                if (pane)
                    pane->resetCounters();
            });
            QElapsedTimer imageTimer, cycle;
            imageTimer.start();
            while (!run->pageGone && !run->testIdle && !c->isDeviceRemoved()) {
                if (!autoTrigger)
                    send(c, "@TESSEN", "1");
                cycle.start();
                run->testResultSeen = false;
                waitWhileProcessing(c, offset, imageTimer, statistics, &run->testResultSeen, &run->testIdle);
                if (run->testIdle)
                    break;
                if (!run->testResultSeen) {
                    run->toPage([](QuickSettingsWidget *page) { emit page->OnSignalAddNG(); });
                    if (!autoTrigger)
                        send(c, "@TESSEN", "0");
                } else if (!autoTrigger && offset - cycle.elapsed() > 0) {
                    waitWhileProcessing(c, int(offset - cycle.elapsed()), imageTimer, statistics, &run->testIdle,
                                        nullptr);
                }
                cycle.restart();
                if (imageTimer.elapsed() >= interval) {
                    c->fetchImage(false, false, false);
                    imageTimer.restart();
                }
            }
            send(c, "@TESSEN", "0");
            return {{QStringLiteral("result"), "1"}};
        },
        [self](VXDeviceCommandPtr, VXJobResult) {
            if (self)
                self->finishTest("Id_Tool_Test", "#IDS_StartTest", false);
        });
}

void QuickSettingsWidget::toggleTestEx()
{
    const int lib = currentConfigLibId();
    if (!beginTest("Id_Tool_TestEx", "#IDS_StopDebug", 3, 2, true))
        return;
    QPointer<VXDeviceCommand> cmd = command();
    const int n = settingInt("TestEx", "NumberOfTimes", "3000");
    // The reader ends the run itself after n reads: the count goes into the start command.
    const QString param = cmd->configLib(lib) ? QStringLiteral("0A%1B%2C").arg(lib + 1).arg(n)
                                              : QStringLiteral("1A0B%1C").arg(n);
    const bool ccfbml = cmd->isCmdSupported(QStringLiteral("CCFBML"));
    const QByteArray matching = settingInt("TestEx", "MatchingLevel", "0") == 1 ? "1" : "0";
    const QuickRunTimings t = runTimings();
    QPointer<QuickSettingsWidget> self(this);
    const std::shared_ptr<QuickRunState> run = m_run;
    cmd->processAsync(
        [run, param, ccfbml, matching, t](VXDeviceCommandPtr c) -> VXJobResult {
            if (!c || run->pageGone)
                return {{QStringLiteral("result"), "0"}};
            if (ccfbml)
                send(c, "@CCFBML", matching);
            if (!send(c, "@TESSRN", param.toLatin1())) {
                send(c, "@TESSEN", "0");
                return {{QStringLiteral("result"), "0"}};
            }
            run->testExIdle = false;
            send(c, "@TESSEN", "1");
            QElapsedTimer query, imageTimer;
            query.start();
            imageTimer.start();
            while (!run->pageGone && !run->testIdle && !c->isDeviceRemoved()) {
                if (query.elapsed() > t.stateQueryMs) {
                    QByteArray state;
                    if (send(c, "@TESQST", "*", &state) && state.toInt() != 1)
                        break;
                    query.restart();
                }
                if (!c->processOnce(imageTimer, false))
                    QThread::msleep(10);
            }
            send(c, "@TESSEN", "0");
            if (!run->pageGone && !c->isDeviceRemoved() && !run->testIdle)
                VXUIHelper::nonBlockingWait(t.tailMs, &run->testIdle);
            return {{QStringLiteral("result"), "1"}};
        },
        [self](VXDeviceCommandPtr, VXJobResult) {
            if (self)
                self->finishTest("Id_Tool_TestEx", "#IDS_StartDebug", true);
        });
}

void QuickSettingsWidget::toggleTriggerTest()
{
    if (!beginTest("Id_Tool_Trigger", "#IDS_StopTrigger", 4, 2, false))
        return;
    m_run->triggerCount = 0;
    QPointer<VXDeviceCommand> cmd = command();
    const int n = settingInt("TestTrigger", "NumberOfTimes", "3000");
    const bool ccfbml = cmd->isCmdSupported(QStringLiteral("CCFBML"));
    const QByteArray matching = settingInt("TestTrigger", "MatchingLevel", "0") == 1 ? "1" : "0";
    const QuickRunTimings t = runTimings();
    QPointer<QuickSettingsWidget> self(this);
    QPointer<VXDeviceConnector> connector = m_connector;
    const std::shared_ptr<QuickRunState> run = m_run;
    cmd->processAsync(
        [run, connector, n, ccfbml, matching, t](VXDeviceCommandPtr c) -> VXJobResult {
            if (!c || run->pageGone)
                return {{QStringLiteral("result"), "0"}};
            if (ccfbml)
                send(c, "@CCFBML", matching);
            bool armed = false;
            int lastCount = 0;
            qint64 timeout = 2000;
            QElapsedTimer trigger, imageTimer;
            imageTimer.start();
            while (!run->pageGone && !run->testIdle && !c->isDeviceRemoved() && (n < 1 || run->triggerCount < n)) {
                if (!armed) {
                    c->onModelThread([connector] {
                        if (connector)
                            connector->setResultMode(2);
                    });
                    QByteArray answer;
                    send(c, "@SCNITG", "1", &answer);
                    timeout = answer.toInt() + 2000;
                    armed = true;
                    trigger.start();
                }
                if (trigger.elapsed() > timeout && run->triggerCount == lastCount) {
                    armed = false;
                    run->triggerCount.fetch_add(1);
                    run->toPage([](QuickSettingsWidget *page) { emit page->OnSignalTestTriggerTimeOut(); });
                }
                const int count = run->triggerCount;
                if (count != lastCount)
                    armed = false;
                lastCount = count;
                if (!c->processOnce(imageTimer, false))
                    QThread::msleep(10);
            }
            send(c, "@SCNITG", "0");
            if (!run->pageGone && !c->isDeviceRemoved() && !run->testIdle)
                VXUIHelper::nonBlockingWait(t.tailMs, &run->testIdle);
            return {{QStringLiteral("result"), "1"}};
        },
        [self](VXDeviceCommandPtr, VXJobResult) {
            if (self)
                self->finishTest("Id_Tool_Trigger", "#IDS_StartTrigger", false);
        });
}

void QuickSettingsWidget::passCounters()
{
    if (!m_test || !m_perf)
        return;
    int reads = 0, good = 0, time = 0;
    m_test->counters(reads, good, time);
    m_perf->updateStatistics(reads, good, time);
}

void QuickSettingsWidget::batTestResultReceived(QList<STRU_TEST_RESULT_INFO> list, bool bHasBQ)
{
    if (!m_test)
        return;
    // A run that has ended has told its reads in its summary: results still on their way from
    // the reader are not added, so the pane holds what the summary counted.
    if (m_run->testIdle) {
        qCDebug(lcBarcode) << "test results after the end of the run, not added:" << list.size();
        return;
    }
    m_test->addTestResults(list);
    if (bHasBQ && !list.isEmpty()) {
        const STRU_TEST_RESULT_INFO &last = list.last();
        const QString text = last.lstBarcodes.isEmpty() ? last.strData : last.lstBarcodes.last().strData;
        const QString type = last.lstBarcodes.isEmpty() ? last.strBarcodeTypeDes
                                                        : last.lstBarcodes.last().strBarcodeTypeDes;
        onSlotShowBQ(last.struBQ, text, type);
    }
    m_run->testResultSeen = (m_connector && m_connector->resultMode() == 1) ? m_test->lastResultOk : true;
    if (m_test->triggerCycleEnded) {
        m_run->triggerCount.fetch_add(1);
    } else if (m_test->lastResultOk && !m_run->testIdle) {
        // The image of that read, once, while the run lasts: results that come in after its
        // end ask for none, and no polling outlives the run.
        if (QPointer<VXDeviceCommand> cmd = command())
            cmd->requestReadImage();
    }
    passCounters();
}

void QuickSettingsWidget::OnSlotAddNG()
{
    if (!m_test)
        return;
    m_test->addEmptyResult();
    passCounters();
}

void QuickSettingsWidget::OnSlotTestTriggerTimeOut()
{
    if (!m_test)
        return;
    m_test->flushPendingReads();
    passCounters();
}
