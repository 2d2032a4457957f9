/*
 * Defines the vx.tools logging category that the tools' messages go to.
 */
#include "toolslogging.h"

Q_LOGGING_CATEGORY(lcTools, "vx.tools")
