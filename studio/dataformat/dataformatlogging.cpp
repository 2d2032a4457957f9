/*
 * Holds the single definition of the logging category that its header declares.
 */
#include "dataformatlogging.h"

Q_LOGGING_CATEGORY(lcDataFormat, "vx.dataformat")
