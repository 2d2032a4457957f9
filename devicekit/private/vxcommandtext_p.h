#pragma once

// Pieces of the command-text grammar shared by the builder, the parser and the lookups.

#include "vxdatastreamtypes.h"

// Writes a tag list as a command text, led by prefix when it is '@' or '#'.
QByteArray VXTagListToText(const TagList &tagList, char prefix);

// command followed by subCommand, without one leading "@" or "#".
QString VXJoinCommand(const QString &command, const QString &subCommand);

// Exactly one of "*", "&", "^".
bool VXIsQueryMarker(const QByteArray &bytes);
bool VXIsQueryMarker(const char *data, int size);

// Short frames have no escapes: a ";" or "," in a value would start another command or
// sub-tag, and 0x03 could close the frame early.
bool VXIsShortFrameSafe(const QByteArray &bytes);
bool VXIsShortFrameSafe(const QString &text);
