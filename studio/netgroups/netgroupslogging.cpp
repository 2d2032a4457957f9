/*
 * Defines the logging category to which the new-group widget writes its debug lines.
 */
#include "netgroupslogging.h"

Q_LOGGING_CATEGORY(lcNetGroups, "vx.netgroups")
