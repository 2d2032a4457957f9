#pragma once

#include "studio_propertypages_global.h"

// Text rules of hex byte entry, kept apart from the widgets so they can be checked alone.
// Input type "1": byte pairs separated by one blank; "0": hex digits; others: nothing.

#include <QByteArray>
#include <QString>

class QTextCodec;

namespace VXHexText {

// The device text codec: every local 8-bit text of a device is this, whatever the locale.
STUDIO_PROPERTYPAGES_TEST_EXPORT QTextCodec *deviceCodec();
// Upper-case hex digits of the text's bytes in the device codec.
STUDIO_PROPERTYPAGES_TEST_EXPORT QString hexOfText(const QString &text);

// Normalises a line edit's text after a change. dropCursor receives where the cursor goes
// when a broken pair was dropped (-1 when none was).
STUDIO_PROPERTYPAGES_TEST_EXPORT QString normalize(
    const QString &inputType, const QString &text, int *dropCursor = nullptr);

struct STUDIO_PROPERTYPAGES_TEST_EXPORT Edit
{
    QString text;
    int cursor = -1; // -1: leave the cursor where setting the text put it
};

// A printable key typed at the cursor, replacing the selection.
STUDIO_PROPERTYPAGES_TEST_EXPORT Edit typeKey(const QString &inputType, const QString &text, int cursor,
    int selStart, int selLength, const QString &keyText, int keyCode);
// Shared byte insertion of input type "1" (a key or a picked character).
STUDIO_PROPERTYPAGES_TEST_EXPORT Edit insertPair(
    const QString &text, int cursor, int selStart, int selLength, const QString &token);

// What a paste should put into the edit; empty when the paste does nothing.
STUDIO_PROPERTYPAGES_TEST_EXPORT QString pasteText(
    const QString &clipboard, const QString &cmdInputType);
// The focus-out completion from the reference text, then "0" before the last digit of an
// odd count in input type "0".
STUDIO_PROPERTYPAGES_TEST_EXPORT QString complete(
    const QString &text, const QString &reference, bool referenceOn, const QString &cmdInputType);
STUDIO_PROPERTYPAGES_TEST_EXPORT QString completeReference(
    const QString &text, const QString &reference, bool referenceOn);
STUDIO_PROPERTYPAGES_TEST_EXPORT QString padOddBeforeLast(const QString &text);
// Digits without blanks, "0" appended when their count is odd.
STUDIO_PROPERTYPAGES_TEST_EXPORT QString padOddAtEnd(const QString &digits);
STUDIO_PROPERTYPAGES_TEST_EXPORT QString digitsOnly(const QString &text);
// The text shown after a switch of the input type.
STUDIO_PROPERTYPAGES_TEST_EXPORT QString regroup(const QString &newType, const QString &text);
// The bytes of the text as readable characters, for the preview.
STUDIO_PROPERTYPAGES_TEST_EXPORT QString preview(
    const QString &inputType, const QString &text, bool padOdd);
// Bytes as the preview shows them: text as text, control characters by their names.
STUDIO_PROPERTYPAGES_TEST_EXPORT QString readable(const QByteArray &bytes);
// Maximum line-edit length for n bytes in the type; -1 when none applies.
STUDIO_PROPERTYPAGES_TEST_EXPORT int maxLength(const QString &inputType, qint64 bytes);
// The form the edit shows for a value.
STUDIO_PROPERTYPAGES_TEST_EXPORT QString displayForm(const QString &inputType, const QString &value);

} // namespace VXHexText
