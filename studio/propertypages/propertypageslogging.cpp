/*
 * Defines the property pages' logging category, which the header only declares.
 */
#include "propertypageslogging.h"

Q_LOGGING_CATEGORY(lcPropertyPages, "vx.propertypages")
