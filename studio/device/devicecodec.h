#pragma once

#include "studio_device_global.h"

#include <QByteArray>
#include <QString>

class QTextCodec;

// The devices' "local 8-bit" text is GBK, whatever the locale of this machine says.
STUDIO_DEVICE_EXPORT QTextCodec *deviceCodec();
STUDIO_DEVICE_EXPORT QByteArray toDeviceBytes(const QString &text);
STUDIO_DEVICE_TEST_EXPORT QString fromDeviceBytes(const QByteArray &bytes);

// A value that would turn one command into several (";" or "," split commands) or that
// carries control bytes never goes into a command text.
STUDIO_DEVICE_EXPORT bool isSafeCommandValue(const QByteArray &value);

// The grammars a control may compose a value in with "," inside it: "ColorRange" (every ","
// inside a part of six decimal numbers) and "RegExpEdit" (a compiling pattern whose every
// "," sits in a decimal quantifier "{n,m}" or "{n,}"). ";", 0x03 and bytes below 0x20 are
// refused whatever the grammar; an unknown or empty grammar admits no ",".
STUDIO_DEVICE_TEST_EXPORT bool isComposedCommandValue(const QString &grammar, const QByteArray &value);
// isSafeCommandValue, or a composed value that passes its grammar.
inline bool isSafeEditValue(const QString &grammar, const QByteArray &value)
{
    return isSafeCommandValue(value) || isComposedCommandValue(grammar, value);
}
