#pragma once

// The quick-settings page's focus runs: automatic focus, or focus on a point the user picks
// on the live image. The job on the command thread starts the reader's focusing and polls
// it; the found position is then applied to the settings and the configuration libraries.

#include "studio_barcode_global.h"
#include "vxdevicecommandtypes.h"

#include <QObject>

#include <atomic>

class QuickRunHost;

class STUDIO_BARCODE_TEST_EXPORT QuickFocusRun : public QObject
{
    Q_OBJECT
public:
    explicit QuickFocusRun(QuickRunHost *host, QObject *parent = nullptr);

    void startAuto();
    void startPoint();
    // No focus run is asked for or running.
    bool isIdle() const { return m_idle; }
    // No focus job is queued or running on the command thread.
    bool isJobIdle() const { return m_jobIdle; }

private:
    void run(bool point);
    void onFinished(VXDeviceCommandPtr command, const VXJobResult &result);

    QuickRunHost *const m_host;
    bool m_idle = true;
    bool m_point = false;
    int m_x = 0, m_y = 0;
    std::atomic<bool> m_jobIdle{true};
};
