/*
 * Defines the logging category lcWorkflow under the name "vx.workflow".
 */
#include "workflowlogging.h"

Q_LOGGING_CATEGORY(lcWorkflow, "vx.workflow")
