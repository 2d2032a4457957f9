#pragma once

// The two tag inventories as jobs on the reader's command thread. They share only this block
// of flags with the page (each flag atomic on its own), so a job that outlives its page reads
// and writes nothing freed; its start signal reaches the page through a guarded pointer.

#include "studio_rfid_global.h"

#include "vxdevicecommandtypes.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

struct STUDIO_RFID_TEST_EXPORT RfidInventoryState
{
    std::atomic<int> durationMs{0};
    std::atomic<bool> endSeen{false};
    std::atomic<bool> tagSeen{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> idleTagSeen{false};
    std::atomic<bool> closing{false};
    // Limits, read from the settings when a job is queued.
    std::atomic<int> syncEndWaitMs{5000};
    std::atomic<int> asyncQuietMs{10000};
};
using RfidInventoryStatePtr = std::shared_ptr<RfidInventoryState>;

class STUDIO_RFID_TEST_EXPORT RfidInventoryJob
{
public:
    // Runs on the GUI thread once the reader accepted the start.
    using Started = std::function<void()>;

    // "@URFISY" for durationMs; a refusal stops an asynchronous run ("@URFIST" "0") and asks
    // once more. After a tag the end record is awaited until durationMs + syncEndWaitMs.
    // "result" is "1" when the reader took the start, else "0".
    static VXJobResult runSync(VXDeviceCommandPtr command, RfidInventoryStatePtr state, Started started);
    // "@URFIST" "1" until the duration (0: until stopped), then "@URFIST" "0" and the end
    // record or asyncQuietMs of quiet; a closing page stops the reader before the job ends.
    static VXJobResult runAsync(VXDeviceCommandPtr command, RfidInventoryStatePtr state, Started started);

    // "@URFIST" "0" alone: a reader that inventoried on through a link drop is stopped once it
    // can be reached again. "result" is "1" when it took the stop.
    static VXJobResult stopReader(VXDeviceCommandPtr command);

    // The polling step of both jobs, in ms.
    static constexpr int PollMs = 30;
};
