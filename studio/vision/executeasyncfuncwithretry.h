#pragma once

// Runs an asynchronous camera call again after a failed answer, up to a number of attempts,
// and reports the outcome once.

#include "studio_vision_global.h"

#include <QObject>
#include <QString>

#include <functional>

// One attempt: sends with the completion it is given and returns the request id.
using VXAsyncCompletion = std::function<void(const QString &msgId, bool ok, QObject *context)>;
using VXAsyncAttempt = std::function<QString(const VXAsyncCompletion &completion)>;
using VXAsyncSent = std::function<void(int attempt, const QString &msgId)>;

// Returns the request id of the first attempt. The result callback gets the last answer's
// (id, ok, context); retries start delayMs after a failure.
STUDIO_VISION_EXPORT QString ExecuteAsyncFuncWithRetry(const VXAsyncAttempt &attempt,
                                                       const VXAsyncCompletion &result, int attempts,
                                                       int delayMs, const VXAsyncSent &sent = {});
