#include "visionmarkkit.h"

#include "graphicslogging.h"
#include "visiongraphicsitem.h"
#include "vxmarkcreator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

VisionMarkKit::VisionMarkKit(VisionGraphicsItem *item, QObject *parent) : QObject(parent), m_item(item) {}

VisionMarkKit::~VisionMarkKit()
{
    qCDebug(lcGraphics) << "VisionMarkKit::~VisionMarkKit()...";
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        qDeleteAll(list);
}

void VisionMarkKit::parseResultElements(const QByteArray &data, VXMarkInfoMap &out)
{
    if (data.isEmpty())
        return;
    qCInfo(lcGraphics).noquote() << "VXVisionResultParser..." << QString::fromUtf8(data.left(80))
                                 << QString::fromUtf8(data.right(40))
                                 << QStringLiteral("(total %1 bytes)").arg(data.size());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonValue position = doc.object().value(QLatin1String("position"));
    if (!position.isArray())
        return;
    const QJsonArray positions = position.toArray();
    int total = 0;
    for (const QJsonValue &p : positions) {
        const QJsonValue e = p.toObject().value(QLatin1String("elements"));
        if (e.isArray())
            total += e.toArray().size();
    }
    if (total > kMaxElements) {
        qCWarning(lcGraphics) << "VXVisionResultParser: result with" << total << "elements refused, at most"
                              << kMaxElements;
        return;
    }
    for (int i = 0; i < positions.size(); ++i) {
        const QJsonValue e = positions.at(i).toObject().value(QLatin1String("elements"));
        if (!e.isArray())
            continue;
        QVector<VXMarkInfo> infos;
        for (const QJsonValue &v : e.toArray()) {
            const QJsonObject element = v.toObject();
            QString type = element.value(QLatin1String("type")).toVariant().toString();
            if (type.isEmpty())
                continue;
            if (type == QLatin1String("text"))
                type = QStringLiteral("zqkit_text");
            VXMarkInfo info;
            info.id = element.value(QLatin1String("id")).toVariant().toString();
            info.type = type;
            info.data = QJsonDocument(element).toJson(QJsonDocument::Compact);
            infos.append(info);
        }
        // A position that names its node ("uuid") is kept under the node's uuid, which is what
        // the result display choice lists; otherwise under its index.
        const QString node = positions.at(i).toObject().value(QLatin1String("uuid")).toString();
        if (!infos.isEmpty())
            out.insert(node.isEmpty() ? QString::number(i) : node, infos);
    }
}

bool VisionMarkKit::addResultMarks(const QRectF &rect, const VXMarkInfoMap &marks)
{
    clear();
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        QList<VXMarkBase *> list;
        for (const VXMarkInfo &info : it.value()) {
            if (!info.valid)
                continue;
            VXMarksMnt::instance();
            VXMarkBase *mark = VXMarkCreator::createMark(info.type, info.id, -1, nullptr);
            if (!mark)
                continue;
            mark->parse(rect, QVariant(info.data));
            list.append(mark);
        }
        if (!list.isEmpty())
            m_marks.insert(it.key(), list);
    }
    refresh();
    return true;
}

void VisionMarkKit::clear()
{
    for (const QList<VXMarkBase *> &list : qAsConst(m_marks))
        qDeleteAll(list);
    m_marks.clear();
    refresh();
}

void VisionMarkKit::paint(QPainter *painter)
{
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        if (!m_visibleIds.isEmpty() && !m_visibleIds.contains(it.key()))
            continue;
        for (VXMarkBase *mark : it.value())
            mark->paint(painter);
    }
}

void VisionMarkKit::setVisibleMarkIds(const QStringList &ids)
{
    m_visibleIds = ids;
    refresh();
}

void VisionMarkKit::refresh()
{
    if (m_item)
        m_item->refreshMarks();
}
