/*
 * Defines the log category that Qt's filter rules address as vx.training.
 */
#include "traininglogging.h"

Q_LOGGING_CATEGORY(lcTraining, "vx.training")
