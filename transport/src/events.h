#pragma once
#include "vxdssupport.h"

namespace vxds {

// Waits for the first of several unnamed events (an auto-reset one is consumed).
// Returns its index, -1 when ms passed, -2 when the wait failed. ms < 0 waits forever.
int wait_any(Event *const *events, int count, int ms);

// Same over raw descriptors: index of the first readable fd (revents in *revents),
// -1 on time-out, -2 on failure.
int poll_any(const int *fds, int count, int ms, short *revents = nullptr);

} // namespace vxds
