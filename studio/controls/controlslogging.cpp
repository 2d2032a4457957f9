/*
 * Defines the category object behind the header's declaration of lcControls.
 */
#include "controlslogging.h"

Q_LOGGING_CATEGORY(lcControls, "vx.controls")
