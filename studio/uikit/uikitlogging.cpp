/*
 * Defines the logging category that the kit's log calls share.
 */
#include "uikitlogging.h"

Q_LOGGING_CATEGORY(lcUiKit, "vx.uikit")
