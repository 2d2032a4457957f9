#pragma once

// Switches a reader's live log on or off ("LOGACT1" / "LOGACT0" on its log port). The requests
// go out in the order they were made, one at a time, on a worker thread of their own, so no
// window waits for a reader that does not answer and a request made while a dialog closes is
// still sent.

#include "studio_tools_global.h"

#include <QString>

namespace LogActSender {
STUDIO_TOOLS_TEST_EXPORT void send(const QString &deviceId, bool on);
// Waits at most timeoutMs for the requests made so far; true when all went out.
STUDIO_TOOLS_TEST_EXPORT bool waitForSent(int timeoutMs);
} // namespace LogActSender
