#pragma once
#include "studio_core_global.h"

class QObject;

// The deleter that the control and mark registries hand out with every type: destroys the
// object through its virtual destructor, nothing for null.
STUDIO_CORE_EXPORT void deleteControl(QObject *control);
