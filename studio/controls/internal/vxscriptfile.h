#pragma once

// Script files as users bring them: UTF-8 with or without a byte order mark, UTF-16 with
// one, or the local 8-bit code page; written back as UTF-8 without a mark.

#include "studio_controls_global.h"

#include <QByteArray>
#include <QString>

namespace VXScriptFile {
STUDIO_CONTROLS_TEST_EXPORT QString decode(const QByteArray &data);
STUDIO_CONTROLS_TEST_EXPORT QByteArray encode(QString text);
// The document "doc/<stem>_<language>.<suffix>" of the resources folder, or empty when the
// language is not one of languages.json or the file is missing.
STUDIO_CONTROLS_TEST_EXPORT QString documentPath(const QString &stem, const QString &suffix);
STUDIO_CONTROLS_TEST_EXPORT QString documentPath(const QString &stem, const QString &suffix, const QString &language);
} // namespace VXScriptFile
