/*
 * Turns the XML list of settings into records, with load reading the file and parse doing the
 * work. Child elements that are absent give empty strings, so an incomplete entry is still listed.
 */
#include "vxlocalctrlinfo.h"

#include <QDomDocument>
#include <QFile>

QList<VXLocalCtrlInfo> VXLocalCtrlInfo::parse(const QByteArray &xml)
{
    QList<VXLocalCtrlInfo> out;
    QDomDocument doc;
    if (!doc.setContent(xml) || doc.documentElement().tagName() != QLatin1String("Controls"))
        return out;
    const QDomNodeList controls = doc.documentElement().elementsByTagName(QStringLiteral("Control"));
    for (int i = 0; i < controls.size(); ++i) {
        const QDomElement e = controls.at(i).toElement();
        auto child = [&e](const char *name) { return e.firstChildElement(QLatin1String(name)).text(); };
        VXLocalCtrlInfo info;
        info.Type = child("Type");
        info.Label = child("Label");
        info.ConfigGroup = child("ConfigGroup");
        info.ConfigNode = child("ConfigNode");
        info.Default = child("Default");
        // Splitting an empty string would yield one empty option, so Values is left empty instead.
        // Inner gaps are kept: "a||b" gives three options, the middle one empty, which keeps the
        // later indexes in place.
        const QString values = child("Value");
        if (!values.isEmpty())
            info.Values = values.split(QLatin1Char('|'));
        if (!e.firstChildElement(QStringLiteral("InputType")).isNull())
            info.InputType = child("InputType");
        out.append(info);
    }
    return out;
}

QList<VXLocalCtrlInfo> VXLocalCtrlInfo::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(f.readAll());
}
