#include "ftplogging.h"

Q_LOGGING_CATEGORY(lcFtp, "vx.ftp")
