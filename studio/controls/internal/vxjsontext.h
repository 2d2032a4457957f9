#pragma once

// JSON of the grading and AI OCR documents. Parsing keeps every number exactly as written:
// number nodes become raw nodes holding their text, so 3.50 stays 3.50 and 12.7 stays 12.7
// when a document is printed again. Lookups by name are cJSON's, without regard to case.

#include "studio_controls_global.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct cJSON;

namespace VXJsonText {
struct STUDIO_CONTROLS_TEST_EXPORT Deleter
{
    void operator()(cJSON *node) const;
};
using Ptr = std::unique_ptr<cJSON, Deleter>;

// Null for text that is not one JSON value (an embedded zero byte ends the text).
STUDIO_CONTROLS_TEST_EXPORT Ptr parse(const QByteArray &bytes);
// A number read by parse (a raw node) or made by cJSON.
STUDIO_CONTROLS_TEST_EXPORT bool isNumber(const cJSON *node);
STUDIO_CONTROLS_TEST_EXPORT QString numberText(const cJSON *node);
STUDIO_CONTROLS_TEST_EXPORT bool isNumberLiteral(const QString &text);
// A number node printing the text as it stands; the text must be a JSON number literal.
STUDIO_CONTROLS_TEST_EXPORT cJSON *createNumberText(const QString &literal);
STUDIO_CONTROLS_TEST_EXPORT QByteArray printCompact(const cJSON *node);
// Bytes of the hex digits in the text, others skipped; an odd last digit is dropped.
STUDIO_CONTROLS_TEST_EXPORT QByteArray hexDigitsToBytes(const QByteArray &text);
} // namespace VXJsonText
