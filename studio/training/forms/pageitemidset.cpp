/*
 * Loads a JSON list of pages once and answers which control ids belong to a named page. The
 * constructor reads the file, parse() turns it into pairs of page name and id list in file order,
 * and itemIds() searches those pairs.
 */
#include "pageitemidset.h"

#include "trainingfiles.h"
#include "vxconfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

PageItemIdSet *PageItemIdSet::instance()
{
    // Built on the first call and kept from then on, so the file is read once per run.
    static PageItemIdSet *set =
        new PageItemIdSet(VXConfig::trainingSettingDir() + QStringLiteral("/pagesInfo.json"));
    return set;
}

PageItemIdSet::PageItemIdSet(const QString &path, QObject *parent)
    : QObject(parent)
{
    load(path);
}

void PageItemIdSet::load(const QString &path)
{
    QString text;
    // An unreadable file leaves m_pages empty, and itemIds() then returns an empty list.
    if (TrainingFiles::readText(path, &text))
        m_pages = parse(text.toUtf8());
}

QList<PageItemIdSet::Page> PageItemIdSet::parse(const QByteArray &text)
{
    QList<Page> out;
    // Text that is not a JSON array yields an empty array here, so no page is added.
    const QJsonArray array = QJsonDocument::fromJson(text).array();
    for (const QJsonValue &v : array) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        QStringList ids;
        for (const QJsonValue &id : o.value(QLatin1String("id")).toArray())
            if (id.isString())
                ids << id.toString();
        out.append({o.value(QLatin1String("page")).toString(), ids});
    }
    return out;
}

QStringList PageItemIdSet::itemIds(const QString &page) const
{
    // The first match wins when a page name occurs twice.
    for (const Page &p : m_pages)
        if (p.first == page)
            return p.second;
    return QStringList();
}
