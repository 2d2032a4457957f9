#pragma once

#include <QLoggingCategory>

// The barcode editing's diagnostics, under "vx.barcode" so that a rule such as
// "vx.barcode.debug=false" switches them alone.
Q_DECLARE_LOGGING_CATEGORY(lcBarcode)
