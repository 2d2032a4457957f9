#pragma once
#include "studio_workflow_global.h"

// The "temp.json" of a camera's OCR template archive: its "unprocesseds" (the pictures) and
// "templates" arrays, each written out as an indented JSON document. False when the bytes are
// no JSON object; a missing array leaves its output empty.

#include <QByteArray>

STUDIO_WORKFLOW_TEST_EXPORT bool parseOcrTemplateJson(const QByteArray &json, QByteArray *unprocesseds,
                                                 QByteArray *templates);
