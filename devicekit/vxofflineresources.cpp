#include "vxofflineresources.h"

#include "vxofflinecamera.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
} // namespace

void VXOffLineResources::load(const QString &folder)
{
    const QJsonObject doc = QJsonDocument::fromJson(readAll(folder + QStringLiteral("/resources.json"))).object();
    m_models = doc.value(QStringLiteral("models")).toArray();
    m_templates = doc.value(QStringLiteral("templates")).toArray();
    const QDir pictures(folder + QStringLiteral("/templates"));
    for (QJsonValueRef g : m_templates)
        for (const QJsonValue r : g.toObject().value(QStringLiteral("SecondLevelNodes")).toArray()) {
            const QString uuid = r.toObject().value(QStringLiteral("UUID")).toString();
            // Only plain names: the uuid names a file of the folder.
            if (!uuid.isEmpty() && !uuid.contains(QLatin1Char('/')) && !uuid.contains(QLatin1String("..")))
                m_pictures.insert(uuid, readAll(pictures.filePath(uuid + QStringLiteral(".png"))));
        }
}

bool VXOffLineResources::handles(const QString &command) const
{
    return command.startsWith(QLatin1String("AMO")) || command.startsWith(QLatin1String("BMI"))
           || command.startsWith(QLatin1String("OST"));
}

QJsonArray &VXOffLineResources::groups(const QString &command)
{
    return command.startsWith(QLatin1String("BMI")) ? m_templates : m_models;
}

int VXOffLineResources::groupIndex(const QJsonArray &list, const QString &uuid) const
{
    for (int i = 0; i < list.size(); ++i)
        if (!uuid.isEmpty() && list.at(i).toObject().value(QStringLiteral("UUID")).toString() == uuid)
            return i;
    return -1;
}

QString VXOffLineResources::newUuid(const char *prefix)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(++m_serial, 4, 10, QLatin1Char('0'));
}

QByteArray VXOffLineResources::handle(const QString &command, const QByteArray &payload, bool &ok)
{
    ok = true;
    QJsonArray &list = groups(command);
    const QString op = command.mid(3);
    const QJsonObject request = QJsonDocument::fromJson(payload).object();
    const int g = groupIndex(list, request.value(QStringLiteral("TopLevelNodes-UUID")).toString());
    if (op == QLatin1String("LST"))
        return compact(QJsonObject{{QStringLiteral("TopLevelNodes"), list}});
    if (op == QLatin1String("NGR")) {
        const QString name = request.value(QStringLiteral("TopLevelNodes-Name")).toString();
        if (!name.isEmpty()) {
            const QString uuid = newUuid("grp");
            list.append(QJsonObject{{QStringLiteral("UUID"), uuid}, {QStringLiteral("Name"), name},
                                    {QStringLiteral("SecondLevelNodes"), QJsonArray()}});
            return compact(QJsonObject{{QStringLiteral("TopLevelNodes-Name"), name}, {QStringLiteral("TopLevelNodes-UUID"), uuid}});
        }
    } else if (op == QLatin1String("DGR") && g >= 0) {
        list.removeAt(g);
        return QByteArray();
    } else if (op == QLatin1String("DEL") && g >= 0) {
        QJsonObject group = list.at(g).toObject();
        QJsonArray items = group.value(QStringLiteral("SecondLevelNodes")).toArray();
        const QString uuid = request.value(QStringLiteral("SecondLevelNodes-UUID")).toString();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).toObject().value(QStringLiteral("UUID")).toString() == uuid) {
                items.removeAt(i);
                group.insert(QStringLiteral("SecondLevelNodes"), items);
                list.replace(g, group);
                m_pictures.remove(uuid);
                return QByteArray();
            }
    } else if (op == QLatin1String("LOD")) {
        const QMap<QString, QByteArray> fields = VXOffLineCamera::readKeyValue(payload);
        const QString key = command == QLatin1String("BMILOD") ? QStringLiteral("ImgJsonInfo")
                            : command == QLatin1String("OSTLOD") ? QStringLiteral("OCRJsonInfo")
                                                                  : QStringLiteral("ModelJsonInfo");
        QJsonObject info = QJsonDocument::fromJson(fields.value(key)).object();
        const int target = groupIndex(list, info.value(QStringLiteral("TopLevelNodes-UUID")).toString());
        const QString name = info.value(QStringLiteral("SecondLevelNodes-Name")).toString();
        const QByteArray data = fields.value(QStringLiteral("data"));
        if (target >= 0 && !name.isEmpty() && !data.isEmpty()) {
            const QString uuid = newUuid("res");
            const QString path = QStringLiteral("/userdata/%1/%2").arg(command == QLatin1String("BMILOD") ? QStringLiteral("templates") : QStringLiteral("models"), uuid);
            QJsonObject group = list.at(target).toObject();
            QJsonArray items = group.value(QStringLiteral("SecondLevelNodes")).toArray();
            items.append(QJsonObject{{QStringLiteral("UUID"), uuid}, {QStringLiteral("Name"), name}, {QStringLiteral("Path"), path},
                                     {QStringLiteral("Operator"), info.value(QStringLiteral("Operator")).toString()}});
            group.insert(QStringLiteral("SecondLevelNodes"), items);
            list.replace(target, group);
            info.insert(QStringLiteral("SecondLevelNodes-UUID"), uuid);
            info.insert(QStringLiteral("Path"), path);
            if (command != QLatin1String("BMILOD"))
                return VXOffLineCamera::keyValue({{key.toUtf8(), compact(info)}});
            m_pictures.insert(uuid, data);
            return VXOffLineCamera::keyValue({{key.toUtf8(), compact(info)}, {"data", data}});
        }
    } else if ((op == QLatin1String("GTH") || op == QLatin1String("GOR")) && g >= 0) {
        const QString uuid = request.value(QStringLiteral("SecondLevelNodes-UUID")).toString();
        if (m_pictures.contains(uuid) && !m_pictures.value(uuid).isEmpty()) {
            const QJsonObject info{{QStringLiteral("ImgType"), request.value(QStringLiteral("ImgType")).toString(QStringLiteral("PNG"))},
                                   {QStringLiteral("SecondLevelNodes-UUID"), uuid},
                                   {QStringLiteral("TopLevelNodes-UUID"), list.at(g).toObject().value(QStringLiteral("UUID"))}};
            return VXOffLineCamera::keyValue({{"ImgJsonInfo", compact(info)}, {"data", m_pictures.value(uuid)}});
        }
    }
    ok = false;
    return QByteArray();
}
