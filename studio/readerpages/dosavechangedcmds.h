#pragma once

// Before pending setting changes may be abandoned, the user decides whether the device keeps
// them or gets the values from before editing back; failures are reported and may be retried.

#include "studio_readerpages_global.h"

#include <QPointer>

class VXDeviceConnector;

// true: the caller may go on (nothing to save, saved, restored, or the user gave up after a
// failure with the list shown); false: cancelled, no connector, or, without the list, the
// user gave up after a failure (the caller's action must not run on an undecided state).
STUDIO_READERPAGES_EXPORT bool DoSaveChangedCmds(QPointer<VXDeviceConnector> connector, bool showList,
                                             bool skipPageUpdate);
