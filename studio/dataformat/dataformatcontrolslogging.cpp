/*
 * Defines the logging category the data-format dialogs write their diagnostics to.
 */
#include "dataformatcontrolslogging.h"

Q_LOGGING_CATEGORY(lcDataFormatControls, "vx.dataformat.controls")
