/*
 * Defines the logging category that filter rules address as "vx.ftpui".
 */
#include "ftpuilogging.h"

Q_LOGGING_CATEGORY(lcFtpUi, "vx.ftpui")
