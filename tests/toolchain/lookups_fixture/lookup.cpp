/*
 * Fetches live objects two ways: by template class and by class name.
 */
#include "panel.h"

QObject *byClass() { return VXOpenFrames::frame<FixPanel>(); }
QObject *byName() { return FixFrames::liveFrame(QStringLiteral("FixEdit")); }
