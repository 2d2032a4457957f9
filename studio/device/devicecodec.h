#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// The devices' "local 8-bit" text is GBK, whatever the locale of this machine says.
QTextCodec *deviceCodec();
QByteArray toDeviceBytes(const QString &text);
QString fromDeviceBytes(const QByteArray &bytes);

// A value that would turn one command into several (";" or "," split commands) or that
// carries control bytes never goes into a command text.
bool isSafeCommandValue(const QByteArray &value);
