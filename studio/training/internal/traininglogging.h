#pragma once

#include <QLoggingCategory>

// Model training's diagnostics, under "vx.training".
Q_DECLARE_LOGGING_CATEGORY(lcTraining)
