#pragma once
#include "studio_dataformat_global.h"

// Stand-in: the data-format list operations the device model needs (reading a reader's
// text form into its device-form list). The data-format editors replace this file.

#include <QList>
#include <QString>

struct STUDIO_DATAFORMAT_EXPORT DataFormatInfo
{
    int index = -1;
    QString codeId;
    int length = 0;
    QString commands;

    bool fromString(const QString &text);
    QString toString() const;
};

class STUDIO_DATAFORMAT_EXPORT DataFormatCmdConfig
{
public:
    static bool parseDataFormats(QList<DataFormatInfo> &list, const QString &text);
    static QString joinDataFormats(const QList<DataFormatInfo> &list);
    static bool convert(const QString &text, QString &deviceForm);
};
