/*
 * Runs three toggled read tests on the reader and feeds their results to the test and performance
 * panes. The first press goes through the common start, which prepares the panes and clears the
 * shared idle flag, and then queues a job; a second press sets that flag, which the job's loop
 * watches. Results come in separately through the add methods, which signal the job through the
 * shared run state. The completion restores the tools, sets the flag and shows a summary, after
 * which late results are dropped.
 */
#include "quickreadtests.h"

#include "barcodelogging.h"
#include "perfanalysiswidget.h"
#include "quickrunhost.h"
#include "quickrunsend.h"
#include "quicksettingswidget.h"
#include "resultoutputtestwidget.h"
#include "toolbuttoniconandarrow.h"
#include "vxdevicecapabilities.h"
#include "vxdevicecommand.h"
#include "vxdeviceconnector.h"
#include "vxdeviceimages.h"
#include "vxdevicequeue.h"
#include "vxdevicevalues.h"
#include "vxeditjournal.h"
#include "vxsettings.h"
#include "vxtr.h"
#include "vxuihelper.h"

#include <QElapsedTimer>
#include <QThread>

using VXText::tr_;

// The settings store takes the key before the group, the reverse of this signature. The default
// stands in for a missing entry; stored text that is not a number gives 0, not the default.
int QuickReadTests::readSettingInt(const char *group, const char *key, const char *def)
{
    return VXSettings::instance()
        ->value(QLatin1String(key), QLatin1String(group), QString::fromLatin1(def))
        .toString()
        .toInt();
}

// Keeps the command thread's own work going while a job waits; ends early on either flag.
void QuickReadTests::waitWhileProcessing(VXDeviceCommand *cmd, int ms, QElapsedTimer &timer, bool statistics,
                                         const std::atomic<bool> *a, const std::atomic<bool> *b)
{
    // Zero or a negative time returns at once, without handling any queued work.
    if (ms <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if ((a && *a) || (b && *b))
            return;
        // The flags and the clock are looked at between two pieces of work, so a long piece can
        // stretch the wait beyond ms. The sleep applies just when nothing was processed, which
        // keeps the loop from spinning.
        if (!cmd->queue().processOnce(timer, statistics))
            QThread::msleep(20);
    }
}

QuickReadTests::QuickReadTests(QuickRunHost *host, QObject *parent) : QObject(parent), m_host(host) {}

// Returns true when a new run may be queued. The caller must then queue a job whose completion
// calls finish(), because the idle flag, the tools and the result mode stay switched over until
// that happens.
bool QuickReadTests::begin(const char *tool, const char *stopKey, int paneMode, int resultMode,
                           bool propertyEnabled)
{
    ToolButtonIconAndArrow *button = m_host->toolButton(QLatin1String(tool));
    // A press during a run is a stop request: it sets the flag that the job polls and returns
    // false so the caller queues nothing. The button stays disabled until finish(), as the job
    // still needs time to leave its loop.
    if (!m_host->runState()->testIdle) {
        if (button)
            button->setEnabled(false);
        m_host->runState()->testIdle = true;
        return false;
    }
    QPointer<VXDeviceCommand> cmd = m_host->command();
    if (!cmd || !m_host->testPane())
        return false;
    m_host->stopPlay();
    m_host->showTestPane();
    m_host->testPane()->clear();
    // From here on addResults() accepts results. The flag is shared by all three tests, so one run
    // at a time is possible.
    m_host->runState()->testIdle = false;
    if (button) {
        button->setPlainMode(false);
        button->setText(tr_(stopKey));
    }
    m_host->setToolsEnabled(QLatin1String(tool), false, propertyEnabled);
    m_host->testPane()->testMode = paneMode;
    m_host->connector()->setResultMode(resultMode);
    cmd->queue().stopImageFetching();
    if (m_host->perfPane())
        m_host->perfPane()->resetStatistics();
    m_host->testPane()->resetCounters();
    return true;
}

// Runs after every ending, whether the user stopped the test, the reader finished it or the job
// could not start, since the completions do not look at the job's result.
void QuickReadTests::finish(const char *tool, const char *startKey, bool exTest)
{
    // The run began with play stopped and ends so.
    if (QPointer<VXDeviceCommand> cmd = m_host->command()) {
        cmd->queue().stopImageFetching();
        cmd->queue().clearRequests();
    }
    m_host->clearDeviceStatistics();
    m_host->setToolsEnabled(QLatin1String(tool), true, true);
    if (ToolButtonIconAndArrow *button = m_host->toolButton(QLatin1String(tool))) {
        button->setText(tr_(startKey));
        button->setPlainMode(true);
        button->setEnabled(true);
        button->refreshHover();
    }
    // Needed when the run ended by itself and no press has set it; without it the next press would
    // be taken as a stop.
    m_host->runState()->testIdle = true;
    if (exTest)
        m_host->runState()->testExIdle = true;
    // Mode 0 is the state outside a run. The tests set 1 or 2, and addResults() judges a read by
    // that mode.
    if (m_host->connector())
        m_host->connector()->setResultMode(0);
    if (m_host->testPane()) {
        int reads = 0, good = 0, time = 0;
        m_host->testPane()->counters(reads, good, time);
        m_host->toast(runSummary(reads, good));
    }
}

QString QuickReadTests::runSummary(int reads, int good)
{
    // 7 good out of 8 gives "87.50". No reads gives "0.00" without dividing by zero.
    const QString rate = reads > 0 ? QString::number(good * 100.0 / reads, 'f', 2) : QStringLiteral("0.00");
    return tr_("#IDS_TestRunSummary").arg(reads).arg(good).arg(rate);
}

void QuickReadTests::toggleTest()
{
    // Without a connector this is false, so the pane gets mode 1; mode 2 needs a connector whose
    // device type is empty.
    const bool noDeviceType = m_host->connector()
        && m_host->connector()->deviceInfo(QStringLiteral("Device Type")).isEmpty();
    if (!begin("Id_Tool_Test", "#IDS_StopTest", noDeviceType ? 2 : 1, 1, false))
        return;
    QPointer<VXDeviceCommand> cmd = m_host->command();
    const int libIdx = readSettingInt("test", "configLibIndex", "255");
    // An existing library wins and is sent one higher than its index: index 2 gives "1A3B". With
    // no such library, -1 gives "2A0B" and other indexes keep "0A0B".
    QString libParam = QStringLiteral("0A0B");
    if (cmd->journal().configLib(libIdx))
        libParam = QStringLiteral("1A%1B").arg(libIdx + 1);
    else if (libIdx == -1)
        libParam = QStringLiteral("2A0B");
    int offset = readSettingInt("test", "timeOffset", "3000");
    m_autoTrigger = readSettingInt("test", "autoTrigger", "0");
    // Keeps the wait from being exactly as long as the ORTSET value: 3000 against 3000 becomes
    // 3500, while 2999 stays as it is.
    if (offset > 0
        && offset == cmd->journal().getEditedValueString(QStringLiteral("ORTSET")).toInt())
        offset += 500;
    const int interval = cmd->images().imageParams().nInterval;
    const bool statistics = m_host->perfPane() != nullptr;
    const bool autoTrigger = m_autoTrigger != 0;
    QPointer<QuickReadTests> self(this);
    QPointer<ResultOutputTestWidget> pane(m_host->testPane());
    // The job holds its own share of the run state, so the flags remain valid even when the page
    // or this object is destroyed before the loop ends.
    const std::shared_ptr<QuickRunState> run = m_host->runState();
    cmd->queue().processAsync(
        [run, pane, libParam, offset, interval, statistics, autoTrigger](VXDeviceCommandPtr c) -> VXJobResult {
            if (!c || run->pageGone || !quickRunSend(c, "@TESLIB", libParam.toLatin1()))
                return {{QStringLiteral("result"), "0"}};
            // With the automatic trigger "2" is sent once for the whole run; otherwise each cycle
            // sends its own "1" below.
            if (autoTrigger)
                quickRunSend(c, "@TESSEN", "2");
            // The pane is a widget: its counters are reset on the GUI thread.
            c->onModelThread([pane] {
                if (pane)
                    pane->resetCounters();
            });
            QElapsedTimer imageTimer, cycle;
            imageTimer.start();
            while (!run->pageGone && !run->testIdle && !c->capabilities().isDeviceRemoved()) {
                if (!autoTrigger)
                    quickRunSend(c, "@TESSEN", "1");
                cycle.start();
                // Cleared for each cycle, as a result left over from the previous one would end
                // the wait at once and hide a missing read.
                run->testResultSeen = false;
                waitWhileProcessing(c, offset, imageTimer, statistics, &run->testResultSeen, &run->testIdle);
                if (run->testIdle)
                    break;
                // In this result mode addResults() stores whether the last read was good, so a bad
                // read does not end the wait. If the whole offset passes without a good one, the
                // page is told to add a failed read.
                if (!run->testResultSeen) {
                    run->toPage([](QuickSettingsWidget *page) { emit page->OnSignalAddNG(); });
                    if (!autoTrigger)
                        quickRunSend(c, "@TESSEN", "0");
                } else if (!autoTrigger && offset - cycle.elapsed() > 0) {
                    // Fills the cycle up to its full length: with an offset of 3000 and a good
                    // read after 1200 ms, another 1800 ms go by before the next trigger. A stop
                    // cuts this short.
                    waitWhileProcessing(c, int(offset - cycle.elapsed()), imageTimer, statistics, &run->testIdle,
                                        nullptr);
                }
                cycle.restart();
                if (imageTimer.elapsed() >= interval) {
                    c->images().fetchImage(false, false, false);
                    imageTimer.restart();
                }
            }
            quickRunSend(c, "@TESSEN", "0");
            return {{QStringLiteral("result"), "1"}};
        },
        [self](VXDeviceCommandPtr, VXJobResult) {
            if (self)
                self->finish("Id_Tool_Test", "#IDS_StartTest", false);
        });
}

void QuickReadTests::toggleTestEx()
{
    const int lib = m_host->currentConfigLibId();
    if (!begin("Id_Tool_TestEx", "#IDS_StopDebug", 3, 2, true))
        return;
    QPointer<VXDeviceCommand> cmd = m_host->command();
    const int n = readSettingInt("TestEx", "NumberOfTimes", "3000");
    // The reader ends the run itself after n reads: the count goes into the start command.
    const QString param = cmd->journal().configLib(lib)
        ? QStringLiteral("0A%1B%2C").arg(lib + 1).arg(n)
        : QStringLiteral("1A0B%1C").arg(n);
    const bool ccfbml = cmd->values().isCmdSupported(QStringLiteral("CCFBML"));
    const QByteArray matching = readSettingInt("TestEx", "MatchingLevel", "0") == 1 ? "1" : "0";
    const QuickRunTimings t = QuickSettingsWidget::runTimings();
    QPointer<QuickReadTests> self(this);
    const std::shared_ptr<QuickRunState> run = m_host->runState();
    cmd->queue().processAsync(
        [run, param, ccfbml, matching, t](VXDeviceCommandPtr c) -> VXJobResult {
            if (!c || run->pageGone)
                return {{QStringLiteral("result"), "0"}};
            if (ccfbml)
                quickRunSend(c, "@CCFBML", matching);
            // If the start command fails, the reader is switched off again and testExIdle has not
            // been touched yet.
            if (!quickRunSend(c, "@TESSRN", param.toLatin1())) {
                quickRunSend(c, "@TESSEN", "0");
                return {{QStringLiteral("result"), "0"}};
            }
            run->testExIdle = false;
            quickRunSend(c, "@TESSEN", "1");
            QElapsedTimer query, imageTimer;
            query.start();
            imageTimer.start();
            while (!run->pageGone && !run->testIdle && !c->capabilities().isDeviceRemoved()) {
                if (query.elapsed() > t.stateQueryMs) {
                    QByteArray state;
                    // A query that fails is tried again after stateQueryMs. One that succeeds with
                    // something other than 1 ends the loop, and that includes an empty or
                    // unreadable answer, which converts to 0.
                    if (quickRunSend(c, "@TESQST", "*", &state) && state.toInt() != 1)
                        break;
                    query.restart();
                }
                if (!c->queue().processOnce(imageTimer, false))
                    QThread::msleep(10);
            }
            quickRunSend(c, "@TESSEN", "0");
            // testIdle is still false during this tail, so results that arrive after the reader
            // has finished still reach the pane before finish() makes its summary. It is skipped
            // when the user stopped the run.
            if (!run->pageGone && !c->capabilities().isDeviceRemoved() && !run->testIdle)
                VXUIHelper::nonBlockingWait(t.tailMs, &run->testIdle);
            return {{QStringLiteral("result"), "1"}};
        },
        [self](VXDeviceCommandPtr, VXJobResult) {
            if (self)
                self->finish("Id_Tool_TestEx", "#IDS_StartDebug", true);
        });
}

void QuickReadTests::toggleTriggerTest()
{
    if (!begin("Id_Tool_Trigger", "#IDS_StopTrigger", 4, 2, false))
        return;
    // Reset before the job is queued, because the loop starts with lastCount at 0 and compares the
    // two.
    m_host->runState()->triggerCount = 0;
    QPointer<VXDeviceCommand> cmd = m_host->command();
    const int n = readSettingInt("TestTrigger", "NumberOfTimes", "3000");
    const bool ccfbml = cmd->values().isCmdSupported(QStringLiteral("CCFBML"));
    const QByteArray matching = readSettingInt("TestTrigger", "MatchingLevel", "0") == 1 ? "1" : "0";
    const QuickRunTimings t = QuickSettingsWidget::runTimings();
    QPointer<QuickReadTests> self(this);
    QPointer<VXDeviceConnector> connector = m_host->connector();
    const std::shared_ptr<QuickRunState> run = m_host->runState();
    cmd->queue().processAsync(
        [run, connector, n, ccfbml, matching, t](VXDeviceCommandPtr c) -> VXJobResult {
            if (!c || run->pageGone)
                return {{QStringLiteral("result"), "0"}};
            if (ccfbml)
                quickRunSend(c, "@CCFBML", matching);
            bool armed = false;
            int lastCount = 0;
            qint64 timeout = 2000;
            QElapsedTimer trigger, imageTimer;
            imageTimer.start();
            // A count below 1 sets no limit, and the run then lasts until it is stopped, the page
            // goes or the device is removed.
            while (!run->pageGone && !run->testIdle && !c->capabilities().isDeviceRemoved()
                && (n < 1 || run->triggerCount < n)) {
                // One trigger is outstanding at a time. It is sent here, and armed falls back to
                // false once the count moves, through a result or a timeout, so that the next pass
                // sends another.
                if (!armed) {
                    c->onModelThread([connector] {
                        if (connector)
                            connector->setResultMode(2);
                    });
                    QByteArray answer;
                    quickRunSend(c, "@SCNITG", "1", &answer);
                    // The reader's answer is added to a 2000 ms margin: "500" gives 2500 ms, and
                    // an answer that is not a number leaves 2000.
                    timeout = answer.toInt() + 2000;
                    armed = true;
                    trigger.start();
                }
                // A trigger without a result counts as used up. Adding it to triggerCount keeps
                // the run moving towards n, and the page is told so that it can show the timeout.
                if (trigger.elapsed() > timeout && run->triggerCount == lastCount) {
                    armed = false;
                    run->triggerCount.fetch_add(1);
                    run->toPage([](QuickSettingsWidget *page) { emit page->OnSignalTestTriggerTimeOut(); });
                }
                // Read once into a local: addResults() may raise the counter at any moment, and a
                // second read could store a value that was never compared, losing a change.
                const int count = run->triggerCount;
                if (count != lastCount)
                    armed = false;
                lastCount = count;
                if (!c->queue().processOnce(imageTimer, false))
                    QThread::msleep(10);
            }
            quickRunSend(c, "@SCNITG", "0");
            if (!run->pageGone && !c->capabilities().isDeviceRemoved() && !run->testIdle)
                VXUIHelper::nonBlockingWait(t.tailMs, &run->testIdle);
            return {{QStringLiteral("result"), "1"}};
        },
        [self](VXDeviceCommandPtr, VXJobResult) {
            if (self)
                self->finish("Id_Tool_Trigger", "#IDS_StartTrigger", false);
        });
}

// The test pane owns the figures; this copies them to the performance pane after each change and
// does nothing if either pane is absent.
void QuickReadTests::passCounters()
{
    if (!m_host->testPane() || !m_host->perfPane())
        return;
    int reads = 0, good = 0, time = 0;
    m_host->testPane()->counters(reads, good, time);
    m_host->perfPane()->updateStatistics(reads, good, time);
}

void QuickReadTests::addResults(QList<STRU_TEST_RESULT_INFO> list, bool bHasBQ)
{
    if (!m_host->testPane())
        return;
    // A run that has ended has told its reads in its summary: results still on their way from
    // the reader are not added, so the pane holds what the summary counted.
    if (m_host->runState()->testIdle) {
        qCDebug(lcBarcode) << "test results after the end of the run, not added:" << list.size();
        return;
    }
    m_host->testPane()->addTestResults(list);
    if (bHasBQ && !list.isEmpty()) {
        // The newest read supplies the text: the last barcode of the last result, or the result's
        // own fields when its barcode list is empty.
        const STRU_TEST_RESULT_INFO &last = list.last();
        const QString text = last.lstBarcodes.isEmpty() ? last.strData : last.lstBarcodes.last().strData;
        const QString type = last.lstBarcodes.isEmpty() ? last.strBarcodeTypeDes
                                                        : last.lstBarcodes.last().strBarcodeTypeDes;
        m_host->showBQ(last.struBQ, text, type);
    }
    // Set after the pane has taken the results, since it relies on lastResultOk. In mode 1 a good
    // read is required to end the cycle's wait; in the other modes any result will do.
    m_host->runState()->testResultSeen = (m_host->connector() && m_host->connector()->resultMode() == 1)
        ? m_host->testPane()->lastResultOk
        : true;
    // The trigger test's loop sees this count change and sends its next trigger. Such a result
    // asks for no image, even when the read was good.
    if (m_host->testPane()->triggerCycleEnded) {
        m_host->runState()->triggerCount.fetch_add(1);
    } else if (m_host->testPane()->lastResultOk && !m_host->runState()->testIdle) {
        // The image of that read, once, while the run lasts: results that come in after its
        // end ask for none, and no polling outlives the run.
        if (QPointer<VXDeviceCommand> cmd = m_host->command())
            cmd->queue().requestReadImage();
    }
    passCounters();
}

void QuickReadTests::addEmptyResult()
{
    if (!m_host->testPane())
        return;
    m_host->testPane()->addEmptyResult();
    passCounters();
}

void QuickReadTests::flushPendingReads()
{
    if (!m_host->testPane())
        return;
    m_host->testPane()->flushPendingReads();
    passCounters();
}
