#pragma once

#include <QtGlobal>

// Switches TCP keep-alive on for a connected socket: first probe after idleMs of silence,
// then every intervalMs, giving up after the fixed probe count. False when an option
// could not be set.
bool vxSetTcpKeepAlive(qintptr descriptor, int idleMs, int intervalMs);
