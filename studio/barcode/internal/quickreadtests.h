#pragma once

// The quick-settings page's three read tests: the timed test, the extended test the reader
// counts itself, and the trigger test. Each job runs on the command thread and ends at the
// run state's flags; the results the reader sends go to the page's test pane and counters,
// and the run's end tells the user its reads, good reads and read rate.

#include "studio_barcode_global.h"
#include "vxresultrecords.h"

#include <QList>
#include <QObject>

#include <atomic>

class QElapsedTimer;
class QuickRunHost;
class VXDeviceCommand;

class STUDIO_BARCODE_TEST_EXPORT QuickReadTests : public QObject
{
    Q_OBJECT
public:
    explicit QuickReadTests(QuickRunHost *host, QObject *parent = nullptr);

    // Each starts its run, or asks the running one to stop.
    void toggleTest();
    void toggleTestEx();
    void toggleTriggerTest();
    // What a test run's end tells the user: its reads, good reads and read rate.
    static QString runSummary(int reads, int good);

    // The reader's test results while a run lasts.
    void addResults(QList<STRU_TEST_RESULT_INFO> list, bool bHasBQ);
    // A cycle of the timed test that read nothing.
    void addEmptyResult();
    // A trigger that timed out: the reads still held count now.
    void flushPendingReads();

private:
    bool begin(const char *tool, const char *stopKey, int paneMode, int resultMode, bool propertyEnabled);
    void finish(const char *tool, const char *startKey, bool exTest);
    void passCounters();
    static int readSettingInt(const char *group, const char *key, const char *def);
    static void waitWhileProcessing(VXDeviceCommand *cmd, int ms, QElapsedTimer &timer, bool statistics,
                                    const std::atomic<bool> *a, const std::atomic<bool> *b);

    QuickRunHost *const m_host;
    int m_autoTrigger = 0;
};
