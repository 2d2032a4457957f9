#include "syncrecords.h"

#include <QRegularExpression>

namespace SyncRecords {

QStringList splitRecords(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return text.isEmpty() ? QStringList() : QStringList{text};
    return text.split(separator, Qt::SkipEmptyParts, Qt::CaseSensitive);
}

Record splitStamp(const QString &record)
{
    const int first = record.indexOf(QLatin1Char(','));
    const int second = first >= 0 ? record.indexOf(QLatin1Char(','), first + 1) : -1;
    if (second < 0)
        return {QString(), record};
    return {record.left(second), record.mid(second + 1)};
}

QString fieldSeparator(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral(";");
    case 2:
        return QStringLiteral("\t");
    default:
        return QStringLiteral(",");
    }
}

QString lineEnd(int index) { return index == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n"); }

QString csvField(const QString &field, const QString &separator)
{
    const bool quote = field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r'))
                       || field.contains(QLatin1Char('\n')) || (!separator.isEmpty() && field.contains(separator));
    if (!quote)
        return field;
    QString out = field;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString buildLine(const QString &serialNumber, const Record &record, const LineOptions &o)
{
    auto field = [&o](const QString &f) { return o.csv ? csvField(f, o.separator) : f; };
    QString line;
    if (o.showSerialNumber)
        line += field(serialNumber) + o.separator;
    if (o.showTimeStamp)
        line += field(record.first) + o.separator;
    line += field(record.second);
    return line;
}

QDateTime parseClock(const QByteArray &value)
{
    QByteArray v = value;
    v.replace("\r\n", "");
    static const QRegularExpression digits(QStringLiteral("^[0-9]{14}$"));
    const QString text = QString::fromLatin1(v);
    if (!digits.match(text).hasMatch())
        return QDateTime();
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyyMMddhhmmss"));
    // A time the local clock skips (a daylight-saving gap) is moved; it was not what was sent.
    if (!t.isValid() || t.toString(QStringLiteral("yyyyMMddhhmmss")) != text)
        return QDateTime();
    return t;
}

int parseBatchMode(const QByteArray &value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok, 10);
    return ok && n >= 0 ? n : 0;
}

QString switchExtension(const QString &path, int fileType)
{
    if (path.isEmpty())
        return path;
    const QString wanted = fileType != 0 ? QStringLiteral(".csv") : QStringLiteral(".txt");
    const QString tail = path.right(4).toLower();
    if (tail != QLatin1String(".txt") && tail != QLatin1String(".csv"))
        return path + wanted;
    if (tail != wanted)
        return path.left(path.size() - 4) + wanted;
    return path;
}

} // namespace SyncRecords
