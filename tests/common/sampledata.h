#pragma once

// The sample reader's tables and offline store under data/.

#include <QString>

inline const QString kSamples = QStringLiteral(VX_SOURCE_DIR "/data/models/barcodesetting/");
