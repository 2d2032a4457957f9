#include "dataformatcmdconfig.h"

#include <QStringList>

bool DataFormatInfo::fromString(const QString &text)
{
    index = text.isEmpty() || !text.at(0).isDigit() ? 0 : text.at(0).digitValue();
    codeId = text.mid(5, 3);
    bool ok = false;
    length = text.mid(8, 4).toInt(&ok);
    if (!ok)
        length = 0;
    commands = text.size() > 12 ? text.mid(12) : QString();
    return !commands.isEmpty();
}

QString DataFormatInfo::toString() const
{
    if (index == -1 || commands.isEmpty())
        return QString();
    return QString::number(index) + QLatin1String("6999") + codeId
        + QStringLiteral("%1").arg(length, 4, 10, QLatin1Char('0')) + commands;
}

bool DataFormatCmdConfig::parseDataFormats(QList<DataFormatInfo> &list, const QString &text)
{
    list.clear();
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : qAsConst(lines)) {
        const QStringList pieces = line.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        QString content = pieces.size() >= 2 ? pieces.at(1) : line;
        if (content.isEmpty())
            continue;
        if (content.endsWith(QLatin1Char(';')))
            content.chop(1);
        if (content.isEmpty())
            continue;
        for (const QString &piece : content.split(QLatin1Char('|'), Qt::KeepEmptyParts)) {
            DataFormatInfo info;
            if (info.fromString(piece))
                list.append(info);
        }
    }
    return true;
}

QString DataFormatCmdConfig::joinDataFormats(const QList<DataFormatInfo> &list)
{
    QStringList parts;
    for (const DataFormatInfo &info : list) {
        const QString s = info.toString();
        if (!s.isEmpty())
            parts.append(s);
    }
    return parts.join(QLatin1Char('|'));
}

bool DataFormatCmdConfig::convert(const QString &text, QString &deviceForm)
{
    QList<DataFormatInfo> list;
    parseDataFormats(list, text);
    deviceForm = joinDataFormats(list);
    return true;
}
