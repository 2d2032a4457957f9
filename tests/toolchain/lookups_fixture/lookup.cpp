#include "panel.h"

QObject *byClass() { return VXOpenFrames::frame<FixPanel>(); }
QObject *byName() { return VXCurrentDevice::liveFrame(QStringLiteral("FixEdit")); }
