/*
 * Defines the logging category behind the reader pages' qCInfo and qCDebug calls.
 */
#include "readerpageslogging.h"

Q_LOGGING_CATEGORY(lcReaderPages, "vx.readerpages")
