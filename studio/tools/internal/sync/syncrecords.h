#pragma once

// The text side of the device data sync: cutting pushed text into records, the output lines,
// the clock answer and the output file's extension. No device, no widgets.

#include "studio_tools_global.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace SyncRecords {

using Record = QPair<QString, QString>; // (time stamp, data)

// Pieces of text between separators, empty ones dropped; an empty separator leaves the
// whole text one record.
STUDIO_TOOLS_TEST_EXPORT QStringList splitRecords(const QString &text, const QString &separator);
// "date,time,data": the stamp is the text before the second comma; without two commas the
// stamp is empty and the whole record is the data.
STUDIO_TOOLS_TEST_EXPORT Record splitStamp(const QString &record);

// The output choices by combo index: "," ";" TAB; CR LF or LF.
STUDIO_TOOLS_TEST_EXPORT QString fieldSeparator(int index);
STUDIO_TOOLS_TEST_EXPORT QString lineEnd(int index);

struct LineOptions
{
    bool showSerialNumber = false;
    bool showTimeStamp = false;
    QString separator = QStringLiteral(",");
    // CSV: a field holding the separator, a quote or a line end is quoted, quotes doubled.
    bool csv = false;
};
STUDIO_TOOLS_TEST_EXPORT QString csvField(const QString &field, const QString &separator);
STUDIO_TOOLS_TEST_EXPORT QString buildLine(const QString &serialNumber, const Record &record, const LineOptions &o);

// The clock answer: CR LF pairs removed, then exactly "yyyyMMddhhmmss" of a valid local time;
// anything else gives an invalid date.
STUDIO_TOOLS_TEST_EXPORT QDateTime parseClock(const QByteArray &value);
// The WLSBAT value read before a fetch, as a decimal number (0 when it is not one).
STUDIO_TOOLS_TEST_EXPORT int parseBatchMode(const QByteArray &value);

// The path with the extension of the file type (0 ".txt", else ".csv"); empty stays empty.
STUDIO_TOOLS_TEST_EXPORT QString switchExtension(const QString &path, int fileType);

} // namespace SyncRecords
