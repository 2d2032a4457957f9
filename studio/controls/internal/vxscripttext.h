#pragma once

#include "studio_controls_global.h"

// Decoding of script file bytes, apart from the widgets so the fuzzer can take it alone.

#include <QByteArray>
#include <QString>

class QTextCodec;

namespace VXScriptText {
// UTF-8 after its byte order mark or without one up to the first zero byte; UTF-16 after
// either mark; bytes that are not UTF-8 through the local code page.
STUDIO_CONTROLS_TEST_EXPORT QString decode(const QByteArray &data, QTextCodec *local);
} // namespace VXScriptText
