#pragma once
#include "studio_training_global.h"

#include <QByteArray>

// One OCR template annotation run over a camera's data, as the workflow editor's model tool
// asks for it: the "unprocesseds" and "templates" arrays in, the dialog run modally, and
// true with the {"templates": [...]} document when the user chose to keep it. The training
// project's type is put back afterwards.
STUDIO_TRAINING_EXPORT bool runOcrAnnotation(const QByteArray &unprocesseds, const QByteArray &templates,
                                             QByteArray *result);
