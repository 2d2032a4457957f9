#pragma once

#include "studio_mainwindow_global.h"

// Whether an IPv4 address answers one echo request, through the system ping program.

#include <QString>

namespace PingProbe {

enum Result { InUse, Free, Skipped };

// One request, one second of reply wait, at most 1500 ms in all. Skipped when there is no
// ping program or it cannot ask (ICMP not permitted, say).
STUDIO_MAINWINDOW_TEST_EXPORT Result probe(const QString &address);

} // namespace PingProbe
