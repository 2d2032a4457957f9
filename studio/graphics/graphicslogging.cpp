/*
 * Defines the category that the qCDebug(lcGraphics) calls log under.
 */
#include "graphicslogging.h"

Q_LOGGING_CATEGORY(lcGraphics, "vx.graphics")
