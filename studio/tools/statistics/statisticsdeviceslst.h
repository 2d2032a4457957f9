#pragma once

// The readers of statistics mode: (device id, information) pairs in ascending id order, the
// edit frame's enter parameter.

#include "vxdevicekittypes.h"

#include <QList>
#include <QMetaType>
#include <QPair>

using StatisticsDevicesLst = QList<QPair<QString, VXDeviceInfoMap>>;
