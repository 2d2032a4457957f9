#pragma once

#include "vxdevicekit_global.h"

#include <QString>

// Splits "key: value" at the first separator; the value is trimmed when asked.
VXDEVICEKIT_INTERNAL bool VXSplitKeyValue(const QString &text, QString &key, QString &value,
    const QString &separator = QStringLiteral(":"), bool trimValue = true);
