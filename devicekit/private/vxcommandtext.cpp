#include "private/vxcommandtext_p.h"

QByteArray VXTagListToText(const TagList &tagList, char prefix)
{
    QByteArray out;
    if (prefix == '@' || prefix == '#')
        out.append(prefix);

    for (const auto &entry : tagList) {
        const QString &tag = entry.first;
        if (out.size() > 1)
            out.append(';');
        if (tag.isEmpty())
            continue;
        out.append(tag.toLatin1());
        if (tag.size() != 3)
            continue;
        bool first = true;
        for (const auto &subTag : entry.second) {
            if (subTag.name.isEmpty() && subTag.data.isEmpty())
                continue;
            if (!first)
                out.append(',');
            first = false;
            out.append(subTag.name.toLatin1());
            out.append(subTag.data);
        }
    }
    if (!out.isEmpty() && !out.endsWith(';'))
        out.append(';');
    return out;
}

QString VXJoinCommand(const QString &command, const QString &subCommand)
{
    QString joined = command + subCommand;
    if (joined.startsWith(QLatin1Char('@')) || joined.startsWith(QLatin1Char('#')))
        joined.remove(0, 1);
    return joined;
}

bool VXIsQueryMarker(const char *data, int size)
{
    return size == 1 && (data[0] == '*' || data[0] == '&' || data[0] == '^');
}

bool VXIsQueryMarker(const QByteArray &bytes)
{
    return VXIsQueryMarker(bytes.constData(), bytes.size());
}

bool VXIsShortFrameSafe(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (c == ';' || c == ',' || c == 0x03)
            return false;
    }
    return true;
}

bool VXIsShortFrameSafe(const QString &text)
{
    return VXIsShortFrameSafe(text.toUtf8());
}
