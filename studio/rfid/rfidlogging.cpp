/*
 * Defines the logging category that the RFID settings widget's debug output uses.
 */
#include "rfidlogging.h"

Q_LOGGING_CATEGORY(lcRfid, "vx.rfid")
