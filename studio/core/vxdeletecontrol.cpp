/*
 * Deletes at once, not through the event loop as deleteLater() would.
 */
#include "vxdeletecontrol.h"

#include <QObject>

void deleteControl(QObject *control) { delete control; }
