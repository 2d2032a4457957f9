#include "corelogging.h"

Q_LOGGING_CATEGORY(lcCore, "vx.core")
