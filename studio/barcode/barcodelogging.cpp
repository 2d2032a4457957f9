/*
 * Defines the logging category lcBarcode, named "vx.barcode", for this module's debug lines.
 */
#include "barcodelogging.h"

Q_LOGGING_CATEGORY(lcBarcode, "vx.barcode")
