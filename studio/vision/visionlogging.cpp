/*
 * Defines the logging category lcVision, whose messages carry the name vx.vision.
 */
#include "visionlogging.h"

Q_LOGGING_CATEGORY(lcVision, "vx.vision")
